// How colliders become Bullet shapes and objects, and bodies Bullet rigid bodies.

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_shape.h"

namespace engine {

namespace {

// Bullet takes a mass of zero to mean an immovable body, so ApplyKind keeps the mass of a moving
// one at or above this.
constexpr float kMinimumMass = 0.001f;

// Compares magnitudes, so a mirrored scale counts by its size: (-3, 1, 2) gives 3.
float MaxComponent(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Corners shared by several triangles become one vertex, as Bullet's own welding makes them, but
// they are found through a hash instead of a scan of every vertex so far: that scan made building
// a road network's tens of thousands of triangles take longer than the rest of the scene load.
void AddTriangles(btTriangleMesh& mesh, const std::vector<glm::vec3>& corners, const glm::vec3& scale) {
    // Equality is exact, with no welding distance: corners that differ in the last bit stay
    // separate vertices.
    struct Corner {
        float x, y, z;
        bool operator==(const Corner&) const = default;
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const {
            size_t h = 0;
            for (float f : {c.x, c.y, c.z}) h = h * 1000003u ^ std::hash<float>{}(f);
            return h;
        }
    };
    std::unordered_map<Corner, int, CornerHash> vertexOf;
    vertexOf.reserve(corners.size());
    auto vertex = [&](const glm::vec3& corner) {
        // The scale is applied before the lookup, so the map compares the very coordinates the
        // mesh stores.
        const btVector3 v = ToBt(corner * scale);
        const auto [it, added] = vertexOf.try_emplace({v.x(), v.y(), v.z()}, 0);
        // Passing false turns off Bullet's own search for an equal vertex; the map has just shown
        // that there is none.
        if (added) it->second = mesh.findOrAddVertex(v, false);
        return it->second;
    };
    // One or two corners left over at the end make no triangle: 7 corners give two triangles and
    // the last is ignored.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const int a = vertex(corners[i]), b = vertex(corners[i + 1]), c = vertex(corners[i + 2]);
        mesh.addTriangleIndices(a, b, c);
    }
}

}  // namespace

// The nearest body wins: the search starts at the collider's own object and climbs through its
// parents. A Rigidbody without an entry in bodyOf is passed over and the climb goes on.
BodyEntry* PhysicsWorld::Impl::FindBody(const ColliderEntry& entry) const {
    if (!entry.collider->CanJoinBody()) return nullptr;
    for (GameObject* o = &entry.collider->Owner(); o != nullptr; o = o->Parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
            auto it = bodyOf.find(rb);
            if (it != bodyOf.end()) return it->second;
        }
    return nullptr;
}

// Makes the Bullet shape with the object's scale worked into its dimensions, since Bullet's
// transforms carry only rotation and translation. On false, entry.shape has not been replaced, and
// Attach clears it.
bool PhysicsWorld::Impl::BuildShape(ColliderEntry& entry) {
    const Collider& collider = *entry.collider;
    const GameObject& owner = collider.Owner();
    const ColliderShape shape = collider.Shape();
    const glm::vec3 scale = LossyScale(owner);
    entry.offset = btTransform(btQuaternion::getIdentity(), ToBt(collider.Center() * scale));
    entry.mesh.reset();
    entry.rayIndex.reset();
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Bullet wants half extents, and they must not be negative: a size of 2 under a scale
            // of -3 gives 3.
            entry.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(shape.size * scale) * 0.5f));
            return true;
        case ColliderShape::Kind::Sphere:
            entry.shape =
                std::make_unique<btSphereShape>(std::abs(shape.radius) * MaxComponent(scale));
            return true;
        case ColliderShape::Kind::Capsule: {
            // The capsule's own axis is zeroed so that only the two scales across it can set the
            // radius. With axis 1, radius 0.5, height 2 and scale (1, 3, 2), the radius is 0.5 * 2
            // = 1.
            glm::vec3 across = glm::abs(scale);
            across[shape.axis] = 0.0f;
            const float radius = std::abs(shape.radius) * MaxComponent(across);
            // Bullet's capsule height leaves out the round caps, while the collider's height
            // includes them: a scaled height of 6 with radius 1 leaves a cylinder of 4. A height
            // below two radii gives 0, which is a sphere.
            const float cylinder =
                std::max(0.0f, std::abs(shape.height * scale[shape.axis]) - 2.0f * radius);
            if (shape.axis == 0)
                entry.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (shape.axis == 2)
                entry.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                entry.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            return true;
        }
        case ColliderShape::Kind::Mesh: {
            // Triangles handed over directly take precedence; the mesh name is looked up only
            // without them.
            const std::vector<glm::vec3>* corners = shape.triangles;
            if (!corners && !shape.meshName.empty()) {
                auto it = meshCache.find(shape.meshName);
                // The source is asked once per name, and even an empty answer is cached, so a mesh
                // without triangles is not fetched again for the next collider.
                if (it == meshCache.end() && meshSource)
                    it = meshCache.emplace(shape.meshName, meshSource(shape.meshName)).first;
                if (it != meshCache.end()) corners = &it->second;
            }
            if (!corners || corners->size() < 3) {
                world.Log().Write("MeshCollider " + owner.Name() + ": no triangles for mesh '" +
                                  shape.meshName + "'; it collides with nothing");
                return false;
            }
            // The Bullet shape reads this mesh in place instead of copying it, so the entry has to
            // hold it for as long as the shape is in use.
            entry.mesh = std::make_unique<btTriangleMesh>();
            AddTriangles(*entry.mesh, *corners, scale);
            const bool large = entry.mesh->getNumTriangles() >= MeshRayIndex::kMinimumTriangles;
            // The last argument says whether the shape builds its own tree. A large mesh gets its
            // tree from BuildFor instead, and as the entry owns that tree, rayIndex must live as
            // long as the shape.
            auto meshShape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true, !large);
            if (large) entry.rayIndex = MeshRayIndex::BuildFor(*meshShape);
            entry.shape = std::move(meshShape);
            return true;
        }
        case ColliderShape::Kind::HeightField: {
            // The count must match the grid exactly, because the shape is given only a bare
            // pointer to the heights: 3 columns by 4 rows need 12. The product is taken in size_t
            // so that it cannot overflow an int.
            if (!shape.heights || shape.columns < 2 || shape.rows < 2 ||
                shape.heights->size() != size_t(shape.columns) * size_t(shape.rows)) {
                world.Log().Write("height field on " + owner.Name() + " has no heights; it collides with nothing");
                return false;
            }
            // Bullet reads the heights in place; the collider keeps them for as long as the shape.
            auto field = std::make_unique<TerrainShape>(shape.columns, shape.rows, shape.heights->data(),
                                                        shape.minHeight, shape.maxHeight);
            field->setLocalScaling(btVector3(shape.cellSize * scale.x, scale.y, shape.cellSize * scale.z));
            entry.shape = std::move(field);
            return true;
        }
    }
    return false;
}

