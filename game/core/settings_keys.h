#pragma once

#include <string>
#include <string_view>

// Every key of the settings store, the one place code takes key texts from. Values are 32-bit
// integers; a key never written reads 0.
namespace game::keys {

// Progress.
inline constexpr std::string_view kLockFrom = "lockFrom";            // highest unlocked level, 0..10
inline constexpr std::string_view kScore = "Score";                  // +100 per completed level
inline constexpr std::string_view kCoins = "Coins";                  // vehicle coins
inline constexpr std::string_view kBusTotalCoins = "BusTotalCoins";  // shop coins
inline constexpr std::string_view kLockEnv1 = "LockEnv1";            // 1 once environment 1 is bought
inline constexpr std::string_view kLockBus1 = "LockBus1";
inline constexpr std::string_view kLockBus2 = "LockBus2";

// Choices handed from the menus to the gameplay scene.
inline constexpr std::string_view kSelectedTask = "SelectedTask";  // level index, 0..9
inline constexpr std::string_view kSelectedBus = "SelectedBus";    // vehicle index
inline constexpr std::string_view kJungle = "Jungle";              // 0 forest, 1 sunset, 2 mountain
inline constexpr std::string_view kSelectedEnv = "SelectedEnv";
inline constexpr std::string_view kRainSet = "RainSet";            // 1 on, 0 off
inline constexpr std::string_view kFreeMode = "FreeMode";          // 1 free drive

// The player's settings, chosen on the settings panel and applied at once.
inline constexpr std::string_view kMusicVolume = "MusicVolume";      // percent 1..100, -1 silent, 0 never chosen (full)
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";  // the same, for every other sound
inline constexpr std::string_view kControlSet = "ControlSet";        // on-screen driving: 0 arrows, 1 steering wheel
inline constexpr std::string_view kCameraView = "CameraView";        // follow camera: 0 normal, 1 close, 2 far
inline constexpr std::string_view kFullScreen = "FullScreen";        // 1 full screen
inline constexpr std::string_view kVSyncOff = "VSyncOff";            // 1 frames run free of the display
// Frames a second at most when frames do not wait for the display (sync off or ignored, no
// display); 0 never chosen: the display's refresh rate, or 60 when it is unknown.
inline constexpr std::string_view kFrameRateLimit = "FrameRateLimit";
inline constexpr std::string_view kGraphicsQuality = "GraphicsQuality";  // 0 low, 1 medium, 2 high

// One-time prompts.
inline constexpr std::string_view kFirstTimeHelp = "firsttimeHelp";  // 11 once dismissed
inline constexpr std::string_view kRateUs = "RateUs";
inline constexpr std::string_view kFirstTime = "FirstTime";

// The alternative level menus.
inline constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kSelectedJet = "selectedJET";
// "levelTwo" .. "levelTen", in the order GameManager unlockLevels numbers them (0 .. 8).
inline constexpr std::string_view kAlternativeLevels[] = {"levelTwo",   "levelThere", "levelFour",
                                                          "levelFive",  "levelSix",   "levelSeven",
                                                          "levelEight", "levelNine",  "levelTen"};

// The two families formed at run time: a fixed prefix and a non-negative index in decimal.
inline std::string Star(int level) { return "Star" + std::to_string(level); }
inline std::string UnlockCarIndex(int vehicle) { return "UnlockCarIndex" + std::to_string(vehicle); }

}  // namespace game::keys
