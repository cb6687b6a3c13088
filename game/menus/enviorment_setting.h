#pragma once

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/class_info.h"

namespace game {

// Class-wide flag of EnviormentSetting: whether the black-out also repaints the world green.
struct EnviormentSettingShared {
    bool isGreenEnviorment = false;
};

// The driving world's weather and look: rain from the saved setting, and two material sets
// (green and snow) for eight groups of world objects, each with its own map. A group's entry
// may be a container: its whole subtree takes the material. With `ApplyChosenLook` the scene's
// start applies the look of the environment the player chose ("Jungle"): forest is the green
// look, snow the snow look, mountain the green look with `MountainMap` on the skyline; then the
// bindings of that environment fire (`OnForest`, `OnSnow`, `OnMountain`), for what materials
// cannot say, such as a terrain's palette or falling snow.
class EnviormentSetting : public engine::Component {
public:
    using Material = engine::Asset<engine::AssetKind::Material>;

    static void Describe(engine::ClassInfo<EnviormentSetting>& c);

    void OnFirstFrame() override;

    void ChangeEnviorment();
    void GreenEnviorment();
    void SnowEnviorment();

    engine::ObjectRef RainActive, BlackOut;
    std::vector<engine::ObjectRef> Road, Ground, Trees, Wood, ParkingArea, RoadEnd, Rocks, Homes;
    Material GreenRoad, GreenGround, GreenTrees, GreenWood, GreenParkingArea, GreenRoadEnd,
        GreenRocks, GreenHomes;
    Material SnowRoad, SnowGround, SnowTrees, SnowWood, SnowParkingArea, SnowRoadEnd, SnowRocks,
        SnowHomes;
    engine::ObjectRef GreenMap, SnowMap, MountainMap;
    bool ApplyChosenLook = false;
    std::vector<engine::Binding> OnForest, OnSnow, OnMountain;

private:
    struct Group {
        std::vector<engine::ObjectRef> EnviormentSetting::*objects;
        Material EnviormentSetting::*green;
        Material EnviormentSetting::*snow;
    };
    static const Group kGroups[];

    void ApplyLook(bool green);
    void ApplyChosen();
};

}  // namespace game
