// Contacts that began in a step, and rays. Bullet reports what touches now; entries are what
// touches now and did not after the previous step.

#include <algorithm>
#include <optional>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "engine/core/world.h"
#include "engine/physics/box_on_triangles.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/terrain_shape.h"

namespace engine {

namespace {

// Bullet keeps manifold points a little apart from touching; closer than this is a contact.
constexpr float kTouchDistance = 0.01f;

const Participant* ParticipantOf(const btCollisionObject* object) {
    return static_cast<const Participant*>(object->getUserPointer());
}

bool IsTrigger(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

ParticipantPair Ordered(const Participant* a, const Participant* b) {
    return a < b ? ParticipantPair{a, b} : ParticipantPair{b, a};
}

// Which colliders of the other object the trigger really touches (its compound's children, or
// the object itself), into a list the caller keeps.
struct TouchedParts : btCollisionWorld::ContactResultCallback {
    TouchedParts(const btCollisionObject* other, std::vector<int>& children) : other_(other), children(children) {
        children.clear();
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        const bool aIsOther = a->getCollisionObject() == other_;
        (void)b;
        const int index = aIsOther ? indexA : indexB;
        if (std::find(children.begin(), children.end(), index) == children.end())
            children.push_back(index);
        return 0;
    }
    const btCollisionObject* other_;
    std::vector<int>& children;
};

// Bullet reports a triangle to a trigger when the distance between the box's and the triangle's
// cores is under both margins twice plus the manifold's breaking threshold; this adds a generous
// allowance for its rounding, so a triangle set aside is one Bullet would never report.
constexpr btScalar kTriggerRoundingAllowance = 0.25f;

bool IsTriangleMesh(const btCollisionShape& shape) {
    return shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
           shape.getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Whether a convex trigger touches a triangle mesh or a height field, by the same test of each
// triangle under the trigger's box as Bullet's pair test, but only until one touches: a trigger
// lying on a road covers hundreds of its triangles, and the pair test works out the depth of
// every one of them when the first touch already answers the question. A box trigger (a
// pursuer's reach) also passes over the triangles under its box that lie plainly clear of it:
// turned across the grid, its box covers several times its own area.
// On a triangle mesh, the triangle it touched at the last step is tried first: a trigger lying
// on a road mostly touches the same one step after step. It is tried only while it lies within
// the trigger's box, where the mesh's bounding tree (whose boxes are rounded outward) would
// report it too, so the answer is the walk's.
bool TouchesConcave(btCollisionWorld& world, const btCollisionObject& trigger, const btCollisionObject& other,
                    std::vector<TriangleTouch>& lastTouches) {
    const btCollisionObjectWrapper convex(nullptr, trigger.getCollisionShape(), &trigger, trigger.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper concave(nullptr, other.getCollisionShape(), &other, other.getWorldTransform(), -1, -1);
    struct FirstTouch : btManifoldResult {
        using btManifoldResult::btManifoldResult;
        void addContactPoint(const btVector3&, const btVector3&, btScalar) override { touched = true; }
        bool touched = false;
    } result(&convex, &concave);
    btConvexTriangleCallback triangles(world.getDispatcher(), &convex, &concave, false);
    const auto* shape = static_cast<const btConcaveShape*>(other.getCollisionShape());
    std::optional<BoxInConcaveSpace> box;
    if (trigger.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        box.emplace(*static_cast<const btBoxShape*>(trigger.getCollisionShape()),
                    other.getWorldTransform().inverse() * trigger.getWorldTransform(),
                    2 * (trigger.getCollisionShape()->getMargin() + shape->getMargin()) +
                        triangles.m_manifoldPtr->getContactBreakingThreshold() + kTriggerRoundingAllowance);
    struct UntilTouched : btTriangleCallback {
        UntilTouched(btConvexTriangleCallback& each, const FirstTouch& result, const std::optional<BoxInConcaveSpace>& box)
            : each(each), result(result), box(box) {}
        void processTriangle(btVector3* corners, int part, int index) override {
            if (result.touched || (box && box->Clear(corners))) return;
            each.processTriangle(corners, part, index);
            if (result.touched) touch = {nullptr, {corners[0], corners[1], corners[2]}, part, index};
        }
        btConvexTriangleCallback& each;
        const FirstTouch& result;
        const std::optional<BoxInConcaveSpace>& box;
        TriangleTouch touch;
    } untilTouched(triangles, result, box);
    result.setPersistentManifold(triangles.m_manifoldPtr);
    triangles.setTimeStepAndCounters(shape->getMargin(), world.getDispatchInfo(), &convex, &concave, &result);
    triangles.m_manifoldPtr->setBodies(&trigger, &other);

    const bool mesh = IsTriangleMesh(*shape);
    auto last = std::find_if(lastTouches.begin(), lastTouches.end(), [&](const TriangleTouch& t) { return t.mesh == &other; });
    if (last != lastTouches.end() && TestTriangleAgainstAabb2(last->corners, triangles.getAabbMin(), triangles.getAabbMax()))
        untilTouched.processTriangle(last->corners, last->part, last->index);
    if (!result.touched) shape->processAllTriangles(&untilTouched, triangles.getAabbMin(), triangles.getAabbMax());
    triangles.clearWrapperData();

    if (mesh && result.touched) {
        untilTouched.touch.mesh = &other;
        if (last != lastTouches.end()) *last = untilTouched.touch;
        else lastTouches.push_back(untilTouched.touch);
    } else if (last != lastTouches.end()) {
        lastTouches.erase(last);
    }
    return result.touched;
}

// Adds `key` to a sorted list; false when it was there already.
bool AddSorted(std::vector<ParticipantPair>& list, const ParticipantPair& key) {
    const auto at = std::lower_bound(list.begin(), list.end(), key);
    if (at != list.end() && *at == key) return false;
    list.insert(at, key);
    return true;
}

bool HasSorted(const std::vector<ParticipantPair>& list, const ParticipantPair& key) {
    return std::binary_search(list.begin(), list.end(), key);
}

bool IsWithin(const GameObject* object, const GameObject* root) {
    for (; object != nullptr; object = object->Parent())
        if (object == root) return true;
    return false;
}

}  // namespace

ColliderEntry* PartOf(const BodyEntry& body, int childIndex) {
    if (!body.compound || childIndex < 0 || childIndex >= body.compound->getNumChildShapes())
        return nullptr;
    const btCollisionShape* shape = body.compound->getChildShape(childIndex);
    for (ColliderEntry* part : body.parts)
        if (part->shape.get() == shape) return part;
    return nullptr;
}

void PhysicsWorld::Impl::DeliverContacts() {
    began.clear();
    nowTouching.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (IsTrigger(m->getBody0()) || IsTrigger(m->getBody1())) continue;
        bool touches = false;
        for (int p = 0; p < m->getNumContacts() && !touches; ++p)
            touches = m->getContactPoint(p).getDistance() <= kTouchDistance;
        if (!touches) continue;
        const Participant* a = ParticipantOf(m->getBody0());
        const Participant* b = ParticipantOf(m->getBody1());
        if (!a || !b) continue;
        const ParticipantPair key = Ordered(a, b);
        if (!AddSorted(nowTouching, key) || HasSorted(touching, key)) continue;
        began.push_back({a->object, b->object, false, a->velocity - b->velocity});
    }

    nowOverlapping.clear();
    auto overlap = [&](const ColliderEntry& trigger, const ColliderEntry& other) {
        const ParticipantPair key{&trigger, &other};
        if (!AddSorted(nowOverlapping, key) || HasSorted(triggerOverlaps, key)) return;
        began.push_back({trigger.object, other.object, true, {}});
    };
    for (ColliderEntry* entry : standaloneTriggers) {
        auto* ghost = static_cast<btPairCachingGhostObject*>(entry->standalone.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            const Participant* p = ParticipantOf(other);
            if (!p) continue;
            if (p->isBody) {
                const auto& body = static_cast<const BodyEntry&>(*p);
                // A trigger is part of the body it moves with, as its solid colliders are, and
                // parts of one body never meet: a car's reach always holds the car.
                if (body.body.get() != other || &body == entry->body) continue;
                TouchedParts touched(other, touchedChildren);
                dynamics.contactPairTest(ghost, other, touched);
                for (int child : touched.children)
                    if (ColliderEntry* part = PartOf(body, child)) overlap(*entry, *part);
                continue;
            }
            const auto& collider = static_cast<const ColliderEntry&>(*p);
            if (entry->body && collider.body == entry->body) continue;  // two parts of one body
            // Two triggers meet once, from the older one's side; neither without a body.
            if (collider.trigger && collider.order < entry->order) continue;
            if (!entry->body && !collider.body) continue;
            // One of the two has no body: it is scenery to the other, which may not look at it.
            if ((!collider.body && !entry->detectsScenery) || (!entry->body && !collider.detectsScenery)) continue;
            if (ghost->getCollisionShape()->isConvex() && other->getCollisionShape()->isConcave()) {
                if (TouchesConcave(dynamics, *ghost, *other, entry->lastTouches)) overlap(*entry, collider);
                continue;
            }
            TouchedParts touched(other, touchedChildren);
            dynamics.contactPairTest(ghost, other, touched);
            if (!touched.children.empty()) overlap(*entry, collider);
        }
    }

    touching.swap(nowTouching);
    triggerOverlaps.swap(nowOverlapping);

    // Delivering may destroy or switch off anything, these entries included: only handles are
    // kept from here on, and the list is read by index, a copy of each entry at a time.
    for (size_t i = 0; i < began.size(); ++i) {
        const BeganContact e = began[i];
        GameObject* first = e.first.Get();
        GameObject* second = e.second.Get();
        if (!first || !second) continue;
        if (e.trigger) {
            world.NotifyTriggerEnter(*first, *second);
            if ((first = e.first.Get()) && (second = e.second.Get()))
                world.NotifyTriggerEnter(*second, *first);
        } else {
            world.NotifyCollision(*first, {second, e.relativeVelocity});
            if ((first = e.first.Get()) && (second = e.second.Get()))
                world.NotifyCollision(*second, {first, -e.relativeVelocity});
        }
    }
}

namespace {

struct ClosestHit : btCollisionWorld::RayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, const RaycastOptions& options)
        : from_(from), to_(to), options_(options) {
        m_collisionFilterGroup = kDynamicGroup;
        m_collisionFilterMask = options.hitTriggers ? kAllGroups : kAllGroups ^ kSensorGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Participant* p = ParticipantOf(object);
        return p &&
               !(options_.staticOnly && (p->isBody || static_cast<const ColliderEntry*>(p)->body));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const Participant* p = ParticipantOf(result.m_collisionObject);
        const ColliderEntry* collider = nullptr;
        if (p->isBody) {
            const int child =
                result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            collider = PartOf(static_cast<const BodyEntry&>(*p), child);
        } else {
            collider = static_cast<const ColliderEntry*>(p);
        }
        if (!collider) return m_closestHitFraction;
        GameObject* object = collider->object.Get();
        if (!object || (options_.ignore && IsWithin(object, options_.ignore)))
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit.object = object;
        hit.collider = collider->collider;
        hit.normal = ToGlm(normalInWorldSpace ? result.m_hitNormalLocal
                                              : m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal);
        hit.point = ToGlm(from_.lerp(to_, result.m_hitFraction));
        return result.m_hitFraction;
    }

    btVector3 from_, to_;
    const RaycastOptions& options_;
    RaycastHit hit;
};

}  // namespace

// The broadphase's ray walk tests every node of its trees against the ray; a box test of the
// same nodes, in the same depth-first order, costs a fraction of that, and for a ray straight up
// or down the ray's box is the ray itself, so it meets the same objects in the same order. Each
// is then tested by RayTestObject, with the hits btCollisionWorld::rayTestSingle (which is what
// the walk calls) would report.
void RayTestUpright(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result, std::vector<const btBroadphaseProxy*>& met) {
    ProxiesMet collect(met);
    met.clear();
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    broadphase.aabbTest(low, high, collect);
    const btTransform fromWorld(btMatrix3x3::getIdentity(), from), toWorld(btMatrix3x3::getIdentity(), to);
    for (const btBroadphaseProxy* proxy : met) {
        if (result.m_closestHitFraction == btScalar(0)) return;  // as the walk gives up
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object->getBroadphaseHandle())) RayTestObject(*object, fromWorld, toWorld, result);
    }
}

