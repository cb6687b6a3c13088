/*
 * Checks how sounds get their audio sources: GameConstants::CreateAudioSource makes one on a given
 * object, and SoundController makes one for each non-empty clip by the time its first world step
 * is over. Each test builds its own world, and playing is observed through the sources' play
 * counts and lists. One test covers the stored reset of GameConstants instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/core/game_constants.h"
#include "game/core/settings_keys.h"
#include "game/core/sound_controller.h"
#include "tests/unit/support/game_registry.h"

namespace {

using testsupport::GameRegistry;

struct SoundsScene {
    engine::World world{GameRegistry()};

    // A SoundController with these clips, past its scene start.
    game::SoundController& Make(const std::string& button, const std::string& photo) {
        engine::GameObject& o = world.CreateObject("GameSounds");
        auto* sounds = o.AddComponent<game::SoundController>();
        sounds->ButtonAudioClip.Set(button);
        sounds->photoAudioClip.Set(photo);
        // The clips must be set before this step, in which the controller makes its sources from
        // them.
        world.Step();
        return *sounds;
    }
};

TEST(GameConstants, CreatesASilentNonLoopingSourceWithLinearRolloff) {
    engine::World world{GameRegistry()};
    engine::GameObject& target = world.CreateObject("Horn");
    engine::AudioSource* source =
        game::GameConstants::CreateAudioSource(engine::AssetName("click"), target);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->Owner(), &target);
    EXPECT_EQ(source->Clip().Name(), "click");
    EXPECT_FALSE(source->PlaysOnAwake());
    EXPECT_FALSE(source->IsLooping());
    EXPECT_TRUE(source->HasLinearRolloff());
    world.Step();
    // Switching the object off and on is a moment when a play-on-awake source would start, so the
    // silence is tested here too.
    target.SetActive(false);
    target.SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayCount(), 0);
}

TEST(GameConstants, WithoutTheAudioSourceClassNothingIsMade) {
    const engine::Registry empty;
    engine::World world{empty};
    engine::GameObject& target = world.CreateObject("Horn");
    EXPECT_EQ(game::GameConstants::CreateAudioSource(engine::AssetName("click"), target), nullptr);
    EXPECT_TRUE(world.Log().Contains("AudioSource is not registered"));
}

TEST(GameConstants, ResetAllStoresZeroUnderFirstTime) {
    engine::World world{GameRegistry()};
    auto store = engine::SettingsStore::OpenInMemory(world.Log());
    world.Provide(*store);
    // A 5 goes in first, so the 0 read back must have been written and is not the default of an
    // unset key.
    store->Set(game::keys::kFirstTime, 5);
    game::GameConstants::ResetAll(world);
    EXPECT_EQ(store->Get(game::keys::kFirstTime), 0);
    EXPECT_EQ(world.Shared<game::GameConstants::Statics>().LevelLockFrom, 1);
}

TEST(SoundController, MakesOneSourcePerClipAndClicksWithTheButtonSound) {
    SoundsScene scene;
    game::SoundController& sounds = scene.Make("click", "shutter");
    ASSERT_TRUE(sounds.ButtonAudioSource && sounds.photoAudioSource);
    EXPECT_EQ(sounds.Owner().GetComponents<engine::AudioSource>().size(), 2u);
    EXPECT_EQ(sounds.photoAudioSource->Clip().Name(), "shutter");
    EXPECT_EQ(sounds.photoAudioSource->PlayCount(), 0);

    sounds.Owner().SendMessage("ButtonClick");
    EXPECT_EQ(sounds.ButtonAudioSource->Plays(), std::vector<std::string>{"click"});
    EXPECT_EQ(sounds.photoAudioSource->PlayCount(), 0);
}

TEST(SoundController, AnEmptyClipMakesNoSource) {
    SoundsScene scene;
    game::SoundController& silent = scene.Make("", "");
    EXPECT_TRUE(silent.Owner().GetComponents<engine::AudioSource>().empty());
    // With no button source the click must pass without a crash; there is nothing further to
    // assert.
    silent.Owner().SendMessage("ButtonClick");

    game::SoundController& photoOnly = scene.Make("", "shutter");
    EXPECT_FALSE(photoOnly.ButtonAudioSource);
    ASSERT_TRUE(photoOnly.photoAudioSource);
    photoOnly.ButtonClick();
    // The click must not fall back to the one source that exists.
    EXPECT_EQ(photoOnly.photoAudioSource->PlayCount(), 0);
}

}  // namespace
