/*
 * These tests follow a camera from its component to the pixels it covers. MakeCameraView turns a
 * Camera and a picture size into a CameraView, which projects world points to pixels and supplies
 * the matrix a Frustum is built from. CameraViews does the same for a whole world and puts the
 * results in drawing order. Viewports count y from the bottom of the picture while projected
 * pixels count it from the top, so the expected numbers differ between the two.
 */
#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

const engine::Registry& Cameras() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.Register<engine::Camera>("Camera");
        return r;
    }();
    return registry;
}

// The middle of this picture is pixel (640, 360), which many of the checks below rely on.
constexpr glm::ivec2 kScreen{1280, 720};

TEST(CameraView, TheWorldIsSeenLeftHandedAlongTheCamerasForward) {
    engine::World world(Cameras());
    engine::GameObject& eye = world.CreateObject("Eye");
    // An unturned camera looks along +Z, so from here the world's origin lies 10 units straight
    // ahead.
    eye.SetPosition({0, 0, -10});
    auto* camera = eye.AddComponent<engine::Camera>();
    engine::CameraView view;
    ASSERT_TRUE(engine::MakeCameraView(*camera, kScreen, view));

    glm::vec2 pixel;
    ASSERT_TRUE(view.Project({0, 0, 0}, pixel, kScreen));
    EXPECT_NEAR(pixel.x, 640.0f, 0.5f);
    EXPECT_NEAR(pixel.y, 360.0f, 0.5f);
    ASSERT_TRUE(view.Project({1, 1, 0}, pixel, kScreen));
    EXPECT_GT(pixel.x, 640.0f) << "+X must show to the right";
    EXPECT_LT(pixel.y, 360.0f) << "+Y must show upwards";
    EXPECT_FALSE(view.Project({0, 0, -20}, pixel, kScreen)) << "behind the camera";

    // Turning the camera right (yaw 90) brings +X straight ahead.
    eye.SetEulerAngles({0, 90, 0});
    // The view was filled in before the turn, so it is made again from the camera's new direction.
    ASSERT_TRUE(engine::MakeCameraView(*camera, kScreen, view));
    // Seen from the eye at z -10, this point is 10 units along +X with no other offset, so it must
    // land in the middle column.
    ASSERT_TRUE(view.Project({10, 0, -10}, pixel, kScreen));
    EXPECT_NEAR(pixel.x, 640.0f, 0.5f);
}

