/*
 * Builds a small world for a test, fills it with boxes, bodies and a three-wheeled vehicle, and
 * steps it only when the test asks for frames. Contacts heard by the logging components go into
 * one list of lines kept by the world, so a test can check their order across objects, while each
 * logger keeps its own collision speeds. The component registry is built once and serves every
 * scene.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/vehicle_controller.h"

namespace test {

// Writes every contact its object hears, as "Object<-Other(Tag)" for entries and
// "Object<-Other speed" for collisions.
class ContactLog : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ContactLog>&) {}
    void OnTriggerEnter(engine::GameObject& other) override {
        Lines().push_back(Owner().Name() + "<-" + other.Name() + "(" + other.Tag() + ")");
    }
    void OnCollision(const engine::Collision& c) override {
        speeds.push_back(glm::length(c.relativeVelocity));
        Lines().push_back(Owner().Name() + "<-" + c.other->Name());
    }
    // Shared storage is found by type, so this is the same vector that PhysicsScene::Contacts
    // returns, and clearing it there clears it for all loggers.
    std::vector<std::string>& Lines() { return GetWorld().Shared<std::vector<std::string>>(); }
    std::vector<float> speeds;
};

inline const engine::Registry& PhysicsRegistry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        r.Register<ContactLog>("ContactLog");
        return r;
    }();
    return registry;
}

// A world with the physics and input services, stepped a headless frame at a time.
struct PhysicsScene {
    // The order matters: physics is built on world, so it must come after it and is destroyed
    // before it.
    engine::Input input;
    engine::World world{PhysicsRegistry()};
    engine::PhysicsWorld physics{world};

    PhysicsScene() {
        world.Provide(physics);
        world.Provide(input);
    }

    std::vector<std::string>& Contacts() { return world.Shared<std::vector<std::string>>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    // Rounds to the nearest frame at 60 a second, so 0.75 gives 45 and a product just under a
    // whole number loses no frame.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    engine::GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                            bool trigger = false, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.CreateObject(name, parent);
        // Set after the parent is attached, so the position is in world space even for a child.
        o.SetPosition(position);
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }
    // Centred at -0.5 and 1 thick, so its top lies at y = 0.
    engine::GameObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

    engine::Rigidbody& Body(engine::GameObject& o, float mass = 1.0f) {
        auto* body = o.AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return *body;
    }

    // An auto-rickshaw: one front wheel model shared by both front slots, two rear wheels.
    engine::GameObject& Rickshaw(glm::vec3 position = {0, 0.6f, 0}) {
        engine::GameObject& car = Box("Rickshaw", position, {1.4f, 1.0f, 2.6f});
        car.SetTag("Player");
        // Raises the box so its underside is at 0.4 - 0.5 = -0.1, above the wheel centres at
        // -0.25.
        car.GetComponent<engine::BoxCollider>()->SetCenter({0, 0.4f, 0});
        Body(car, 400.0f);
        engine::GameObject& front = world.CreateObject("Front", &car);
        front.SetLocalPosition({0, -0.25f, 1.1f});
        engine::GameObject& rearLeft = world.CreateObject("RearLeft", &car);
        rearLeft.SetLocalPosition({-0.6f, -0.25f, -0.9f});
        engine::GameObject& rearRight = world.CreateObject("RearRight", &car);
        rearRight.SetLocalPosition({0.6f, -0.25f, -0.9f});
        car.SetActive(false);  // as a scene wires its fields before waking it
        auto* vehicle = car.AddComponent<engine::VehicleController>();
        vehicle->SetWheelModels(&front, &front, &rearLeft, &rearRight);
        car.SetActive(true);
        return car;
    }
};

}  // namespace test
