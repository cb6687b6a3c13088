/*
 * Serves the buttons of the settings panel. An operation saves the choice, hands it to the engine
 * service concerned where that service is present, and ends in Refresh, which rebuilds the labels
 * from stored or live state rather than from the value just asked for. Binding a key spans several
 * frames: WaitForKey arms a slot in waitingSlot_, OnFrame then polls the input, and the key it
 * finds goes to ChooseKey. A waitingSlot_ of -1 means that no slot is waiting.
 */
#include "game/menus/settings_panel.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/user_bindings.h"
#include "engine/platform/platform_window.h"
#include "engine/services/ad_network_stand_in.h"
#include "engine/store/settings_store.h"
#include "game/core/prefs.h"
#include "game/core/session_services.h"
#include "game/core/settings_keys.h"
#include "game/core/user_settings.h"
#include "game/menus/menu_panels.h"

namespace game {

namespace {

// One end of an input axis, which is what a single key is bound to.
struct KeySlot {
    const char* axis;
    bool positive;
};

// The position in this list is the slot number that WaitForKey takes and that KeyValues is indexed
// by, so reordering the entries would make a button rebind another direction. Slot 2, for example,
// is the positive end of Vertical.
constexpr std::array<KeySlot, 4> kKeySlots{{{"Horizontal", false},
                                            {"Horizontal", true},
                                            {"Vertical", true},
                                            {"Vertical", false}}};

// The settings store the index into these lists, so changing the order changes what an already
// saved choice means. Their sizes also tell Cycle where to wrap.
constexpr std::array<const char*, 2> kControlSets{"Arrows", "Steering wheel"};
constexpr std::array<const char*, 3> kCameraViews{"Normal", "Close", "Far"};
constexpr std::array<const char*, 3> kQualities{"Low", "Medium", "High"};
// Frames a second at most when frames do not wait for the display; 0 follows its refresh rate.
constexpr std::array<int32_t, 4> kFrameLimits{0, 30, 60, 120};

// A stored number outside the list gives "?" instead of reading past the array: for the camera
// views 2 gives "Far", while 3 and -1 give "?".
template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : "?";
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// Zero and negative limits both read as the display rate.
std::string FrameLimitName(int32_t limit) {
    return limit > 0 ? std::to_string(limit) + " a second" : "Display rate";
}

std::string Percent(int32_t percent) {
    return percent == 0 ? "Off" : std::to_string(percent) + "%";
}

}  // namespace

void SettingsPanel::Describe(engine::ClassInfo<SettingsPanel>& c) {
    using T = SettingsPanel;
    c.Field("MusicValue", &T::MusicValue)
        .Field("EffectsValue", &T::EffectsValue)
        .Field("ControlsValue", &T::ControlsValue)
        .Field("CameraValue", &T::CameraValue)
        .Field("FullScreenValue", &T::FullScreenValue)
        .Field("VSyncValue", &T::VSyncValue)
        .Field("FrameLimitValue", &T::FrameLimitValue)
        .Field("QualityValue", &T::QualityValue)
        .Field("KeyValues", &T::KeyValues)
        .Field("PersonalisedAds", &T::PersonalisedAds)
        .Field("NonPersonalisedAds", &T::NonPersonalisedAds)
        .Field("AdsMark", &T::AdsMark)
        .Field("VolumeStep", &T::VolumeStep)
        .Operation("MusicDown", &T::MusicDown)
        .Operation("MusicUp", &T::MusicUp)
        .Operation("EffectsDown", &T::EffectsDown)
        .Operation("EffectsUp", &T::EffectsUp)
        .Operation("NextControlSet", &T::NextControlSet)
        .Operation("NextCamera", &T::NextCamera)
        .Operation("ToggleFullScreen", &T::ToggleFullScreen)
        .Operation("ToggleVSync", &T::ToggleVSync)
        .Operation("NextFrameLimit", &T::NextFrameLimit)
        .Operation("NextQuality", &T::NextQuality)
        .Operation("WaitForKey", &T::WaitForKey)
        .Operation("ChooseKey", &T::ChooseKey)
        .Operation("ResetKeys", &T::ResetKeys)
        .Operation("Refresh", &T::Refresh);
}

void SettingsPanel::OnEnable() {
    // A slot still armed when the panel was last closed must not swallow the first key pressed
    // after it opens again.
    waitingSlot_ = -1;
    Refresh();
}

void SettingsPanel::OnFrame() {
    // Key presses are taken from the input only while a slot is waiting for one.
    if (waitingSlot_ < 0) return;
    auto* input = GetWorld().Service<engine::Input>();
    if (!input) return;
    const std::string key = input->TakeKeyPressed();
    // Escape is handled before ChooseKey, so this poll cannot bind it to a slot.
    if (key == "Escape") {
        waitingSlot_ = -1;
        Refresh();
    } else if (!key.empty()) {
        ChooseKey(key);
    }
}

// Adds the step to the saved percentage, so with 50 saved and a VolumeStep of 10 MusicDown asks
// for 40. Saving comes before ApplyVolumes, which is given only the world and not the new value.
// Refresh reads the percentage back, so the label shows what was kept rather than the sum.
void SettingsPanel::StepVolume(std::string_view key, int32_t by) {
    engine::SettingsStore& store = Store(GetWorld());
    settings::SetVolumePercent(store, key, settings::VolumePercent(store, key) + by);
    settings::ApplyVolumes(GetWorld());
    Refresh();
}

void SettingsPanel::MusicDown() {
    StepVolume(keys::kMusicVolume, -VolumeStep);
}

void SettingsPanel::MusicUp() {
    StepVolume(keys::kMusicVolume, VolumeStep);
}

void SettingsPanel::EffectsDown() {
    StepVolume(keys::kEffectsVolume, -VolumeStep);
}

void SettingsPanel::EffectsUp() {
    StepVolume(keys::kEffectsVolume, VolumeStep);
}

// Moves a stored index on by one and wraps at count: with a count of 3 it goes 0, 1, 2, 0. A
// stored value outside the range, such as -1 or 7, starts again at 0.
void SettingsPanel::Cycle(std::string_view key, int32_t count) {
    const int32_t value = Prefs(GetWorld()).Get(key);
    Prefs(GetWorld()).Set(key, value >= 0 && value + 1 < count ? value + 1 : 0);
    Refresh();
}

void SettingsPanel::NextControlSet() {
    // The level reads the choice when it starts: the controls are not on screen here.
    Cycle(keys::kControlSet, static_cast<int32_t>(kControlSets.size()));
}

void SettingsPanel::NextCamera() {
    Cycle(keys::kCameraView, static_cast<int32_t>(kCameraViews.size()));
}

void SettingsPanel::NextQuality() {
    Cycle(keys::kGraphicsQuality, static_cast<int32_t>(kQualities.size()));
}

void SettingsPanel::ToggleFullScreen() {
    auto* window = GetWorld().Service<engine::PlatformWindow>();
    // The live window state is flipped when there is a window, because the saved value may be out
    // of step with it and the press would then seem to do nothing. Without a window the saved
    // value is flipped instead.
    const bool fullScreen = window ? !window->IsFullscreen() : Prefs(GetWorld()).Get(keys::kFullScreen) != 1;
    Prefs(GetWorld()).Set(keys::kFullScreen, fullScreen ? 1 : 0);
    if (window) window->SetFullscreen(fullScreen);
    Refresh();
}

void SettingsPanel::ToggleVSync() {
    // The setting is stored inverted, with 1 meaning off, so this is the new state and not the
    // present one: a stored 1 gives true, which saves 0 and turns frame sync on.
    const bool vsync = Prefs(GetWorld()).Get(keys::kVSyncOff) == 1;
    Prefs(GetWorld()).Set(keys::kVSyncOff, vsync ? 0 : 1);
    if (auto* window = GetWorld().Service<engine::PlatformWindow>())
        if (!window->SetVsync(vsync)) Log().Write("SettingsPanel: the display driver refused to change frame sync");
    Refresh();
}

void SettingsPanel::NextFrameLimit() {
    // The frame loop reads the setting every frame, so the choice applies at once.
    const int32_t limit = Prefs(GetWorld()).Get(keys::kFrameRateLimit);
    // Finds the saved limit in the list and takes the one after it: 30 becomes 60, 120 wraps to 0,
    // and a value not in the list, such as 45, also goes to 0. The test for a missing value has to
    // come first, since nothing may be read or stepped past the end.
    const auto at = std::find(kFrameLimits.begin(), kFrameLimits.end(), limit);
    const bool wraps = at == kFrameLimits.end() || at + 1 == kFrameLimits.end();
    Prefs(GetWorld()).Set(keys::kFrameRateLimit, wraps ? kFrameLimits.front() : *(at + 1));
    Refresh();
}

void SettingsPanel::WaitForKey(int32_t slot) {
    // Rejecting a bad slot here keeps waitingSlot_ either -1 or a valid index, which ChooseKey
    // relies on when it looks the slot up.
    if (slot < 0 || static_cast<size_t>(slot) >= kKeySlots.size()) return;
    // A key pressed before the button was clicked must not count as the answer.
    if (auto* input = GetWorld().Service<engine::Input>()) input->TakeKeyPressed();
    waitingSlot_ = slot;
    Refresh();
}

// The slot is disarmed before the rebinding, so one wait takes one key and Refresh shows a key
// name again instead of the prompt. A call while no slot is waiting only redraws the labels.
void SettingsPanel::ChooseKey(std::string key) {
    const int32_t slot = waitingSlot_;
    waitingSlot_ = -1;
    auto* bindings = GetWorld().Service<engine::UserBindings>();
    auto* input = GetWorld().Service<engine::Input>();
    if (slot >= 0 && bindings && input) {
        const KeySlot& target = kKeySlots[static_cast<size_t>(slot)];
        bindings->Rebind(*input, target.axis, target.positive, key);
    }
    Refresh();
}

void SettingsPanel::ResetKeys() {
    // A pending wait is dropped too, or the next key pressed would change a slot straight after
    // the reset.
    waitingSlot_ = -1;
    auto* bindings = GetWorld().Service<engine::UserBindings>();
    auto* input = GetWorld().Service<engine::Input>();
    if (bindings && input) bindings->Reset(*input);
    Refresh();
}

void SettingsPanel::Refresh() {
    engine::World& world = GetWorld();
    const engine::SettingsStore& store = Store(world);
    menus::SetText(MusicValue, Percent(settings::VolumePercent(store, keys::kMusicVolume)));
    menus::SetText(EffectsValue, Percent(settings::VolumePercent(store, keys::kEffectsVolume)));
    menus::SetText(ControlsValue, NameOf(kControlSets, Prefs(world).Get(keys::kControlSet)));
    menus::SetText(CameraValue, NameOf(kCameraViews, Prefs(world).Get(keys::kCameraView)));
    menus::SetText(QualityValue, NameOf(kQualities, Prefs(world).Get(keys::kGraphicsQuality)));
    // F11 switches the window too, so a window's own state is what the panel shows.
    const auto* window = world.Service<engine::PlatformWindow>();
    menus::SetText(FullScreenValue,
                   OnOff(window ? window->IsFullscreen() : Prefs(world).Get(keys::kFullScreen) == 1));
    menus::SetText(VSyncValue, OnOff(Prefs(world).Get(keys::kVSyncOff) != 1));
    menus::SetText(FrameLimitValue, FrameLimitName(Prefs(world).Get(keys::kFrameRateLimit)));
    const auto* bindings = world.Service<engine::UserBindings>();
    // The shorter of the two lists sets the end, so a scene with fewer labels than slots is fine
    // and surplus labels stay untouched.
    for (size_t i = 0; i < kKeySlots.size() && i < KeyValues.size(); ++i) {
        std::string text = "press a key";
        if (static_cast<int32_t>(i) != waitingSlot_) {
            // An empty name stands for a missing bindings service as well as for a slot without a
            // key; both read "none".
            text = bindings ? bindings->KeyFor(kKeySlots[i].axis, kKeySlots[i].positive) : std::string();
            if (text.empty()) text = "none";
        }
        menus::SetText(KeyValues[i], std::move(text));
    }
    MarkAdsConsent();
}

void SettingsPanel::MarkAdsConsent() {
    if (!AdsMark) return;
    using Consent = engine::AdNetworkStandIn::Consent;
    const auto* networks = GetWorld().Service<engine::AdNetworkStandIn>();
    // Without the ad service the answer counts as unanswered, which hides the mark.
    const Consent consent = networks ? networks->GetConsent() : Consent::Unanswered;
    if (consent == Consent::Personalised) AdsMark->Mark(PersonalisedAds.Get());
    else if (consent == Consent::NonPersonalised) AdsMark->Mark(NonPersonalisedAds.Get());
    else AdsMark->Owner().SetActive(false);  // not answered yet: neither is chosen
}

}  // namespace game
