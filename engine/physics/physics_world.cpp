#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/surface.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

Pose PoseOf(const GameObject& object) {
    return {object.Position(), object.Rotation()};
}

glm::vec3 LossyScale(const GameObject& object) {
    const glm::mat4 m = object.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

bool SamePose(const Pose& a, const Pose& b) {
    constexpr float kTolerance = 1e-5f;
    const glm::vec3 d = glm::abs(a.position - b.position);
    if (std::max({d.x, d.y, d.z}) > kTolerance * std::max(1.0f, glm::length(a.position)))
        return false;
    return std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - kTolerance;
}

namespace {

bool IsTrigger(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A trigger's overlaps are tested where they are delivered, after the step. Against a triangle
// mesh or a height field Bullet's narrow phase would also work out contact points, for every
// triangle under the trigger every step (a pursuer's reach lying on a road: hundreds), into a
// manifold that neither the solver nor the contacts read. The pair still gets its algorithm, and
// with it its manifold, as before: Bullet takes a manifold out of its list by moving the last one
// into its place, so the other manifolds, and the order in which their contacts are solved, stay
// as they were.
void NearCallbackSparingTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool triggerOnTriangles = (IsTrigger(a) && b->getCollisionShape()->isConcave()) ||
                                    (IsTrigger(b) && a->getCollisionShape()->isConcave());
    if (!triggerOnTriangles) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm || !dispatcher.needsCollision(a, b)) return;
    const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    pair.m_algorithm = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
}

}  // namespace

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::PoolSizes() {
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 1024;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return sizes;
}

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    dispatcher.setNearCallback(NearCallbackSparingTriggers);
    BoxOnTriangles::Register(dispatcher, boxOnTriangles, trianglesOnBox);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Most colliders are static scenery: their boxes are refreshed only when they move.
    dynamics.setForceUpdateAllAabbs(false);
    // Room for the contacts of a busy step from the start, so that the first pile-up in the
    // middle of play does not grow the lists.
    for (auto* pairs : {&touching, &triggerOverlaps, &nowTouching, &nowOverlapping}) pairs->reserve(kContactRoom);
    began.reserve(kContactRoom);
    touchedChildren.reserve(kContactRoom);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& vehicle : vehicles) TearDownVehicle(*vehicle);
    for (auto& body : bodies) RemoveFromWorld(*body);
    for (auto& entry : colliders)
        if (entry->standalone) {
            RemoveStandalone(*entry);
            if (GameObject* object = entry->object.Get()) object->UnwatchMoves();
        }
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.SetFixedStepHook([this](float seconds) { Step(seconds); });
    world.AddEndOfFrameHook([this, alive = impl_->alive] {
        if (*alive) Interpolate(impl_->world.Time().FixedBlend());
    });
}

PhysicsWorld::~PhysicsWorld() {
    *impl_->alive = false;
    impl_->world.SetFixedStepHook({});
    for (auto& entry : impl_->colliders) entry->collider->ForgetPhysics();
    for (auto& body : impl_->bodies) body->rigidbody->ForgetPhysics();
    for (auto& vehicle : impl_->vehicles) vehicle->controller->ForgetPhysics();
}

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0.0f) return;
    impl_->Sync(seconds);
    impl_->Simulate(seconds);
    impl_->SleepPlacedStandalone();
    impl_->WriteBack(seconds);
    impl_->DeliverContacts();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->dynamics.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->dynamics.setGravity(ToBt(gravity));
    for (auto& body : impl_->bodies)
        if (body->body && !body->rigidbody->UsesGravity())
            body->body->setGravity(btVector3(0, 0, 0));
}

std::vector<glm::vec3> PhysicsWorld::MeshTriangles(std::string_view mesh) const {
    return impl_->meshSource ? impl_->meshSource(mesh) : std::vector<glm::vec3>{};
}

void PhysicsWorld::SetMeshSource(MeshSource source) {
    impl_->meshSource = std::move(source);
    impl_->meshCache.clear();
}

