// The ground's shortcuts against Bullet's own height field: the same triangles under a box, to the
// bit and in order, and no ray let off that Bullet would have seen hit.

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/physics/terrain_shape.h"

namespace {

using engine::TerrainShape;

constexpr int kColumns = 41, kRows = 37;

// Rolling hills with a flat terrace, a cliff and a pit, on cells 3 m by 2.5 m.
std::vector<float> Heights() {
    std::vector<float> heights;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    for (int z = 0; z < kRows; ++z)
        for (int x = 0; x < kColumns; ++x) {
            float h = 3.0f * std::sin(float(x) * 0.31f) * std::cos(float(z) * 0.23f) + jitter(random);
            if (x > 8 && x < 16 && z > 5 && z < 20) h = 1.25f;
            if (x == 28) h += 12.0f;
            if (x > 30 && z > 28) h = -6.0f;
            heights.push_back(h);
        }
    return heights;
}

struct TriangleLog : btTriangleCallback {
    void processTriangle(btVector3* corners, int part, int index) override {
        for (int c = 0; c < 3; ++c)
            for (int axis = 0; axis < 3; ++axis) met.push_back(std::bit_cast<uint32_t>(corners[c][axis]));
        met.push_back(uint32_t(part));
        met.push_back(uint32_t(index));
        ++triangles;
    }
    std::vector<uint32_t> met;
    int triangles = 0;
};

TEST(TerrainShape, HandsOnTheTrianglesBulletFindsUnderABox) {
    const std::vector<float> heights = Heights();
    TerrainShape shape(kColumns, kRows, heights.data(), -8.0f, 16.0f);
    shape.setLocalScaling(btVector3(3.0f, 1.0f, 2.5f));
    std::mt19937 random(11);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    int boxesWithTriangles = 0, boxesAboveTheGround = 0;
    for (int i = 0; i < 4000; ++i) {
        // Cars' boxes on and above the ground, big and small, some reaching past the field's edges.
        const btVector3 centre(uniform(-70, 70), uniform(-8, 10), uniform(-52, 52));
        const btVector3 half(uniform(0.2f, 6), uniform(0.1f, 2), uniform(0.2f, 6));
        TriangleLog expected, actual;
        shape.btHeightfieldTerrainShape::processAllTriangles(&expected, centre - half, centre + half);
        shape.processAllTriangles(&actual, centre - half, centre + half);
        ASSERT_EQ(actual.met, expected.met) << "box at " << centre.x() << " " << centre.y() << " " << centre.z();
        boxesWithTriangles += expected.triangles > 0;
        boxesAboveTheGround += expected.triangles == 0;
    }
    EXPECT_GT(boxesWithTriangles, 1000);
    EXPECT_GT(boxesAboveTheGround, 1000);
}

TEST(TerrainShape, LetsOffOnlyRaysThatBulletSeesMissTheGround) {
    const std::vector<float> heights = Heights();
    TerrainShape shape(kColumns, kRows, heights.data(), -8.0f, 16.0f);
    shape.setLocalScaling(btVector3(3.0f, 1.0f, 2.5f));
    btCollisionObject ground;
    ground.setCollisionShape(&shape);
    ground.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(120, 3, -40)));
    const btTransform toGround = ground.getWorldTransform().inverse();

    // Bullet's answer for a ray that already hit something (a road) at `fraction` of its way.
    auto bulletHits = [&](const btVector3& from, const btVector3& to, btScalar fraction) {
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_closestHitFraction = fraction;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &ground, &shape,
                                        ground.getWorldTransform(), ray);
        return ray.hasHit();
    };
    // The ground's height under a point of the world, as a ray straight down finds it.
    auto groundUnder = [&](btScalar x, btScalar z) {
        btCollisionWorld::ClosestRayResultCallback ray(btVector3(x, 50, z), btVector3(x, -50, z));
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), ray.m_rayFromWorld),
                                        btTransform(btMatrix3x3::getIdentity(), ray.m_rayToWorld), &ground, &shape,
                                        ground.getWorldTransform(), ray);
        return ray.hasHit() ? ray.m_hitPointWorld.y() : btScalar(-100);
    };

    std::mt19937 random(17);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    int letOff = 0, stoppedAboveTheTerrace = 0, stoppedAboveTheTerraceLetOff = 0;
    for (int i = 0; i < 20000; ++i) {
        // A quarter of them over the flat terrace, as a road's ground is.
        const bool overTheTerrace = i % 4 == 1;
        const btVector3 at = overTheTerrace ? ground.getWorldTransform() * btVector3(uniform(-32, -16), 0, uniform(-31, 4))
                                            : btVector3(uniform(60, 180), 0, uniform(-100, 20));
        const btScalar x = at.x(), z = at.z();
        const btScalar groundY = groundUnder(x, z);
        // A wheel's ray, a little tipped, from above the ground to below it, stopped by a road
        // whose surface lies from 20 cm above the ground to 2 cm below it; and a few long ones.
        const btVector3 from(x, groundY + uniform(0.3f, 2.0f), z);
        const btVector3 down = btVector3(uniform(-0.3f, 0.3f), -1, uniform(-0.3f, 0.3f)).normalized();
        const btVector3 to = i % 50 == 0 ? from + btVector3(uniform(-30, 30), uniform(-5, 5), uniform(-30, 30))
                                          : from + down * uniform(0.5f, 3.0f);
        const btScalar roadAbove = i % 4 == 0 ? uniform(-0.02f, 0.05f) : uniform(-0.02f, 0.2f);
        const btScalar toRoad = (from.y() - (groundY + roadAbove)) / (from.y() - to.y());
        for (const btScalar fraction : {btScalar(1), std::clamp(toRoad, btScalar(0.01), btScalar(1))}) {
            if (!shape.MissesBefore(toGround * from, toGround * to, fraction)) continue;
            ++letOff;
            ASSERT_FALSE(bulletHits(from, to, fraction)) << "ray from " << from.x() << " " << from.y() << " "
                                                         << from.z() << " to " << to.x() << " " << to.y() << " "
                                                         << to.z() << ", fraction " << fraction;
        }
        if (overTheTerrace && roadAbove > 0.05f) {
            ++stoppedAboveTheTerrace;
            stoppedAboveTheTerraceLetOff += shape.MissesBefore(toGround * from, toGround * to, toRoad);
        }
    }
    EXPECT_GT(letOff, 5000);
    EXPECT_GT(stoppedAboveTheTerraceLetOff, stoppedAboveTheTerrace * 9 / 10)
        << "rays stopped 5 cm or more above flat ground are let off";
}

}  // namespace
