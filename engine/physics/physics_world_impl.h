#pragma once

// The Bullet side of PhysicsWorld, shared by its source files only.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/box_on_triangles.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/mesh_ray_index.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

// Collision groups: triggers sit in the sensor group, which the wheel rays do not see.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kSensorGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a Bullet object's user pointer leads to: the scene object that hears of its contacts.
class Surface;

struct Participant {
    ObjectRef object;
    glm::vec3 velocity{0.0f};  // before the step, for the relative velocity of new contacts
    bool isBody = false;
    mutable Ref<Surface> surface;  // the object's Surface as last found, while it lives
    mutable uint64_t noSurfaceAt = UINT64_MAX;  // Surface::Generation() when it had none
};

struct BodyEntry;

// The triangle of a mesh a trigger touched last, in the mesh shape's own space.
struct TriangleTouch {
    const btCollisionObject* mesh = nullptr;
    btVector3 corners[3];
    int part = 0;
    int index = 0;
};

struct ColliderEntry : Participant {
    Collider* collider = nullptr;
    uint64_t order = 0;
    BodyEntry* body = nullptr;  // the body it is part of, or (triggers) moves with
    bool trigger = false;
    bool detectsScenery = true;  // a trigger's: false, it meets bodies only
    bool built = false;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<MeshRayIndex> rayIndex;  // a large mesh's tree, which its shape uses
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;    // a static collider or a trigger
    btTransform offset = btTransform::getIdentity();  // shape within the collider's object
    Pose placedAt;
    uint32_t placedVersion = 0;  // the object's world transform version when last placed
    bool awake = false;          // placed since the last step: Bullet looks at it in the next
    // A trigger's last touch on each triangle mesh it touches, tried first at the next step.
    std::vector<TriangleTouch> lastTouches;
};

struct VehicleEntry;

struct BodyEntry : Participant {
    Rigidbody* rigidbody = nullptr;
    uint64_t order = 0;
    std::vector<ColliderEntry*> parts;  // in registration order; index = compound child index
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    btVector3 inertia{0, 0, 0};
    bool needsRebuild = true;
    bool inWorld = false;
    bool kinematic = false;
    Pose written;            // what the last step (or blend) wrote into the object
    Pose placed;             // the pose last put back by Place, and the object's version then
    std::optional<uint32_t> placedVersion;
    Pose previous, current;  // the last two steps, for interpolation
    VehicleEntry* vehicle = nullptr;
    bool carried = false;  // an ancestor of its object has a body: set by CarriersFirst
};

// The wheel rays see every solid thing except the vehicle itself; triggers are not in their mask.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(Broadphase& broadphase, const btRigidBody& chassis) : broadphase_(broadphase), chassis_(chassis) {
        reached_.reserve(kReachRoom);
        resting_.reserve(kReachRoom);
    }
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

    // Before the vehicle's update: asks the broadphase once for everything its wheels' rays
    // might meet, which each ray then sifts.
    void BeginUpdate(const btRaycastVehicle& vehicle);
    // What each wheel's ray hit in the last vehicle update (null: nothing), in wheel order, as
    // Bullet casts the rays once per wheel in that order.
    const btCollisionObject* GroundOf(int wheel) const {
        return wheel >= 0 && size_t(wheel) < ground_.size() ? ground_[size_t(wheel)] : nullptr;
    }
    // The object is about to be freed: no wheel stands on it any more. Whether one did.
    bool Forget(const btCollisionObject* object) {
        const auto stoodOn = std::find(ground_.begin(), ground_.end(), object) != ground_.end();
        std::replace(ground_.begin(), ground_.end(), object, static_cast<const btCollisionObject*>(nullptr));
        return stoodOn;
    }

private:
    // What a vehicle's wheels reach at once in a busy street, with room to spare: kept from the
    // start so that driving into a crowd of props does not grow it in play.
    static constexpr size_t kReachRoom = 256;
    std::vector<const btCollisionObject*> ground_;
    btVector3 reachLow_{0, 0, 0}, reachHigh_{0, 0, 0};  // a box around every wheel's ray
    std::vector<const btBroadphaseProxy*> reached_;      // what might meet it, in the broadphase's order
    // What rests within a wider box, from the broadphase's tree of proxies at rest as it stood at
    // restingVersion_: kept while that tree stands and the wheels stay within the box.
    std::vector<const btBroadphaseProxy*> resting_;
    btVector3 restingLow_{0, 0, 0}, restingHigh_{0, 0, 0};
    uint64_t restingVersion_ = UINT64_MAX;
    Broadphase& broadphase_;
    const btRigidBody& chassis_;
};

struct VehicleEntry {
    VehicleController* controller = nullptr;
    BodyEntry* body = nullptr;
    bool failed = false;  // could not lay out its wheels; said so once
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<bool> drivenWheel;
    std::vector<WheelState> wheels;  // after each step, kept to spare an allocation per step
    VehicleCommand applied;          // the command its wheels were last given
};

