/*
 * Composes three lines of control help and writes them to labels. The key and gamepad lines come
 * from the input bindings and are built in OnEnable alone, so a binding changed while the card is
 * up waits for the next enabling. The touch line depends on which steering set is active, so
 * OnFrame checks it again. Labels are written only when their text differs, and a missing label is
 * skipped.
 */
#include "game/gameplay/controls_help.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

namespace {

using engine::InputBindings;

// The separator goes in only once text has content, so "A" and "Left" joined with " / " give "A /
// Left", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words, std::string_view between) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += between;
        text += word;
    }
    return text;
}

std::string Keys(const std::vector<std::string>& names) {
    return Joined(names, " / ");
}

// A trigger if there is one, else the last button, which in the usual layouts is a face
// button rather than a d-pad direction; a line naming every input would not fit the card.
std::string PadInput(const InputBindings::Gamepad& pad, bool positive) {
    const std::vector<std::string>& triggers = positive ? pad.positiveTriggers : pad.negativeTriggers;
    const std::vector<std::string>& buttons = positive ? pad.positiveButtons : pad.negativeButtons;
    if (!triggers.empty()) return InputBindings::PadAxisLabel(triggers.front());
    if (!buttons.empty()) return InputBindings::PadButtonLabel(buttons.back());
    // The empty string tells ShowBindings to leave the phrase out.
    return "";
}

void Put(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

// Whether `text` reads `first`, `between`, `second`: the card is checked every frame, and
// building the line to compare would cost an allocation each time.
bool Reads(std::string_view text, std::string_view first, std::string_view between, std::string_view second) {
    // The size test comes first and carries the rest: with equal lengths substr cannot start past
    // the end, and the three parts can neither overlap nor leave a gap. The default arrow line
    // needs 20 + 2 + 23 = 45 characters.
    return text.size() == first.size() + between.size() + second.size() && text.starts_with(first) &&
           text.substr(first.size()).starts_with(between) && text.ends_with(second);
}

}  // namespace

void ControlsHelp::Describe(engine::ClassInfo<ControlsHelp>& c) {
    using C = ControlsHelp;
    c.Field("KeysText", &C::KeysText)
        .Field("PadText", &C::PadText)
        .Field("TouchText", &C::TouchText)
        .Field("ArrowSet", &C::ArrowSet)
        .Field("SteeringSet", &C::SteeringSet)
        .Field("ArrowsWords", &C::ArrowsWords)
        .Field("SteeringWords", &C::SteeringWords)
        .Field("NoSetWords", &C::NoSetWords)
        .Field("PedalWords", &C::PedalWords);
}

void ControlsHelp::OnEnable() {
    ShowBindings();
    ShowTouchControls();
}

void ControlsHelp::OnFrame() { ShowTouchControls(); }

void ControlsHelp::ShowBindings() {
    const engine::Input* input = GetWorld().Service<engine::Input>();
    // Without an input service the card describes the default bindings.
    const InputBindings bindings = input ? input->Bindings() : InputBindings::Defaults();

    std::vector<std::string> keys;
    // With A and Left as negative keys and D and Right as positive ones, this gives "A / Left and
    // D / Right steer".
    if (auto steer = bindings.keys.find("Horizontal"); steer != bindings.keys.end())
        keys.push_back(Keys(steer->second.negative) + " and " + Keys(steer->second.positive) + " steer");
    if (auto drive = bindings.keys.find("Vertical"); drive != bindings.keys.end()) {
        keys.push_back(Keys(drive->second.positive) + " drives");
        keys.push_back(Keys(drive->second.negative) + " brakes");
    }
    // With no binding found the line is cleared rather than left as a bare heading.
    Put(KeysText, keys.empty() ? "" : "Keys: " + Joined(keys, ", "));

    std::vector<std::string> pad;
    if (auto steer = bindings.gamepad.find("Horizontal"); steer != bindings.gamepad.end()) {
        const InputBindings::Gamepad& axis = steer->second;
        std::string way;
        // A stick wins over buttons; buttons count only when both directions have one, as half a
        // pair would not describe steering.
        if (!axis.stick.empty())
            way = InputBindings::PadAxisLabel(axis.stick);
        else if (!axis.negativeButtons.empty() && !axis.positiveButtons.empty())
            way = InputBindings::PadButtonLabel(axis.negativeButtons.front()) + " / " +
                  InputBindings::PadButtonLabel(axis.positiveButtons.front());
        if (!way.empty()) pad.push_back(way + " steers");
    }
    if (auto drive = bindings.gamepad.find("Vertical"); drive != bindings.gamepad.end()) {
        if (std::string on = PadInput(drive->second, true); !on.empty()) pad.push_back(on + " drives");
        if (std::string off = PadInput(drive->second, false); !off.empty()) pad.push_back(off + " brakes");
    }
    Put(PadText, pad.empty() ? "" : "Gamepad: " + Joined(pad, ", "));
}

void ControlsHelp::ShowTouchControls() {
    const bool arrows = ArrowSet && ArrowSet->ActiveInHierarchy();
    const bool wheel = SteeringSet && SteeringSet->ActiveInHierarchy();
    // Arrows win if both sets are active. The three choices are members, so the reference copies
    // no string on this per-frame path.
    const std::string& steering = arrows ? ArrowsWords : wheel ? SteeringWords : NoSetWords;
    if (TouchText && !Reads(TouchText->Text(), steering, ", ", PedalWords))
        TouchText->SetText(steering + ", " + PedalWords);
}

}  // namespace game
