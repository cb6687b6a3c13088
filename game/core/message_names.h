/*
 * Gives senders a constant for each operation name, so the text is written once on the sending
 * side. The receiving side has its own copy of the text, in the class's Describe: SoundController
 * lists "ButtonClick" there, matching kButtonClick. The two are compared as text, so a change to
 * one must be made to the other, and the compiler does not notice a mismatch. Being inline, each
 * constant is one object shared by every file that includes the header.
 */
#pragma once

#include "engine/core/registry.h"

// Every message game code sends by name, each resolved once to the operations that receive it.
// The texts are the operations' names, misspellings included.
namespace game::messages {

inline const engine::MessageName kButtonClick{"ButtonClick"};
inline const engine::MessageName kFinalGameComplete{"FinalGameComplete"};
inline const engine::MessageName kGameOver{"GameOver"};
inline const engine::MessageName kHideBigBanner{"HideBigBanner"};
inline const engine::MessageName kHideIcons{"HideIcons"};
// The text starts in lower case, unlike the constant; so do "showAdds", "showchartBoost" and
// "showIcons" below.
inline const engine::MessageName kInitPlayerPosition{"initPlayerPosition"};
inline const engine::MessageName kJeepGameCompleted{"JeepGameCompleted"};
inline const engine::MessageName kLevelLostBy{"LevelLostBy"};
inline const engine::MessageName kOutOfFuel{"OutOfFuel"};
inline const engine::MessageName kRaceDidPressed{"RaceDidPressed"};
inline const engine::MessageName kRaceDidUnPressed{"RaceDidUnPressed"};
inline const engine::MessageName kSelectedCamera{"SelectedCamera"};
inline const engine::MessageName kSelectingVehicle{"SelectingVehicle"};
// The ad manager's operation, with a double d. It is not the test screen's "ShowAds".
inline const engine::MessageName kShowAdds{"showAdds"};
inline const engine::MessageName kShowBigBanner{"ShowBigBanner"};
inline const engine::MessageName kShowChartBoost{"showchartBoost"};
inline const engine::MessageName kShowIcons{"showIcons"};
// The spelling is shared with "StopComsumption" below; both must match their receiver's operations
// letter for letter.
inline const engine::MessageName kStartComsumption{"StartComsumption"};
inline const engine::MessageName kStartTimer{"StartTimer"};
inline const engine::MessageName kStopComsumption{"StopComsumption"};
inline const engine::MessageName kTimesUp{"TimesUp"};
inline const engine::MessageName kToggleGear{"ToggleGear"};
inline const engine::MessageName kTuKhichMeriPhoto{"TuKhichMeriPhoto"};

}  // namespace game::messages