void PhysicsWorld::Add(Collider& collider) {
    if (impl_->colliderOf.count(&collider)) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->object = collider.Owner().Ref();
    entry->order = impl_->nextOrder++;
    impl_->colliderOf[&collider] = entry.get();
    impl_->colliders.push_back(std::move(entry));
    impl_->anyColliderDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = impl_->colliderOf.find(&collider);
    if (it == impl_->colliderOf.end()) return;
    ColliderEntry* entry = it->second;
    impl_->Detach(*entry);
    impl_->ForgetPairsOf(entry);
    impl_->colliderOf.erase(it);
    std::erase_if(impl_->colliders, [&](const auto& e) { return e.get() == entry; });
}

void PhysicsWorld::Rebuild(Collider& collider) {
    auto it = impl_->colliderOf.find(&collider);
    if (it == impl_->colliderOf.end()) return;
    it->second->built = false;
    impl_->anyColliderDirty = true;
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (impl_->bodyOf.count(&rigidbody)) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->object = rigidbody.Owner().Ref();
    entry->isBody = true;
    entry->order = impl_->nextOrder++;
    entry->kinematic = rigidbody.IsKinematic();
    impl_->bodyOf[&rigidbody] = entry.get();
    impl_->bodies.push_back(std::move(entry));
    impl_->bodiesCame.push_back(rigidbody.Owner().Ref());
    impl_->bodiesChanged = true;
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    auto it = impl_->bodyOf.find(&rigidbody);
    if (it == impl_->bodyOf.end()) return;
    BodyEntry* body = it->second;
    if (body->vehicle) impl_->TearDownVehicle(*body->vehicle);
    for (auto& entry : impl_->colliders)
        if (entry->body == body) impl_->Detach(*entry);
    impl_->RemoveFromWorld(*body);
    if (body->body) impl_->ForgetGround(body->body.get());
    impl_->ForgetPairsOf(body);
    impl_->bodyOf.erase(it);
    std::erase_if(impl_->bodies, [&](const auto& b) { return b.get() == body; });
    impl_->bodiesChanged = true;
}

void PhysicsWorld::Add(VehicleController& controller) {
    for (auto& vehicle : impl_->vehicles)
        if (vehicle->controller == &controller) return;
    auto entry = std::make_unique<VehicleEntry>();
    entry->controller = &controller;
    impl_->vehicles.push_back(std::move(entry));
}

void PhysicsWorld::Remove(VehicleController& controller) {
    auto it = std::find_if(impl_->vehicles.begin(), impl_->vehicles.end(),
                           [&](const auto& v) { return v->controller == &controller; });
    if (it == impl_->vehicles.end()) return;
    impl_->TearDownVehicle(**it);
    impl_->vehicles.erase(it);
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::AwakeBodyCount() const {
    return static_cast<size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) {
        return b->inWorld && !b->kinematic && b->body->isActive();
    }));
}

void PhysicsWorld::Impl::ForgetGround(const btCollisionObject* object) {
    for (auto& vehicle : vehicles)
        if (vehicle->raycaster && vehicle->raycaster->Forget(object)) vehicle->body->body->activate();
}

void PhysicsWorld::Impl::ForgetPairsOf(const Participant* participant) {
    auto involves = [&](const ParticipantPair& p) {
        return p.first == participant || p.second == participant;
    };
    std::erase_if(touching, involves);
    std::erase_if(triggerOverlaps, involves);
}

void PhysicsWorld::Impl::TakeOverColliders(GameObject& object) {
    for (Collider* collider : object.GetComponents<Collider>()) {
        auto it = colliderOf.find(collider);
        if (it == colliderOf.end()) continue;
        ColliderEntry& entry = *it->second;
        if (entry.built && FindBody(entry) != entry.body) {
            entry.built = false;
            anyColliderDirty = true;
        }
    }
    for (GameObject* child : object.Children()) TakeOverColliders(*child);
}

