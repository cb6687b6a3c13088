// Steady play allocates nothing: a shipped level driven by its autopilot route, counted frame
// by frame with the binary's own operator new, headless and in an offscreen window.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "app/presentation.h"
#include "engine/core/world.h"
#include "engine/physics/car_ai_driver.h"
#include "engine/physics/driving_route.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_network_stand_in.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/truck_game_play.h"
#include "tests/unit/perf/allocation_hook.h"
#include "tests/unit/support/game_registry.h"

namespace {

// Long enough for the level's opening (objective texts, the countdown's start) and for every
// buffer to reach the size the level needs.
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 600;
constexpr int kSteadyFramesShown = 5;
constexpr int kShippedLevels = 10;  // of those that allocate, in a failure's message
// Small, so that the software renderer keeps up; what a frame allocates does not depend on it.
constexpr glm::ivec2 kWindow{320, 180};

struct Level {
    int level;
    bool windowed;
};

std::string Name(const ::testing::TestParamInfo<Level>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.windowed ? "Windowed" : "Headless");
}

class FrameAllocations : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override {
        app::SessionOptions options;
        options.components = &testsupport::GameRegistry();
        options.assets = RICKSHAW_ASSETS;
        options.memoryStore = true;
        game_ = std::make_unique<app::GameSession>(options);
        ASSERT_TRUE(game_->SetupError().empty()) << game_->SetupError();
        if (GetParam().windowed) {
            engine::WindowOptions window;
            window.offscreen = true;
            window.vsync = false;
            window.size = kWindow;
            std::string error;
            presentation_ = app::Presentation::Open(*game_, window, "", error);
            ASSERT_NE(presentation_, nullptr) << "no offscreen window: " << error;
        } else {
            presentation_ = app::Presentation::Headless(*game_);
        }
        game_->Store().Set(game::keys::kSelectedTask, GetParam().level);
        // A player in steady play has long answered the ads' consent question.
        if (auto* networks = game_->World().Service<engine::AdNetworkStandIn>())
            networks->SetConsent(engine::AdNetworkStandIn::Consent::Personalised);
        ASSERT_FALSE(game_->Start("GamePlay").has_value());
        Frame();  // the controller sets the level up in its first frame
        DriveTheRoute();
    }

    void TearDown() override {
        game_.reset();
        presentation_.reset();
    }

    // The player's vehicle follows the level's route, as the level autopilot drives it.
    void DriveTheRoute() {
        auto* controller = game_->World().FindComponent<game::TruckGamePlay>();
        ASSERT_NE(controller, nullptr);
        engine::GameObject* vehicle = controller->SelectedRickShaw.Get();
        ASSERT_NE(vehicle, nullptr);
        for (const engine::ObjectRef& group : controller->TLevels) {
            engine::GameObject* object = group.Get();
            engine::GameObject* route = object && !object->IsBeingDestroyed() ? object->FindChild("AutopilotRoute") : nullptr;
            if (auto* driving = route ? route->GetComponent<engine::DrivingRoute>() : nullptr) {
                if (!vehicle->GetComponent<engine::CarAIDriver>()) vehicle->AddComponent<engine::CarAIDriver>();
                driving->SetVehicle(vehicle);
                driving->SetEnabled(true);
                driving->Owner().SetActive(true);
                return;
            }
        }
        FAIL() << "level " << GetParam().level << " has no AutopilotRoute";
    }

    uint64_t Uploads() const {
        const engine::Renderer* renderer = presentation_->GetRenderer();
        return renderer ? renderer->MeshUploads() : 0;
    }

    // One frame as the game's loop runs it.
    void Frame() {
        presentation_->PumpEvents();
        game_->Step();
        presentation_->PresentFrame();
    }

    // Declared first so that it goes last, as in the game.
    std::unique_ptr<app::Presentation> presentation_;
    std::unique_ptr<app::GameSession> game_;
};

TEST_P(FrameAllocations, SteadyPlayAllocatesNothingOfOurs) {
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    engine::World& world = game_->World();
    int eventful = 0;
    int framesSinceEvent = 3;
    size_t steadyOurs = 0, eventOurs = 0, libraries = 0;
    std::string steadyReports;
    int steadyFramesShown = 0;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const uint64_t hierarchy = world.HierarchyVersion();
        const size_t traced = world.Log().Lines().size();
        const uint64_t uploads = Uploads();
        testsupport::AllocationCount count;
        Frame();
        const testsupport::AllocationReport frame = count.Stop();
        libraries += frame.libraries;
        // Objects shown, hidden, made or destroyed and trace lines written are the level's
        // events (a checkpoint reached, a card shown): what they cost is theirs, not the loop's,
        // and so are the next two frames: what they switched on starts in the next one, and its
        // colliders join the physics at its next step, which at 50 steps a second for 60 frames
        // can come a frame later still. A piece of the world copied to the GPU as it comes
        // into sight is an event of the drive the same way.
        const bool event = world.HierarchyVersion() != hierarchy ||
                           world.Log().Lines().size() != traced || Uploads() != uploads;
        framesSinceEvent = event ? 0 : framesSinceEvent + 1;
        if (framesSinceEvent <= 2) {
            ++eventful;
            eventOurs += frame.ours;
            continue;
        }
        steadyOurs += frame.ours;
        if (frame.ours > 0 && ++steadyFramesShown <= kSteadyFramesShown)
            steadyReports += "frame " + std::to_string(i) + ": " + frame.Describe();
    }
    std::cout << "over " << kMeasuredFrames << " frames: " << steadyOurs << " of ours in "
              << kMeasuredFrames - eventful << " frames of steady play, " << eventOurs << " of ours in "
              << eventful << " frames with events, " << libraries << " by libraries\n";
    EXPECT_EQ(steadyOurs, 0u) << steadyReports;
    EXPECT_LE(eventful, kMeasuredFrames / 5) << "too few frames of steady play to judge by";
    EXPECT_EQ(game_->Scenes().ActiveSceneName(), "GamePlay");
}

// Every shipped level headless, where it is cheap; one in a window, where the renderer's share
// is the same from level to level.
std::vector<Level> ShippedLevels() {
    std::vector<Level> levels{{0, true}};
    for (int level = 0; level < kShippedLevels; ++level) levels.push_back({level, false});
    return levels;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevel, FrameAllocations, ::testing::ValuesIn(ShippedLevels()), Name);

}  // namespace
