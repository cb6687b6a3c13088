/*
 * Turns a JSON recording into a list of events, each tagged with its frame, and checks the shape
 * strictly on the way. ReadEventRecording loads the document and hands each array entry to
 * ReadEvent, which settles the type first, rejects keys that type does not take, and then pulls
 * the fields through an EventReader. Whichever check fails throws a BadEvent carrying a path into
 * the document; the exception stays inside this code, where ReadEventRecording turns it into a
 * LoadError. The caller gets either the full list or an empty one with an error.
 */
#include "engine/input/event_recording.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <utility>

#include "engine/assets/json_file.h"
#include "engine/input/input_names.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Type = PlatformEvent::Type;

// `where` is a path into the document such as "/events/3/key", and `what` says what was expected
// there. The file name is added only when this becomes a LoadError.
struct BadEvent {
    std::string where, what;
};

// Being noreturn lets the checks below use a value straight after testing it, and lets TypeOf end
// without a return.
[[noreturn]] void Fail(std::string where, std::string what) {
    throw BadEvent{std::move(where), std::move(what)};
}

// Keep the count equal to the number of rows. Too many rows do not compile, but too few would
// leave a blank entry whose empty name matches an event type of "".
constexpr std::array<std::pair<std::string_view, Type>, 18> kTypes = {{
    {"Quit", Type::Quit},
    {"Resized", Type::Resized},
    {"FocusLost", Type::FocusLost},
    {"FocusGained", Type::FocusGained},
    {"PointerDown", Type::PointerDown},
    {"PointerUp", Type::PointerUp},
    {"PointerMoved", Type::PointerMoved},
    {"Wheel", Type::Wheel},
    {"KeyDown", Type::KeyDown},
    {"KeyUp", Type::KeyUp},
    {"Text", Type::Text},
    {"FingerDown", Type::FingerDown},
    {"FingerMoved", Type::FingerMoved},
    {"FingerUp", Type::FingerUp},
    {"PadAxis", Type::PadAxis},
    {"PadButtonDown", Type::PadButtonDown},
    {"PadButtonUp", Type::PadButtonUp},
    {"PadRemoved", Type::PadRemoved},
}};

// The keys each type of event takes besides "frame" and "type".
std::span<const std::string_view> FieldsOf(Type type) {
    // These arrays are static because the function returns a span that only points at them;
    // ordinary locals would be gone by the time ReadEvent searches the span.
    static constexpr std::string_view kSize[] = {"width", "height"};
    static constexpr std::string_view kPress[] = {"x", "y", "fromTouch"};
    static constexpr std::string_view kMove[] = {"x", "y", "dx", "dy", "fromTouch"};
    static constexpr std::string_view kWheel[] = {"notches"};
    static constexpr std::string_view kKey[] = {"key"};
    static constexpr std::string_view kText[] = {"text"};
    // Input multiplies finger positions and motion by the window size, so they are recorded as
    // fractions: x 0.5 in a window 1280 wide lands at 640. Pointer events are used as they stand.
    static constexpr std::string_view kTouch[] = {"finger", "x", "y"};
    static constexpr std::string_view kSlide[] = {"finger", "x", "y", "dx", "dy"};
    static constexpr std::string_view kAxis[] = {"axis", "value"};
    static constexpr std::string_view kButton[] = {"button"};
    switch (type) {
        case Type::Resized: return kSize;
        case Type::PointerDown:
        case Type::PointerUp: return kPress;
        case Type::PointerMoved: return kMove;
        case Type::Wheel: return kWheel;
        case Type::KeyDown:
        case Type::KeyUp: return kKey;
        case Type::Text: return kText;
        case Type::FingerDown:
        case Type::FingerUp: return kTouch;
        case Type::FingerMoved: return kSlide;
        case Type::PadAxis: return kAxis;
        case Type::PadButtonDown:
        case Type::PadButtonUp: return kButton;
        // Quit, the focus events and PadRemoved carry nothing more, so the empty span makes every
        // key besides "frame" and "type" an error.
        default: return {};
    }
}

// Typed access to one event's keys, with errors that name the key. It keeps a reference to the
// JSON, which must outlive the reader. Numbers and flags are optional, while texts and names are
// required.
class EventReader {
public:
    EventReader(const Json& json, std::string where) : json_(json), where_(std::move(where)) {}

