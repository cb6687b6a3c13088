/*
 * Gives scene tests a scratch assets folder on disk and a registry that knows the engine's
 * components plus three small ones with effects a test can observe. Scene, prefab and build texts
 * are written as given, so the caller is answerable for their JSON. The components act in
 * OnCreate, and Keeper shares state between its copies through the world's Shared storage.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/label.h"

namespace scenetest {

// A throwaway assets folder: scenes/, prefabs/ and an optional build.json written by the test.
class TempAssets {
public:
    // The random number keeps folders of runs at the same time apart.
    TempAssets() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("rickshaw-scene-" + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }

    void Scene(const std::string& name, const std::string& json) const { Write(root_ / "scenes" / (name + ".json"), json); }
    void Prefab(const std::string& name, const std::string& json) const { Write(root_ / "prefabs" / (name + ".json"), json); }
    void Build(const std::string& json) const { Write(root_ / "build.json", json); }
    const std::filesystem::path& Root() const { return root_; }

private:
    // The stream is a temporary, so the text is flushed and the file closed before Write returns;
    // an existing file is replaced.
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    std::filesystem::path root_;
};

// Shows a count in its label; its operations let bindings be checked.
class Tally : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Tally>& c) {
        c.Field("Display", &Tally::Display)
            .Field("Start", &Tally::Start)
            .Field("Partner", &Tally::Partner)
            .Operation("Add", &Tally::Add)
            .Operation("Reset", &Tally::Reset);
    }
    void OnCreate() override { count = Start; }
    // The label changes here and not in OnCreate or Reset: with Start 5, Add(2) is the first call
    // to show a number, "7".
    void Add(int32_t n) {
        count += n;
        if (Display) Display->SetText(std::to_string(count));
    }
    void Reset() { count = 0; }

    engine::Ref<engine::Label> Display;
    engine::ObjectRef Partner;
    int32_t Start = 0;
    int32_t count = 0;
};

// One per run: a later copy removes itself when it is created.
class Keeper : public engine::Component {
public:
    struct Instance {
        engine::Ref<Keeper> keeper;
    };
    static void Describe(engine::ClassInfo<Keeper>&) {}
    void OnCreate() override {
        auto& shared = GetWorld().Shared<Instance>();
        // The first copy finds no keeper and registers itself; a second finds the first and
        // destroys its own whole object, returning before it could take over the shared reference.
        if (shared.keeper && shared.keeper.Get() != this) {
            GetWorld().Destroy(Owner());
            return;
        }
        shared.keeper = engine::MakeRef(this);
        GetWorld().Service<engine::SceneManager>()->KeepAcrossLoads(Owner());
    }
};

// Hides its target when created, as panels' controllers do at scene start.
class Hider : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Hider>& c) { c.Field("Target", &Hider::Target); }
    void OnCreate() override {
        if (Target) Target->SetActive(false);
    }
    engine::ObjectRef Target;
};

inline const engine::Registry& Components() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for worlds that hold on to it.
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        r.Register<Tally>("Tally");
        r.Register<Keeper>("Keeper");
        r.Register<Hider>("Hider");
        return r;
    }();
    return registry;
}

}  // namespace scenetest
