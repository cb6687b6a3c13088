/*
 * Drives Input with hand-made platform events, with no real window or device, and reads back the
 * axes, pointer and taps it derives. The usual order is events first, then Update with the frame's
 * seconds, then the reads; key ramps and mouse motion depend on that Update. Further tests cover
 * the bindings read from JSON files, the user's copy that overrides the shipped one, and recorded
 * events that NullWindow hands out frame by frame. Test files go to the temp folder under names
 * with the process id and are removed by destructors.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/trace.h"
#include "engine/input/event_recording.h"
#include "engine/input/input_names.h"
#include "engine/input/touch_axis.h"
#include "engine/input/user_bindings.h"
#include "engine/platform/null_window.h"

namespace {

using engine::Input;

using Type = engine::PlatformEvent::Type;

engine::PlatformEvent Key(Type type, std::string name) {
    engine::PlatformEvent e{type};
    e.name = std::move(name);
    return e;
}

// A stick or trigger at `raw` of the pad's 16-bit range.
engine::PlatformEvent PadAxis(std::string axis, float raw) {
    engine::PlatformEvent e{Type::PadAxis};
    e.name = std::move(axis);
    // Divides by 32767, so full deflection is exactly 1 or -1 and 16384 comes to just over 0.5.
    e.value = raw / 32767.0f;
    return e;
}

engine::PlatformEvent PadButton(Type type, std::string button) {
    return Key(type, std::move(button));
}

// Positions and motion are fractions of the screen, not pixels; Input scales them by the size
// given to SetScreenSize.
engine::PlatformEvent Finger(Type type, int64_t id, float x, float y, float dx = 0, float dy = 0) {
    engine::PlatformEvent e{type};
    e.finger = id;
    e.pointer = {x, y};
    e.motion = {dx, dy};
    return e;
}

engine::PlatformEvent Mouse(Type type, int x, int y, bool fromTouch = false) {
    engine::PlatformEvent e{type};
    e.pointer = {float(x), float(y)};
    // A move has its x and y used as the motion too, so tests choose them for the distance moved,
    // not for the place.
    if (type == Type::PointerMoved) e.motion = e.pointer;
    e.fromTouch = fromTouch;
    return e;
}

TEST(Keys, RampTheAxisUpAndBackAndSnapThroughZeroWhenReversed) {
    Input input;
    input.HandleEvent(Key(Type::KeyDown, "Right"));
    input.Update(0.1f);
    EXPECT_NEAR(input.Axis("Horizontal"), 0.3f, 1e-5f);  // 3 per second
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    input.HandleEvent(Key(Type::KeyUp, "Right"));
    input.HandleEvent(Key(Type::KeyDown, "A"));
    // The value drops from 1 to 0 at once and then ramps the other way for 0.1 s at 3 per second,
    // giving -0.3.
    input.Update(0.1f);
    EXPECT_NEAR(input.Axis("Horizontal"), -0.3f, 1e-5f) << "from 0, not from 1";
    input.HandleEvent(Key(Type::KeyUp, "A"));
    // Release returns to 0 at the same rate: -0.3 + 3 * 0.05 = -0.15.
    input.Update(0.05f);
    EXPECT_NEAR(input.Axis("Horizontal"), -0.15f, 1e-5f);
    input.HandleEvent(Key(Type::KeyDown, "W"));
    input.HandleEvent(Key(Type::KeyDown, "Up"));
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f) << "two keys one way still read 1";
}

TEST(Axes, ASetAxisHoldsOverEveryDeviceUntilReleased) {
    Input input;
    input.SetAxis("Vertical", 0.5f);
    input.HandleEvent(Key(Type::KeyDown, "Down"));
    input.HandleEvent(PadAxis("righttrigger", 32767));
    // The key ramps to a full -1 and the trigger reads 1 during this second, hidden behind the set
    // 0.5 until the release shows their sum.
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.5f);
    input.ReleaseAxis("Vertical");
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f) << "the key and the trigger cancel";
    EXPECT_FLOAT_EQ(input.Axis("Nobody"), 0.0f);
}

TEST(Gamepad, SticksHaveADeadZoneAndTriggersAndButtonsDrive) {
    // Within the dead zone a stick reads 0, and the rest of its travel is stretched back to 0..1.
    // Triggers are not stretched: 16384 reads 0.5, where the stick's formula would give about
    // 0.41. Buttons reach 1 within one 0.016 s frame, which a key's ramp of 3 per second could not
    // (0.048).
    const struct {
        engine::PlatformEvent event;
        const char* axis;
        float reads;
    } cases[] = {
        {PadAxis("leftx", 4000), "Horizontal", 0.0f},  // within 0.15
        {PadAxis("leftx", -32767), "Horizontal", -1.0f},
        {PadAxis("leftx", 18842), "Horizontal", 0.5f},  // (0.575 - 0.15) / 0.85
        {PadAxis("righttrigger", 16384), "Vertical", 0.5f},
        {PadAxis("lefttrigger", 32767), "Vertical", -1.0f},
        {PadButton(Type::PadButtonDown, "a"), "Vertical", 1.0f},
        {PadButton(Type::PadButtonDown, "dpleft"), "Horizontal", -1.0f},
    };
    for (const auto& c : cases) {
        Input input;
        input.HandleEvent(c.event);
        input.Update(0.016f);
        EXPECT_NEAR(input.Axis(c.axis), c.reads, 1e-3f) << c.axis << " " << c.reads;
    }
    Input input;
    input.HandleEvent(PadButton(Type::PadButtonDown, "a"));
    input.HandleEvent(PadButton(Type::PadButtonUp, "a"));
    // No Update comes between the release and the read, so button state counts as soon as the
    // event is handled.
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f);
}

TEST(Pointer, MouseMotionIsThisFramesAxisAndPressesAreTaps) {
    Input input;
    input.HandleEvent(Mouse(Type::PointerMoved, 10, -20));
    input.HandleEvent(Mouse(Type::PointerMoved, 10, 0));
    engine::PlatformEvent wheel{Type::Wheel};
    wheel.motion.y = 2;
    input.HandleEvent(wheel);
    // The motions of a frame add up and are scaled by 0.1: (10 + 10) * 0.1 = 2 for X, and the -20
    // upward gives +2 for Y; the wheel's 2 gives 0.2.
    input.Update(0.016f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 2.0f) << "up is positive";
    EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), 0.2f);
    input.Update(0.016f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0.0f);

    input.HandleEvent(Mouse(Type::PointerDown, 30, 40));
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
    input.HandleEvent(Mouse(Type::PointerUp, 31, 40));
    EXPECT_FALSE(input.PointerDown());
    // The tap keeps the place of the press, (30, 40), not of the release at x = 31, and taking the
    // list empties it.
    EXPECT_EQ(input.TakeTaps(), std::vector<glm::vec2>{glm::vec2(30, 40)});
    EXPECT_TRUE(input.TakeTaps().empty());

    input.HandleEvent(Mouse(Type::PointerDown, 5, 5));
    // The flag arrives after the press event and still cancels its tap.
    input.SetPointerOverUi(true);
    EXPECT_TRUE(input.TakeTaps().empty()) << "a press on a widget taps nothing behind it";
}

TEST(Pointer, TheFirstFingerIsThePointerAndItsSyntheticMouseIsIgnored) {
    Input input;
    input.SetScreenSize({1000, 500});
    input.HandleEvent(Finger(Type::FingerDown, 7, 0.5f, 0.5f));
    input.HandleEvent(Mouse(Type::PointerDown, 1, 1, /*fromTouch=*/true));
    input.HandleEvent(Finger(Type::FingerDown, 8, 0.9f, 0.9f));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(500, 250));
    input.HandleEvent(Finger(Type::FingerMoved, 8, 0.1f, 0.1f, -0.8f, -0.8f));
    input.HandleEvent(Finger(Type::FingerMoved, 7, 0.51f, 0.5f, 0.01f, 0.0f));
    input.Update(0.016f);
    // 0.01 of a 1000-wide screen is 10 pixels, times 0.1 is 1; finger 8's much larger motion would
    // show at once if it counted.
    EXPECT_NEAR(input.Axis("Mouse X"), 1.0f, 1e-4f);  // 10 pixels
    input.HandleEvent(Finger(Type::FingerUp, 8, 0.1f, 0.1f));
    EXPECT_TRUE(input.PointerDown()) << "another finger lifting leaves the pointer down";
    input.HandleEvent(Finger(Type::FingerUp, 7, 0.51f, 0.5f));
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.TakeTaps().size(), 1u);
}