TEST(CameraView, FrustumKeepsWhatTheCameraCanSeeAndCullsTheRest) {
    engine::World world(Cameras());
    auto* camera = world.CreateObject("Eye").AddComponent<engine::Camera>();
    engine::CameraView view;
    ASSERT_TRUE(engine::MakeCameraView(*camera, kScreen, view));
    const engine::Frustum frustum(view.ViewProjection());
    struct Case {
        glm::vec3 centre;
        float radius;
        bool visible;
    };
    // The eye is at the origin. The sphere at z -10 with radius 10.5 reaches z 0.5 and so pokes
    // past the near plane. At z 0.1 a radius of 0.05 ends at 0.15, still too near, while 0.5
    // reaches 0.6 and shows. The others lie in view, behind, far to the side and beyond the far
    // plane.
    for (const Case& c :
         {Case{{0, 0, 10}, 1, true}, Case{{0, 0, -10}, 1, false}, Case{{0, 0, -10}, 10.5f, true},
          Case{{100, 0, 10}, 1, false}, Case{{0, 0, 2000}, 1, false},
          Case{{0, 0, 0.1f}, 0.05f, false}, Case{{0, 0, 0.1f}, 0.5f, true}})
        EXPECT_EQ(frustum.Intersects(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(CameraView, ViewportsAreFractionsFromTheBottomLeftAndCamerasDrawByDepth) {
    engine::World world(Cameras());
    auto* minimap = world.CreateObject("Minimap").AddComponent<engine::Camera>();
    minimap->SetViewport({0.75f, 0.5f, 0.25f, 0.5f});
    minimap->SetDepth(1);
    world.CreateObject("Main").AddComponent<engine::Camera>();
    auto* off = world.CreateObject("Off").AddComponent<engine::Camera>();
    off->SetEnabled(false);
    auto* empty = world.CreateObject("Empty").AddComponent<engine::Camera>();
    empty->SetViewport({0.5f, 0.5f, 0.0f, 0.3f});

    // The list starts with three stale entries, so ending with two shows that the call replaces
    // the contents instead of adding to them. The disabled camera and the one with a viewport of
    // no width are left out.
    std::vector<engine::CameraView> views(3);
    engine::CameraViews(world, kScreen, views);
    ASSERT_EQ(views.size(), 2u);
    // Main was created after the minimap but has the lower depth, so it comes first and the
    // minimap is drawn over it.
    EXPECT_EQ(views[0].camera->Owner().Name(), "Main");
    EXPECT_EQ(views[0].viewport, glm::ivec4(0, 0, 1280, 720));
    EXPECT_EQ(views[1].camera, minimap);
    // In pixels, 0.75 * 1280 = 960, 0.5 * 720 = 360, 0.25 * 1280 = 320 and 0.5 * 720 = 360.
    EXPECT_EQ(views[1].viewport, glm::ivec4(960, 360, 320, 360));
    glm::vec2 pixel;
    ASSERT_TRUE(views[1].Project({0, 0, 10}, pixel, kScreen));
    // The point straight ahead falls in the middle of the camera's own viewport: 960 + 320 / 2 =
    // 1120 across. It is 360 + 360 / 2 = 540 up from the bottom, which is 720 - 540 = 180 from the
    // top.
    EXPECT_NEAR(pixel.x, 1120.0f, 0.5f);
    EXPECT_NEAR(pixel.y, 180.0f, 0.5f) << "the upper half of the screen, counted from the top";
}

TEST(CameraView, ViewportsLieInsideThePictureAndCanvasViewportsFollowTheInterface) {
    engine::World world(Cameras());
    auto* camera = world.CreateObject("Eye").AddComponent<engine::Camera>();
    struct Case {
        glm::ivec2 screen;
        glm::vec4 fractions;
        glm::vec4 canvasBox;
        glm::vec2 anchor;
        glm::ivec4 viewport;
    };
    const glm::vec4 whole(0, 0, 1, 1), none(0.0f), map(21, 91, 228, 228);
    const glm::vec4 corner(-20, -20, 100, 50);
    // An upright screen holds a 720 by 540 picture with (1280 - 540) / 2 = 370 rows below it. A
    // canvas box counts y from the top: at scale 1, 720 - 91 - 228 = 401. Anchored at (1, 1) with
    // offset -20, a box ends 20 units short of the right and bottom edges: at scale 1.5, 2560 - 30
    // - 150 = 2380.
    for (const Case& c : {
             Case{{720, 1280}, whole, none, {}, {0, 370, 720, 540}},
             Case{{720, 1280}, {0.5f, 0, 0.5f, 1}, none, {}, {360, 370, 360, 540}},
             Case{{1280, 720}, whole, map, {}, {21, 401, 228, 228}},
             // At 21:9 the canvas is wider than the reference and scaled by 1.5.
             Case{{2560, 1080}, whole, map, {}, {32, 601, 342, 342}},
             Case{{2560, 1080}, whole, corner, {1, 1}, {2380, 30, 150, 75}},
             Case{{720, 1280}, whole, map, {}, {15, 686, 160, 160}},
             Case{{720, 1280}, whole, corner, {1, 1}, {636, 384, 70, 35}},
         }) {
        // One camera serves all cases, so both settings are written each time. An empty canvas box
        // leaves the fractions in charge, and any other box takes their place.
        camera->SetViewport(c.fractions);
        camera->SetCanvasViewport(c.canvasBox, c.anchor);
        engine::CameraView view;
        ASSERT_TRUE(engine::MakeCameraView(*camera, c.screen, view));
        EXPECT_EQ(view.viewport, c.viewport) << c.screen.x << "x" << c.screen.y << " box "
                                             << c.canvasBox.x << "," << c.canvasBox.y;
    }
    // A canvas box off the picture has nothing to draw into.
    camera->SetCanvasViewport({-400, 0, 100, 100});
    engine::CameraView view;
    EXPECT_FALSE(engine::MakeCameraView(*camera, {1280, 720}, view));
}

TEST(CameraView, FieldOfViewNarrowsAndWidensThePicture) {
    engine::World world(Cameras());
    auto* camera = world.CreateObject("Eye").AddComponent<engine::Camera>();
    // Gives how many pixels above the middle a point 1 up and 10 ahead appears. A narrower angle
    // enlarges the picture and so pushes the point further up.
    auto offsetAt = [&](float fov) {
        camera->SetFieldOfView(fov);
        engine::CameraView view;
        // EXPECT is used because ASSERT returns without a value, which a lambda returning a number
        // does not allow.
        EXPECT_TRUE(engine::MakeCameraView(*camera, kScreen, view));
        glm::vec2 pixel;
        EXPECT_TRUE(view.Project({0, 1, 10}, pixel, kScreen));
        return 360.0f - pixel.y;
    };
    EXPECT_GT(offsetAt(30), offsetAt(60));
    EXPECT_GT(offsetAt(60), offsetAt(130));
    // Nonsense angles still give a usable picture instead of a singular matrix.
    for (float fov : {0.0f, -5.0f, 180.0f, 1000.0f})
        EXPECT_TRUE(std::isfinite(offsetAt(fov))) << fov;
}

}  // namespace