void PhysicsWorld::Impl::SyncStructure() {
    // Only the colliders on a new body's object and below it can change hands: looking at every
    // collider of the scene each time a body came or went (each piece of a broken crate, each
    // falling crate) cost a walk up the hierarchy from every piece of scenery. A body that went
    // has already let its own colliders go.
    for (const ObjectRef& object : bodiesCame)
        if (GameObject* o = object.Get()) TakeOverColliders(*o);
    bodiesCame.clear();
    if (anyColliderDirty) {
        for (auto& entry : colliders)
            if (!entry->built) {
                Detach(*entry);
                Attach(*entry);
            }
        anyColliderDirty = false;
    }
    for (auto& body : bodies)
        if (body->needsRebuild) RebuildBody(*body);
    for (auto& vehicle : vehicles)
        if (!vehicle->vehicle && !vehicle->failed) BuildVehicle(*vehicle);

    // In the order the colliders came, as Bullet's broadphase tree takes the new boxes.
    world.TakeMovedWatched(movedObjects);
    placing.clear();
    for (GameObject* object : movedObjects)
        for (const auto& component : object->Components()) {
            auto it = colliderOf.find(component.get());
            if (it != colliderOf.end() && it->second->standalone) placing.push_back(it->second);
        }
    std::sort(placing.begin(), placing.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    placing.erase(std::unique(placing.begin(), placing.end()), placing.end());
    for (ColliderEntry* entry : placing) PlaceStandalone(*entry, false);
}

namespace {

// A body let go from rest, or at the top of a toss, is slower than Bullet's sleeping speed for a
// tenth of a second or more: a shorter delay would leave it asleep in the air.
constexpr float kShortestSleepDelay = 0.2f;

// Puts the object where its body is. A carried body's object moves whenever its carrier's does,
// so it is put back each time, or the next step would read the carrier's move as a teleport.
// Put back at the very pose of the last time with nothing above it moved since, it would come
// out bit for bit where it is: a broken crate's pieces, carried by the crate that broke, lie
// still most of their time, and were put back every frame and every step.
static_assert(sizeof(Pose) == 7 * sizeof(float), "poses are compared bit for bit");

void Place(GameObject& object, BodyEntry& b, const Pose& pose) {
    if (b.placedVersion && *b.placedVersion == object.WorldTransformVersion() &&
        std::memcmp(&pose, &b.placed, sizeof(Pose)) == 0)
        return;
    object.SetPosition(pose.position);
    object.SetRotation(pose.rotation);
    b.written = PoseOf(object);
    b.placed = pose;
    b.placedVersion = object.WorldTransformVersion();
}

}  // namespace

void PhysicsWorld::Impl::Sync(float seconds) {
    SyncStructure();
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        Rigidbody& rb = *b.rigidbody;
        GameObject* object = b.object.Get();
        if (!object || !b.body) continue;
        if (b.kinematic != rb.IsKinematic()) {
            RemoveFromWorld(b);
            b.kinematic = rb.IsKinematic();
            ApplyKind(b);
            AddToWorld(b);
            // An interpolated object is drawn up to a step behind its body; stopped there, the
            // body would jump back, out of a trigger it has just entered, say.
            if (b.kinematic && rb.Interpolates()) Place(*object, b, b.current);
        }
        const Pose pose = PoseOf(*object);
        if (b.kinematic) {
            // Bullet derives a kinematic body's velocity from where it was put last and now.
            b.velocity = (pose.position - b.written.position) / seconds;
            b.body->setWorldTransform(ToBt(pose.position, pose.rotation));
            b.written = pose;
            continue;
        }
        if (!SamePose(pose, b.written)) {
            const btTransform moved = ToBt(pose.position, pose.rotation);
            b.body->setWorldTransform(moved);
            b.body->setInterpolationWorldTransform(moved);
            b.body->activate(true);
            b.written = b.previous = b.current = pose;
        }
        if (rb.velocitySet_) {
            b.body->setLinearVelocity(ToBt(rb.velocity_));
            b.body->activate(true);
            rb.velocitySet_ = false;
        }
        const glm::vec3 force = rb.PendingRelativeForce(), torque = rb.PendingRelativeTorque();
        if (force != glm::vec3(0.0f) || torque != glm::vec3(0.0f)) {
            b.body->applyCentralForce(ToBt(pose.rotation * force));
            b.body->applyTorque(ToBt(pose.rotation * torque));
            b.body->activate(true);
            rb.ClearPendingForces();
        }
        // Bullet lets a body sleep once it has stayed under its sleeping speeds for its own
        // fixed delay; a body that settles sooner (debris) counts as having done so then.
        const float sleepDelay = std::max(rb.SleepDelay(), kShortestSleepDelay);
        if (sleepDelay < gDeactivationTime && b.body->isActive() &&
            b.body->getDeactivationTime() >= sleepDelay)
            b.body->setDeactivationTime(gDeactivationTime);
        b.velocity = ToGlm(b.body->getLinearVelocity());
    }
}

