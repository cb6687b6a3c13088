// Raycast vehicles on the bodies of VehicleController objects.

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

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

// An object that a ray's box meets is tested against the ray. A wheel ray is short and nearly
// upright, so a box test finds the same objects as the broadphase's ray walk, with its slab test
// per node, at a fraction of its cost; the extra ones it finds cannot be hit.
struct WheelRayTest {
    WheelRayTest(const btVector3& from, const btVector3& to, WheelRay& ray)
        : from_(btMatrix3x3::getIdentity(), from), to_(btMatrix3x3::getIdentity(), to), ray_(ray) {}
    void operator()(const btBroadphaseProxy* proxy) {
        if (ray_.m_closestHitFraction == 0.0f) return;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (ray_.needsCollision(object->getBroadphaseHandle())) RayTestObject(*object, from_, to_, ray_);
    }
    btTransform from_, to_;
    WheelRay& ray_;
};

// The proxies of one of the broadphase's trees whose boxes meet a box, as its aabbTest walks it.
void CollectFrom(const btDbvt& tree, const btVector3& low, const btVector3& high,
                 std::vector<const btBroadphaseProxy*>& met) {
    struct Leaves : btDbvt::ICollide {
        explicit Leaves(std::vector<const btBroadphaseProxy*>& met) : met_(met) {}
        void Process(const btDbvtNode* leaf) override { met_.push_back(static_cast<const btDbvtProxy*>(leaf->data)); }
        std::vector<const btBroadphaseProxy*>& met_;
    } leaves(met);
    tree.collideTV(tree.m_root, btDbvtVolume::FromMM(low, high), leaves);
}

// How far around its wheels' rays a vehicle asks for what rests: a car at town speeds drives
// about a tenth of a step's worth of its answer away in a step.
constexpr btScalar kRestingReach = 2.0f;

}  // namespace

void WheelRaycaster::BeginUpdate(const btRaycastVehicle& vehicle) {
    ground_.clear();
    reached_.clear();
    const btTransform& chassis = vehicle.getChassisWorldTransform();
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        // The ray Bullet will cast for this wheel, as btRaycastVehicle::rayCast lays it out.
        const btWheelInfo& wheel = vehicle.getWheelInfo(i);
        const btVector3 from = chassis(wheel.m_chassisConnectionPointCS);
        const btVector3 to = from + chassis.getBasis() * wheel.m_wheelDirectionCS *
                                        (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        if (i == 0) reachLow_ = reachHigh_ = from;
        for (const btVector3& end : {from, to}) {
            reachLow_.setMin(end);
            reachHigh_.setMax(end);
        }
    }
    // Room for rounding: a ray that still pokes out is looked up on its own.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    reachLow_ -= slack;
    reachHigh_ += slack;
    // What moves is asked for afresh, first, as btDbvtBroadphase::aabbTest asks; what rests is
    // kept from a wider query while the tree of proxies at rest stands and the wheels stay in it.
    // Each ray keeps those of them that its own box meets, and a tree is walked in a fixed order,
    // so each ray meets the same proxies in the same order as from a query of its own.
    CollectFrom(broadphase_.m_sets[Broadphase::DYNAMIC_SET], reachLow_, reachHigh_, reached_);
    const bool restingKept = restingVersion_ == broadphase_.RestingVersion() && restingLow_.x() <= reachLow_.x() &&
                             restingLow_.y() <= reachLow_.y() && restingLow_.z() <= reachLow_.z() &&
                             reachHigh_.x() <= restingHigh_.x() && reachHigh_.y() <= restingHigh_.y() &&
                             reachHigh_.z() <= restingHigh_.z();
    if (!restingKept) {
        const btVector3 around(kRestingReach, kRestingReach, kRestingReach);
        restingLow_ = reachLow_ - around;
        restingHigh_ = reachHigh_ + around;
        restingVersion_ = broadphase_.RestingVersion();
        resting_.clear();
        CollectFrom(broadphase_.m_sets[Broadphase::FIXED_SET], restingLow_, restingHigh_, resting_);
    }
    reached_.insert(reached_.end(), resting_.begin(), resting_.end());
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_);
    WheelRayTest test(from, to, ray);
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    const bool withinReach = reachLow_.x() <= low.x() && reachLow_.y() <= low.y() && reachLow_.z() <= low.z() &&
                             high.x() <= reachHigh_.x() && high.y() <= reachHigh_.y() && high.z() <= reachHigh_.z();
    if (withinReach) {
        // The broadphase walks its trees depth first in a fixed order, so the proxies the ray's
        // own box meets come out of the larger box's answer in the order it would give them.
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        for (const btBroadphaseProxy* proxy : reached_)
            if (Intersect(static_cast<const btDbvtProxy*>(proxy)->leaf->volume, box)) test(proxy);
    } else {
        reached_.clear();
        ProxiesMet met(reached_);
        broadphase_.aabbTest(low, high, met);
        for (const btBroadphaseProxy* proxy : reached_) test(proxy);
        reachLow_ = low;
        reachHigh_ = high;
    }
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
    v.raycaster = std::make_unique<WheelRaycaster>(broadphase, *body.body);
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
    if (!owner) return nullptr;
    // Asked for every wheel on every step; the road's components are many and a search by type
    // tries each of them. Components only ever join after an object's others, so a Surface found
    // stays its first while it lives; and none is made or destroyed without the generation
    // moving, so "none" holds until it moves.
    if (const Surface* known = participant->surface.Get()) return known;
    const uint64_t generation = Surface::Generation();
    if (participant->noSurfaceAt == generation) return nullptr;
    Surface* found = owner->GetComponent<Surface>();
    if (found)
        participant->surface = MakeRef(found);
    else
        participant->noSurfaceAt = generation;
    return found;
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
