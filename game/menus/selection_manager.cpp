/*
 * Steps an index through the items with wrap-around and shows the matching jet and description,
 * then saves a pick and loads the levels scene. Both arrows end in ShowIndex, which keeps the two
 * lists in step. The pick is the number passed to jetSelection, not the current index.
 */
#include "game/menus/selection_manager.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/prefs.h"
#include "game/core/scene_names.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

namespace {

// This is the highest index, not a count, and it is not read from the lists, so adding an item
// means raising it too.
constexpr int32_t kLastItem = 2;

void ShowOnly(const std::vector<engine::ObjectRef>& items, int32_t shown) {
    // A number that matches no entry hides them all.
    for (size_t i = 0; i < items.size(); ++i)
        menus::Show(items[i], static_cast<int32_t>(i) == shown);
}

}  // namespace

void SelectionManager::Describe(engine::ClassInfo<SelectionManager>& c) {
    using T = SelectionManager;
    c.Field("jets", &T::jets)
        .Field("descriptions", &T::descriptions)
        .Field("index", &T::index)
        .Operation("moveLeft", &T::moveLeft)
        .Operation("moveRight", &T::moveRight)
        .Operation("changeDiscription", &T::changeDiscription)
        .Operation("jetSelection", &T::jetSelection)
        .Operation("backToMain", &T::backToMain);
}

void SelectionManager::OnCreate() {
    // The time scale carries over between scenes, so one left at 0 would keep this scene's time
    // stopped.
    GetWorld().Time().SetTimeScale(1.0f);
}

void SelectionManager::moveLeft() {
    // 2 goes to 1 and 0 wraps to 2; a negative index bound by the scene also lands on 2.
    index = index <= 0 ? kLastItem : index - 1;
    ShowIndex();
}

void SelectionManager::moveRight() {
    index = index > kLastItem - 1 ? 0 : index + 1;
    ShowIndex();
}

void SelectionManager::ShowIndex() {
    ShowOnly(jets, index);
    ShowOnly(descriptions, index);
}

void SelectionManager::changeDiscription(int32_t number) {
    // Leaves index and the jets alone, so the next arrow press shows the description of the
    // stepped index again.
    ShowOnly(descriptions, number);
}

void SelectionManager::jetSelection(int32_t num) {
    Prefs(GetWorld()).Set(keys::kSelectedJet, num);
    Scenes(GetWorld()).LoadScene(scenes::kPickerLevels);
}

void SelectionManager::backToMain() {
    Scenes(GetWorld()).LoadScene(scenes::kPickerStartMenu);
}

}  // namespace game
