// The shortcuts of the wheels' rays against Bullet's own queries: the same triangles and objects,
// met in the same order, so that every hit, and every tie between hits, comes out the same.

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "engine/physics/mesh_ray_index.h"
#include "engine/physics/physics_world_impl.h"

namespace {

using engine::MeshRayIndex;

// Every triangle a ray is tested against and every hit reported, in order.
struct TriangleLog : btTriangleRaycastCallback {
    TriangleLog(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    void processTriangle(btVector3* corners, int part, int triangle) override {
        met.emplace_back(part, triangle, -1.0f);
        btTriangleRaycastCallback::processTriangle(corners, part, triangle);
    }
    btScalar reportHit(const btVector3&, btScalar fraction, int part, int triangle) override {
        met.emplace_back(part, triangle, fraction);
        return fraction;
    }
    std::vector<std::tuple<int, int, float>> met;
};

// A road network's kind of mesh: a bumpy ground of small squares, long thin ribbons crossing it
// at angles and over one another, and upright walls, about 5,000 triangles over 400 x 300 m.
std::unique_ptr<btTriangleMesh> RoadLikeMesh() {
    auto mesh = std::make_unique<btTriangleMesh>();
    auto height = [](float x, float z) { return 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f); };
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 40; ++j) {
            const float x = -200.0f + float(i) * 8.0f, z = -150.0f + float(j) * 7.5f;
            const btVector3 a(x, height(x, z), z), b(x + 8, height(x + 8, z), z);
            const btVector3 c(x, height(x, z + 7.5f), z + 7.5f), d(x + 8, height(x + 8, z + 7.5f), z + 7.5f);
            mesh->addTriangle(a, b, c);
            mesh->addTriangle(b, d, c);
        }
    for (int r = 0; r < 12; ++r) {
        const float angle = float(r) * 0.5f, lift = 0.3f + 0.4f * float(r % 3);
        const btVector3 along(std::cos(angle), 0, std::sin(angle)), across(-along.z(), 0, along.x());
        for (int k = -20; k < 20; ++k) {
            const btVector3 start = along * (float(k) * 9.0f) + btVector3(0, lift, 0);
            const btVector3 end = start + along * 9.0f;
            mesh->addTriangle(start - across * 3.5f, end - across * 3.5f, start + across * 3.5f);
            mesh->addTriangle(end - across * 3.5f, end + across * 3.5f, start + across * 3.5f);
            mesh->addTriangle(start + across * 3.5f, end + across * 3.5f, start + across * 3.5f + btVector3(0, 0.2f, 0));
        }
    }
    for (int w = 0; w < 60; ++w) {
        const float x = -180.0f + float(w) * 6.0f;
        mesh->addTriangle(btVector3(x, -3, 20), btVector3(x + 6, -3, 20), btVector3(x, 4, 20));
    }
    return mesh;
}

TEST(MeshRayIndex, ARayMeetsTheTrianglesOfBulletsWalkInItsOrder) {
    const std::unique_ptr<btTriangleMesh> mesh = RoadLikeMesh();
    ASSERT_GE(mesh->getNumTriangles(), MeshRayIndex::kMinimumTriangles);
    btBvhTriangleMeshShape walked(mesh.get(), true);
    btBvhTriangleMeshShape indexed(mesh.get(), true, false);
    const std::unique_ptr<MeshRayIndex> index = MeshRayIndex::BuildFor(indexed);

    std::mt19937 random(7);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    struct Ray {
        btVector3 from, to;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 3000; ++i) {
        // Wheels' rays, some tipped; some starting beyond the mesh's box.
        const btVector3 from(uniform(-230, 230), uniform(0.5f, 3), uniform(-170, 170));
        const btVector3 down(uniform(-0.4f, 0.4f), -1, uniform(-0.4f, 0.4f));
        rays.push_back({from, from + down.normalized() * uniform(0.3f, 4)});
    }
    for (int i = 0; i < 200; ++i) {
        // Straight down through the ground's corners and edges, where neighbours tie.
        const float x = -200.0f + float(i % 50) * 8.0f, z = -150.0f + float(i % 40) * 7.5f + (i % 2 ? 3.75f : 0);
        rays.push_back({btVector3(x, 5, z), btVector3(x, -5, z)});
    }
    for (int i = 0; i < 100; ++i) {
        // Long and level: walked from the root.
        const btVector3 from(uniform(-200, 200), uniform(-1, 2), uniform(-150, 150));
        rays.push_back({from, from + btVector3(uniform(-120, 120), 0, uniform(-120, 120))});
    }

    int hits = 0;
    for (const Ray& ray : rays) {
        TriangleLog expected(ray.from, ray.to), actual(ray.from, ray.to);
        walked.performRaycast(&expected, ray.from, ray.to);
        index->Raycast(actual, ray.from, ray.to);
        ASSERT_EQ(actual.met, expected.met) << "ray from " << ray.from.x() << " " << ray.from.y() << " "
                                            << ray.from.z() << " to " << ray.to.x() << " " << ray.to.y() << " "
                                            << ray.to.z();
        hits += expected.m_hitFraction < 1.0f;
    }
    EXPECT_GT(hits, 1000) << "the rays reach the mesh";
}

