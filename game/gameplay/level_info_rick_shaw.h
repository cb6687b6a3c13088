#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/type_desc.h"

namespace game {

// One entry of the gameplay controller's level table: where the vehicle starts, which cargo set
// it carries, the countdown, which objectives the level has and its two texts.
struct LevelInfoRickShaw {
    static constexpr const char* kRecordName = "LevelInfoRickShaw";
    static void Describe(engine::RecordInfo<LevelInfoRickShaw>& r) {
        r.Field("RickShawPosition", &LevelInfoRickShaw::RickShawPosition)
            .Field("selectedAssetsIndex", &LevelInfoRickShaw::selectedAssetsIndex)
            .Field("selectedPassengerIndex", &LevelInfoRickShaw::selectedPassengerIndex)
            .Field("LTime", &LevelInfoRickShaw::LTime)
            .Field("TampoIndex", &LevelInfoRickShaw::TampoIndex)
            .Field("isObjectCollection", &LevelInfoRickShaw::isObjectCollection)
            .Field("isPhotoCaptured", &LevelInfoRickShaw::isPhotoCaptured)
            .Field("isCheckpoint", &LevelInfoRickShaw::isCheckpoint)
            .Field("LevelHelpText", &LevelInfoRickShaw::LevelHelpText)
            .Field("ObjectiveText", &LevelInfoRickShaw::ObjectiveText);
    }

    engine::ObjectRef RickShawPosition;
    int32_t selectedAssetsIndex = 0;
    int32_t selectedPassengerIndex = 0;
    float LTime = 0;  // sixtieths of a second
    int32_t TampoIndex = 0;
    bool isObjectCollection = false;
    bool isPhotoCaptured = false;
    bool isCheckpoint = false;
    std::string LevelHelpText;
    std::string ObjectiveText;
};

}  // namespace game