TEST(Touch, OnScreenControlsAddUpAndAutoAccelerateDrivesUnlessPulledBack) {
    engine::Registry registry;
    registry.Register<engine::TouchAxis>("TouchAxis");
    Input input;
    engine::World world(registry);
    world.Provide(input);
    engine::GameObject& left = world.CreateObject("Left");
    auto* leftArrow = left.AddComponent<engine::TouchAxis>();
    *static_cast<float*>(leftArrow->Class().FindField("value")->In(leftArrow)) = -1.0f;
    // The right control keeps its default value of 1, which the sum of 0 with the left one's -1
    // relies on.
    auto* rightArrow = world.CreateObject("Right").AddComponent<engine::TouchAxis>();
    leftArrow->Hold();
    rightArrow->Hold();
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
    rightArrow->Release();
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -1.0f);
    left.SetActive(false);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f) << "a hidden control lets go";

    input.SetAutoAccelerate(true);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f);
    // A hold put in directly, with the address of input as its holder. It replaces the automatic 1
    // instead of adding to it, as the sum would be 0.
    input.HoldTouchAxis(&input, "Vertical", -1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), -1.0f);
}

struct BindingsFile {
    // One file per process: ctest runs the cases of this binary side by side.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("rickshaw_input_test_" + std::to_string(getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads it. Two of these alive at once in one process would share a path.
    explicit BindingsFile(const std::string& text) { std::ofstream(path) << text; }
    ~BindingsFile() { std::filesystem::remove(path); }
};

