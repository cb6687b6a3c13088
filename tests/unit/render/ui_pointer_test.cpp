/*
 * Drives the canvas layout, pointer dispatch, drawing, selection frame and touch steering through
 * small worlds built by hand, and compares the results with exact boxes and event lists. Objects
 * get a UiRect through Place; CanvasLayout turns that into a canvas box and then a screen box. In
 * the pointer tests the press and release go through UiPointer, and the buttons' bindings call a
 * Recorder by operation name, so its list shows both what fired and in which order. The fixture's
 * world, pointer and list live for one whole test, so later expectations build on earlier taps
 * unless the list is cleared.
 */
#include "engine/ui/ui_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_draw.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/selection_mark.h"
#include "engine/ui/touch_steering.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::UiBox;
using engine::UiRect;

// Notes what the buttons' bindings reach, in order; Vanish frees the object it is given.
class Recorder : public engine::Component {
public:
    // Bindings name their operation by string, so "Note" and "Vanish" here must match the names
    // used in the tests' bindings.
    static void Describe(engine::ClassInfo<Recorder>& c) {
        c.Operation("Note", &Recorder::Note).Operation("Vanish", &Recorder::Vanish);
    }
    void Note(const std::string& what) { heard.push_back(what); }
    // The word is noted before the object goes. The object is destroyed at once, inside the
    // binding call, so the button that was pressed no longer exists when control returns to the
    // pointer code.
    void Vanish(GameObject* object) {
        heard.push_back("vanish");
        GetWorld().DestroyImmediately(*object);
    }
    std::vector<std::string> heard;
};

// Built on first use and shared by the tests that call it. Label and ProgressBar are not
// registered here, which is why the draw list test makes a registry of its own.
const engine::Registry& Widgets() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<UiRect>("UiRect");
        r.Register<engine::Image>("Image");
        r.Register<Button>("Button");
        r.Register<Recorder>("Recorder");
        r.Register<engine::TouchSteering>("TouchSteering");
        r.Register<engine::SelectionMark>("SelectionMark");
        return r;
    }();
    return registry;
}

// Adds a new UiRect, so call it once per object. The anchor is a fraction of the parent's box (or
// the canvas), the position an offset from that point, and the pivot the fraction of the widget's
// own size that lands there. The rect is returned so that a caller can set its order.
UiRect& Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
              glm::vec2 pivot = {0.5f, 0.5f}) {
    UiRect* rect = object.AddComponent<UiRect>();
    rect->anchor = anchor;
    rect->position = position;
    rect->size = size;
    rect->pivot = pivot;
    return *rect;
}

void ExpectBox(const UiBox& box, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(box.min.x, min.x, 1e-3f);
    EXPECT_NEAR(box.min.y, min.y, 1e-3f);
    EXPECT_NEAR(box.size.x, size.x, 1e-3f);
    EXPECT_NEAR(box.size.y, size.y, 1e-3f);
}

