// Raycast vehicles on the bodies of VehicleController objects.

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/surface.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btRigidBody& chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {
        m_collisionFilterGroup = kDynamicGroup;
        m_collisionFilterMask = kAllGroups ^ kSensorGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &chassis_ && object->hasContactResponse();
    }
    const btRigidBody& chassis_;
};

// Every object whose box meets the ray's box is tested against the ray, in the order Bullet's own
// ray walk would reach them. A wheel ray is short and nearly upright, so a box test finds the same
// objects as the walk's slab test per node, at a fraction of its cost; the extra ones it finds
// cannot be hit.
struct WheelRayCandidates : btBroadphaseAabbCallback {
    WheelRayCandidates(const btVector3& from, const btVector3& to, WheelRay& ray)
        : from_(btMatrix3x3::getIdentity(), from), to_(btMatrix3x3::getIdentity(), to), ray_(ray) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (ray_.m_closestHitFraction == 0.0f) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (ray_.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), ray_);
        return true;
    }
    btTransform from_, to_;
    WheelRay& ray_;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_);
    WheelRayCandidates candidates(from, to, ray);
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    world_.getBroadphase()->aabbTest(low, high, candidates);
    ground_.push_back(ray.hasHit() ? ray.m_collisionObject : nullptr);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

void PhysicsWorld::Impl::BuildVehicle(VehicleEntry& v) {
    VehicleController& controller = *v.controller;
    auto* rigidbody = controller.Owner().GetComponent<Rigidbody>();
    auto it = rigidbody ? bodyOf.find(rigidbody) : bodyOf.end();
    if (it == bodyOf.end() || !it->second->body) return;  // waits for its body
    BodyEntry& body = *it->second;
    const std::vector<WheelSpec> layout = controller.WheelLayout();
    if (layout.size() < 3) {
        world.Log().Write("VehicleController " + controller.Owner().Name() +
                          ": needs wheel models for three or four wheels; it does not drive");
        v.failed = true;
        return;
    }
    v.body = &body;
    body.vehicle = &v;
    v.tuning.m_suspensionStiffness = controller.SuspensionStiffness();
    v.tuning.m_suspensionCompression = controller.SuspensionCompression();
    v.tuning.m_suspensionDamping = controller.SuspensionDamping();
    v.tuning.m_frictionSlip = controller.WheelFriction();
    v.tuning.m_maxSuspensionForce = std::max(rigidbody->Mass(), 1.0f) * 9.81f * 10.0f;
    v.raycaster = std::make_unique<WheelRaycaster>(dynamics, *body.body);
    v.vehicle = std::make_unique<btRaycastVehicle>(v.tuning, body.body.get(), v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    bool anyRear = false;
    for (const WheelSpec& spec : layout) anyRear = anyRear || !spec.front;
    v.drivenWheel.clear();
    for (const WheelSpec& spec : layout) {
        btWheelInfo& wheel = v.vehicle->addWheel(
            ToBt(spec.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            controller.SuspensionRestLength(), spec.radius, v.tuning, spec.front);
        wheel.m_rollInfluence = controller.RollInfluence();
        v.drivenWheel.push_back(anyRear ? !spec.front : true);
    }
    // It falls asleep only once it stands truly still: at Bullet's usual thresholds one still
    // creeping to a halt would stop dead.
    constexpr float kAtRest = 0.05f;  // metres and radians per second
    body.body->setSleepingThresholds(kAtRest, kAtRest);
}

const Surface* SurfaceOf(const btCollisionObject* object) {
    if (object == nullptr) return nullptr;
    const auto* participant = static_cast<const Participant*>(object->getUserPointer());
    const GameObject* owner = participant ? participant->object.Get() : nullptr;
    return owner ? owner->GetComponent<Surface>() : nullptr;
}

void PhysicsWorld::Impl::StandUpright(VehicleEntry& v) {
    btRigidBody& chassis = *v.body->body;
    const btTransform& lying = chassis.getWorldTransform();
    const btVector3 forward = lying.getBasis() * btVector3(0, 0, 1);
    const float heading = std::atan2(forward.x(), forward.z());
    constexpr float kLift = 1.0f;  // clear of the ground it lay on, to drop onto its wheels
    btTransform upright(btQuaternion(btVector3(0, 1, 0), heading),
                        lying.getOrigin() + btVector3(0, kLift, 0));
    chassis.setWorldTransform(upright);
    chassis.setInterpolationWorldTransform(upright);
    chassis.setLinearVelocity(btVector3(0, 0, 0));
    chassis.setAngularVelocity(btVector3(0, 0, 0));
    chassis.activate(true);
    v.vehicle->resetSuspension();
    world.Log().Write("VehicleController " + v.controller->Owner().Name() + ": back on its wheels");
}

void PhysicsWorld::Impl::TearDownVehicle(VehicleEntry& v) {
    v.vehicle.reset();
    v.raycaster.reset();
    if (v.body && v.body->body) {
        const btRigidBody::btRigidBodyConstructionInfo usual(0.0f, nullptr, nullptr);
        v.body->body->setSleepingThresholds(usual.m_linearSleepingThreshold, usual.m_angularSleepingThreshold);
    }
    if (v.body) v.body->vehicle = nullptr;
    v.body = nullptr;
}

}  // namespace engine
