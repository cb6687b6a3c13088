// One physics step of a level-sized world: a terrain mesh, 5 vehicles driving, 50 loose bodies
// and 30 trigger volumes; the same ground busy with traffic: N cars driven by CarAIDriver, 200
// loose bodies and 400 pieces of static scenery; a pursuer's reach lying on it among N pieces of
// scenery; and a wheel's ray down onto that ground.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/car_ai_driver.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/mesh_ray_index.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/vehicle_controller.h"

namespace {

using engine::GameObject;

const engine::Registry& Components() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        return r;
    }();
    return registry;
}

// 200 by 200 metres of gently rolling ground in 2 m cells: 20,000 triangles.
std::vector<glm::vec3> Terrain() {
    constexpr int kCells = 100;
    constexpr float kCell = 2.0f;
    auto height = [](float x, float z) { return 0.3f * std::sin(x * 0.05f) * std::cos(z * 0.05f); };
    std::vector<glm::vec3> corners;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float x0 = (i - kCells / 2) * kCell, z0 = (j - kCells / 2) * kCell;
            const float x1 = x0 + kCell, z1 = z0 + kCell;
            const glm::vec3 a(x0, height(x0, z0), z0), b(x0, height(x0, z1), z1);
            const glm::vec3 c(x1, height(x1, z1), z1), d(x1, height(x1, z0), z0);
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    return corners;
}

struct Level {
    engine::Input input;
    engine::World world{Components()};
    engine::PhysicsWorld physics{world};

    Level() {
        world.Provide(physics);
        world.Provide(input);
        input.SetAxis("Vertical", 1);
        input.SetAxis("Horizontal", 0.3f);
        world.CreateObject("Terrain").AddComponent<engine::MeshCollider>()->SetTriangles(Terrain());
        for (int v = 0; v < 5; ++v) Vehicle({-40.0f + 20.0f * v, 1.0f, -30.0f});
        for (int b = 0; b < 50; ++b) {
            GameObject& prop = world.CreateObject("Prop");
            prop.SetPosition({-45.0f + 10.0f * (b % 10), 0.6f, 10.0f + 8.0f * (b / 10)});
            if (b % 2)
                prop.AddComponent<engine::BoxCollider>();
            else
                prop.AddComponent<engine::SphereCollider>();
            prop.AddComponent<engine::Rigidbody>()->SetMass(20);
        }
        for (int t = 0; t < 30; ++t) {
            GameObject& gate = world.CreateObject("Checkpoint");
            gate.SetPosition({-58.0f + 4.0f * t, 1.5f, -20.0f + 3.0f * (t % 5)});
            auto* box = gate.AddComponent<engine::BoxCollider>();
            box->SetSize({6, 3, 1});
            box->SetTrigger(true);
        }
        for (int i = 0; i < 120; ++i) world.Step();  // settled and under way
    }

    // Traffic: `cars` AI cars, each circling a point of its own, among 200 loose bodies and 400
    // static boxes (houses, fences, walls), which never move.
    explicit Level(int cars) {
        world.Provide(physics);
        world.Provide(input);
        world.CreateObject("Terrain").AddComponent<engine::MeshCollider>()->SetTriangles(Terrain());
        for (int s = 0; s < 400; ++s) {
            GameObject& house = world.CreateObject("House");
            const float along = -95.0f + 190.0f * float(s % 100) / 100.0f;
            const float side = s / 100 % 2 ? 96.0f : -96.0f;
            house.SetPosition(s < 200 ? glm::vec3(along, 1.0f, side) : glm::vec3(side, 1.0f, along));
            house.AddComponent<engine::BoxCollider>()->SetSize({1.5f, 2.0f, 1.5f});
        }
        for (int b = 0; b < 200; ++b) {
            GameObject& prop = world.CreateObject("Prop");
            prop.SetPosition({-80.0f + 8.0f * float(b % 20), 0.6f, -80.0f + 16.0f * float(b / 20)});
            prop.AddComponent<engine::BoxCollider>();
            prop.AddComponent<engine::Rigidbody>()->SetMass(20);
        }
        for (int v = 0; v < cars; ++v) {
            const glm::vec3 at(-70.0f + 20.0f * float(v % 8), 1.0f, -68.0f + 18.0f * float(v / 8));
            GameObject& car = Vehicle(at);
            GameObject& goal = world.CreateObject("Goal");
            goal.SetPosition(at + glm::vec3(6.0f, 0.0f, 9.0f));
            auto* driver = car.AddComponent<engine::CarAIDriver>();
            driver->SetTarget(&goal);
            driver->SetPassing(true);
            driver->SetMaxSpeedKmh(40.0f);
        }
        for (int i = 0; i < 120; ++i) world.Step();
    }