TEST(CanvasLayout, TheReferenceCanvasScalesToTheHeightAndNarrowsNoFurtherThan4By3InsideAnyBars) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 size;
        float top;  // screen rows above the picture
    };
    // The scale is height / 720 until that would leave the canvas under 1024 wide; from there it
    // is width / 1024. At 1280x800 it is 800 / 720 and the canvas is 1152 across. At 1024x768 the
    // height rule would give only 960, so the scale is 1. At 720x1280 it is 720 / 1024 = 0.703125,
    // the picture is 768 * 0.703125 = 540 rows high, and (1280 - 540) / 2 = 370 rows lie above it.
    // An empty screen counts as one pixel by one.
    for (const Case& c :
         {Case{{1280, 720}, 1.0f, {1280, 720}, 0}, Case{{2560, 1440}, 2.0f, {1280, 720}, 0},
          Case{{1920, 720}, 1.0f, {1920, 720}, 0}, Case{{2560, 1080}, 1.5f, {2560 / 1.5f, 720}, 0},
          // Narrower than 16:9 the canvas narrows instead of shrinking, down to 1024 across.
          Case{{1280, 800}, 800.0f / 720.0f, {1152, 720}, 0}, Case{{1024, 768}, 1.0f, {1024, 768}, 0},
          // Narrower than 4:3: a 4:3 picture across the middle, the canvas laid out as at 4:3.
          Case{{720, 1280}, 0.703125f, {1024, 768}, 370}, Case{{640, 720}, 0.625f, {1024, 768}, 120},
          Case{{0, 0}, 1.0f / 1024.0f, {1024, 1024}, 0}}) {
        const engine::CanvasLayout layout(c.screen);
        EXPECT_NEAR(layout.Scale(), c.scale, 1e-6f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(layout.Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(layout.Size().y, c.size.y, 1e-2f);
        const UiBox whole = layout.ToScreen({{0, 0}, layout.Size()});
        EXPECT_NEAR(whole.min.y, c.top, 1e-3f);
        // The bar above, counted twice, plus the picture must give the screen height, as in 370 *
        // 2 + 540 = 1280. One row of slack allows for a leftover that does not halve evenly.
        EXPECT_NEAR(whole.min.y * 2 + whole.size.y, std::max(c.screen.y, 1), 1.0f) << "centred";
        // The picture's bottom edge, taken back to the canvas, must be the canvas height: ToCanvas
        // has to undo both the scale and the bar's offset.
        EXPECT_NEAR(layout.ToCanvas(whole.min + whole.size).y, layout.Size().y, 1e-3f);
    }
}

TEST(CanvasLayout, AnchorsPivotsNestingAndStretching) {
    engine::World world(Widgets());
    GameObject& corner = world.CreateObject("Corner");
    // On the 1920 wide canvas the anchor is at (1920, 0) and the offset moves it to (1900, 20).
    // The pivot puts the widget's top right corner there, so its left edge is 1900 - 200 = 1700.
    Place(corner, {1, 0}, {-20, 20}, {200, 100}, {1, 0});
    GameObject& panel = world.CreateObject("Panel");
    Place(panel, {0.5f, 0.5f}, {0, 0}, {400, 300});
    GameObject& inner = world.CreateObject("Inner", &panel);
    // Placed against the panel's box, not the canvas: the panel's bottom left is (760, 510), the
    // offset gives (770, 500), and the bottom left pivot lifts the top edge by 50 to 450.
    Place(inner, {0, 1}, {10, -10}, {50, 50}, {0, 1});
    GameObject& cover = world.CreateObject("Cover", &panel);
    // A stretched rect takes its parent's whole box; anchor, position and size are left at their
    // defaults.
    cover.AddComponent<UiRect>()->stretch = true;
    GameObject& plain = world.CreateObject("Plain");

    const engine::CanvasLayout wide({1920, 720});
    UiBox box;
    ASSERT_TRUE(wide.BoxOf(corner, box));
    ExpectBox(box, {1700, 20}, {200, 100});  // follows the right edge of a wider screen
    ASSERT_TRUE(wide.BoxOf(panel, box));
    ExpectBox(box, {760, 210}, {400, 300});
    ASSERT_TRUE(wide.BoxOf(inner, box));
    ExpectBox(box, {770, 450}, {50, 50});  // bottom-left of its parent
    ASSERT_TRUE(wide.BoxOf(cover, box));
    ExpectBox(box, {760, 210}, {400, 300});
    EXPECT_FALSE(wide.BoxOf(plain, box)) << "no UiRect, no place on the canvas";

    const engine::CanvasLayout doubled({2560, 1440});
    ASSERT_TRUE(doubled.BoxOf(inner, box));
    // This canvas is 1280x720 again, so the panel starts at (440, 210) and the inner box at (450,
    // 450). Scale 2 then doubles both corner and size.
    ExpectBox(doubled.ToScreen(box), {900, 900}, {100, 100});
}

TEST(SelectionMark, FramesThePickedWidgetWhateverItsPivotAndFollowsTheNextPick) {
    engine::World world(Widgets());
    GameObject& frame = world.CreateObject("Frame");
    frame.AddComponent<UiRect>();
    engine::SelectionMark& mark = *frame.AddComponent<engine::SelectionMark>();
    // Starts hidden so that the first Mark has to switch the frame on as well as place it.
    frame.SetActive(false);
    GameObject& topCard = world.CreateObject("TopCard");
    Place(topCard, {0.5f, 0}, {-480, 180}, {200, 160}, {0.5f, 0});
    GameObject& cornerCard = world.CreateObject("CornerCard");
    Place(cornerCard, {1, 1}, {-40, -30}, {100, 50}, {1, 1});

    const engine::CanvasLayout layout({1280, 720});
    UiBox box;
    // The card hangs from (160, 180) by the middle of its top edge, so its box starts at (60,
    // 180). Six units outward on each side give (54, 174) and a size of 212x172.
    mark.Mark(&topCard);
    EXPECT_TRUE(frame.ActiveSelf());
    ASSERT_TRUE(layout.BoxOf(frame, box));
    ExpectBox(box, {54, 174}, {212, 172});  // six units round the card on every side
    mark.Mark(&cornerCard);
    ASSERT_TRUE(layout.BoxOf(frame, box));
    ExpectBox(box, {1134, 634}, {112, 62});
    mark.Mark(nullptr);  // nothing to frame leaves the last pick framed
    ASSERT_TRUE(layout.BoxOf(frame, box));
    ExpectBox(box, {1134, 634}, {112, 62});
}

class PointerTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kScreen{1280, 720};

    // The recorder reference is taken from the world, so the world must be declared before it:
    // members are initialised in declaration order.
    PointerTest()
        : world(Widgets()), recorder(*world.CreateObject("Recorder").AddComponent<Recorder>()) {}

    // A button at the centre of `at`, 100 units square, whose bindings note `name`.
    Button& MakeButton(const std::string& name, glm::vec2 at, int order = 0) {
        GameObject& object = world.CreateObject(name);
        Place(object, {0, 0}, at, {100, 100}).order = order;
        object.AddComponent<engine::Image>();
        Button* button = object.AddComponent<Button>();
        // The bindings hold a reference to the recorder's object, and each carries its own text as
        // the argument passed to Note.
        const engine::ObjectRef target = recorder.Owner().Ref();
        button->PointerDownBindings().push_back(
            {target, "Note", engine::Value(name + " down"), {}});
        button->ClickBindings().push_back({target, "Note", engine::Value(name + " click"), {}});
        button->PointerUpBindings().push_back({target, "Note", engine::Value(name + " up"), {}});
        return *button;
    }

    // No Moved call comes between the two, so a drag is only a release at another place than the
    // press.
    void Tap(glm::vec2 down, glm::vec2 up) {
        pointer.Pressed(world, down, kScreen);
        pointer.Released(world, up, kScreen);
    }

    engine::World world;
    Recorder& recorder;
    engine::UiPointer pointer;
};