    // An absent key gives the fallback, but a key present with the wrong kind of value is an
    // error, null included.
    float Number(std::string_view key, float fallback = 0.0f) const {
        const Json* value = Find(key);
        if (value == nullptr) return fallback;
        if (!value->is_number()) Fail(At(key), "expected a number");
        return value->get<float>();
    }
    bool Flag(std::string_view key) const {
        const Json* value = Find(key);
        if (value == nullptr) return false;
        if (!value->is_boolean()) Fail(At(key), "expected true or false");
        return value->get<bool>();
    }
    std::string Text(std::string_view key) const {
        const Json* value = Find(key);
        if (value == nullptr || !value->is_string()) Fail(At(key), "expected a text");
        return value->get<std::string>();
    }
    // `spell` returns the name as events spell it, or nothing when it does not know the text. The
    // returned spelling replaces the recorded one, so later comparisons by name match live events.
    template <class Spell>
    std::string Name(std::string_view key, Spell&& spell, std::string_view kind) const {
        const std::string text = Text(key);
        std::optional<std::string> name = spell(text);
        if (!name) Fail(At(key), "unknown " + std::string(kind) + " \"" + text + "\"");
        return std::move(*name);
    }
    std::string At(std::string_view key) const { return where_ + "/" + std::string(key); }

private:
    const Json* Find(std::string_view key) const {
        auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }

    const Json& json_;
    std::string where_;
};

// The match is exact, case included: "keydown" is refused. A value that is not a string skips the
// search and fails with the same message.
Type TypeOf(const Json& json, const std::string& where) {
    if (json.is_string())
        for (const auto& [name, type] : kTypes)
            if (json.get<std::string>() == name) return type;
    Fail(where, "expected an event type (KeyDown, KeyUp, PointerDown, FingerDown, PadAxis, ...)");
}

RecordedEvent ReadEvent(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "expected an event");
    RecordedEvent recorded;
    const auto frame = json.find("frame");
    // Only a non-negative integer counts as unsigned here: 12 passes, while -1 and 12.0 are
    // refused.
    if (frame == json.end() || !frame->is_number_unsigned())
        Fail(where + "/frame", "expected a frame number from 0");
    recorded.frame = frame->get<uint64_t>();
    const auto type = json.find("type");
    if (type == json.end()) Fail(where + "/type", "expected an event type");
    PlatformEvent& e = recorded.event;
    e.type = TypeOf(*type, where + "/type");
    const std::span<const std::string_view> fields = FieldsOf(e.type);
    // This has to come before the fields are read. Number treats an absent key as 0, so without
    // this check a misspelled "dX" would quietly replay as no motion.
    for (const auto& [key, value] : json.items())
        if (key != "frame" && key != "type" && std::find(fields.begin(), fields.end(), key) == fields.end())
            Fail(where + "/" + key, "unknown key for a " + type->get<std::string>() + " event");

    const EventReader read(json, where);
    // Read for every type without a switch: a type that does not take these keys has already
    // refused them, so here they come out as 0 and false.
    e.pointer = {read.Number("x"), read.Number("y")};
    e.motion = {read.Number("dx"), read.Number("dy")};
    e.fromTouch = read.Flag("fromTouch");
    switch (e.type) {
        case Type::Resized:
            e.size = {int(read.Number("width")), int(read.Number("height"))};
            break;
        case Type::Wheel:
            // Notches travel in the vertical motion, which is where Input::HandleEvent picks up
            // scrolling.
            e.motion = {0.0f, read.Number("notches")};
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            e.name = read.Name("key", KeyName, "key name");
            // Derived from the checked spelling, not from the recorded text, so the name and the
            // key code agree.
            e.key = AppKeyOf(e.name);
            break;
        case Type::Text:
            e.name = read.Text("text");
            break;
        case Type::FingerDown:
        case Type::FingerMoved:
        case Type::FingerUp:
            e.finger = int64_t(read.Number("finger"));
            break;
        case Type::PadAxis:
            e.name = read.Name("axis", PadAxisName, "gamepad axis");
            e.value = read.Number("value");
            break;
        case Type::PadButtonDown:
        case Type::PadButtonUp:
            e.name = read.Name("button", PadButtonName, "gamepad button");
            break;
        default:
            break;
    }
    return recorded;
}

}  // namespace

std::optional<LoadError> ReadEventRecording(const std::filesystem::path& file,
                                            std::vector<RecordedEvent>& out) {
    // Cleared before anything can fail, so a file that cannot be read also leaves the list empty.
    out.clear();
    Json json;
    if (auto failed = ReadJsonFile(file, json)) return failed;
    try {
        if (!json.is_object()) Fail("", "expected an object with \"events\"");
        for (const auto& [key, value] : json.items())
            if (key != "events") Fail("/" + key, "unknown key");
        const auto events = json.find("events");
        if (events == json.end() || !events->is_array()) Fail("/events", "expected an array of events");
        // Events keep the order of the array, and the path counts from 0: a fault in the third
        // event is reported under "/events/2".
        for (size_t i = 0; i < events->size(); ++i)
            out.push_back(ReadEvent((*events)[i], "/events/" + std::to_string(i)));
    } catch (const BadEvent& bad) {
        // Drops the events read before the faulty one, so a caller never replays half a recording.
        out.clear();
        return LoadError{file.string(), bad.where.empty() ? "/" : bad.where, bad.what};
    }
    return std::nullopt;
}

}  // namespace engine