// Gives a collider its place in the simulation. A solid one with a body becomes part of that
// body's compound; a trigger, or a solid one without a body, gets a collision object of its own. A
// trigger still remembers its body, which decides what it may meet. The entry counts as built even
// when no shape could be made.
void PhysicsWorld::Impl::Attach(ColliderEntry& entry) {
    entry.built = true;
    entry.trigger = entry.collider->IsTrigger();
    entry.detectsScenery = entry.collider->DetectsScenery();
    entry.body = FindBody(entry);
    if (!BuildShape(entry)) {
        entry.shape.reset();
        return;
    }
    if (entry.body && !entry.trigger) {
        // Parts stay sorted by order, whatever the sequence of attaching: with parts 1, 4 and 7, a
        // new 5 goes in before the 7. The compound's children then come in the same sequence at
        // each rebuild.
        auto at = std::find_if(entry.body->parts.begin(), entry.body->parts.end(),
                               [&](const ColliderEntry* p) { return p->order > entry.order; });
        entry.body->parts.insert(at, &entry);
        entry.body->needsRebuild = true;
        return;
    }
    int group = kStaticGroup, mask = kAllGroups ^ (kStaticGroup | kKinematicGroup);
    if (entry.trigger) {
        // A ghost object keeps its own list of overlapping objects, which DeliverContacts reads.
        // The flag below stops it from pushing anything and is also how contacts recognise a
        // trigger.
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionFlags(ghost->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        entry.standalone = std::move(ghost);
        standaloneTriggers.insert(std::upper_bound(standaloneTriggers.begin(), standaloneTriggers.end(), &entry,
                                                   [](const ColliderEntry* a, const ColliderEntry* b) {
                                                       return a->order < b->order;
                                                   }),
                                  &entry);
        group = kSensorGroup;
        // A trigger that belongs to no body only ever meets bodies.
        mask = entry.body ? kAllGroups : kAllGroups ^ kStaticGroup;
    } else {
        entry.standalone = std::make_unique<btCollisionObject>();
    }
    entry.standalone->setCollisionShape(entry.shape.get());
    // The user pointer is a void pointer that is read back as a Participant, so it must be stored
    // as exactly that base and not as the derived entry.
    entry.standalone->setUserPointer(static_cast<Participant*>(&entry));
    // Shape and position must be set before the object is added, because AddStandalone computes
    // its box from both.
    PlaceStandalone(entry, true);
    AddStandalone(entry, group, mask);
    // Placed from here on only when its object moves: most standalone colliders are scenery.
    entry.collider->Owner().WatchMoves();
}

void PhysicsWorld::Impl::AddStandalone(ColliderEntry& entry, int group, int mask) {
    btCollisionObject& object = *entry.standalone;
    if (entry.trigger) {
        dynamics.addCollisionObject(&object, group, mask);
        return;
    }
    // Scenery goes into the broadphase only, as btCollisionWorld::addCollisionObject would put
    // it there: the world's list of objects is walked by each of Bullet's passes of a step
    // (boxes, islands, activation, kinematic state), which have nothing to do for scenery but
    // would visit every piece of it.
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    object.setBroadphaseHandle(broadphase.createProxy(low, high, object.getCollisionShape()->getShapeType(),
                                                      &object, group, mask, &dispatcher));
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderEntry& entry) {
    btCollisionObject& object = *entry.standalone;
    if (entry.trigger) {
        dynamics.removeCollisionObject(&object);
        return;
    }
    // The pairs go first, along with the contacts they hold, since they refer to the proxy
    // destroyed next. Clearing the handle makes a second call do nothing.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        object.setBroadphaseHandle(nullptr);
    }
}