TEST_F(PointerTest, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    MakeButton("Play", {200, 200});
    MakeButton("Quit", {400, 200});
    Tap({200, 200}, {230, 180});
    Tap({200, 200}, {400, 200});  // dragged off onto another button: no click for either
    Tap({600, 600}, {200, 200});  // pressed on nothing
    // A click is heard before the up of the same release. In the second tap the up still goes to
    // Play, which took the press, and Quit under the pointer hears nothing.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Play down", "Play click", "Play up",
                                                        "Play down", "Play up"}));
}

TEST_F(PointerTest, TheTopmostWidgetCatchesThePointerAndChildrenReachTheirButton) {
    // Under covers x from 150 to 250 and Over from 190 to 290, so 205 lies in both and 170 in
    // Under alone.
    MakeButton("Under", {200, 200});
    MakeButton("Over", {240, 200}, 1);
    // An image over a button blocks it, as a panel over a menu should.
    GameObject& veil = world.CreateObject("Veil");
    Place(veil, {0, 0}, {200, 400}, {100, 100}).order = 5;
    veil.AddComponent<engine::Image>();
    Button& host = MakeButton("Host", {200, 400});
    GameObject& icon = world.CreateObject("Icon", &host.Owner());
    // Centred on Host's top left corner, the icon covers 140 to 160 across and 340 to 360 down.
    // Order 6 puts it above the veil's 5, though Host itself stays below the veil.
    Place(icon, {0, 0}, {0, 0}, {20, 20}).order = 6;
    icon.AddComponent<engine::Image>();

    Tap({205, 200}, {205, 200});  // both buttons are here; the higher order wins
    Tap({170, 200}, {170, 200});  // only Under reaches out here
    Tap({200, 420}, {200, 420});  // the veil over Host: nothing
    // Being over the interface does not depend on a button: the veil counts although it has
    // nothing to press.
    EXPECT_TRUE(pointer.IsOverUi());
    Tap({150, 350}, {150, 350});  // the icon above the veil, a child of Host's object, presses Host
    pointer.Moved(world, {900, 600}, kScreen);
    EXPECT_FALSE(pointer.IsOverUi());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Over down", "Over click", "Over up",
                                                        "Under down", "Under click", "Under up",
                                                        "Host down", "Host click", "Host up"}));
}

