#include "engine/input/input.h"

#include <SDL_events.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/core/trace.h"
#include "engine/input/touch_axis.h"
#include "engine/input/user_bindings.h"

namespace {

using engine::Input;

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x;
        e.motion.yrel = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST(Keys, RampTheAxisUpAndBackAndSnapThroughZeroWhenReversed) {
    Input input;
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
    input.Update(0.1f);
    EXPECT_NEAR(input.Axis("Horizontal"), 0.3f, 1e-5f);  // 3 per second
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    input.HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT));
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_a));
    input.Update(0.1f);
    EXPECT_NEAR(input.Axis("Horizontal"), -0.3f, 1e-5f) << "from 0, not from 1";
    input.HandleEvent(Key(SDL_KEYUP, SDLK_a));
    input.Update(0.05f);
    EXPECT_NEAR(input.Axis("Horizontal"), -0.15f, 1e-5f);
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_w));
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_UP));
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f) << "two keys one way still read 1";
}

TEST(Axes, ASetAxisHoldsOverEveryDeviceUntilReleased) {
    Input input;
    input.SetAxis("Vertical", 0.5f);
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_DOWN));
    input.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.5f);
    input.ReleaseAxis("Vertical");
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f) << "the key and the trigger cancel";
    EXPECT_FLOAT_EQ(input.Axis("Nobody"), 0.0f);
}

TEST(Gamepad, SticksHaveADeadZoneAndTriggersAndButtonsDrive) {
    const struct {
        SDL_Event event;
        const char* axis;
        float reads;
    } cases[] = {
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 4000), "Horizontal", 0.0f},  // within 0.15
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32767), "Horizontal", -1.0f},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 18842), "Horizontal", 0.5f},  // (0.575 - 0.15) / 0.85
        {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384), "Vertical", 0.5f},
        {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), "Vertical", -1.0f},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), "Vertical", 1.0f},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), "Horizontal", -1.0f},
    };
    for (const auto& c : cases) {
        Input input;
        input.HandleEvent(c.event);
        input.Update(0.016f);
        EXPECT_NEAR(input.Axis(c.axis), c.reads, 1e-3f) << c.axis << " " << c.reads;
    }
    Input input;
    input.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    input.HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f);
}

TEST(Pointer, MouseMotionIsThisFramesAxisAndPressesAreTaps) {
    Input input;
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, -20));
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 0));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    input.HandleEvent(wheel);
    input.Update(0.016f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 2.0f) << "up is positive";
    EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), 0.2f);
    input.Update(0.016f);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0.0f);

    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 31, 40));
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.TakeTaps(), std::vector<glm::vec2>{glm::vec2(30, 40)});
    EXPECT_TRUE(input.TakeTaps().empty());

    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.SetPointerOverUi(true);
    EXPECT_TRUE(input.TakeTaps().empty()) << "a press on a widget taps nothing behind it";
}

TEST(Pointer, TheFirstFingerIsThePointerAndItsSyntheticMouseIsIgnored) {
    Input input;
    input.SetScreenSize({1000, 500});
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(500, 250));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f, -0.8f, -0.8f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.51f, 0.5f, 0.01f, 0.0f));
    input.Update(0.016f);
    EXPECT_NEAR(input.Axis("Mouse X"), 1.0f, 1e-4f);  // 10 pixels
    input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    EXPECT_TRUE(input.PointerDown()) << "another finger lifting leaves the pointer down";
    input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.51f, 0.5f));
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
    input.HoldTouchAxis(&input, "Vertical", -1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), -1.0f);
}

struct BindingsFile {
    // One file per process: ctest runs the cases of this binary side by side.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("rickshaw_input_test_" + std::to_string(getpid()) + ".json");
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
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_l));
    input.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32767));
    input.Update(0.05f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.5f) << "the arrows are no longer bound";
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f);
}

TEST(Bindings, ABadFileNamesTheKeyAndGivesTheDefaults) {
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
        EXPECT_EQ(b.keys.at("Horizontal").positive,
                  engine::InputBindings::Defaults().keys.at("Horizontal").positive);
    }
    std::string error = "stale";
    engine::InputBindings::Load("/nonexistent/input.json", error);
    EXPECT_EQ(error, "") << "no file: the defaults, quietly";
}

// A shipped bindings file and the data folder beside it, one pair per process.
struct UserFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("rickshaw_user_bindings_" + std::to_string(getpid()));
    std::filesystem::path shipped = root / "assets" / "input.json";
    std::filesystem::path copy = root / "data" / "input.json";
    engine::Trace trace;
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
    EXPECT_EQ(bindings.KeyFor("Horizontal", true), "Right");
    EXPECT_FALSE(bindings.HasUserCopy());

    // "Left" now steers right, so it no longer steers left as well.
    ASSERT_TRUE(bindings.Rebind(input, "Horizontal", true, "Left"));
    EXPECT_EQ(bindings.KeyFor("Horizontal", true), "Left");
    EXPECT_EQ(bindings.KeyFor("Horizontal", false), "A");
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    input.Update(1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    EXPECT_TRUE(bindings.HasUserCopy());

    // The next start reads the copy; the shipped file still holds the defaults.
    Input restarted;
    engine::UserBindings again(folder.shipped, folder.copy, folder.trace);
    again.LoadInto(restarted);
    EXPECT_EQ(again.KeyFor("Horizontal", true), "Left");
    engine::UserBindings shippedOnly(folder.shipped, std::nullopt, folder.trace);
    shippedOnly.LoadInto(restarted);
    EXPECT_EQ(shippedOnly.KeyFor("Horizontal", true), "Right");

    again.Reset(restarted);
    EXPECT_FALSE(again.HasUserCopy());
    EXPECT_EQ(again.KeyFor("Horizontal", true), "Right");
}

TEST(UserBindings, AnUnknownKeyOrABrokenCopyNeverLeavesTheGameWithoutControls) {
    UserFolder folder;
    Input input;
    engine::UserBindings bindings(folder.shipped, folder.copy, folder.trace);
    bindings.LoadInto(input);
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
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_j));
    input.HandleEvent(Key(SDL_KEYUP, SDLK_j));
    EXPECT_EQ(input.TakeKeyPressed(), "J");
    EXPECT_EQ(input.TakeKeyPressed(), "") << "a key press answers one question";
}

}  // namespace
