/*
 * Applies rain and one of two material sets to the world. On the first frame the saved rain
 * setting is applied and, if the scene asks for it, ApplyChosen maps the saved environment to a
 * look. The green and snow operations both end in ApplyLook, which walks the group table and
 * repaints the subtrees. ChangeEnviorment repaints only when the shared flag is set, but shows the
 * black-out either way.
 */
#include "game/menus/enviorment_setting.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game {

using menus::Show;

namespace {

constexpr int32_t kRainOff = 0;
constexpr int32_t kRainOn = 1;
constexpr int32_t kForest = 0;
constexpr int32_t kSnow = 1;
constexpr int32_t kMountain = 2;

// Walks the subtree with an explicit stack instead of recursion, so depth costs heap, not call
// stack. Objects without a renderer are passed through, and their children are still visited.
void SetMaterialBelow(engine::GameObject& top, const std::string& material) {
    std::vector<engine::GameObject*> pending{&top};
    while (!pending.empty()) {
        // Refers to the game object, not to the vector slot, so popping the slot and growing the
        // vector leave it valid.
        engine::GameObject& object = *pending.back();
        pending.pop_back();
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(material);
        for (size_t i = 0; i < object.ChildCount(); ++i) pending.push_back(object.Child(i));
    }
}

}  // namespace

using E = EnviormentSetting;

// Each row ties an object list to its green and snow material through member pointers, in the
// order of Group's fields. ApplyLook sees only what is listed here, so a new group needs a row as
// well as its fields.
const E::Group E::kGroups[] = {
    {&E::Road, &E::GreenRoad, &E::SnowRoad},
    {&E::Ground, &E::GreenGround, &E::SnowGround},
    {&E::Trees, &E::GreenTrees, &E::SnowTrees},
    {&E::Wood, &E::GreenWood, &E::SnowWood},
    {&E::ParkingArea, &E::GreenParkingArea, &E::SnowParkingArea},
    {&E::RoadEnd, &E::GreenRoadEnd, &E::SnowRoadEnd},
    {&E::Rocks, &E::GreenRocks, &E::SnowRocks},
    {&E::Homes, &E::GreenHomes, &E::SnowHomes},
};

void EnviormentSetting::Describe(engine::ClassInfo<EnviormentSetting>& c) {
    c.Field("RainActive", &E::RainActive)
        .Field("BlackOut", &E::BlackOut)
        .Field("Road", &E::Road)
        .Field("Ground", &E::Ground)
        .Field("Trees", &E::Trees)
        .Field("Wood", &E::Wood)
        .Field("ParkingArea", &E::ParkingArea)
        .Field("RoadEnd", &E::RoadEnd)
        .Field("Rocks", &E::Rocks)
        .Field("Homes", &E::Homes)
        .Field("GreenRoad", &E::GreenRoad)
        .Field("GreenGround", &E::GreenGround)
        .Field("GreenTrees", &E::GreenTrees)
        .Field("GreenWood", &E::GreenWood)
        .Field("GreenParkingArea", &E::GreenParkingArea)
        .Field("GreenRoadEnd", &E::GreenRoadEnd)
        .Field("GreenRocks", &E::GreenRocks)
        .Field("GreenHomes", &E::GreenHomes)
        .Field("SnowRoad", &E::SnowRoad)
        .Field("SnowGround", &E::SnowGround)
        .Field("SnowTrees", &E::SnowTrees)
        .Field("SnowWood", &E::SnowWood)
        .Field("SnowParkingArea", &E::SnowParkingArea)
        .Field("SnowRoadEnd", &E::SnowRoadEnd)
        .Field("SnowRocks", &E::SnowRocks)
        .Field("SnowHomes", &E::SnowHomes)
        .Field("GreenMap", &E::GreenMap)
        .Field("SnowMap", &E::SnowMap)
        .Field("MountainMap", &E::MountainMap)
        .Field("ApplyChosenLook", &E::ApplyChosenLook)
        .Field("OnForest", &E::OnForest)
        .Field("OnSnow", &E::OnSnow)
        .Field("OnMountain", &E::OnMountain)
        .Operation("ChangeEnviorment", &E::ChangeEnviorment)
        .Operation("GreenEnviorment", &E::GreenEnviorment)
        .Operation("SnowEnviorment", &E::SnowEnviorment);
}

void EnviormentSetting::OnFirstFrame() {
    const int32_t rain = Prefs(GetWorld()).Get(keys::kRainSet);
    // A saved value other than 0 or 1 leaves the rain as the scene set it.
    if (rain == kRainOff) Show(RainActive, false);
    if (rain == kRainOn) Show(RainActive, true);
    if (ApplyChosenLook) ApplyChosen();
}

void EnviormentSetting::ApplyChosen() {
    const int32_t jungle = Prefs(GetWorld()).Get(keys::kJungle);
    if (jungle != kForest && jungle != kSnow && jungle != kMountain) return;  // as the scene has it
    Log().Write("EnviormentSetting: look of environment " + std::to_string(jungle));
    // Mountain shares the green branch: for 2 the green materials and map are applied, then
    // MountainMap is shown and OnMountain fires.
    if (jungle == kSnow)
        SnowEnviorment();
    else
        GreenEnviorment();
    Show(MountainMap, jungle == kMountain);
    // Fired last, so the bindings act on a world that already has its materials and maps and can
    // override them.
    engine::FireAll(GetWorld(), jungle == kSnow ? OnSnow : jungle == kMountain ? OnMountain : OnForest);
}

void EnviormentSetting::ChangeEnviorment() {
    Log().Write("EnviormentSetting: environment change");
    if (GetWorld().Shared<EnviormentSettingShared>().isGreenEnviorment) GreenEnviorment();
    Show(BlackOut, true);
}

void EnviormentSetting::GreenEnviorment() {
    ApplyLook(true);
}
void EnviormentSetting::SnowEnviorment() {
    ApplyLook(false);
}

void EnviormentSetting::ApplyLook(bool green) {
    for (const Group& group : kGroups) {
        // The table holds member pointers, so they are resolved against this instance here.
        const Material& material = this->*(green ? group.green : group.snow);
        if (!material.IsSet()) continue;  // a look without this group's material leaves it as it is
        for (const engine::ObjectRef& object : this->*group.objects)
            if (object) SetMaterialBelow(*object, material.Name());
    }
    // Exactly one of the two maps is asked to show, even when a group kept its old material.
    // MountainMap is left to ApplyChosen.
    Show(GreenMap, green);
    Show(SnowMap, !green);
}

}  // namespace game