TEST_F(PointerTest, InAPortraitWindowAClickReachesTheButtonDrawnUnderIt) {
    // The corner one follows the canvas's right edge, which moves with the screen's shape.
    Button& play = MakeButton("Play", {640, 360});
    Button& corner = MakeButton("Corner", {0, 0});
    UiRect& rect = *corner.Owner().GetComponent<UiRect>();
    // Moves the box to (904, 20) on the 1024 wide canvas, which on the screen is about (636, 384)
    // once the scale and the 370 rows of bar are applied.
    rect.anchor = rect.pivot = {1, 0};
    rect.position = {-20, 20};
    const glm::ivec2 portrait(720, 1280);
    const engine::CanvasLayout layout(portrait);
    engine::WidgetDrawOrder order;
    engine::UiDrawList drawn;
    engine::DrawInterface(world, portrait, order, drawn);
    for (const Button* button : {&play, &corner}) {
        UiBox box;
        ASSERT_TRUE(layout.BoxOf(button->Owner(), box));
        const UiBox onScreen = layout.ToScreen(box);
        // Exact comparison works only while drawing and this test reach the screen box by the same
        // arithmetic. The variant access throws on anything but a sprite, so widgets here must
        // draw images alone.
        const auto sprite = std::find_if(drawn.Items().begin(), drawn.Items().end(), [&](const auto& item) {
            return std::get<engine::UiSprite>(item).box.min == onScreen.min;
        });
        EXPECT_NE(sprite, drawn.Items().end()) << "drawn where the pointer looks for it";
        const glm::vec2 centre = onScreen.min + onScreen.size * 0.5f;
        pointer.Pressed(world, centre, portrait);
        pointer.Released(world, centre, portrait);
    }
    // The bar above the picture holds nothing, though the canvas's own top row would.
    pointer.Pressed(world, {700, 40}, portrait);
    // With the bar ignored, (700, 40) would map to about (996, 57) on the canvas, which is inside
    // Corner. With the bar counted it falls above the canvas and hits nothing.
    pointer.Released(world, {700, 40}, portrait);
    EXPECT_FALSE(pointer.IsOverUi());
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"Play down", "Play click", "Play up", "Corner down",
                                        "Corner click", "Corner up"}));
}

TEST_F(PointerTest, ALockedHiddenOrVanishingButtonNeverMisfires) {
    Button& locked = MakeButton("Locked", {200, 200});
    locked.SetInteractable(false);
    Tap({200, 200}, {200, 200});
    EXPECT_TRUE(recorder.heard.empty());
    // A refused press reaches no binding but leaves a line in the world's log.
    EXPECT_EQ(world.Log().Lines().back(), "press Locked: not interactable");

    // Locked between press and release: the press went down, so it comes up, without a click.
    locked.SetInteractable(true);
    pointer.Pressed(world, {200, 200}, kScreen);
    locked.SetInteractable(false);
    pointer.Released(world, {200, 200}, kScreen);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Locked down", "Locked up"}));

    // A button whose own press frees it: the release finds nothing and does nothing.
    recorder.heard.clear();
    Button& doomed = MakeButton("Doomed", {600, 200});
    // Only the down bindings are replaced. Click and up still note their names, so a release that
    // reached the button would show in the list. The doomed reference is dead after the tap and
    // must not be used again.
    doomed.PointerDownBindings() = {
        {recorder.Owner().Ref(), "Vanish", engine::Value(doomed.Owner().Ref()), {}}};
    Tap({600, 200}, {600, 200});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"vanish"}));

    MakeButton("Hidden", {800, 200}).Owner().SetActive(false);
    Tap({800, 200}, {800, 200});
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"vanish"}));
}

