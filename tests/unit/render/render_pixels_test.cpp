/*
 * Draws fixture scenes in a hidden window and checks pixels and the renderer's counters. A
 * GameSession starts a scene and steps it once, an OffscreenRenderer turns its world into RGBA
 * bytes with rows from the top, and camera views or canvas layouts tell which pixel shows a world
 * point or widget. The bytes are a snapshot: after changing the world, a camera or a setting, a
 * test must capture again before probing. ShowcaseTest holds this set-up at 1280x720, its
 * subclasses swap the scene or add the ad overlay, and DrawnScene serves tests that need another
 * size.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <sstream>

#include "app/ad_overlay.h"
#include "app/all_components.h"
#include "app/game_session.h"
#include "app/offscreen_renderer.h"
#include "app/scenario/scenario_runner.h"
#include "engine/assets/render_settings.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_view.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_network_stand_in.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"

namespace {

const std::filesystem::path kFixture = RICKSHAW_RENDER_FIXTURE;

// Filled once, on the first call, and then shared by the sessions here. SessionOptions takes a
// pointer, so the registry has to outlive the sessions; being a function static, it does.
const engine::Registry& AllComponents() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    return registry;
}

struct Rgb {
    int r, g, b;
};

// A fresh session of a fixture scene after its first frame, and a hidden window of `size` to
// draw it in.
struct DrawnScene {
    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.components = &AllComponents();
        options.assets = kFixture;
        options.memoryStore = true;
        return options;
    }
    // GoogleTest's ASSERT macros cannot be used in a constructor, so failures here are recorded
    // and construction goes on. A test must therefore check that `view` is not null before
    // drawing.
    DrawnScene(const char* scene, glm::ivec2 size) : game(Options()) {
        EXPECT_FALSE(game.Start(scene).has_value()) << scene;
        game.Step();
        std::string error;
        view = app::OffscreenRenderer::Open(game.World().Log(), error, size);
        EXPECT_NE(view, nullptr) << "no offscreen GL: " << error;
    }
    // `size` has to be the size of the open window, since it decides the pixels that Project
    // returns. The scene must contain a Main Camera object with a Camera component.
    engine::CameraView MainView(glm::ivec2 size) {
        engine::CameraView camera;
        EXPECT_TRUE(engine::MakeCameraView(
            *game.World().Find("Main Camera")->GetComponent<engine::Camera>(), size, camera));
        return camera;
    }

    // Members are destroyed in reverse order, so the renderer, which was opened with the world's
    // log, goes before the session that holds the world.
    app::GameSession game;
    std::unique_ptr<app::OffscreenRenderer> view;
};

// Declared early for the tests above its definition. The default tolerance belongs here, as C++
// does not allow it to be repeated there.
bool Near(Rgb a, Rgb b, int tolerance = 3);

// The Showcase fixture drawn offscreen at 1280x720 on whatever GL the machine has (Mesa's
// software renderer on CI), probed pixel by pixel.
class ShowcaseTest : public ::testing::Test {
protected:
    // Several probes below are written as fixed pixels for this size, such as x 640 for the
    // middle, so changing it means reworking them.
    static constexpr glm::ivec2 kSize{1280, 720};

    // A failed ASSERT here makes GoogleTest skip the test body, so tests can use game_, view_ and
    // pixels_ without checking them.
    void SetUp() override {
        app::SessionOptions options;
        options.components = &AllComponents();
        options.assets = kFixture;
        options.memoryStore = true;
        game_ = std::make_unique<app::GameSession>(options);
        ASSERT_FALSE(game_->Start(Scene()).has_value());
        game_->Step();
        std::string error;
        view_ = app::OffscreenRenderer::Open(game_->World().Log(), error, kSize);
        ASSERT_NE(view_, nullptr) << "no offscreen GL: " << error;
        Capture();
    }

    // Subclasses override this to load another scene. It takes effect because SetUp runs after the
    // whole object is built; a call from the base constructor would reach this version.
    virtual const char* Scene() const { return "Showcase"; }
    // Replaces pixels_ without stepping the world, so two captures with no change between them
    // show the same moment. Copy pixels_ first to compare before and after.
    void Capture() { pixels_ = view_->Capture(game_->World()); }

    // A pixel of the picture, rows from the top.
    Rgb At(glm::vec2 p) const {
        // Four bytes a pixel: for (640, 4) the index is (4 * 1280 + 640) * 4 = 23040. Fractions
        // are cut off, and the point must lie within the picture.
        const size_t i = (size_t(p.y) * kSize.x + size_t(p.x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    // Takes the first object with exactly this name. Tests use it to switch objects on as well as
    // off, so the walk must reach inactive ones. The name has to exist in the scene, because a
    // reference is returned.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = nullptr;
        game_->World().ForEachObject([&](engine::GameObject& o) {
            if (!object && o.Name() == path) object = &o;
        });
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    engine::CameraView MainView() {
        engine::CameraView view;
        EXPECT_TRUE(engine::MakeCameraView(*Object("Main Camera").GetComponent<engine::Camera>(),
                                           kSize, view));
        return view;
    }

    // Lays out the canvas for kSize and converts the widget's box from canvas units to screen
    // pixels, ready for At. It describes the moment of the call: the label test resizes the rect
    // and asks again.
    engine::UiBox ScreenBoxOf(const std::string& name) {
        const engine::CanvasLayout layout(kSize);
        engine::UiBox box;
        EXPECT_TRUE(layout.BoxOf(Object(name), box)) << name;
        return layout.ToScreen(box);
    }

    std::unique_ptr<app::GameSession> game_;
    std::unique_ptr<app::OffscreenRenderer> view_;
    std::vector<uint8_t> pixels_;
};

int Brightness(Rgb p) {
    return p.r + p.g + p.b;
}

// Adds up the three channels' gaps, 0 to 765. Two colours of equal brightness can still differ:
// (100, 0, 0) and (0, 100, 0) are 200 apart.
int Difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(ShowcaseTest, TheThreeSkiesDifferAtTheTopOfThePicture) {
    const glm::vec2 top{640, 4};
    std::vector<Rgb> seen;
    for (const char* name : {"Forest", "SunSet", "Mountain"}) {
        game_->Render().sky.Set(name);
        Capture();
        std::string error;
        ASSERT_TRUE(view_->CaptureTo(game_->World(),
                                     ::testing::TempDir() + "/showcase-" + name + ".png", error))
            << error;
        seen.push_back(At(top));
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(Difference(seen[i], seen[j]), 30) << "skies " << i << " and " << j;
    EXPECT_GT(seen[1].r - seen[1].b, seen[0].r - seen[0].b)
        << "the sunset is warmer than the forest sky";
}

TEST_F(ShowcaseTest, RainFallsOnlyWhileItsObjectIsActive) {
    const std::vector<uint8_t> dry = pixels_;
    EXPECT_EQ(view_->GetRenderer().LastFrame().drops, 0);
    Object("Rain").SetActive(true);
    Capture();
    EXPECT_GT(view_->GetRenderer().LastFrame().drops, 0);
    int streaks = 0;
    for (int y = 0; y < kSize.y / 3; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const size_t i = (size_t(y) * kSize.x + size_t(x)) * 4;
            streaks += std::abs(int(pixels_[i]) - int(dry[i])) > 6 ? 1 : 0;
        }
    EXPECT_GT(streaks, 500) << "rain drawn across the sky";
    Object("Rain").SetActive(false);
    Capture();
    // Byte for byte the same: the world has not stepped since the first capture, and switching the
    // rain off must leave nothing of it behind.
    EXPECT_EQ(pixels_, dry);
}

TEST_F(ShowcaseTest, KnownObjectsShowTheirColoursWhereTheyProject) {
    const engine::CameraView view = MainView();
    struct Case {
        const char* object;
        glm::vec3 offset;  // from the object's origin to a point of its body
        bool (*looksRight)(Rgb);
        const char* looks;
    };
    for (const Case& c :
         {Case{"Target",
               {0, 0, 0},
               [](Rgb p) { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; },
               "red"},
          Case{"Rickshaw",
               {0, 0.6f, -0.4f},
               [](Rgb p) { return p.g > p.r + 20 && p.g > p.b + 20; },
               "green"},
          Case{"Ground", {-12, 0, 0}, [](Rgb p) { return p.g > p.r && p.g > p.b; }, "grass"}}) {
        glm::vec2 pixel;
        ASSERT_TRUE(view.Project(Object(c.object).Position() + c.offset, pixel, kSize)) << c.object;
        const Rgb got = At(pixel);
        EXPECT_TRUE(c.looksRight(got))
            << c.object << " at " << pixel.x << "," << pixel.y << " should look " << c.looks
            << ", is " << got.r << " " << got.g << " " << got.b;
    }
}

TEST_F(ShowcaseTest, TheMinimapCameraDrawsTheGroundFromAboveInItsCorner) {
    // The viewport's centre lies over the road; to its right the grass. The main view shows sky
    // there, so these colours can only come from the minimap.
    const glm::vec2 centre{0.87f * kSize.x, (1.0f - 0.84f) * kSize.y};
    // The centre is given as a share of the picture counted from the bottom, hence 1 - 0.84: it
    // comes to pixel (1113.6, 115.2). Eight pixels to the right is still road, sixty is grass.
    const Rgb road = At(centre + glm::vec2(8, 0));
    const Rgb grass = At(centre + glm::vec2(60, 0));
    EXPECT_TRUE(road.r < 110 && std::abs(road.r - road.b) < 25)
        << road.r << " " << road.g << " " << road.b;
    EXPECT_TRUE(grass.g > grass.r + 20 && grass.g > grass.b + 20)
        << grass.r << " " << grass.g << " " << grass.b;
    EXPECT_GE(view_->GetRenderer().LastFrame().objectsCulled, 1)
        << "the harvester behind the camera";
    EXPECT_LT(view_->GetRenderer().LastFrame().drawCalls, 60);
}

TEST_F(ShowcaseTest, AMapMarkShowsInTheMinimapAndNotInTheSkyOfTheMainView) {
    const glm::vec3 mark = Object("MapMark").Position();
    auto red = [](Rgb p) { return p.r > 40 && p.r > 2 * p.g && p.r > 2 * p.b; };
    glm::vec2 pixel;
    // Projects the mark through the main camera too, so the pixel checked is where it would appear
    // if that camera drew it.
    ASSERT_TRUE(MainView().Project(mark, pixel, kSize));
    const Rgb sky = At(pixel);
    EXPECT_FALSE(red(sky)) << "main view " << sky.r << " " << sky.g << " " << sky.b;
    engine::CameraView map;
    ASSERT_TRUE(engine::MakeCameraView(*Object("Minimap Camera").GetComponent<engine::Camera>(),
                                       kSize, map));
    ASSERT_TRUE(map.Project(mark, pixel, kSize));
    const Rgb seen = At(pixel);
    EXPECT_TRUE(red(seen)) << "minimap " << seen.r << " " << seen.g << " " << seen.b;
}

// The minimap keeping its picture between frames: after it has kept one, each step changes the
// camera or the world, and the minimap drawn through its picture must match a fresh drawing of
// the same moment — nothing left where it was, everything where it is now.
TEST_F(ShowcaseTest, AKeptMinimapPictureShowsWhatAFreshDrawingShows) {
    engine::GameObject& mapCamera = Object("Minimap Camera");
    auto& camera = *mapCamera.GetComponent<engine::Camera>();
    engine::CameraView map;
    ASSERT_TRUE(engine::MakeCameraView(camera, kSize, map));
    const glm::ivec4 vp = map.viewport;
    // The viewport is x, y, width, height with y counted from the bottom, while the pictures have
    // their first row on top. A viewport 200 high starting at y 500 would begin at row 720 - 500 -
    // 200 = 20.
    const engine::UiBox whole{{float(vp.x), float(kSize.y - vp.y - vp.w)}, {float(vp.z), float(vp.w)}};
    // Pixels of `box` that clearly differ between the two pictures, as a fraction.
    auto mismatched = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                          engine::UiBox box) {
        box.min = glm::max(box.min, whole.min);
        box.size = glm::min(box.min + box.size, whole.min + whole.size) - box.min;
        int differ = 0, all = 0;
        for (int y = int(box.min.y); y < int(box.min.y + box.size.y); ++y)
            for (int x = int(box.min.x); x < int(box.min.x + box.size.x); ++x, ++all) {
                const size_t i = (size_t(y) * kSize.x + size_t(x)) * 4;
                differ += Difference({a[i], a[i + 1], a[i + 2]}, {b[i], b[i + 1], b[i + 2]}) > 90;
            }
        // A box with no pixels left counts as wholly different, so a watched point that lies
        // outside the minimap fails instead of passing unseen.
        return all > 0 ? double(differ) / all : 1.0;
    };
    // The minimap's pixels around a world point, where a moved mesh was or is.
    auto around = [&](glm::vec3 point) {
        // The view is made anew on each call because the first step moves and turns this camera.
        engine::CameraView now;
        EXPECT_TRUE(engine::MakeCameraView(camera, kSize, now));
        glm::vec2 pixel;
        EXPECT_TRUE(now.Project(point, pixel, kSize));
        return engine::UiBox{pixel - glm::vec2(16.0f), glm::vec2(32.0f)};
    };
    engine::Renderer& renderer = view_->GetRenderer();
    // One change and what must follow from it. The steps run in order on the same world and
    // nothing is undone: the later ones see the turned camera, the moved box and the hidden
    // rickshaw.
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<glm::vec3> watched;  // where things went from and to
        bool redraws;                    // what changed is in the picture
        std::function<void()> meanwhile = [] {};  // each frame while the picture is kept
    };
    const glm::vec3 box = Object("Target").Position(), mark = Object("MapMark").Position();
    const glm::vec3 moved = box + glm::vec3(7.0f, 0.0f, 3.0f);
    // A drift of the camera must be served from the kept picture, and a change to something held
    // in it must cause a redraw. The box that keeps moving is expected to be outside the kept
    // picture already: it goes 0.25 in each of 12 frames and then 1 more, so it is first drawn at
    // -0.25 and ends at -3 - 1 = -4, the two places watched.
    const std::vector<Step> steps = {
        {"the camera drifts and turns",
         [&] {
             mapCamera.SetPosition(mapCamera.Position() + glm::vec3(1.2f, 0.5f, -0.8f));
             mapCamera.SetEulerAngles({90.0f, 35.0f, 0.0f});
         },
         {},
         false},
        {"a kept box moves",
         [&] { Object("Target").SetPosition(moved); },
         {box, moved},
         true},
        {"a kept rickshaw is hidden",
         [&] { Object("Rickshaw").SetActive(false); },
         {Object("Rickshaw").Position()},
         true},
        // Kept pictures hold no shadows: a mesh that keeps moving takes its shadow along.
        {"the box keeps moving",
         [&] { Object("Target").Translate({0.0f, 0.0f, -1.0f}, engine::Space::World); },
         {moved + glm::vec3(0.0f, 0.0f, -0.25f), moved + glm::vec3(0.0f, 0.0f, -4.0f)},
         false,
         [&] { Object("Target").Translate({0.0f, 0.0f, -0.25f}, engine::Space::World); }},
        {"a map mark moves",
         [&] { Object("MapMark").SetPosition(mark + glm::vec3(6.0f, 0.0f, -6.0f)); },
         {mark, mark + glm::vec3(6.0f, 0.0f, -6.0f)},
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // With 1000 here the camera keeps its picture, and with 0 further down it draws afresh.
        // The twelve frames give the renderer time to make a picture before the counter is read.
        camera.SetKeepPicture(1000, 3.0f);
        for (int frame = 0; frame < 12; ++frame) {
            step.meanwhile();
            view_->Draw(game_->World());
        }
        // Read after the settling frames and before the change, so a rise can come from nothing
        // but the one capture that follows.
        const uint64_t redraws = renderer.KeptPictureRedraws();
        step.apply();
        Capture();
        const std::vector<uint8_t> kept = pixels_;
        const long keptVertices = renderer.LastFrame().vertices;
        EXPECT_EQ(renderer.KeptPictureRedraws() > redraws, step.redraws);
        camera.SetKeepPicture(0, 3.0f);
        Capture();
        // Where the picture was reused, the frame must have drawn fewer vertices than a fresh one;
        // otherwise the match below could come from two fresh drawings.
        if (!step.redraws) {
            EXPECT_LT(keptVertices, renderer.LastFrame().vertices) << "the picture was used";
        }
        // Two percent of the whole minimap could hide one small mesh, so the 32 by 32 squares
        // around the watched points are checked as well, at 5 percent or about 51 of 1024 pixels.
        EXPECT_LT(mismatched(kept, pixels_, whole), 0.02);
        for (const glm::vec3& point : step.watched)
            EXPECT_LT(mismatched(kept, pixels_, around(point)), 0.05)
                << point.x << " " << point.y << " " << point.z;
    }
}

TEST_F(ShowcaseTest, TheLabelDrawsItsTextInsideItsRectOnlyWrappingOrShrinkingALineTooLongForIt) {
    engine::Label& label = *Object("Score").GetComponent<engine::Label>();
    engine::UiRect& rect = *Object("Score").GetComponent<engine::UiRect>();
    constexpr const char* kLong = "SCORE 1234 AND A LINE FAR TOO LONG FOR ITS BOX";
    struct Case {
        const char* text;
        float height;  // of the box, in canvas units
        bool twoLines;
    };
    for (const Case& c : {Case{"SCORE 1234", 60, false}, Case{kLong, 60, false}, Case{kLong, 130, true}}) {
        // The width stays the same. With 60 units of height the long line must shrink to fit; with
        // 130 it is expected to wrap onto two lines.
        rect.size.y = c.height;
        label.SetText(c.text);
        Capture();
        const std::vector<uint8_t> withText = pixels_;
        label.SetText("");
        Capture();
        const engine::UiBox box = ScreenBoxOf("Score");
        int inside = 0, outside = 0, middle = 0, quarters = 0;
        for (int y = 0; y < kSize.y; ++y) {
            for (int x = 0; x < kSize.x; ++x) {
                const size_t i = (size_t(y) * kSize.x + x) * 4;
                if (withText[i] == pixels_[i] && withText[i + 1] == pixels_[i + 1] &&
                    withText[i + 2] == pixels_[i + 2])
                    continue;
                const bool near = x >= box.min.x - 4 && y >= box.min.y - 4 &&
                                  x < box.min.x + box.size.x + 4 && y < box.min.y + box.size.y + 4;
                ++(near ? inside : outside);
                // 0 is the top of the box and 1 its bottom. Two lines put ink into the bands at
                // 0.1 to 0.4 and 0.6 to 0.9 and leave the middle nearly empty, where a single line
                // would run across it.
                const float down = (y - box.min.y) / box.size.y;
                middle += down > 0.42f && down < 0.58f;
                quarters += (down > 0.1f && down < 0.4f) || (down > 0.6f && down < 0.9f);
            }
        }
        EXPECT_GT(inside, 800) << "'" << c.text << "' should cover part of its box";
        EXPECT_EQ(outside, 0) << c.text;
        if (c.twoLines) {
            EXPECT_LT(middle * 10, quarters) << "a tall box takes the long line on two, not one across its middle";
        }
    }
}

TEST_F(ShowcaseTest, ImagesTakeTheirTintAndFillAndLockedButtonsLookGreyedOut) {
    const engine::UiBox gauge = ScreenBoxOf("Gauge");
    // A point on the gauge's left edge at half height; a quarter of the width further is inside
    // the filled half, three quarters is past it.
    const glm::vec2 mid = gauge.min + gauge.size * glm::vec2(0, 0.5f);
    const Rgb filled = At(mid + glm::vec2(gauge.size.x * 0.25f, 0));
    const Rgb empty = At(mid + glm::vec2(gauge.size.x * 0.75f, 0));
    EXPECT_TRUE(filled.g > 240 && filled.r < 15 && filled.b < 15)
        << filled.r << " " << filled.g << " " << filled.b;
    EXPECT_FALSE(empty.g > 240 && empty.r < 15)
        << "the right half of a half-filled gauge stays empty";

    const engine::UiBox button = ScreenBoxOf("Locked");
    const glm::vec2 face = button.min + button.size * glm::vec2(0.2f, 0.5f);
    const Rgb locked = At(face);
    Object("Locked").GetComponent<engine::Button>()->SetInteractable(true);
    Capture();
    const Rgb open = At(face);
    EXPECT_GT(open.b, 240);
    EXPECT_LT(locked.b, open.b - 40) << "a button that cannot be pressed is dimmed";
}

// The Light fixture: a sunlit pillar on a white ground, and a far glowing face for the fog.
class LightTest : public ShowcaseTest {
protected:
    const char* Scene() const override { return "Light"; }

    engine::CameraView ViewOf(const std::string& camera) {
        engine::CameraView view;
        EXPECT_TRUE(engine::MakeCameraView(*Object(camera).GetComponent<engine::Camera>(), kSize,
                                           view));
        return view;
    }

    // Reads the last capture, so `view` must belong to the camera that drew it.
    Rgb Seen(const engine::CameraView& view, glm::vec3 point) {
        glm::vec2 pixel;
        EXPECT_TRUE(view.Project(point, pixel, kSize));
        return At(pixel);
    }
};


TEST_F(LightTest, ThePillarShadowsTheGroundOnTheSideAwayFromTheSun) {
    // sunDirection is the way the light travels, so its level part points from the pillar to the
    // ground in shadow.
    const glm::vec3 light = glm::normalize(engine::FindSky("Forest").sunDirection);
    const glm::vec3 away = glm::normalize(glm::vec3(light.x, 0.0f, light.z));
    const engine::CameraView view = MainView();
    // The pillar is 2 wide and 6 tall: 2.5 m from its axis lies in its shadow on one side and in
    // the sun on the other.
    const Rgb shade = Seen(view, away * 2.5f);
    const Rgb sunny = Seen(view, -away * 2.5f);
    const Rgb top = Seen(view, {0, 6, 0});
    EXPECT_LT(Brightness(shade), Brightness(sunny) * 3 / 4)
        << "shade " << shade.r << " " << shade.g << " " << shade.b << ", sun " << sunny.r << " "
        << sunny.g << " " << sunny.b;
    EXPECT_GT(Brightness(top), Brightness(shade)) << "the pillar itself stands in the sun";
    // Farther along the same line the ground is out of the shadow again.
    EXPECT_GT(Brightness(Seen(view, away * 14.0f)), Brightness(shade) * 4 / 3);
}

// Each shadow softness has mesh programs of its own, built when a quality needs them in place
// of the other's: the picture goes on drawing through a change and back.
TEST_F(LightTest, AChangeOfQualityAndBackDrawsTheSamePicture) {
    const glm::vec3 light = glm::normalize(engine::FindSky("Forest").sunDirection);
    const glm::vec3 away = glm::normalize(glm::vec3(light.x, 0.0f, light.z));
    const engine::CameraView view = MainView();
    engine::Renderer& renderer = view_->GetRenderer();
    // SetUp's picture is the reference for the last check, which therefore needs the renderer to
    // start out at High.
    const std::vector<uint8_t> high = pixels_;
    for (const engine::GraphicsQuality quality : {engine::GraphicsQuality::Low, engine::GraphicsQuality::Medium}) {
        renderer.SetQuality(quality);
        Capture();
        EXPECT_LT(Brightness(Seen(view, away * 2.5f)), Brightness(Seen(view, -away * 2.5f)) * 3 / 4)
            << "the shade at quality " << int(quality);
    }
    renderer.SetQuality(engine::GraphicsQuality::High);
    Capture();
    EXPECT_EQ(pixels_, high);
}

TEST_F(LightTest, AShadowFollowsItsCasterWhenItMovesOffTheKeptScenery) {
    const glm::vec3 light = glm::normalize(engine::FindSky("Forest").sunDirection);
    const glm::vec3 away = glm::normalize(glm::vec3(light.x, 0.0f, light.z));
    const glm::vec3 aside(-away.z, 0.0f, away.x);
    const engine::CameraView view = MainView();
    // Draws enough frames for the renderer to count the pillar as still and put its shadow into
    // the kept scenery.
    auto settle = [&] {
        for (int frame = 0; frame < 12; ++frame) Capture();
    };
    settle();
    EXPECT_EQ(view_->GetRenderer().LastFrame().shadowVertices, 0)
        << "a still world's shadows are kept from frame to frame, not drawn again";
    // The sunlit brightness is measured once and serves as the yardstick for the later checks by
    // `shaded`.
    const int sun = Brightness(Seen(view, -away * 2.5f));
    ASSERT_LT(Brightness(Seen(view, away * 2.5f)), sun * 3 / 4);

    engine::GameObject& pillar = Object("Pillar");
    auto shaded = [&](glm::vec3 at) { return Brightness(Seen(view, at + away * 2.5f)) < sun * 3 / 4; };
    auto moveTo = [&](glm::vec3 at) {
        // The pillar's origin is its middle, 3 m up for a height of 6. A single capture follows,
        // so the checks see the very first frame after the move.
        pillar.SetPosition(at + glm::vec3(0.0f, 3.0f, 0.0f));
        Capture();
    };
    // The places are 5 m apart across the light while the pillar is under 2.9 m wide even corner
    // to corner, so no shadow falls on a neighbour's probe.
    const glm::vec3 home(0.0f), left = aside * 5.0f, right = -aside * 5.0f;
    moveTo(left);
    EXPECT_GT(view_->GetRenderer().LastFrame().shadowVertices, 0);
    EXPECT_FALSE(shaded(home)) << "the kept scenery's picture lost the pillar that left it";
    EXPECT_TRUE(shaded(left));
    // Still moving: where it stood a frame ago is wiped back to the scenery.
    moveTo(right);
    EXPECT_FALSE(shaded(left));
    EXPECT_TRUE(shaded(right));
    // Once it stands still again it joins the kept scenery where it now stands.
    settle();
    EXPECT_FALSE(shaded(home));
    EXPECT_FALSE(shaded(left));
    EXPECT_TRUE(shaded(right));
}

TEST_F(LightTest, AHouseIsDrawnPlainerTheFartherAPixelReachesAtItsDistance) {
    Object("Main Camera").SetActive(false);
    Object("Fog Camera").SetActive(true);
    const engine::CameraView view = ViewOf("Fog Camera");
    engine::GameObject& house = Object("Pillar");
    house.GetComponent<engine::MeshRenderer>()->SetMesh("house");
    house.SetLocalScale(glm::vec3(1.0f));
    auto verticesAt = [&](float distance) {
        house.SetPosition({view.eye.x, 0.0f, view.eye.z + distance});
        Capture();
        const long withHouse = view_->GetRenderer().LastFrame().vertices;
        // The same frame without the house is subtracted, so the ground and the rest of the scene
        // cancel out. The house is switched on again for the next distance.
        house.SetActive(false);
        Capture();
        house.SetActive(true);
        return withHouse - view_->GetRenderer().LastFrame().vertices;
    };
    // A pixel of this camera is 10 cm wide at 62 m and 30 cm at 187 m; the fog ends at 260 m.
    const long near = verticesAt(30.0f), far = verticesAt(120.0f), coarse = verticesAt(230.0f);
    // The house stands once in each range: by the figures above, a pixel covers about 5 cm at 30
    // m, 19 cm at 120 m and 37 cm at 230 m, which is still short of the fog's end.
    EXPECT_GT(near, far);
    EXPECT_GT(far, coarse);
    EXPECT_GT(coarse, 0) << "walls and roof stay";
}

TEST_F(LightTest, FogGrowsWithEachPixelsDistanceAcrossOneLargeFace) {
    Object("Main Camera").SetActive(false);
    Object("Fog Camera").SetActive(true);
    Capture();
    const engine::CameraView view = ViewOf("Fog Camera");
    const engine::Sky& sky = engine::FindSky("Forest");
    // x is where the fog starts and y where it ends; the quality setting has a part in it, so the
    // test passes the renderer's own quality instead of using the sky's figures directly.
    const glm::vec2 fog = engine::FogRange(sky.fogStart, sky.fogEnd,
                                           view_->GetRenderer().Quality());
    const glm::vec3 eye = view.eye;
    // Gives the ground point at a straight-line `distance` from the eye, not along the ground:
    // with the eye 3 m up, a distance of 5 lands 4 m ahead. The distance must not be less than the
    // eye's height.
    auto ground = [&](float distance) {
        return glm::vec3(eye.x, 0.0f, eye.z + std::sqrt(distance * distance - eye.y * eye.y));
    };
    // The face's corners all lie beyond the fog's end: fog worked out at the corners would
    // cover the whole face.
    const Rgb clear = Seen(view, ground(fog.x * 0.5f));
    const Rgb halfway = Seen(view, ground((fog.x + fog.y) * 0.5f));
    const Rgb fogged = Seen(view, ground(fog.y * 1.6f));
    // At half the fog's start there is no fog yet, so the pixel must show the material's own
    // colour, scaled from 0 to 1 up to 0 to 255.
    const glm::vec4 glow = engine::FindMaterial("collectable").color;
    EXPECT_TRUE(Near(clear, {int(glow.r * 255), int(glow.g * 255), int(glow.b * 255)}, 6))
        << clear.r << " " << clear.g << " " << clear.b;
    EXPECT_GT(Difference(clear, fogged), 150);
    // Halfway between start and end the fog should cover half, which is the mean of the two
    // colours channel by channel.
    const Rgb middle{(clear.r + fogged.r) / 2, (clear.g + fogged.g) / 2, (clear.b + fogged.b) / 2};
    EXPECT_TRUE(Near(halfway, middle, 12))
        << halfway.r << " " << halfway.g << " " << halfway.b << " is not halfway between clear "
        << clear.r << " " << clear.g << " " << clear.b << " and fogged " << fogged.r << " "
        << fogged.g << " " << fogged.b;
}

TEST_F(LightTest, AMeshWhollyPastTheEndOfTheFogIsLeftOutAndOneReachingIntoItIsDrawn) {
    Object("Main Camera").SetActive(false);
    Object("Fog Camera").SetActive(true);
    const engine::CameraView view = ViewOf("Fog Camera");
    const engine::Sky& sky = engine::FindSky("Forest");
    const float fogEnd =
        engine::FogRange(sky.fogStart, sky.fogEnd, view_->GetRenderer().Quality()).y;
    // Straight ahead of the camera; the 2 by 6 by 2 pillar's faces are 1 m from its centre, its
    // corners less than 6 m.
    engine::GameObject& pillar = Object("Pillar");
    auto drawnAt = [&](float distance) {
        pillar.SetPosition({view.eye.x, 3.0f, view.eye.z + distance});
        Capture();
        return view_->GetRenderer().LastFrame();
    };
    // At fogEnd + 8 the nearest corner is more than 2 m past the fog's end. At fogEnd - 0.5 the
    // front face is 1.5 m before it, so the pillar is drawn. Nothing else changes between the two,
    // hence exactly one object more.
    const engine::RenderStats past = drawnAt(fogEnd + 8.0f);
    const engine::RenderStats reaching = drawnAt(fogEnd - 0.5f);
    EXPECT_EQ(reaching.objectsDrawn, past.objectsDrawn + 1);
    EXPECT_GT(reaching.vertices, past.vertices);
}

TEST_F(ShowcaseTest, RoundedPanelsKeepRoundCornersAndCastAShadowBelowThem) {
    const engine::UiBox button = ScreenBoxOf("Locked");
    // 1.5 pixels inside the top left corner: a square panel would cover this point, a rounded one
    // leaves it to the background.
    const glm::vec2 corner = button.min + glm::vec2(1.5f);
    const glm::vec2 face = button.min + button.size * glm::vec2(0.5f, 0.3f);
    const glm::vec2 below = button.min + glm::vec2(button.size.x * 0.5f, button.size.y + 3.0f);
    const glm::vec2 above = button.min + glm::vec2(button.size.x * 0.5f, -3.0f);
    const std::vector<uint8_t> shown = pixels_;
    Object("Locked").SetActive(false);
    Capture();
    const std::vector<uint8_t> hidden = pixels_;
    auto at = [&](const std::vector<uint8_t>& picture, glm::vec2 p) {
        const size_t i = (size_t(p.y) * kSize.x + size_t(p.x)) * 4;
        return Rgb{picture[i], picture[i + 1], picture[i + 2]};
    };
    EXPECT_GT(Difference(at(shown, face), at(hidden, face)), 60) << "the face is drawn";
    EXPECT_LT(Difference(at(shown, corner), at(hidden, corner)), 20)
        << "the corner is rounded away, whatever the box's proportions";
    EXPECT_LT(Brightness(at(shown, below)) + 10, Brightness(at(hidden, below)))
        << "a shadow lies under the panel";
    EXPECT_LT(Difference(at(shown, above), at(hidden, above)), 6) << "and none above it";
}

// Each channel may be off by up to `tolerance`, the limit included, and 0 asks for equality. (20,
// 23, 36) and (23, 20, 36) are near at 3 although Difference puts them 6 apart.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The Showcase with the stand-in ads drawn over it, as a windowed run draws them, and the
// pointer path a window's clicks take.
class AdOverlayTest : public ShowcaseTest {
protected:
    static constexpr Rgb kPanel{20, 23, 36}, kMarker{255, 209, 26}, kClose{217, 46, 46},
        kBigBanner{242, 140, 38};

    // The base goes first because it creates game_. The overlay is handed to the world since
    // Capture is given nothing but the world to draw from.
    void SetUp() override {
        ShowcaseTest::SetUp();
        game_->World().Provide(overlay_);
        networks_ = game_->World().Service<engine::AdNetworkStandIn>();
        ASSERT_NE(networks_, nullptr);
    }

    // Build turns the networks' present state into overlay items, so a change to an ad or to
    // consent does not appear in the picture until this call.
    void Redraw() {
        app::AdOverlay::Build(*networks_, glm::vec2(kSize), overlay_);
        Capture();
    }

    // Pressed and released at one point with no step of the world between; the tests read the
    // effect straight afterwards.
    void Click(glm::vec2 at) {
        pointer_.Pressed(game_->World(), at, kSize);
        pointer_.Released(game_->World(), at, kSize);
    }

    // Pixels of the box that differ clearly from `ground`: the text drawn on it.
    int InkIn(engine::UiBox box, Rgb ground) const {
        int ink = 0;
        for (int y = int(box.min.y); y < int(box.min.y + box.size.y); ++y)
            for (int x = int(box.min.x); x < int(box.min.x + box.size.x); ++x)
                ink += Near(At({x, y}), ground, 40) ? 0 : 1;
        return ink;
    }

    engine::UiOverlay overlay_;
    engine::UiPointer pointer_;
    engine::AdNetworkStandIn* networks_ = nullptr;
};

TEST_F(AdOverlayTest, AFullScreenAdCoversEverythingUntilItsCloseButtonIsClicked) {
    networks_->SetConsent(engine::AdNetworkStandIn::Consent::Personalised);
    // Stays empty until the ad's callback runs, so the check at the end also proves that it was
    // called.
    std::optional<engine::AdResult> result;
    ASSERT_TRUE(networks_->ShowFullScreen(engine::AdKind::Interstitial,
                                          [&](engine::AdResult r) { result = r; }));
    Redraw();
    const glm::vec2 gauge = ScreenBoxOf("Gauge").min + glm::vec2(4.0f);
    const glm::vec2 locked = ScreenBoxOf("Locked").min + glm::vec2(6.0f);
    for (glm::vec2 p : {glm::vec2(3, 3), glm::vec2(1276, 716), glm::vec2(3, 716), gauge, locked,
                        glm::vec2(640, 150)}) {
        const Rgb seen = At(p);
        EXPECT_TRUE(Near(seen, kPanel))
            << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " " << seen.b;
    }
    EXPECT_TRUE(Near(At({5, 330}), kMarker)) << "the band that marks a test ad";
    EXPECT_GT(InkIn({{300, 300}, {680, 80}}, kMarker), 1500) << "TEST AD text on the band";
    // By these sums the close button is 80 pixels square and 16 from the top and right edges, so
    // its middle is at (1224, 56) and the probe at (1194, 26) lies just inside its corner.
    const glm::vec2 close{1280 - 16 - 40, 16 + 40};
    EXPECT_TRUE(Near(At(close + glm::vec2(-30, -30)), kClose));

    Click(locked);  // clicks beneath the ad neither close it nor reach the scene
    EXPECT_TRUE(networks_->FullScreenShowing().has_value());
    EXPECT_TRUE(pointer_.IsOverUi());
    Click(close);
    EXPECT_FALSE(networks_->FullScreenShowing().has_value());
    EXPECT_EQ(result, engine::AdResult::Finished);
    Redraw();
    EXPECT_FALSE(Near(At(gauge), kPanel)) << "the scene shows again";
}

TEST_F(AdOverlayTest, BannersSitInTheirCornersAndGoAwayWhenHidden) {
    networks_->SetConsent(engine::AdNetworkStandIn::Consent::NonPersonalised);
    networks_->SetBannerVisible(engine::AdKind::Banner, true);
    networks_->SetBannerVisible(engine::AdKind::BigBanner, true);
    Redraw();
    // 320 wide and centred: (1280 - 320) / 2 = 480, and 720 - 50 = 670 puts it on the bottom edge.
    // The probes lie 3 pixels inside and 4 outside.
    const engine::UiBox strip{{480, 670}, {320, 50}};
    EXPECT_TRUE(Near(At(strip.min + glm::vec2(3)), kMarker));
    EXPECT_TRUE(Near(At(strip.min + strip.size - glm::vec2(3)), kMarker));
    EXPECT_FALSE(Near(At(strip.min + glm::vec2(-4, 3)), kMarker));
    EXPECT_FALSE(Near(At(strip.min + glm::vec2(3, -4)), kMarker));
    EXPECT_GT(InkIn(strip, kMarker), 300) << "TEST BANNER text on the strip";
    // These four points bracket a box in the bottom left corner, with its right edge between x 296
    // and 304 and its top between y 466 and 473.
    EXPECT_TRUE(Near(At({3, 717}), kBigBanner));
    EXPECT_TRUE(Near(At({296, 473}), kBigBanner));
    EXPECT_FALSE(Near(At({304, 600}), kBigBanner));
    EXPECT_FALSE(Near(At({100, 466}), kBigBanner));

    networks_->SetBannerVisible(engine::AdKind::Banner, false);
    networks_->SetBannerVisible(engine::AdKind::BigBanner, false);
    Redraw();
    EXPECT_FALSE(Near(At(strip.min + glm::vec2(3)), kMarker));
    EXPECT_FALSE(Near(At({3, 717}), kBigBanner));
}

TEST_F(AdOverlayTest, TheConsentDialogAnswersThroughTheNetworks) {
    ASSERT_TRUE(networks_->NeedsConsent());
    const std::vector<uint8_t> before = pixels_;
    Redraw();
    EXPECT_NE(before, pixels_) << "the dialog is drawn";
    // The button is found by its text, so the test does not depend on where the dialog puts it.
    // The item's box is in pixels, because Build was given kSize.
    const auto choice =
        std::find_if(overlay_.Items().begin(), overlay_.Items().end(),
                     [](const auto& item) { return item.text == "Not personalised"; });
    ASSERT_NE(choice, overlay_.Items().end());
    EXPECT_TRUE(Near(At(choice->box.min + glm::vec2(4)), {64, 140, 230}));
    Click(choice->box.min + choice->box.size * 0.5f);
    EXPECT_EQ(networks_->GetConsent(), engine::AdNetworkStandIn::Consent::NonPersonalised);
    Redraw();
    EXPECT_EQ(before, pixels_) << "answered, the dialog is gone";
}

TEST(Letterbox, AnUprightWindowShowsTheLandscapePictureBetweenBlackBars) {
    // 360 wide shows a 360x270 picture; 185 rows of bar above it and below.
    constexpr glm::ivec2 kPortrait{360, 640};
    // The picture is 4 to 3: 360 * 3 / 4 = 270 rows, and (640 - 270) / 2 = 185 above it.
    constexpr int kTop = 185, kBottom = 185 + 270;
    DrawnScene showcase("Showcase", kPortrait);
    ASSERT_NE(showcase.view, nullptr);
    const std::vector<uint8_t> pixels = showcase.view->Capture(showcase.game.World());
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * kPortrait.x + size_t(x)) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    int lit = 0;
    for (int y = 0; y < kPortrait.y; ++y) {
        const bool bar = y < kTop || y >= kBottom;
        // One column in seven is sampled, 52 points a row. On a bar each must be pure black; in
        // the band the lit ones are counted.
        for (int x = 0; x < kPortrait.x; x += 7) {
            if (bar) {
                ASSERT_TRUE(Near(at(x, y), {0, 0, 0}, 0)) << x << "," << y << " lies on a bar";
            } else {
                lit += Brightness(at(x, y)) > 60 ? 1 : 0;
            }
        }
    }
    // The sum is 270 * 51 * 9 / 10 = 12393 of the 14040 points sampled in the band.
    EXPECT_GT(lit, 270 * (kPortrait.x / 7) * 9 / 10) << "the picture fills the band between";
    // The minimap's viewport is a share of the picture, so it sits in the band's corner.
    const glm::vec2 centre{0.87f * kPortrait.x, kTop + (1.0f - 0.84f) * 270};
    const Rgb grass = at(int(centre.x + 15), int(centre.y));
    EXPECT_TRUE(grass.g > grass.r + 20 && grass.g > grass.b + 20)
        << grass.r << " " << grass.g << " " << grass.b;
}

TEST(ScreenshotStep, AScenarioWritesThePictureAtItsSizeOrSaysWhyNot) {
    // A folder of its own: other checkouts run this test at the same time in the same /tmp.
    std::string pattern = ::testing::TempDir() + "/screenshot-step-XXXXXX";
    // mkdtemp fills in the six X's in place, so the folder's name has to be copied afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string picture = dir + "/scenario-shot.png", small = dir + "/scenario-small.png";
    const std::string script = dir + "/shot.scn";
    std::ofstream(script) << "load Showcase\nseconds 0.5\nscreenshot \"" << picture
                          << "\"\nscreenshot \"" << small
                          << "\" 320 180\nscreenshot small.png 320.5 180\n";
    std::ofstream(dir + "/jpg.scn") << "load Showcase\nscreenshot shot.jpg\n";
    std::ostringstream out;
    const int code = app::RunScenarioFiles({script, dir + "/jpg.scn"},
                                           {&AllComponents(), kFixture, std::nullopt}, out);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.str(), "ERROR " + script +
                             ":5: a screenshot is 16 to 4096 whole pixels wide and high\nERROR " +
                             dir + "/jpg.scn:2: screenshot writes a .png file, not shot.jpg\n" +
                             "0 passed, 2 failed\n");
    for (const auto& [file, size] : {std::pair{picture, glm::ivec2(1280, 720)},
                                     std::pair{small, glm::ivec2(320, 180)}}) {
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(data, nullptr) << file;
        stbi_image_free(data);
        EXPECT_EQ(width, size.x);
        EXPECT_EQ(height, size.y);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Ground and roads are meshes built while the scene loads; they must reach the picture, follow a
// change of palette, and come back whole when the scene is loaded again.
TEST(GeneratedGroundPicture, RoadAndGroundAreDrawnRecolouredAndRedrawnAfterAReload) {
    constexpr glm::ivec2 kSize{640, 360};
    DrawnScene ground("Ground", kSize);
    ASSERT_NE(ground.view, nullptr);
    app::GameSession& game = ground.game;
    auto probe = [&](const glm::vec3& point) {
        glm::vec2 pixel;
        EXPECT_TRUE(ground.MainView(kSize).Project(point, pixel, kSize));
        const std::vector<uint8_t> pixels = ground.view->Capture(game.World());
        const size_t i = (size_t(pixel.y) * kSize.x + size_t(pixel.x)) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // Dark and nearly grey: (80, 85, 90) has a spread of 10 and passes, while snow is as grey but
    // too bright.
    auto looksLikeAsphalt = [](Rgb p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 25 && p.r < 110; };
    const glm::vec3 road{0.5f, 0, 8}, field{-14, 0, 8};
    for (int load = 0; load < 2; ++load) {
        if (load == 1) {
            ASSERT_FALSE(game.Scenes().LoadSceneNow("Ground").has_value());
            game.Step();
        }
        const Rgb asphalt = probe(road), grass = probe(field);
        EXPECT_TRUE(looksLikeAsphalt(asphalt)) << "load " << load << ": " << asphalt.r << " " << asphalt.g << " " << asphalt.b;
        EXPECT_TRUE(grass.g > grass.r + 20 && grass.g > grass.b + 20)
            << "load " << load << ": " << grass.r << " " << grass.g << " " << grass.b;
    }
    ASSERT_TRUE(game.World().Call(*game.World().Find("Ground"), "SetPalette", engine::Value(std::string("snow"))));
    game.Step();
    const Rgb snow = probe(field);
    EXPECT_TRUE(snow.r > 170 && snow.g > 170 && snow.b > 170) << snow.r << " " << snow.g << " " << snow.b;
    EXPECT_TRUE(looksLikeAsphalt(probe(road)));
}

// Ground and roads are not kept as vertices once drawn: a renderer opened after the first has
// gone, at a new size as a scenario's screenshot opens one, must build and draw them again.
TEST(GeneratedGroundPicture, ARendererOpenedAfterTheFirstAtANewSizeDrawsGroundAndRoadAgain) {
    DrawnScene ground("Ground", {320, 180});
    ASSERT_NE(ground.view, nullptr);
    app::GameSession& game = ground.game;
    // Takes the size as an argument because the window is replaced half way; it must match the
    // view that is open.
    auto probe = [&](glm::ivec2 size, const glm::vec3& point) {
        glm::vec2 pixel;
        EXPECT_TRUE(ground.MainView(size).Project(point, pixel, size));
        const std::vector<uint8_t> pixels = ground.view->Capture(game.World());
        const size_t i = (size_t(pixel.y) * size_t(size.x) + size_t(pixel.x)) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    const glm::vec3 field{-14, 0, 8}, road{0.5f, 0, 8};
    const Rgb grass = probe({320, 180}, field), asphalt = probe({320, 180}, road);
    EXPECT_TRUE(grass.g > grass.r + 20 && grass.g > grass.b + 20) << grass.r << " " << grass.g << " " << grass.b;
    EXPECT_FALSE(Near(grass, asphalt, 40)) << "the road shows apart from the field";
    // Closes the first renderer before the next one opens. Assigning straight away would open the
    // new one while the old still existed.
    ground.view.reset();
    std::string error;
    constexpr glm::ivec2 kLarger{640, 360};
    ground.view = app::OffscreenRenderer::Open(game.World().Log(), error, kLarger);
    ASSERT_NE(ground.view, nullptr) << error;
    const Rgb grassAgain = probe(kLarger, field), asphaltAgain = probe(kLarger, road);
    EXPECT_TRUE(Near(grassAgain, grass, 12)) << grassAgain.r << " " << grassAgain.g << " " << grassAgain.b;
    EXPECT_TRUE(Near(asphaltAgain, asphalt, 12)) << asphaltAgain.r << " " << asphaltAgain.g << " " << asphaltAgain.b;
}

// The ground's pieces reach the GPU when a view first sees them and leave it once none has for
// a while; brought back, they draw the same picture.
TEST(GeneratedGroundPicture, GroundLeavesTheGpuOutOfSightAndComesBackLookingTheSame) {
    constexpr glm::ivec2 kSize{320, 180};
    DrawnScene ground("Ground", kSize);
    ASSERT_NE(ground.view, nullptr);
    engine::World& world = ground.game.World();
    engine::GameObject& camera = *world.Find("Main Camera");
    const engine::Renderer& renderer = ground.view->GetRenderer();
    const glm::vec3 home = camera.Position();
    // Kilometres off, the ground lies past the draw distance and the shadows' reach: a renderer
    // opened there copies none of it.
    camera.SetPosition(home - glm::vec3(0, 0, 3000));
    // Drawn from afar first, to learn how many meshes are resident without the ground.
    ground.view->Capture(world);
    const size_t away = renderer.ResidentMeshes();
    camera.SetPosition(home);
    const std::vector<uint8_t> first = ground.view->Capture(world);
    const size_t seeing = renderer.ResidentMeshes();
    EXPECT_GT(seeing, away + 4) << "ground pieces in sight";
    camera.SetPosition(home - glm::vec3(0, 0, 3000));
    // Long enough out of sight for the pieces to be released, which the next check tells by the
    // count falling back to `away`.
    for (int frame = 0; frame < 400; ++frame) ground.view->Capture(world);
    EXPECT_EQ(renderer.ResidentMeshes(), away);
    camera.SetPosition(home);
    const uint64_t uploads = renderer.MeshUploads();
    EXPECT_TRUE(ground.view->Capture(world) == first) << "the picture after the ground came back";
    // Each released piece must be uploaded exactly once: if 3 meshes were resident away and 12 in
    // view, this is 9.
    EXPECT_EQ(renderer.MeshUploads() - uploads, seeing - away);
}

TEST(GeneratedGroundPicture, TyresWearDarkTracksIntoEachLaneAndLeaveTheCrownLight) {
    constexpr glm::ivec2 kSize{640, 360};
    DrawnScene ground("Ground", kSize);
    ASSERT_NE(ground.view, nullptr);
    const std::vector<uint8_t> pixels = ground.view->Capture(ground.game.World());
    const engine::CameraView camera = ground.MainView(kSize);
    // The grain of the asphalt varies from pixel to pixel; a line along the road averages it out.
    auto along = [&](float x) {
        int sum = 0, count = 0;
        for (float z = 0; z < 20; z += 0.25f) {
            glm::vec2 pixel;
            if (!camera.Project({x, 0, z}, pixel, kSize)) continue;
            const size_t i = (size_t(pixel.y) * kSize.x + size_t(pixel.x)) * 4;
            sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
            ++count;
        }
        return count > 0 ? float(sum) / float(count) : 0.0f;
    };
    // The 8 m road's left lane runs from x -4 to 0, its tracks 0.8 m either side of its middle.
    const float track = along(-2.8f), inner = along(-1.2f), middle = along(-2.0f), crown = along(-0.3f);
    // The lane's middle is at x -2, so its tracks are at -2.8 and -1.2, and -0.3 is next to the
    // road's crown at 0. Tracks must be over 15 percent darker than the middle, the crown over 3
    // percent lighter.
    EXPECT_LT(track, middle * 0.85f) << track << " " << middle;
    EXPECT_LT(inner, middle * 0.85f) << inner << " " << middle;
    EXPECT_GT(crown, middle * 1.03f) << crown << " " << middle;
    const float mirrored = along(2.8f);
    EXPECT_NEAR(mirrored, track, track * 0.08f) << "the other lane wears alike";
}

}  // namespace
