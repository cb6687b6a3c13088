#pragma once

#include <string_view>

// The scenes of the game's flow, by the names the build list and the loaders use. "GamePlay"
// and "Gameplay" are two different scenes.
namespace game::scenes {

inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kGamePlay = "GamePlay";
inline constexpr std::string_view kAdTestFollowUp = "Gameplay";
inline constexpr std::string_view kAlternativeLoading = "loading";
inline constexpr std::string_view kAlternativeStartMenu = "startMenu";
inline constexpr std::string_view kPickerStartMenu = "StartMenu";
inline constexpr std::string_view kPickerLevels = "levels";

}  // namespace game::scenes
