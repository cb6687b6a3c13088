// The shipped screens are laid out for the narrowest canvas an interface gets (a 4:3 screen, or
// the 4:3 picture of a phone held upright): nothing the player should see lies off its edge.
#include <gtest/gtest.h>

#include <string>

#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "tests/unit/support/game_registry.h"

namespace {

// Where the object sits on the canvas, or nothing when it or a widget above it is a backdrop
// wider or taller than the canvas (a road strip running off both edges is drawn that way).
bool PlacedBox(const engine::CanvasLayout& layout, const engine::GameObject& object, engine::UiBox& out) {
    if (!layout.BoxOf(object, out)) return false;
    for (const engine::GameObject* up = &object; up != nullptr; up = up->Parent()) {
        engine::UiBox box;
        if (layout.BoxOf(*up, box) && (box.size.x > layout.Size().x + 0.5f || box.size.y > layout.Size().y + 0.5f))
            return false;
    }
    return true;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

TEST(ShippedLayout, EveryShownWidgetOfEveryShippedSceneFitsTheNarrowestCanvas) {
    const engine::CanvasLayout narrowest({1024, 768});
    ASSERT_NEAR(narrowest.Size().x, 1024.0f, 0.01f);
    app::SessionOptions options;
    options.components = &testsupport::GameRegistry();
    options.assets = RICKSHAW_ASSETS;
    options.memoryStore = true;
    app::GameSession game(options);
    ASSERT_FALSE(game.Start(std::nullopt).has_value());
    const std::vector<std::string> scenes = game.Scenes().BuildList();
    for (const std::string& scene : scenes) {
        app::GameSession session(options);
        ASSERT_FALSE(session.Start(scene).has_value()) << scene;
        session.World().ForEachObject([&](engine::GameObject& object) {
            if (object.GetComponent<engine::Image>() == nullptr && object.GetComponent<engine::Label>() == nullptr)
                return;
            engine::UiBox box;
            if (!PlacedBox(narrowest, object, box)) return;
            const glm::vec2 far = box.min + box.size;
            EXPECT_TRUE(box.min.x >= -0.5f && box.min.y >= -0.5f && far.x <= narrowest.Size().x + 0.5f &&
                        far.y <= narrowest.Size().y + 0.5f)
                << scene << ": " << PathOf(object) << " spans " << box.min.x << "," << box.min.y << " to "
                << far.x << "," << far.y;
        });
    }
}

}  // namespace