// Boxes in the broadphase, some sharing their top faces so that rays tie between them. Most
// stand still, as scenery does, and rest in the broadphase's tree of proxies at rest; the twins of
// some move, and tie with boxes at rest.
struct BoxField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    engine::Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::mt19937 random{3};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    btCollisionObject& Add(const btVector3& half, const btVector3& top, bool moving) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), top - btVector3(0, half.y(), 0)));
        if (!moving) object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get(), engine::kStaticGroup, engine::kAllGroups);
        objects.push_back(std::move(object));
        return *objects.back();
    }

    BoxField() {
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 400; ++i) {
            const btVector3 half(Uniform(0.2f, 3), Uniform(0.1f, 0.5f), Uniform(0.2f, 3));
            const btVector3 top(Uniform(-20, 20), 0, Uniform(-20, 20));
            Add(half, top, false);
            if (i % 4 == 0) Add(half, top, i % 8 == 0);
        }
        Step();
        Step();
    }
    ~BoxField() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
    // The broadphase's step: boxes that stood still long enough join the tree at rest.
    void Step() { world.performDiscreteCollisionDetection(); }
    // The piece of scenery nearest a place moved, or taken away and put down elsewhere.
    void Change(int kind, const btVector3& near) {
        size_t pick = 0;
        for (size_t i = 1; i < objects.size(); ++i)
            if (objects[i]->getWorldTransform().getOrigin().distance2(near) <
                objects[pick]->getWorldTransform().getOrigin().distance2(near))
                pick = i;
        btCollisionObject& object = *objects[pick];
        if (kind == 0) {
            object.getWorldTransform().getOrigin() += btVector3(Uniform(-1, 1), Uniform(-0.2f, 0.2f), Uniform(-1, 1));
            world.updateSingleAabb(&object);
            return;
        }
        world.removeCollisionObject(&object);
        objects.erase(objects.begin() + std::ptrdiff_t(pick));
        Add(btVector3(Uniform(0.2f, 3), Uniform(0.1f, 0.5f), Uniform(0.2f, 3)),
            btVector3(Uniform(-20, 20), 0, Uniform(-20, 20)), false);
    }
};