    GameObject& Vehicle(glm::vec3 at) {
        GameObject& car = world.CreateObject("Car");
        car.SetPosition(at);
        car.SetActive(false);
        auto* box = car.AddComponent<engine::BoxCollider>();
        box->SetSize({1.4f, 1.0f, 2.6f});
        box->SetCenter({0, 0.4f, 0});
        car.AddComponent<engine::Rigidbody>()->SetMass(400);
        GameObject* wheels[3];
        const glm::vec3 places[3] = {
            {0, -0.25f, 1.1f}, {-0.6f, -0.25f, -0.9f}, {0.6f, -0.25f, -0.9f}};
        for (int i = 0; i < 3; ++i) {
            wheels[i] = &world.CreateObject("Wheel", &car);
            wheels[i]->SetLocalPosition(places[i]);
        }
        car.AddComponent<engine::VehicleController>()->SetWheelModels(wheels[0], wheels[0],
                                                                      wheels[1], wheels[2]);
        car.SetActive(true);
        return car;
    }
};

void PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.physics.Step(0.02f);
    state.counters["bodies"] = static_cast<double>(level.physics.BodyCount());
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

// A whole headless frame of that level: at 60 frames a second most frames carry one step.
void FrameWithPhysics(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.world.Step();
}
BENCHMARK(FrameWithPhysics)->Unit(benchmark::kMicrosecond);

// Building the collision mesh of that ground, as a scene load does for a road network.
void BuildGroundMesh(benchmark::State& state) {
    const std::vector<glm::vec3> ground = Terrain();
    for (auto _ : state) {
        engine::World world(Components());
        engine::PhysicsWorld physics(world);
        world.Provide(physics);
        world.CreateObject("Terrain").AddComponent<engine::MeshCollider>()->SetTriangles(ground);
        physics.Step(0.02f);
    }
    state.counters["triangles"] = static_cast<double>(ground.size() / 3);
}
BENCHMARK(BuildGroundMesh)->Unit(benchmark::kMillisecond);

void PhysicsStepWithAiVehicles(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.physics.Step(0.02f);
    state.counters["bodies"] = static_cast<double>(level.physics.BodyCount());
    state.counters["colliders"] = static_cast<double>(level.physics.ColliderCount());
}
BENCHMARK(PhysicsStepWithAiVehicles)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// A frame of 1/50 s carries exactly one step, the drivers' steering and the end-of-frame blend.
void FrameWithAiVehicles(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.world.Step(0.02);
}
BENCHMARK(FrameWithAiVehicles)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// A pursuer on the ground among still scenery: a kinematic body carrying a trigger the size of a
// police car's reach, lying on the 20,000-triangle ground and moved on every step, and N static
// boxes that never move.
void PhysicsStepWithAPursuer(benchmark::State& state) {
    engine::World world(Components());
    engine::PhysicsWorld physics(world);
    world.Provide(physics);
    world.CreateObject("Terrain").AddComponent<engine::MeshCollider>()->SetTriangles(Terrain());
    const int scenery = static_cast<int>(state.range(0));
    const int perRow = static_cast<int>(std::ceil(std::sqrt(float(scenery))));
    for (int s = 0; s < scenery; ++s) {
        GameObject& house = world.CreateObject("House");
        const float spacing = 190.0f / float(perRow);
        house.SetPosition({-95.0f + spacing * float(s % perRow), 1.0f, -95.0f + spacing * float(s / perRow)});
        house.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2.0f, 0.5f});
    }
    GameObject& police = world.CreateObject("Police");
    police.AddComponent<engine::Rigidbody>()->SetKinematic(true);
    GameObject& reach = world.CreateObject("Reach", &police);
    auto* box = reach.AddComponent<engine::BoxCollider>();
    box->SetSize({3, 2, 9});
    box->SetCenter({0, 1, 0});
    box->SetTrigger(true);
    for (int i = 0; i < 10; ++i) physics.Step(0.02f);
    float along = 0.0f;
    for (auto _ : state) {
        along = along > 80.0f ? -80.0f : along + 0.1f;
        police.SetPosition({along, 0.0f, 0.5f});
        physics.Step(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(PhysicsStepWithAPursuer)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A wheel's ray, 0.65 m straight down from half a metre over the 20,000-triangle ground, at 1,024
// places in turn: through Bullet's walk of the mesh's tree from its root (0) or through the grid
// over its leaves (1), which meets the same triangles.
void WheelRayOnTheGround(benchmark::State& state) {
    btTriangleMesh mesh;
    const std::vector<glm::vec3> corners = Terrain();
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        mesh.addTriangle(btVector3(corners[i].x, corners[i].y, corners[i].z),
                         btVector3(corners[i + 1].x, corners[i + 1].y, corners[i + 1].z),
                         btVector3(corners[i + 2].x, corners[i + 2].y, corners[i + 2].z));
    const bool indexed = state.range(0) != 0;
    btBvhTriangleMeshShape shape(&mesh, true, !indexed);
    const std::unique_ptr<engine::MeshRayIndex> index = indexed ? engine::MeshRayIndex::BuildFor(shape) : nullptr;
    struct Closest : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;
        btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-99.0f, 99.0f);
    std::vector<btVector3> places(1024);
    for (btVector3& place : places) place = btVector3(across(random), 0.5f, across(random));
    size_t next = 0, hits = 0;
    for (auto _ : state) {
        const btVector3 from = places[next++ % places.size()], to = from - btVector3(0, 0.65f, 0);
        Closest ray(from, to);
        if (index)
            index->Raycast(ray, from, to);
        else
            shape.performRaycast(&ray, from, to);
        hits += ray.m_hitFraction < 1.0f;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(WheelRayOnTheGround)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