void PhysicsWorld::Impl::PlaceStandalone(ColliderEntry& entry, bool force) {
    GameObject* object = entry.object.Get();
    if (!object) return;
    // Scenery is most of the colliders and never moves: an unchanged version is an unchanged pose.
    const uint32_t version = object->WorldTransformVersion();
    if (!force && version == entry.placedVersion) return;
    entry.placedVersion = version;
    const Pose pose = PoseOf(*object);
    if (!force && SamePose(pose, entry.placedAt)) return;
    entry.placedAt = pose;
    entry.standalone->setWorldTransform(ToBt(pose.position, pose.rotation) * entry.offset);
    if (entry.standalone->getBroadphaseHandle()) dynamics.updateSingleAabb(entry.standalone.get());
    Wake(entry);
}

void PhysicsWorld::Impl::Wake(ColliderEntry& entry) {
    entry.standalone->setActivationState(ACTIVE_TAG);
    if (entry.awake) return;
    entry.awake = true;
    awakeStandalone.push_back(&entry);
}

void PhysicsWorld::Impl::SleepPlacedStandalone() {
    for (ColliderEntry* entry : awakeStandalone) {
        entry->standalone->setActivationState(ISLAND_SLEEPING);
        entry->awake = false;
    }
    awakeStandalone.clear();
}

namespace {

bool SameCommand(const VehicleCommand& a, const VehicleCommand& b) {
    return a.engineForce == b.engineForce && a.brakeForce == b.brakeForce &&
           a.engineBrakeForce == b.engineBrakeForce && a.steerDegrees == b.steerDegrees;
}

}  // namespace

void PhysicsWorld::Impl::Simulate(float seconds) {
    for (auto& v : vehicles) {
        if (!v->vehicle) continue;
        VehicleController& controller = *v->controller;
        if (controller.TakeUprightRequest()) StandUpright(*v);
        const VehicleCommand command = controller.NextCommand();
        // A vehicle left standing sleeps like any body at rest, and its wheels cast no rays; a
        // new command (throttle, brake, a turn of the wheel) or a push wakes it.
        btRigidBody& chassis = *v->body->body;
        if (!SameCommand(command, v->applied)) {
            chassis.activate();
            v->applied = command;
        }
        if (!chassis.isActive()) continue;
        const float steer = glm::radians(command.steerDegrees);
        const int wheelCount = v->vehicle->getNumWheels();
        const float weightPerWheel =
            std::max(v->body->rigidbody->Mass(), 1.0f) * 9.81f / float(std::max(wheelCount, 1));
        for (int i = 0; i < wheelCount; ++i) {
            btWheelInfo& wheel = v->vehicle->getWheelInfo(i);
            const bool driven = v->drivenWheel[static_cast<size_t>(i)];
            // The ground under the wheel as of the last step's ray.
            const Surface* ground = SurfaceOf(v->raycaster->GroundOf(i));
            const float grip = ground ? ground->Grip() : 1.0f;
            const float rolling =
                controller.RollingResistance() + (ground ? ground->RollingResistance() : 0.0f);
            wheel.m_frictionSlip = controller.WheelFriction() * grip;
            v->vehicle->setSteeringValue(wheel.m_bIsFrontWheel ? steer : 0.0f, i);
            v->vehicle->applyEngineForce(driven ? command.engineForce : 0.0f, i);
            const float holdBack = command.brakeForce + rolling * weightPerWheel +
                                   (driven ? command.engineBrakeForce : 0.0f);
            // Bullet brakes with an impulse per step.
            v->vehicle->setBrake(holdBack * seconds, i);
        }
        // Run before the step rather than as Bullet's after-step action, so that the suspension's
        // push and gravity meet in the same step and a standing vehicle reads 0 km/h.
        v->raycaster->BeginUpdate(*v->vehicle);
        if (v->body->inWorld) v->vehicle->updateVehicle(seconds);
    }
    dynamics.stepSimulation(seconds, 0);
}

