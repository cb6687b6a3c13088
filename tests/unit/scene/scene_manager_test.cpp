/*
 * Drives the scene manager through immediate, end-of-frame and asynchronous loads, and checks
 * which scene is active, which objects remain and what a failed load leaves behind. The fixture
 * writes the scenes and a build list, then joins folder, loader, world and manager. The tests
 * first load Menu at once, request another scene, and call Step on the world, since requested
 * loads make progress only there. The keeper object outlives a change of scene, so its label tells
 * which scene it came from.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/render_settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/unit/scene/scene_test_support.h"

using engine::World;

namespace {

// Two scenes that each hold a keeper (one per run) and a marker object named after the scene.
class TwoScenes : public ::testing::Test {
protected:
    // The files have to exist before the build list is read, and the manager needs the names from
    // that list. Each scene gets its own sky and a label with its own name, so the tests can tell
    // the two apart.
    TwoScenes() {
        for (const char* name : {"Menu", "Play"}) {
            assets.Scene(name, std::string(R"({ "scene": ")") + name + R"(", "sky": ")" +
                                   (std::string(name) == "Menu" ? "Forest" : "SunSet") + R"(", "objects": [
                { "name": "Keeper", "components": [ { "type": "Keeper" } ],
                  "children": [ { "name": "FromScene", "components": [ { "type": "Label", "fields": { "text": ")" +
                                   name + R"(" } } ] } ] },
                { "name": ")" + name + R"(Marker" } ] })");
        }
        // Valid JSON with an unknown component, and it is in the build list, so a request for it
        // is accepted and fails only when the scene is read.
        assets.Scene("Broken", R"({ "scene": "Broken", "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
        assets.Build(R"({ "scenes": ["Menu", "Play", "Broken"] })");
        folder = std::make_unique<engine::AssetFolder>(assets.Root());
        std::vector<std::string> build;
        std::string error;
        // A constructor cannot use the ASSERT macros, because they return from the function.
        EXPECT_TRUE(folder->ReadBuildList(build, error)) << error;
        loader = std::make_unique<engine::SceneLoader>(scenetest::Components(), catalog, *folder);
        scenes = std::make_unique<engine::SceneManager>(world, *loader, build);
        world.Provide(*scenes);
        world.Provide(render);
    }

    // Members are destroyed from the last to the first, so the manager goes before the world and
    // the loader it was built with, and the folder on disk goes last.
    scenetest::TempAssets assets;
    engine::AssetCatalog catalog;
    std::unique_ptr<engine::AssetFolder> folder;
    std::unique_ptr<engine::SceneLoader> loader;
    World world{scenetest::Components()};
    engine::RenderSettings render;
    std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace

TEST_F(TwoScenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_FALSE(scenes->LoadSceneNow("Menu").has_value());
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    EXPECT_EQ(render.sky.Name(), "Forest");
    engine::GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);

    // Index 1 in the build list is Play.
    EXPECT_TRUE(scenes->LoadScene(1));
    EXPECT_NE(world.Find("MenuMarker"), nullptr) << "the old scene runs to the end of the frame";
    world.Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Play");
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_EQ(render.sky.Name(), "SunSet");
    EXPECT_EQ(world.Find("MenuMarker"), nullptr);
    EXPECT_NE(world.Find("PlayMarker"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), keeper) << "the survivor stays, the new scene's duplicate removed itself";
    // Had the second keeper and its child stayed, the count would be 5.
    EXPECT_EQ(world.FindAllWithTag("Untagged").size(), 3u) << "keeper, its child and the marker";
}

TEST_F(TwoScenes, OnlyTheFrameInWhichTheSceneWasReplacedIsMarked) {
    ASSERT_FALSE(scenes->LoadSceneNow("Menu").has_value());
    world.Step();
    EXPECT_FALSE(scenes->SceneReplacedThisFrame()) << "a start-up load is done before the first frame";

    EXPECT_TRUE(scenes->LoadScene("Play"));
    world.Step();
    EXPECT_TRUE(scenes->SceneReplacedThisFrame());

    world.Step();
    EXPECT_FALSE(scenes->SceneReplacedThisFrame());

    auto load = scenes->LoadSceneAsync("Menu");
    while (!load->IsDone()) {
        world.Step();
        // The mark must appear in the very frame that completes the load, not in one before it.
        EXPECT_EQ(scenes->SceneReplacedThisFrame(), load->IsDone());
    }
}

TEST_F(TwoScenes, UnknownAndBrokenScenesLeaveTheRunningOneAsItWas) {
    ASSERT_FALSE(scenes->LoadSceneNow("Menu").has_value());
    EXPECT_FALSE(scenes->LoadScene("Gameplay"));
    EXPECT_TRUE(world.Log().Contains("cannot load scene \"Gameplay\": it is not in the build list"));
    // The build list has three scenes, so 7 is past its end.
    EXPECT_FALSE(scenes->LoadScene(7));
    EXPECT_EQ(scenes->LoadSceneAsync("Nowhere"), nullptr);

    // The request succeeds because the name is listed; the fault comes to light in the next step.
    EXPECT_TRUE(scenes->LoadScene("Broken"));
    world.Step();
    EXPECT_TRUE(world.Log().Contains("unknown component type \"Nope\""));
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    EXPECT_NE(world.Find("MenuMarker"), nullptr);
    EXPECT_EQ(world.Find("X"), nullptr);
}

TEST_F(TwoScenes, AsyncLoadRisesHoldsUntilAllowedThenReplaces) {
    ASSERT_FALSE(scenes->LoadSceneNow("Menu").has_value());
    auto load = scenes->LoadSceneAsync("Play");
    ASSERT_NE(load, nullptr);
    // Holds the load at its last stage, with the new scene ready but hidden.
    load->SetAllowSceneActivation(false);
    std::vector<float> progress{load->Progress()};
    for (int i = 0; i < 5; ++i) {
        world.Step();
        progress.push_back(load->Progress());
    }
    // The first value is read before any step, the other five after one step each. The vectors are
    // compared exactly, so the progress values have to be these very floats.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    EXPECT_EQ(world.Find("PlayMarker"), nullptr) << "the staged scene stays hidden";

    load->SetAllowSceneActivation(true);
    world.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(scenes->ActiveSceneName(), "Play");
    EXPECT_NE(world.Find("PlayMarker"), nullptr);
    EXPECT_EQ(world.Find("Keeper/FromScene")->GetComponent<engine::Label>()->Text(), "Menu")
        << "the survivor is the first scene's keeper";
}

TEST_F(TwoScenes, AsyncLoadOfABrokenSceneFailsAndTheSceneStays) {
    ASSERT_FALSE(scenes->LoadSceneNow("Menu").has_value());
    auto load = scenes->LoadSceneAsync("Broken");
    for (int i = 0; i < 4; ++i) world.Step();
    // Done means finished either way; Failed tells a refused scene from a loaded one.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
}
