/*
 * Maps a name written in any letter case to the one spelling that events use, so that the rest of
 * the input code can compare names by plain equality. The lookups walk fixed tables and return a
 * copy of the table's entry, or nullopt when there is none. Keys have a second route: a name that
 * is a single character stands for itself and skips the table. Nothing here keeps state.
 */
#include "engine/input/input_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

// The keys that have a name of more than one character, spelled as the platform layer reports
// them. Bindings files written against the SDL key names keep working: these are those names.
constexpr std::array kKeyNames = {
    "Return", "Escape", "Backspace", "Tab", "Space", "CapsLock", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "PrintScreen", "ScrollLock", "Pause", "Insert", "Home",
    "PageUp", "Delete", "End", "PageDown", "Right", "Left", "Down", "Up", "Numlock", "Keypad /",
    "Keypad *", "Keypad -", "Keypad +", "Keypad Enter", "Keypad 1", "Keypad 2", "Keypad 3",
    "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9", "Keypad 0", "Keypad .",
    "Application", "Power", "Keypad =", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "F21", "F22", "F23", "F24", "Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut",
    "Copy", "Paste", "Find", "Mute", "VolumeUp", "VolumeDown", "Keypad ,", "Keypad = (AS400)",
    "AltErase", "SysReq", "Cancel", "Clear", "Prior", "Separator", "Out", "Oper", "Clear / Again",
    "CrSel", "ExSel", "Keypad 00", "Keypad 000", "ThousandsSeparator", "DecimalSeparator",
    "CurrencyUnit", "CurrencySubUnit", "Keypad (", "Keypad )", "Keypad {", "Keypad }", "Keypad Tab",
    "Keypad Backspace", "Keypad A", "Keypad B", "Keypad C", "Keypad D", "Keypad E", "Keypad F",
    "Keypad XOR", "Keypad ^", "Keypad %", "Keypad <", "Keypad >", "Keypad &", "Keypad &&",
    "Keypad |", "Keypad ||", "Keypad :", "Keypad #", "Keypad Space", "Keypad @", "Keypad !",
    "Keypad MemStore", "Keypad MemRecall", "Keypad MemClear", "Keypad MemAdd", "Keypad MemSubtract",
    "Keypad MemMultiply", "Keypad MemDivide", "Keypad +/-", "Keypad Clear", "Keypad ClearEntry",
    "Keypad Binary", "Keypad Octal", "Keypad Decimal", "Keypad Hexadecimal", "Left Ctrl",
    "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt", "Right GUI",
    "ModeSwitch", "AudioNext", "AudioPrev", "AudioStop", "AudioPlay", "AudioMute", "MediaSelect",
    "WWW", "Mail", "Calculator", "Computer", "AC Search", "AC Home", "AC Back", "AC Forward",
    "AC Stop", "AC Refresh", "AC Bookmarks", "BrightnessDown", "BrightnessUp", "DisplaySwitch",
    "KBDIllumToggle", "KBDIllumDown", "KBDIllumUp", "Eject", "Sleep", "App1", "App2", "AudioRewind",
    "AudioFastForward", "SoftLeft", "SoftRight", "Call", "EndCall",
};

constexpr std::array kPadButtons = {"a",          "b",           "x",          "y",
                                    "back",       "guide",       "start",      "leftstick",
                                    "rightstick", "leftshoulder", "rightshoulder", "dpup",
                                    "dpdown",     "dpleft",      "dpright",    "misc1",
                                    "paddle1",    "paddle2",     "paddle3",    "paddle4",
                                    "touchpad"};
// IsPadTrigger spells out the two trigger names again, so a change to them has to be made in both
// places.
constexpr std::array kPadAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// The lengths must match too, so "F1" does not match "F12". The characters are taken as unsigned
// because std::tolower is undefined for negative values, which a plain char above 0x7F may have.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

template <size_t N>
std::optional<std::string> FindName(const std::array<const char*, N>& names, std::string_view name) {
    for (std::string_view known : names)
        if (SameLetters(known, name)) return std::string(known);
    return std::nullopt;
}

// The length of a UTF-8 sequence from its first byte, or 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    // The order of the tests matters: 0xE2 is also above 0xC0, so the longer sequences have to be
    // tried first. Bytes from 0x80 to 0xBF only continue a sequence and fall through to 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 0;
}

}  // namespace

std::optional<std::string> KeyName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(name[0]);
    // True when the name is one character: "a" is one byte of one, and a lead byte of 0xC3
    // announces two and matches a two-byte name. "F1" announces one byte but has two, so it goes
    // to the table. A length of 0 never matches, because empty names have already been turned
    // away.
    if (SequenceLength(lead) == name.size()) {
        // One character names the key that types it; the keys that type a control character go
        // by their names.
        switch (lead) {
            case '\b': return "Backspace";
            case '\t': return "Tab";
            case '\r': return "Return";
            case 0x1B: return "Escape";
            case ' ': return "Space";
            case 0x7F: return "Delete";
            default: break;
        }
        // A letter key goes by its capital, so "a" answers "A", while "7" and ";" come back
        // unchanged.
        if (name.size() == 1) return std::string(1, static_cast<char>(std::toupper(lead)));
        return std::string(name);
    }
    return FindName(kKeyNames, name);
}

std::optional<std::string> PadButtonName(std::string_view name) {
    return FindName(kPadButtons, name);
}

std::optional<std::string> PadAxisName(std::string_view name) {
    // One sign at most is dropped: "+leftx" and "-leftx" both answer "leftx", while "+-leftx"
    // finds nothing. The direction is lost to the caller.
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) name.remove_prefix(1);
    return FindName(kPadAxes, name);
}

// Compares exactly, so pass a name that PadAxisName has answered; "LeftTrigger" would give false.
bool IsPadTrigger(std::string_view axis) {
    return axis == "lefttrigger" || axis == "righttrigger";
}

}  // namespace engine