TEST(WheelRaycaster, OneQueryPerVehicleMeetsWhatEachRaysOwnQueryMeets) {
    BoxField field;
    btBoxShape chassisShape(btVector3(0.8f, 0.4f, 1.6f));
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(500, nullptr, &chassisShape));
    field.world.addRigidBody(&chassis);
    const std::shared_ptr<void> leave(nullptr, [&](void*) { field.world.removeRigidBody(&chassis); });
    btRaycastVehicle::btVehicleTuning tuning;
    engine::WheelRaycaster shared(field.broadphase, chassis);
    btRaycastVehicle vehicle(tuning, &chassis, &shared);
    vehicle.setCoordinateSystem(0, 1, 2);
    for (const btVector3& at : {btVector3(-0.7f, -0.3f, 1.3f), btVector3(0.7f, -0.3f, 1.3f),
                                btVector3(-0.7f, -0.3f, -1.3f), btVector3(0.7f, -0.3f, -1.3f)})
        vehicle.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, at.z() > 0);

    // A drive over the field, a few tenths of a metre a step, with the odd jump, while the
    // scenery under it is moved, taken away and put down; after each change the broadphase
    // re-sorts its tree at rest for some steps, and then leaves it be.
    btVector3 at(0, 0.7f, 0);
    float heading = 0;
    int hits = 0;
    for (int pose = 0; pose < 1500; ++pose) {
        heading += field.Uniform(-0.3f, 0.3f);
        at += btVector3(std::sin(heading), 0, std::cos(heading)) * field.Uniform(0.1f, 0.5f);
        if (pose % 100 == 0 || std::abs(at.x()) > 22 || std::abs(at.z()) > 22)
            at = btVector3(field.Uniform(-20, 20), 0, field.Uniform(-20, 20));
        at.setY(field.Uniform(0.2f, 1.2f));
        const btQuaternion tip(btVector3(1, 0, 0), field.Uniform(-0.4f, 0.4f));
        chassis.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), heading) * tip, at));
        if (pose % 150 == 0 || pose % 150 == 120) field.Change(pose % 150 == 0, at);
        field.Step();
        shared.BeginUpdate(vehicle);
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            vehicle.updateWheelTransform(i, false);
            const btWheelInfo& wheel = vehicle.getWheelInfo(i);
            const btVector3 from = wheel.m_raycastInfo.m_hardPointWS;
            const btVector3 to = from + wheel.m_raycastInfo.m_wheelDirectionWS *
                                            (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            // Asked afresh, without the vehicle's query, a raycaster queries for the ray alone.
            engine::WheelRaycaster alone(field.broadphase, chassis);
            btVehicleRaycaster::btVehicleRaycasterResult expected, actual;
            void* expectedObject = alone.castRay(from, to, expected);
            void* actualObject = shared.castRay(from, to, actual);
            ASSERT_EQ(actualObject, expectedObject) << "pose " << pose << " wheel " << i;
            ASSERT_EQ(actual.m_distFraction, expected.m_distFraction);
            hits += expectedObject != nullptr;
        }
    }
    EXPECT_GT(hits, 1500) << "the wheels reach the boxes";
}

// A probe straight down for the ground under a pursuer or a walker, over the boxes and a road's
// mesh (with its grid): the same objects and triangles as Bullet's ray walk, hit for hit.
TEST(UprightRay, MeetsWhatBulletsRayWalkMeetsInItsOrder) {
    struct HitLog : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
            met.emplace_back(hit.m_collisionObject, hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1,
                             hit.m_hitFraction);
            return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
        }
        std::vector<std::tuple<const btCollisionObject*, int, float>> met;
    };
    BoxField field;
    const std::unique_ptr<btTriangleMesh> mesh = RoadLikeMesh();
    btBvhTriangleMeshShape road(mesh.get(), true, false);
    engine::ColliderEntry entry;
    entry.rayIndex = MeshRayIndex::BuildFor(road);
    btCollisionObject roadObject;
    roadObject.setCollisionShape(&road);
    roadObject.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(5, -1, 3)));
    roadObject.setUserPointer(static_cast<engine::Participant*>(&entry));
    field.world.addCollisionObject(&roadObject, engine::kStaticGroup, engine::kAllGroups);
    const std::shared_ptr<void> leave(nullptr, [&](void*) { field.world.removeCollisionObject(&roadObject); });
    field.world.performDiscreteCollisionDetection();

    std::mt19937 random(5);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<const btBroadphaseProxy*> met;
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        // Over the boxes, their shared tops among them, and over the road beyond them.
        const btVector3 from(uniform(-30, 30), uniform(1, 4), uniform(-30, 30));
        const btVector3 to = from - btVector3(0, uniform(2, 8), 0);
        HitLog expected(from, to), actual(from, to);
        field.world.rayTest(from, to, expected);
        engine::RayTestUpright(field.broadphase, from, to, actual, met);
        ASSERT_EQ(actual.met, expected.met) << "ray " << i;
        ASSERT_EQ(actual.m_collisionObject, expected.m_collisionObject);
        hits += expected.hasHit();
    }
    EXPECT_GT(hits, 1000) << "the rays reach the boxes and the road";
}

}  // namespace
