/*
 * Checks how an object's local position, rotation and scale turn into its world placement, first
 * with hand-worked values and then against a slow model of the same sums. The fixed cases cover
 * the axis convention, parents, world-space setters and look-at, and compare within a tolerance.
 * The random test compares exactly: after each step it reads a single object and holds it to the
 * Composed functions, which keep nothing and climb the parent chain on every call. It also checks
 * that watched objects are reported when their matrix changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "tests/unit/core/test_world.h"

using engine::GameObject;
using engine::World;

namespace {

// Compares each component within 1e-4, since the sine and cosine of 90 degrees in floats leave
// small remainders where the expected vectors have a plain 0.
void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, want, 1e-4f)))
        << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

// The world placement composed afresh from the locals up the parent chain: what a kept placement
// must equal bit for bit, since replays hash positions.
glm::mat4 Composed(const GameObject& o) {
    // Scale applies first, then rotation, then translation. The comparisons are exact and float
    // products depend on grouping, so this order and the parent * local step below must match the
    // engine's.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), o.LocalScale());
    return o.Parent() ? Composed(*o.Parent()) * local : local;
}

// Multiplies the quaternions alone and never takes the rotation out of the matrix, so scale has no
// part in it.
glm::quat ComposedRotation(const GameObject& o) {
    return o.Parent() ? ComposedRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}

// Sends the local position through the parent's matrix as a point, w = 1, so the parent's
// translation counts; a root returns its stored position with no arithmetic.
glm::vec3 ComposedPosition(const GameObject& o) {
    return o.Parent() ? glm::vec3(Composed(*o.Parent()) * glm::vec4(o.LocalPosition(), 1.0f)) : o.LocalPosition();
}

::testing::AssertionResult PlacedAsComposed(const GameObject& o) {
    if (o.LocalToWorld() != Composed(o)) return ::testing::AssertionFailure() << o.Name() << ": matrix";
    if (o.WorldToLocal() != glm::inverse(Composed(o))) return ::testing::AssertionFailure() << o.Name() << ": inverse";
    if (o.Rotation() != ComposedRotation(o)) return ::testing::AssertionFailure() << o.Name() << ": rotation";
    if (o.Position() != ComposedPosition(o)) return ::testing::AssertionFailure() << o.Name() << ": position";
    return ::testing::AssertionSuccess();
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
    // A yaw of 200 must come back as 200 and not as the equal turn of -160.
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
    // (0, 0, 1) doubled by the scale and yawed by 90 degrees is (2, 0, 0), and adding the parent's
    // (5, 0, 0) gives 7.
    ExpectNear(child.Position(), {7, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    // World (0, 0, 0) puts the child at local (0, 0, -2.5), as 5 + 2 * -2.5 = 0. Detaching must
    // rewrite that local value, or it would become the world position.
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

// Random moves, turns, scales, reparentings and switches over a small forest, with reads in
// between so that some parts of it are up to date and others not when the next change comes.
TEST(Transform, KeptWorldPlacementsStayExactThroughEveryKindOfChange) {
    World world(test::TestRegistry());
    std::vector<GameObject*> objects;
    for (const char* name : {"R0", "R1"}) objects.push_back(&world.CreateObject(name));
    // Each loop builds a chain, not siblings: R0-A0-A1-A2-A3 and R1-B0-B1-B2, at indices 0, 2 to 5
    // and 1, 6 to 8. The watched 3, 5 and 8 are thus A1, A3 and B2.
    for (int i = 0; i < 4; ++i) objects.push_back(&world.CreateObject("A" + std::to_string(i), objects[i == 0 ? 0 : objects.size() - 1]));
    for (int i = 0; i < 3; ++i) objects.push_back(&world.CreateObject("B" + std::to_string(i), objects[i == 0 ? 1 : objects.size() - 1]));

    // Watched objects, each with its placement as of the last take of the moved ones: one that
    // changed must have been told.
    std::vector<std::pair<GameObject*, glm::mat4>> watched;
    for (GameObject* o : {objects[3], objects[5], objects[8]}) {
        o->WatchMoves();
        watched.emplace_back(o, o->LocalToWorld());
    }
    std::vector<GameObject*> moved;

    // The fixed seed and single generator replay the same steps on each run of one build, so a
    // reported step number can be reached again.
    std::mt19937 rng(20261224);
    auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto vec = [&](float lo, float hi) { return glm::vec3(number(lo, hi), number(lo, hi), number(lo, hi)); };
    auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
    for (int step = 0; step < 600; ++step) {
        GameObject& o = *pick();
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0: o.SetLocalPosition(vec(-5, 5)); break;
            case 1: o.SetLocalEulerAngles(vec(0, 360)); break;
            case 2: o.SetLocalScale(vec(0.5f, 2.0f)); break;
            case 3: o.SetPosition(vec(-20, 20)); break;
            case 4: o.SetRotation(engine::QuatFromEuler(vec(0, 360))); break;
            case 5: {
                GameObject* parent = pick();
                // Only o itself is ruled out, so the pick may be a descendant of o. Composed would
                // never return if a cycle came of that.
                o.SetParent(parent == &o || number(0, 1) < 0.2f ? nullptr : parent, number(0, 1) < 0.5f);
                break;
            }
            case 6: o.SetActive(!o.ActiveSelf()); break;
            case 7: o.Rotate(vec(-30, 30), number(0, 1) < 0.5f ? engine::Space::Self : engine::Space::World); break;
            case 8: o.Translate(vec(-1, 1), number(0, 1) < 0.5f ? engine::Space::Self : engine::Space::World); break;
            default: o.LookAt(vec(-10, 10)); break;
        }
        // Readers often want the rotation alone, which is kept apart from the matrix: a move
        // must reach it whichever of the two was last read.
        GameObject& read = *pick();
        switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
            case 0: ASSERT_TRUE(PlacedAsComposed(read)) << "after step " << step; break;
            case 1: ASSERT_EQ(read.Rotation(), ComposedRotation(read)) << read.Name() << ", step " << step; break;
            default: ASSERT_EQ(read.Position(), ComposedPosition(read)) << read.Name() << ", step " << step; break;
        }
        if (step % 3 != 0) continue;
        world.TakeMovedWatched(moved);
        for (auto& [object, placement] : watched) {
            // A report without a change is accepted; only a change without a report fails.
            const bool told = std::find(moved.begin(), moved.end(), object) != moved.end();
            ASSERT_TRUE(told || object->LocalToWorld() == placement) << object->Name() << " moved untold, step " << step;
            placement = object->LocalToWorld();
        }
    }
    // Covers objects that no read touched after their last change.
    for (const GameObject* o : objects) EXPECT_TRUE(PlacedAsComposed(*o));
}