const std::vector<BodyEntry*>& PhysicsWorld::Impl::CarriersFirst() {
    if (!bodiesChanged && carriersFirstAt == world.HierarchyVersion()) return carriersFirst;
    bodiesChanged = false;
    carriersFirstAt = world.HierarchyVersion();
    std::vector<std::pair<int, BodyEntry*>> ranked;
    ranked.reserve(bodies.size());
    for (const auto& entry : bodies) {
        int carriers = 0;
        if (const GameObject* object = entry->object.Get())
            for (const GameObject* o = object->Parent(); o != nullptr; o = o->Parent())
                for (Rigidbody* rb : o->GetComponents<Rigidbody>())
                    if (bodyOf.count(rb) != 0) ++carriers;
        entry->carried = carriers > 0;
        ranked.emplace_back(carriers, entry.get());
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    carriersFirst.clear();
    for (const auto& [carriers, body] : ranked) carriersFirst.push_back(body);
    return carriersFirst;
}

void PhysicsWorld::Impl::WriteBack(float seconds) {
    for (BodyEntry* entry : CarriersFirst()) {
        BodyEntry& b = *entry;
        GameObject* object = b.object.Get();
        if (!object || !b.body) continue;
        Rigidbody& rb = *b.rigidbody;
        if (b.kinematic) {
            rb.velocity_ = b.velocity;
            rb.angularVelocity_ = glm::vec3(0.0f);
            continue;
        }
        if (b.body->isActive()) {
            const btTransform& t = b.body->getWorldTransform();
            object->SetPosition(ToGlm(t.getOrigin()));
            object->SetRotation(ToGlm(t.getRotation()));
            b.previous = b.current;
            b.current = b.written = PoseOf(*object);
        } else {
            b.previous = b.current;
            if (b.carried) Place(*object, b, b.current);
        }
        rb.velocity_ = ToGlm(b.body->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    }
    for (auto& v : vehicles) {
        if (!v->vehicle) continue;
        std::vector<WheelState>& wheels = v->wheels;
        wheels.assign(static_cast<size_t>(v->vehicle->getNumWheels()), WheelState{});
        const btTransform& chassisNow = v->vehicle->getChassisWorldTransform();
        for (int i = 0; i < v->vehicle->getNumWheels(); ++i) {
            btWheelInfo& info = v->vehicle->getWheelInfo(i);
            WheelState& wheel = wheels[static_cast<size_t>(i)];
            // Read before the wheel is brought up to date, which forgets the contact.
            wheel.grounded = info.m_raycastInfo.m_isInContact;
            if (wheel.grounded) {
                const btRigidBody& chassis = *v->body->body;
                const btVector3 at =
                    info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
                wheel.slideSpeed = std::abs(
                    chassis.getVelocityInLocalPoint(at).dot(info.m_raycastInfo.m_wheelAxleWS));
            }
            // Where the wheel sits after the step, as btRaycastVehicle::updateWheelTransform puts
            // it; the turned and spun frame that it also works out, at the price of two
            // quaternions and three matrices a wheel, is read by nothing.
            btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
            ray.m_isInContact = false;
            ray.m_hardPointWS = chassisNow(info.m_chassisConnectionPointCS);
            ray.m_wheelDirectionWS = chassisNow.getBasis() * info.m_wheelDirectionCS;
            ray.m_wheelAxleWS = chassisNow.getBasis() * info.m_wheelAxleCS;
            wheel.center = ToGlm(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
        }
        const float speed = glm::length(ToGlm(v->body->body->getLinearVelocity())) * 3.6f;
        const float steer =
            v->vehicle->getNumWheels() > 0 ? glm::degrees(v->vehicle->getSteeringValue(0)) : 0.0f;
        v->controller->AfterStep(seconds, v->vehicle->getCurrentSpeedKmHour(), speed, wheels,
                                 steer);
    }
}

void PhysicsWorld::Interpolate(float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    for (BodyEntry* entry : impl_->CarriersFirst()) {
        BodyEntry& b = *entry;
        GameObject* object = b.object.Get();
        if (!object || !b.body || b.kinematic) continue;
        if (b.rigidbody->Interpolates())
            Place(*object, b, {glm::mix(b.previous.position, b.current.position, f),
                               glm::slerp(b.previous.rotation, b.current.rotation, f)});
        else if (b.carried)
            Place(*object, b, b.current);
    }
}

}  // namespace engine