TEST(Bindings, AFileRebindsKeysAndPads) {
    BindingsFile file(R"({ "keys": { "Horizontal": { "negative": ["J"], "positive": ["L"] } },
        "gamepad": { "Vertical": { "stick": "righty", "invert": true } },
        "sensitivity": 10, "autoAccelerate": true })");
    std::string error;
    Input input;
    input.SetBindings(engine::InputBindings::Load(file.path, error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(input.AutoAccelerate());
    // Left is held as well: were it still bound to the negative side, it would oppose L. With
    // sensitivity 10, 0.05 s gives 0.5 in place of the default's 0.15.
    input.HandleEvent(Key(Type::KeyDown, "Left"));
    input.HandleEvent(Key(Type::KeyDown, "L"));
    input.HandleEvent(PadAxis("righty", -32767));
    input.Update(0.05f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.5f) << "the arrows are no longer bound";
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f);
}

TEST(Bindings, NamesAreReadAsTheyAlwaysWereAndSpelledAsEventsSpellThem) {
    // Matching ignores case and gives back the event's spelling, a single space becomes "Space",
    // and an unknown or empty name gives nullopt. A leading sign is dropped for pad axes but makes
    // a button name unknown.
    const struct {
        std::optional<std::string> (*spell)(std::string_view);
        const char* written;
        std::optional<std::string> reads;
    } cases[] = {
        {engine::KeyName, "a", "A"},
        {engine::KeyName, "Left", "Left"},
        {engine::KeyName, "keypad 8", "Keypad 8"},
        {engine::KeyName, " ", "Space"},
        {engine::KeyName, ";", ";"},
        {engine::KeyName, "\u00e9", "\u00e9"},
        {engine::KeyName, "left shift", "Left Shift"},
        {engine::KeyName, "Rigth", std::nullopt},
        {engine::KeyName, "", std::nullopt},
        {engine::PadButtonName, "DPUP", "dpup"},
        {engine::PadButtonName, "+a", std::nullopt},
        {engine::PadAxisName, "+LeftTrigger", "lefttrigger"},
        {engine::PadAxisName, "-leftx", "leftx"},
        {engine::PadAxisName, "trigger", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.spell(c.written), c.reads) << '"' << c.written << '"';
}

TEST(Bindings, ABadFileNamesTheKeyAndGivesTheDefaults) {
    // Errors carry a path into the JSON, counting list entries from 0: positive/1 is "Rigth", the
    // second key.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({ "keys": { "Horizontal": { "positive": ["Right", "Rigth"] } } })",
         "/keys/Horizontal/positive/1: unknown key name \"Rigth\""},
        {R"({ "gamepad": { "Vertical": { "positive": ["trigger"] } } })",
         "/gamepad/Vertical/positive/0: unknown gamepad button or trigger \"trigger\""},
        {R"({ "deadZone": 2 })", "/deadZone: expected a number from"},
        {R"({ "speed": 2 })", "/speed: unknown key"},
        {R"([1, 2)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        BindingsFile file(c.text);
        std::string error;
        const engine::InputBindings b = engine::InputBindings::Load(file.path, error);
        EXPECT_NE(error.find(file.path.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The first case's valid "Right" is not kept alone; the whole default list comes back.
        EXPECT_EQ(b.keys.at("Horizontal").positive,
                  engine::InputBindings::Defaults().keys.at("Horizontal").positive);
    }
    // Starts non-empty to show that Load clears the error when there is nothing to report.
    std::string error = "stale";
    engine::InputBindings::Load("/nonexistent/input.json", error);
    EXPECT_EQ(error, "") << "no file: the defaults, quietly";
}

// A shipped bindings file and the data folder beside it, one pair per process.
struct UserFolder {
    // Members are initialised in the order declared, so root must stay ahead of shipped and copy,
    // which are built from it.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("rickshaw_user_bindings_" + std::to_string(getpid()));
    std::filesystem::path shipped = root / "assets" / "input.json";
    std::filesystem::path copy = root / "data" / "input.json";
    engine::Trace trace;
    // Creates the assets folder only. The data folder is missing until something writes the copy,
    // so Rebind has to manage without it.
    UserFolder() {
        std::filesystem::create_directories(shipped.parent_path());
        std::ofstream(shipped) << R"(// shipped
            { "keys": { "Horizontal": { "negative": ["Left", "A"], "positive": ["Right", "D"] },
                        "Vertical": { "negative": ["Down"], "positive": ["Up"] } },
              "sensitivity": 1000 })";
    }
    ~UserFolder() { std::filesystem::remove_all(root); }
};

TEST(UserBindings, AChangeGoesToTheUsersCopyAndTheShippedFileStays) {
    UserFolder folder;
    Input input;
    engine::UserBindings bindings(folder.shipped, folder.copy, folder.trace);
    bindings.LoadInto(input);
    // KeyFor gives the first key of the list: "Right" from Right and D, and "A" below once Left
    // has been taken from the other side.
    EXPECT_EQ(bindings.KeyFor("Horizontal", true), "Right");
    EXPECT_FALSE(bindings.HasUserCopy());

    // "Left" now steers right, so it no longer steers left as well.
    ASSERT_TRUE(bindings.Rebind(input, "Horizontal", true, "Left"));
    EXPECT_EQ(bindings.KeyFor("Horizontal", true), "Left");
    EXPECT_EQ(bindings.KeyFor("Horizontal", false), "A");
    input.HandleEvent(Key(Type::KeyDown, "Left"));
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    EXPECT_TRUE(bindings.HasUserCopy());

    // The next start reads the copy; the shipped file still holds the defaults.
    Input restarted;
    engine::UserBindings again(folder.shipped, folder.copy, folder.trace);
    again.LoadInto(restarted);
    EXPECT_EQ(again.KeyFor("Horizontal", true), "Left");
    // With nullopt there is no user copy to look for, so the one on disk is passed over.
    engine::UserBindings shippedOnly(folder.shipped, std::nullopt, folder.trace);
    shippedOnly.LoadInto(restarted);
    EXPECT_EQ(shippedOnly.KeyFor("Horizontal", true), "Right");

    // Reset deletes the copy and puts the shipped keys back at once, without another LoadInto.
    again.Reset(restarted);
    EXPECT_FALSE(again.HasUserCopy());
    EXPECT_EQ(again.KeyFor("Horizontal", true), "Right");
}

TEST(UserBindings, AnUnknownKeyOrABrokenCopyNeverLeavesTheGameWithoutControls) {
    UserFolder folder;
    Input input;
    engine::UserBindings bindings(folder.shipped, folder.copy, folder.trace);
    bindings.LoadInto(input);
    // A refused name must change nothing: the old key stays, no copy is written and the reason
    // goes to the trace.
    EXPECT_FALSE(bindings.Rebind(input, "Vertical", true, "NoSuchKey"));
    EXPECT_EQ(bindings.KeyFor("Vertical", true), "Up");
    EXPECT_FALSE(bindings.HasUserCopy());
    EXPECT_TRUE(folder.trace.Contains("unknown key name \"NoSuchKey\""));

    std::filesystem::create_directories(folder.copy.parent_path());
    std::ofstream(folder.copy) << R"({ "keys": )";
    bindings.LoadInto(input);
    EXPECT_EQ(bindings.KeyFor("Vertical", true), "Up") << "the shipped file, not the broken copy";
    EXPECT_TRUE(folder.trace.Contains("using the shipped key bindings"));
}

TEST(Keys, TheLastKeyPressedIsTakenOnceByItsName) {
    Input input;
    EXPECT_EQ(input.TakeKeyPressed(), "");
    input.HandleEvent(Key(Type::KeyDown, "J"));
    // The release must not wipe the press, which can begin and end before anyone asks.
    input.HandleEvent(Key(Type::KeyUp, "J"));
    EXPECT_EQ(input.TakeKeyPressed(), "J");
    EXPECT_EQ(input.TakeKeyPressed(), "") << "a key press answers one question";
}

TEST(Recordings, TheNullWindowHandsOutEachFramesEventsAsTheWindowWould) {
    // The frame 2 KeyUp stands first in the file: delivery goes by frame number, and file order
    // counts only within a frame.
    BindingsFile file(R"({ "events": [
        { "frame": 2, "type": "KeyUp", "key": "up" },
        { "frame": 0, "type": "KeyDown", "key": "up" },
        { "frame": 0, "type": "PointerMoved", "x": 10, "y": 20, "dx": 4 },
        { "frame": 2, "type": "PadAxis", "axis": "+righttrigger", "value": 0.5 },
        { "frame": 2, "type": "KeyDown", "key": "F12" } ] })");
    std::vector<engine::RecordedEvent> events;
    // The result holds an error when reading fails, so false means success.
    ASSERT_FALSE(engine::ReadEventRecording(file.path, events));
    engine::NullWindow window;
    window.Replay(std::move(events));
    std::vector<std::vector<engine::PlatformEvent>> frames(4);
    // Each PollEvents call is one frame, counted from 0; four calls go one past the last recorded
    // frame.
    for (auto& frame : frames) window.PollEvents(frame);
    ASSERT_EQ(frames[0].size(), 2u);
    EXPECT_EQ(frames[0][0].name, "Up") << "spelled as the window spells it";
    EXPECT_EQ(frames[0][1].motion, glm::vec2(4, 0));
    EXPECT_TRUE(frames[1].empty());
    ASSERT_EQ(frames[2].size(), 3u);
    EXPECT_EQ(frames[2][0].type, Type::KeyUp) << "recorded order within a frame";
    EXPECT_EQ(frames[2][1].name, "righttrigger");
    EXPECT_EQ(frames[2][2].key, engine::PlatformKey::Screenshot) << "the app's own keys too";
    EXPECT_TRUE(window.ReplayFinished());
}