// Takes back what Attach did, for either kind of entry, and leaves it ready to be attached again.
void PhysicsWorld::Impl::Detach(ColliderEntry& entry) {
    if (entry.standalone) {
        // This must come before the removal, which discards the contacts that tell who was
        // touching.
        WakeWhatTouches(*entry.standalone);
        RemoveStandalone(entry);
        if (entry.trigger) std::erase(standaloneTriggers, &entry);
        // A mesh that goes (or is rebuilt with other triangles) takes the touches on it along.
        else
            for (ColliderEntry* trigger : standaloneTriggers)
                std::erase_if(trigger->lastTouches,
                              [&](const TriangleTouch& t) { return t.mesh == entry.standalone.get(); });
        entry.lastTouches.clear();
        ForgetGround(entry.standalone.get());
        entry.standalone.reset();
        // Balances the WatchMoves of Attach, which only standalone entries reach. The handle is
        // used because the object may already be gone.
        if (GameObject* object = entry.object.Get()) object->UnwatchMoves();
    }
    if (entry.awake) {
        std::erase(awakeStandalone, &entry);
        entry.awake = false;
    }
    if (entry.body) {
        auto& parts = entry.body->parts;
        auto it = std::find(parts.begin(), parts.end(), &entry);
        // A trigger has a body without being among its parts; its going needs no rebuild.
        if (it != parts.end()) {
            parts.erase(it);
            entry.body->needsRebuild = true;
            // The compound must not point at the shape about to go, even until the rebuild.
            if (entry.body->compound && entry.shape)
                entry.body->compound->removeChildShape(entry.shape.get());
        }
        entry.body = nullptr;
    }
    entry.built = false;
    anyColliderDirty = true;
}

