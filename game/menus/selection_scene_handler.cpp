/*
 * Builds the level panel from the children of two parent objects, marks levels above the saved
 * unlock value as locked and shows one mission at a time. Child order is the level number, so
 * button i, its lock and mission i have to line up. OnFirstFrame fills the lists before it makes
 * the first selection, and later selections go through the same SelectLevelNo. SelectedLevelNo
 * carries the choice to NextButtonPressed, which saves it.
 */
#include "game/menus/selection_scene_handler.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::EntryAt;
using menus::Show;

namespace {

// The alphas are 8-bit values over 255: 50 gives about 0.196 and 20 about 0.078, so locked text is
// fainter than a locked mission.
constexpr glm::vec4 kLockedMission{1.0f, 1.0f, 1.0f, 50.0f / 255.0f};
constexpr glm::vec4 kLockedMissionText{1.0f, 1.0f, 1.0f, 20.0f / 255.0f};

std::vector<engine::ObjectRef> ChildrenOf(const engine::ObjectRef& parent) {
    std::vector<engine::ObjectRef> children;
    // An unset parent gives an empty list, and the loops over it then do nothing.
    if (parent)
        for (const engine::GameObject* child : parent->Children()) children.push_back(child->Ref());
    return children;
}

}  // namespace

void SelectionSceneHandler::Describe(engine::ClassInfo<SelectionSceneHandler>& c) {
    using T = SelectionSceneHandler;
    c.Field("MissionsGO", &T::MissionsGO)
        .Field("ButtonsGO", &T::ButtonsGO)
        .Field("LevelMissions", &T::LevelMissions)
        .Field("Buttons", &T::Buttons)
        .Field("ButtonLocks", &T::ButtonLocks)
        .Field("LevelMissionTexts", &T::LevelMissionTexts)
        .Field("LevelMissionLabel", &T::LevelMissionLabel)
        .Field("LockText", &T::LockText)
        .Field("SelectedLevelNo", &T::SelectedLevelNo)
        .Operation("SelectLevelNo", &T::SelectLevelNo)
        .Operation("LevelDidSelected", &T::LevelDidSelected)
        .Operation("NextButtonPressed", &T::NextButtonPressed)
        .Operation("BackButtonPressed", &T::BackButtonPressed);
}

void SelectionSceneHandler::OnFirstFrame() {
    LevelMissions = ChildrenOf(MissionsGO);
    for (const engine::ObjectRef& mission : LevelMissions) Show(mission, false);
    Buttons = ChildrenOf(ButtonsGO);
    ButtonLocks.clear();
    for (const engine::ObjectRef& button : Buttons) {
        engine::GameObject* lock = button->Child(0);
        // A button without a child still adds an empty reference, which keeps ButtonLocks at the
        // same length and order as Buttons for the indexing below.
        ButtonLocks.push_back(lock ? lock->Ref() : engine::ObjectRef());
    }
    for (size_t i = 0; i < Buttons.size(); ++i) {
        // The saved value is the highest open index, counted from zero: with 2 stored, buttons 0
        // to 2 are open and 3 onwards locked; with 0 only the first is open.
        const bool locked =
            static_cast<int32_t>(i) > Prefs(GetWorld()).Get(keys::kUnlockedLevels);
        Show(ButtonLocks[i], locked);
        if (locked) {
            // There may be fewer missions than buttons, in which case there is nothing to tint.
            if (engine::GameObject* mission = EntryAt(LevelMissions, static_cast<int32_t>(i)))
                menus::Tint(mission->Ref(), kLockedMission);
        }
    }
    // All missions are hidden by now, so this leaves just the first one visible and brings the
    // label and lock text into line.
    SelectLevelNo(0);
}

void SelectionSceneHandler::SelectLevelNo(int32_t lNo) {
    // The old mission is hidden before the new one is shown, so selecting the same level twice
    // leaves it visible. EntryAt covers an index outside the list.
    Show(EntryAt(LevelMissions, SelectedLevelNo), false);
    SelectedLevelNo = lNo;
    Show(EntryAt(LevelMissions, SelectedLevelNo), true);
    // A locked level can still be selected for viewing; it brings up LockText and the faint label
    // colour.
    const bool locked = SelectedLevelNo > Prefs(GetWorld()).Get(keys::kUnlockedLevels);
    Show(LockText, locked);
    if (!LevelMissionLabel) return;
    LevelMissionLabel->SetColor(locked ? kLockedMissionText : menus::kWhite);
    // A level without a text clears the label, which would otherwise keep the words of the
    // previous selection.
    const bool hasText =
        SelectedLevelNo >= 0 && static_cast<size_t>(SelectedLevelNo) < LevelMissionTexts.size();
    LevelMissionLabel->SetText(hasText ? LevelMissionTexts[static_cast<size_t>(SelectedLevelNo)]
                                       : std::string());
}

void SelectionSceneHandler::LevelDidSelected(int32_t lNo) {
    SelectLevelNo(lNo);
}

void SelectionSceneHandler::NextButtonPressed() {
    Prefs(GetWorld()).Set(keys::kSelectedLevel, SelectedLevelNo);
}

}  // namespace game