void RayTestObject(btCollisionObject& object, const btTransform& from, const btTransform& to,
                   btCollisionWorld::RayResultCallback& result) {
    if (const MeshRayIndex* index = RayIndexOf(object)) {
        const btTransform toMesh = object.getWorldTransform().inverse();
        const btVector3 meshFrom = toMesh * from.getOrigin(), meshTo = toMesh * to.getOrigin();
        MeshHits hits(meshFrom, meshTo, object, result);
        index->Raycast(hits, meshFrom, meshTo);
        return;
    }
    // Every height field of the world is a TerrainShape.
    if (object.getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
        const auto& terrain = *static_cast<const TerrainShape*>(object.getCollisionShape());
        const btTransform toTerrain = object.getWorldTransform().inverse();
        if (terrain.MissesBefore(toTerrain * from.getOrigin(), toTerrain * to.getOrigin(), result.m_closestHitFraction))
            return;
    }
    btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(), object.getWorldTransform(), result);
}

std::optional<RaycastHit> PhysicsWorld::RaycastClosest(const glm::vec3& origin,
                                                       const glm::vec3& direction,
                                                       float maxDistance,
                                                       const RaycastOptions& options) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const glm::vec3 to = origin + direction / length * maxDistance;
    impl_->SyncStructure();
    ClosestHit callback(ToBt(origin), ToBt(to), options);
    if (direction.x == 0.0f && direction.z == 0.0f)
        RayTestUpright(impl_->broadphase, ToBt(origin), ToBt(to), callback, impl_->uprightRayMet);
    else
        impl_->dynamics.rayTest(ToBt(origin), ToBt(to), callback);
    if (!callback.hit.object) return std::nullopt;
    callback.hit.distance = callback.m_closestHitFraction * maxDistance;
    return callback.hit;
}

GameObject* PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance) {
    const auto hit = RaycastClosest(origin, direction, maxDistance);
    return hit ? hit->object : nullptr;
}

}  // namespace engine