// Makes a new compound from the current parts but keeps the btRigidBody, so that pointers to it
// stay valid. The body is out of the world meanwhile, and AddToWorld picks its collision groups
// afresh.
void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
    b.needsRebuild = false;
    GameObject* object = b.object.Get();
    if (!object) return;
    RemoveFromWorld(b);
    const Pose pose = PoseOf(*object);
    const btTransform bodyFrame = ToBt(pose.position, pose.rotation);
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderEntry* part : b.parts) {
        const GameObject& owner = part->collider->Owner();
        const btTransform partFrame = ToBt(owner.Position(), owner.Rotation()) * part->offset;
        // Children are placed relative to the body: without rotation, a body at x = 10 and a
        // collider at x = 12 with an offset of 0.5 give a child at 2.5.
        compound->addChildShape(bodyFrame.inverseTimes(partFrame), part->shape.get());
    }
    const bool first = !b.body;
    if (first) {
        // The zero mass is a placeholder until ApplyKind sets the real mass and inertia.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(static_cast<Participant*>(&b));
    } else {
        b.body->setCollisionShape(compound.get());
    }
    // This destroys the old compound, so the body must already have been given the new one.
    b.compound = std::move(compound);
    b.body->setWorldTransform(bodyFrame);
    b.body->setInterpolationWorldTransform(bodyFrame);
    b.written = b.previous = b.current = pose;
    // Needs the new compound for the inertia, and must precede AddToWorld, which relies on the
    // flags set here.
    ApplyKind(b);
    // Only when it first comes: a body rebuilt later is one that something is changing.
    if (first && !b.kinematic && b.rigidbody->StartsAsleep()) b.body->setActivationState(ISLAND_SLEEPING);
    AddToWorld(b);
}

// Sets up the body as kinematic or dynamic. Each branch undoes what the other left, so a body can
// switch either way.
void PhysicsWorld::Impl::ApplyKind(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const float mass = std::max(rb.Mass(), kMinimumMass);
    if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(mass, b.inertia);
    } else {
        // For a mass of 10 this is 1 about each axis, as for a solid ball of radius 0.5.
        b.inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body without colliders: a small ball's
    }
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Without mass no contact or force can move the body; it goes only where it is put.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
        rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(mass, b.inertia);
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION: a body that had
        // been kinematic would otherwise never sleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // The world-space inertia comes from the mass properties and the body's rotation, so both must
    // be set by now.
    body.updateInertiaTensor();
    // Bullet's damping is the share of velocity lost per second, so a drag of 2.5 counts as 1.
    body.setDamping(std::clamp(rb.drag_, 0.0f, 1.0f), std::clamp(rb.angularDrag_, 0.0f, 1.0f));
    body.setFlags(rb.UsesGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::Impl::AddToWorld(BodyEntry& b) {
    if (b.inWorld || !b.body) return;
    if (b.kinematic)
        dynamics.addRigidBody(b.body.get(), kKinematicGroup,
                              kAllGroups ^ (kStaticGroup | kKinematicGroup));
    else
        dynamics.addRigidBody(b.body.get(), kDynamicGroup, kAllGroups);
    // The gravity flag only keeps the world from setting gravity as the body is added. A body that
    // fell before would keep its old value, so it is cleared here.
    if (!b.rigidbody->UsesGravity() || b.kinematic) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    // As in Detach, the neighbours are woken while their contacts still exist.
    WakeWhatTouches(*b.body);
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Wakes the moving bodies in contact with an object about to leave or change. Bullet does not test
// sleeping bodies for lost support, so a crate asleep on a removed floor would hang in the air.
void PhysicsWorld::Impl::WakeWhatTouches(const btCollisionObject& object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist while only the bounding boxes overlap; without contact points
        // nothing rests on the object.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
    }
}

}  // namespace engine
