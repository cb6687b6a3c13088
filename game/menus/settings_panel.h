#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/ui/selection_mark.h"

namespace game {

// The settings panel of the menu scene: music and effects volume, the on-screen driving
// controls, the follow camera, full screen, frame sync, graphics quality and the keyboard keys.
// Every choice is saved in the settings store and applied to the engine's services at once; the
// keys go to the player's copy of the bindings file. The value labels show what is in force, and
// the ads mark frames the consent answer the player gave.
class SettingsPanel : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SettingsPanel>& c);

    void OnEnable() override;
    void OnFrame() override;

    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void NextControlSet();
    void NextCamera();
    void ToggleFullScreen();
    void ToggleVSync();
    // Steps the frame limit through the display's rate, 30, 60 and 120 frames a second.
    void NextFrameLimit();
    void NextQuality();
    // Key slots: 0 steer left, 1 steer right, 2 accelerate, 3 brake and reverse. The next key
    // pressed binds the slot; Escape leaves it as it was.
    void WaitForKey(int32_t slot);
    void ChooseKey(std::string key);
    void ResetKeys();
    void Refresh();

    engine::ObjectRef MusicValue, EffectsValue, ControlsValue, CameraValue, FullScreenValue,
        VSyncValue, FrameLimitValue, QualityValue;
    std::vector<engine::ObjectRef> KeyValues;  // one label per key slot
    engine::ObjectRef PersonalisedAds, NonPersonalisedAds;  // the consent buttons
    engine::Ref<engine::SelectionMark> AdsMark;
    int32_t VolumeStep = 10;                   // percent per press

private:
    void StepVolume(std::string_view key, int32_t by);
    void Cycle(std::string_view key, int32_t count);
    void MarkAdsConsent();

    int32_t waitingSlot_ = -1;
};

}  // namespace game