TEST(SpriteLibrary, SpritesAreShapesThatTheTintColours) {
    engine::AssetCatalog catalog;
    engine::RegisterUiSprites(catalog);
    for (std::string_view name : engine::SpriteNames()) {
        EXPECT_TRUE(catalog.Has(engine::AssetKind::Sprite, name));
        const std::optional<engine::SpriteBitmap> sprite = engine::BuildSprite(name);
        ASSERT_TRUE(sprite.has_value()) << name;
        const size_t pixels = size_t(sprite->width) * sprite->height;
        ASSERT_EQ(sprite->coverage.size(), pixels);
        size_t covered = 0;
        // Adds one for a pixel more than half covered. The sum must exceed a tenth of the picture,
        // and only "white" may fill it completely.
        for (uint8_t coverage : sprite->coverage) covered += coverage > 127;
        EXPECT_GT(covered, pixels / 10) << name << " shows almost nothing";
        if (name != "white") {
            EXPECT_LT(covered, pixels) << name << " is a plain square";
        }
    }
    EXPECT_FALSE(engine::BuildSprite("nope").has_value());
}

TEST_F(PointerTest, TheOverlayHearsThePointerFirstAndAModalOneBlocksEverything) {
    MakeButton("Under", {200, 200});
    MakeButton("Aside", {600, 200});
    MakeButton("Held", {600, 400});
    engine::UiOverlay overlay;
    world.Provide(overlay);
    int closed = 0;
    // The item's action counts its clicks, separately from the recorder, so a tap that reached
    // both the overlay and the button below would be noticed.
    overlay.Add({{{150, 150}, {100, 100}}, glm::vec4(1.0f), "X", glm::vec4(1.0f), 20.0f, [&closed] {
                     ++closed;
                 }});
    overlay.Add({{{550, 150}, {100, 100}}, glm::vec4(1.0f), "banner", glm::vec4(1.0f), 20.0f, {}});

    Tap({200, 200}, {210, 210});  // on the item over Under: the item's click, not the button's
    Tap({200, 200}, {400, 400});  // dragged off the item: nothing
    Tap({600, 200}, {600, 200});  // an item without an action still shields Aside
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(recorder.heard.empty());

    // A press that went down on a button before the overlay came up comes up without a click.
    pointer.Pressed(world, {600, 400}, kScreen);
    // Turned on while Held is pressed: the button still gets its up, so it is not left down, but
    // the release no longer counts as a click.
    overlay.SetModal(true);
    pointer.Released(world, {600, 400}, kScreen);
    EXPECT_TRUE(pointer.IsOverUi());
    Tap({900, 600}, {900, 600});
    EXPECT_TRUE(pointer.IsOverUi()) << "a modal overlay catches the pointer everywhere";
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Held down", "Held up"}));

    // Removes the items and also ends the modal state, otherwise the tap on Under would still be
    // caught.
    overlay.Clear();
    Tap({200, 200}, {200, 200});
    EXPECT_EQ(recorder.heard.back(), "Under up");
}

}  // namespace

