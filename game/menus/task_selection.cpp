/*
 * Runs the level panel from the saved settings. The first frame hides the neighbouring panels and
 * removes lock marks according to the saved frontier. A tap through SelectLevelNum then either
 * saves the level and offers the play button, or shows the level as locked. PlayLevel loads
 * nothing itself: it shows the covering objects and switches the panel off.
 */
#include "game/menus/task_selection.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::EntryAt;
using menus::Show;

namespace {

// The mark a level button shows after a tap on it while the level is locked.
engine::GameObject* LockedTapMark(const engine::GameObject* button) {
    // Depends on the order of the button's children: the mark has to stay at index 1.
    return button ? button->Child(1) : nullptr;
}

}  // namespace

void TaskSelection::Describe(engine::ClassInfo<TaskSelection>& c) {
    using T = TaskSelection;
    c.Field("Tasks", &T::Tasks)
        .Field("Taskslock", &T::Taskslock)
        .Field("LevelStars", &T::LevelStars)
        .Field("lockFrom", &T::lockFrom)
        .Field("playButton", &T::playButton)
        .Field("BlackOut", &T::BlackOut)
        .Field("LoadingSpin", &T::LoadingSpin)
        .Field("EnvSelection", &T::EnvSelection)
        .Field("MainMenu", &T::MainMenu)
        .Field("VehicleSelection3d", &T::VehicleSelection3d)
        .Field("GameSounds", &T::GameSounds)
        .Operation("SelectLevelNum", &T::SelectLevelNum)
        .Operation("StarAssignment", &T::StarAssignment)
        .Operation("SelectBus", &T::SelectBus)
        .Operation("PlayLevel", &T::PlayLevel)
        .Operation("Close", &T::Close);
}

void TaskSelection::OnFirstFrame() {
    Show(EnvSelection, false);
    Show(MainMenu, false);
    lockFrom = Prefs(GetWorld()).Get(keys::kLockFrom);
    Log().Write("TaskSelection: lockFrom " + std::to_string(lockFrom));
    // With a lockFrom of 3, marks 0, 1 and 2 are hidden. A saved number larger than the list stops
    // at its end.
    for (int32_t i = 0; i < lockFrom && static_cast<size_t>(i) < Taskslock.size(); ++i)
        Show(Taskslock[static_cast<size_t>(i)], false);
    Show(VehicleSelection3d, false);
}

void TaskSelection::SelectLevelNum(int32_t LNum) {
    Log().Write("TaskSelection: level " + std::to_string(LNum) + " tapped");
    engine::GameObject* mark = LockedTapMark(EntryAt(Tasks, LNum));
    // Only the level tapped last says whether it is locked.
    for (const engine::ObjectRef& task : Tasks)
        if (engine::GameObject* other = LockedTapMark(task.Get()); other != mark) Show(other, false);
    // The frontier level itself is open: with 3 saved, level 3 can be picked and level 4 cannot.
    // The setting is read afresh, not taken from lockFrom.
    if (Prefs(GetWorld()).Get(keys::kLockFrom) >= LNum) {
        Prefs(GetWorld()).Set(keys::kSelectedTask, LNum);
        Show(playButton, true);
        Show(mark, false);
    } else {
        Show(playButton, false);
        Show(mark, true);
    }
}

void TaskSelection::StarAssignment(int32_t LNo) {
    const engine::GameObject* group = EntryAt(LevelStars, LNo);
    if (!group) return;
    const int32_t stars = Prefs(GetWorld()).Get(keys::Star(LNo));
    // Tints the first stars of the group, so 2 saved stars colour children 0 and 1; a count above
    // the number of children is cut off there.
    for (int32_t i = 0; i < stars && static_cast<size_t>(i) < group->ChildCount(); ++i)
        menus::Tint(group->Child(static_cast<size_t>(i))->Ref(), menus::kYellow);
}

void TaskSelection::SelectBus(engine::GameObject* bus) {
    const engine::GameObject* mark = LockedTapMark(bus);
    // The click sounds only while the button's locked mark is hidden. SelectLevelNum sets that
    // mark, so it has to run first for the sound to match the current tap.
    if (mark && !menus::IsShown(mark)) menus::Send(GameSounds, messages::kButtonClick);
}

void TaskSelection::PlayLevel() {
    Show(BlackOut, true);
    Show(LoadingSpin, true);
    Owner().SetActive(false);
}

void TaskSelection::Close() {
    menus::Send(GameSounds, messages::kButtonClick);
    Show(BlackOut, true);
    Owner().SetActive(false);
    Show(EnvSelection, true);
    Show(VehicleSelection3d, true);
}

}  // namespace game