using ParticipantPair = std::pair<const Participant*, const Participant*>;

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    // Brings Bullet in line with the scene: attachments, shapes and static placements; then,
    // before a step, kinds, body transforms, velocities and forces.
    void SyncStructure();
    void Sync(float seconds);
    void Simulate(float seconds);
    void WriteBack(float seconds);
    // The bodies with every body above another in the hierarchy before it, so that a body
    // riding inside another (cargo on a vehicle) is placed after its carrier has moved. Worked
    // out again only when bodies come or go or the hierarchy changed.
    const std::vector<BodyEntry*>& CarriersFirst();
    void DeliverContacts();

    BodyEntry* FindBody(const ColliderEntry& entry) const;
    // Marks the colliders on the object and below it that now belong to another body.
    void TakeOverColliders(GameObject& object);
    void Attach(ColliderEntry& entry);
    void Detach(ColliderEntry& entry);
    bool BuildShape(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    void ApplyKind(BodyEntry& body);
    void AddToWorld(BodyEntry& body);
    void RemoveFromWorld(BodyEntry& body);
    void BuildVehicle(VehicleEntry& vehicle);
    void TearDownVehicle(VehicleEntry& vehicle);
    // Puts a tipped vehicle back on its wheels where it lies, heading kept, at rest.
    void StandUpright(VehicleEntry& vehicle);
    void ForgetPairsOf(const Participant* participant);
    // Before a Bullet object is freed: the wheels' last rays may have hit it, and they are read
    // in the next step (or, for a vehicle asleep, the step it wakes in). A vehicle that stood on
    // it wakes, as it would not hear of it through a contact.
    void ForgetGround(const btCollisionObject* object);
    // Before a Bullet object leaves the world: a body asleep on it would stay asleep in the air.
    void WakeWhatTouches(const btCollisionObject& object);
    void PlaceStandalone(ColliderEntry& entry, bool force);
    // A trigger joins Bullet's world; scenery only its broadphase.
    void AddStandalone(ColliderEntry& entry, int group, int mask);
    void RemoveStandalone(ColliderEntry& entry);
    // Standalone colliders sleep, so that Bullet neither refreshes their boxes nor tests them
    // against sleeping bodies every step; one that was placed stays awake for the next step.
    void Wake(ColliderEntry& entry);
    void SleepPlacedStandalone();

    // Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, all
    // written when the world is made (3.6 MB for the manifolds alone). The busiest shipped play,
    // level 8 with 60 AI vehicles, peaks near 420 manifolds and 1,000 algorithms; past a pool's
    // end Bullet allocates each one on its own, so a fuller world still works.
    static btDefaultCollisionConstructionInfo PoolSizes();

    World& world;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    BoxOnTriangles::CreateFunc boxOnTriangles{false}, trianglesOnBox{true};
    btCollisionDispatcher dispatcher{&configuration};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairs;

    uint64_t nextOrder = 0;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    // By component, so that the components of a moved object are looked up as they are, without
    // a cast to find which of them are colliders.
    std::unordered_map<const Component*, ColliderEntry*> colliderOf;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
    std::vector<std::unique_ptr<VehicleEntry>> vehicles;
    std::vector<ColliderEntry*> awakeStandalone;
    // The triggers that belong to no body's compound, in collider order: the contacts of a step
    // read each one's overlaps, and thousands of pieces of scenery are no trigger.
    std::vector<ColliderEntry*> standaloneTriggers;
    // Kept from call to call for their room: the objects of standalone colliders that moved,
    // and those colliders.
    std::vector<GameObject*> movedObjects;
    std::vector<ColliderEntry*> placing;
    std::vector<BodyEntry*> carriersFirst;
    bool bodiesChanged = true;
    uint64_t carriersFirstAt = 0;  // the world's hierarchy version then
    std::vector<ObjectRef> bodiesCame;  // the objects of bodies added since the last step
    bool anyColliderDirty = false;

    MeshSource meshSource;
    std::map<std::string, std::vector<glm::vec3>, std::less<>> meshCache;

    // Sorted lists rather than sets: they are rebuilt every step, and lists keep their room.
    std::vector<ParticipantPair> touching;         // bodies in contact after the last step
    std::vector<ParticipantPair> triggerOverlaps;  // (trigger, collider) after the last step
    // A step's working lists, kept from step to step for their room.
    struct BeganContact {
        ObjectRef first, second;
        bool trigger = false;
        glm::vec3 relativeVelocity{0.0f};  // of first with respect to second
    };
    static constexpr size_t kContactRoom = 1024;
    std::vector<BeganContact> began;
    std::vector<ParticipantPair> nowTouching, nowOverlapping;
    std::vector<int> touchedChildren;
    std::vector<const btBroadphaseProxy*> uprightRayMet;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Lists the proxies a broadphase query meets, in the order it meets them.
struct ProxiesMet : btBroadphaseAabbCallback {
    explicit ProxiesMet(std::vector<const btBroadphaseProxy*>& met) : met_(met) {}
    bool process(const btBroadphaseProxy* proxy) override {
        met_.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*>& met_;
};

// The grid of a large mesh collider's triangles, for short rays; null for any other object.
inline const MeshRayIndex* RayIndexOf(const btCollisionObject& object) {
    const auto* participant = static_cast<const Participant*>(object.getUserPointer());
    if (!participant || participant->isBody) return nullptr;
    return static_cast<const ColliderEntry*>(participant)->rayIndex.get();
}

// A ray against one object, as btCollisionWorld::rayTestSingle would report it: a large mesh
// through its grid (the same triangles, in its tree's order), and a height field left untested
// where the ray's piece up to its closest hit so far surely passes above it.
void RayTestObject(btCollisionObject& object, const btTransform& from, const btTransform& to,
                   btCollisionWorld::RayResultCallback& result);

// A ray straight up or down (a probe for the ground under something), against what `broadphase`
// holds, with the same tests of the same objects in the same order as btCollisionWorld::rayTest,
// so the same hits: see physics_contacts.cpp. `met` is kept by the caller for its room.
void RayTestUpright(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result, std::vector<const btBroadphaseProxy*>& met);

// The Surface on the object behind a Bullet object, if any.
const Surface* SurfaceOf(const btCollisionObject* object);

// The collider behind a child of the body's compound shape (child order changes on removal).
ColliderEntry* PartOf(const BodyEntry& body, int childIndex);

Pose PoseOf(const GameObject& object);
glm::vec3 LossyScale(const GameObject& object);
bool SamePose(const Pose& a, const Pose& b);

}  // namespace engine