TEST(InterfaceDrawList, EachObjectStacksItsPartsByLayerAndTheOverlayGoesOnTop) {
    engine::Registry registry;
    registry.Register<UiRect>("UiRect");
    registry.Register<engine::Image>("Image");
    registry.Register<engine::Label>("Label");
    registry.Register<engine::ProgressBar>("ProgressBar");
    registry.Register<Button>("Button");
    engine::World world(registry);
    // The canvas at twice the reference size, so every box and text size doubles.
    const glm::ivec2 screen(2560, 1440);

    GameObject& gauge = world.CreateObject("Gauge");
    Place(gauge, {0, 0}, {0, 0}, {200, 50}, {0, 0});
    gauge.AddComponent<engine::Label>()->SetText("Fuel");  // listed first, drawn last
    engine::Image& image = *gauge.AddComponent<engine::Image>();
    image.SetFillAmount(0.25f);
    gauge.AddComponent<Button>()->SetInteractable(false);
    // A disabled component draws nothing, so the bar adds no item to the four counted below.
    gauge.AddComponent<engine::ProgressBar>()->SetEnabled(false);

    engine::UiOverlay overlay;
    overlay.Add({UiBox{{0, 0}, {10, 10}}, glm::vec4(1), "ad", glm::vec4(1), 20.0f, {}});
    world.Provide(overlay);

    engine::WidgetDrawOrder order;
    engine::UiDrawList list;
    engine::DrawInterface(world, screen, order, list);
    // Stops the test on a wrong count, since the indices below rely on it: the gauge's image and
    // label, then the overlay item's fill and text.
    ASSERT_EQ(list.Items().size(), 4u);
    const auto& sprite = std::get<engine::UiSprite>(list.Items()[0]);
    // The 200x50 gauge is 400x100 on the screen, and a fill of 0.25 leaves 100 of the 400. The
    // shown part of the picture shrinks with the box, so the image is cut off, not squeezed.
    EXPECT_EQ(sprite.box.size, glm::vec2(100, 100)) << "a quarter of the width, scaled";
    EXPECT_EQ(sprite.shown, glm::vec2(0.25f, 1.0f));
    EXPECT_LT(sprite.color.a, 1.0f) << "dimmed: its button cannot be pressed";
    const auto& label = std::get<engine::UiText>(list.Items()[1]);
    EXPECT_EQ(label.text, "Fuel");
    // No size was set on the label, so this is its default of 32 units at scale 2.
    EXPECT_EQ(label.pixels, 64.0f);
    EXPECT_EQ(label.alignment, engine::TextAlignment::Center);
    EXPECT_EQ(std::get<engine::UiFill>(list.Items()[2]).box.size, glm::vec2(20, 20));
    EXPECT_EQ(std::get<engine::UiText>(list.Items()[3]).text, "ad");

    // Alignment names are read once, here, into the enum the renderer uses.
    EXPECT_EQ(engine::Label::AlignmentOf("left"), engine::TextAlignment::Left);
    EXPECT_EQ(engine::Label::AlignmentOf("right"), engine::TextAlignment::Right);
    // Names are case sensitive, and one that is not recognised falls back to the centre.
    EXPECT_EQ(engine::Label::AlignmentOf("Left"), engine::TextAlignment::Center);
}

TEST(TouchSteering, ThePointersSidewaysDistanceSteersUntilLetGoOrHidden) {
    engine::World world(Widgets());
    engine::Input input;
    world.Provide(input);
    input.SetScreenSize({1280, 720});
    GameObject& wheel = world.CreateObject("Wheel");
    Place(wheel, {0, 1}, {30, -30}, {240, 240}, {0, 1});  // x from 30 to 270, middle at 150
    auto* steering = wheel.AddComponent<engine::TouchSteering>();

    struct Case {
        float pointerX, steer;
    };
    // Steering is the distance from the middle over half the width, 120: 210 gives 60 / 120 = 0.5.
    // At 20 the ratio is -130 / 120 and at 700 it is well past 1, so both are held to the range -1
    // to 1.
    for (const Case& c : {Case{150, 0}, Case{210, 0.5f}, Case{90, -0.5f}, Case{20, -1}, Case{700, 1}}) {
        input.SetPointer({c.pointerX, 600}, true);
        // The pointer has to be down before the grab, and the axis is read after a step.
        steering->Grab();
        world.Step();
        EXPECT_NEAR(input.Axis("Horizontal"), c.steer, 1e-4f) << c.pointerX;
    }
    input.SetPointer({270, 600}, false);
    // Letting go is noticed in the step, so the axis is read only after it.
    world.Step();
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f) << "the pointer came up";

    input.SetPointer({270, 600}, true);
    steering->Grab();
    world.Step();
    // No step follows: hiding the wheel must clear the axis at once, or a hidden control would go
    // on steering at full right.
    wheel.SetActive(false);
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f) << "hidden, it lets go";
}