TEST(Recordings, ABadRecordingNamesTheEventAndTheKeyAtFault) {
    // A missing frame and a negative one give the same message. Keys are checked against the event
    // type, so a button is refused on KeyDown though PadButtonDown takes it.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({ "events": [ { "frame": 0, "type": "KeyPress", "key": "A" } ] })",
         "/events/0/type: expected an event type"},
        {R"({ "events": [ { "type": "KeyDown", "key": "A" } ] })", "/events/0/frame: expected a frame"},
        {R"({ "events": [ { "frame": -1, "type": "Quit" } ] })", "/events/0/frame: expected a frame"},
        {R"({ "events": [ { "frame": 0, "type": "KeyDown", "button": "a" } ] })",
         "/events/0/button: unknown key for a KeyDown event"},
        {R"({ "events": [ { "frame": 0, "type": "PadButtonDown", "button": "z" } ] })",
         "/events/0/button: unknown gamepad button \"z\""},
        {R"({ "events": [ { "frame": 0, "type": "PointerDown", "x": "left" } ] })",
         "/events/0/x: expected a number"},
        {R"({ "recording": [] })", "/recording: unknown key"},
    };
    for (const auto& c : cases) {
        BindingsFile file(c.text);
        std::vector<engine::RecordedEvent> events;
        const auto error = engine::ReadEventRecording(file.path, events);
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->ToString().find(file.path.string() + ": "), std::string::npos) << error->ToString();
        EXPECT_NE(error->ToString().find(c.error), std::string::npos) << error->ToString();
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
