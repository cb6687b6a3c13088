#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::World;

namespace {

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, want, 1e-4f)))
        << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

}  // namespace

TEST(Transform, AxesFollowYawPitchAndRoll) {
    World world(test::TestRegistry());
    GameObject& o = world.CreateObject("O");
    struct Case {
        glm::vec3 euler, forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},    // yaw right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},    // pitch nose down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},    // roll
    };
    for (const Case& c : cases) {
        o.SetLocalEulerAngles(c.euler);
        ExpectNear(o.Forward(), c.forward);
        ExpectNear(o.Right(), c.right);
        ExpectNear(o.Up(), c.up);
    }
    o.SetLocalEulerAngles({30, 200, 10});
    ExpectNear(o.LocalEulerAngles(), {30, 200, 10});
}

TEST(Transform, ParentsCarryChildrenAndReparentingCanKeepTheWorldPlacement) {
    World world(test::TestRegistry());
    GameObject& parent = world.CreateObject("P");
    GameObject& child = world.CreateObject("C", &parent);
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {7, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0});
    child.SetParent(nullptr, /*keepWorld=*/true);
    ExpectNear(child.Position(), {0, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST(Transform, RotateTranslateAndLookAt) {
    World world(test::TestRegistry());
    GameObject& o = world.CreateObject("O");
    o.Rotate({0, 90, 0});
    o.Translate({0, 0, 2});  // along its own forward, now +X
    ExpectNear(o.Position(), {2, 0, 0});
    o.Translate({0, 0, 2}, engine::Space::World);
    ExpectNear(o.Position(), {2, 0, 2});
    o.LookAt({2, 0, -8});
    ExpectNear(o.Forward(), {0, 0, -1});
    o.LookAt({2, 10, 2});  // straight up still gives a valid rotation
    ExpectNear(o.Forward(), {0, 1, 0});
}
