/*
 * Checks that a world with no services reports the missing one by name or throws std::logic_error,
 * and that Prefs works on the store once one is provided.
 */
#include "game/core/session_services.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/core/prefs.h"

namespace {

TEST(SessionServices, AWorldBuiltWithoutThemNamesWhatIsMissingInsteadOfCrashing) {
    engine::Registry registry;
    engine::World world(registry);
    EXPECT_EQ(game::MissingSessionService(world), "scene manager");
    EXPECT_THROW(game::Scenes(world), std::logic_error);
    EXPECT_THROW(game::Prefs{world}, std::logic_error);

    auto store = engine::SettingsStore::OpenInMemory(world.Log());
    world.Provide(*store);
    // Construction succeeds now with the store alone, though the scene manager is still absent.
    const game::Prefs prefs(world);
    EXPECT_EQ(prefs.Get("neverWritten"), 0);
    prefs.Set("Coins", 7);
    EXPECT_EQ(store->Get("Coins"), 7) << "the session's own store";
    EXPECT_TRUE(prefs.IsSet("Coins"));
}

}  // namespace
