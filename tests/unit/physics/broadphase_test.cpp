// The broadphase that keeps the tree at rest's answers for moving boxes, against Bullet's own: the
// same pairs, made in the same order, whatever moves, rests, comes or goes.

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/physics/broadphase.h"

namespace {

std::vector<std::pair<int, int>> PairsOf(btBroadphaseInterface& broadphase) {
    std::vector<std::pair<int, int>> pairs;
    const btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i)
        pairs.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
    return pairs;
}

// Two broadphases given the same boxes in the same order.
struct Twins {
    engine::Broadphase kept;
    btDbvtBroadphase bullet;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> proxies;

    ~Twins() {
        while (!proxies.empty()) Remove(proxies.size() - 1);
    }

    size_t Add(const btVector3& low, const btVector3& high) {
        proxies.emplace_back(kept.createProxy(low, high, 0, nullptr, 1, -1, nullptr),
                             bullet.createProxy(low, high, 0, nullptr, 1, -1, nullptr));
        return proxies.size() - 1;
    }
    void Remove(size_t i) {
        kept.destroyProxy(proxies[i].first, nullptr);
        bullet.destroyProxy(proxies[i].second, nullptr);
        proxies.erase(proxies.begin() + std::ptrdiff_t(i));
    }
    ::testing::AssertionResult Move(size_t i, const btVector3& low, const btVector3& high) {
        kept.setAabb(proxies[i].first, low, high, nullptr);
        bullet.setAabb(proxies[i].second, low, high, nullptr);
        return Same();
    }
    ::testing::AssertionResult Step() {
        kept.calculateOverlappingPairs(nullptr);
        // Ours leaves the tree at rest unsorted; so does Bullet's here, or the trees would part.
        bullet.m_fixedleft = 0;
        bullet.calculateOverlappingPairs(nullptr);
        return Same();
    }
    ::testing::AssertionResult Same() {
        if (PairsOf(kept) != PairsOf(bullet)) return ::testing::AssertionFailure() << "the pairs differ";
        if (kept.m_newpairs != bullet.m_newpairs) return ::testing::AssertionFailure() << "the count of new pairs differs";
        return ::testing::AssertionSuccess();
    }
};

TEST(Broadphase, MovingBoxesMeetWhatBulletsSearchMeetsInItsOrder) {
    std::mt19937 random(11);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto chance = [&](float p) { return uniform(0, 1) < p; };
    Twins twins;
    // Scenery: boxes standing close together, some overlapping, most small, a few long (kerbs).
    auto addScenery = [&](const btVector3& near, float spread) {
        const btVector3 at = near + btVector3(uniform(-spread, spread), 0, uniform(-spread, spread));
        const btVector3 half(uniform(0.1f, 1.0f), uniform(0.1f, 0.5f), chance(0.2f) ? uniform(3, 12) : uniform(0.1f, 1.0f));
        return twins.Add(at - half, at + half);
    };
    for (int i = 0; i < 300; ++i) addScenery(btVector3(0, 0, 0), 25);
    struct Mover {
        size_t proxy;
        btVector3 at, velocity;
        int pausedSteps;
    };
    std::vector<Mover> movers;
    const btVector3 half(0.9f, 0.6f, 2.1f);
    // Crowded, so that a mover often meets another and a piece of scenery in the same step.
    for (int i = 0; i < 12; ++i) {
        const btVector3 at(uniform(-20, 20), 0, uniform(-20, 20));
        movers.push_back({twins.Add(at - half, at + half), at, btVector3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)), 0});
    }
    ASSERT_TRUE(twins.Step());
    ASSERT_TRUE(twins.Step());
    for (int step = 0; step < 1500; ++step) {
        for (Mover& mover : movers) {
            // Now and then a mover stands still long enough to join the tree at rest, or is
            // thrown far off, or swerves.
            if (mover.pausedSteps > 0) {
                --mover.pausedSteps;
                continue;
            }
            if (chance(0.01f)) mover.pausedSteps = 4;
            if (chance(0.05f)) mover.velocity = btVector3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f));
            mover.at += chance(0.01f) ? btVector3(uniform(-20, 20), 0, uniform(-20, 20)) : mover.velocity;
            mover.at.setX(btClamped(mover.at.x(), -25.0f, 25.0f));
            mover.at.setZ(btClamped(mover.at.z(), -25.0f, 25.0f));
            const btVector3 grown = half * uniform(1.0f, 1.05f);
            ASSERT_TRUE(twins.Move(mover.proxy, mover.at - grown, mover.at + grown)) << "step " << step;
        }
        // The scenery around a mover changes: a piece is moved, taken away or put down.
        if (step % 7 == 0) {
            const Mover& near = movers[size_t(step / 7) % movers.size()];
            const int kind = std::uniform_int_distribution<int>(0, 2)(random);
            if (kind == 0) {
                addScenery(near.at, 3);
            } else {
                size_t pick = 0;
                float nearest = 1e9f;
                for (size_t i = 0; i < twins.proxies.size(); ++i) {
                    bool moving = false;
                    for (const Mover& mover : movers) moving = moving || mover.proxy == i;
                    const btVector3 centre = (twins.proxies[i].second->m_aabbMin + twins.proxies[i].second->m_aabbMax) / 2;
                    if (!moving && centre.distance(near.at) < nearest) {
                        nearest = centre.distance(near.at);
                        pick = i;
                    }
                }
                if (kind == 1) {
                    const btVector3 shift(uniform(-1, 1), 0, uniform(-1, 1));
                    ASSERT_TRUE(twins.Move(pick, twins.proxies[pick].second->m_aabbMin + shift,
                                           twins.proxies[pick].second->m_aabbMax + shift));
                } else {
                    twins.Remove(pick);
                    for (Mover& mover : movers)
                        if (mover.proxy > pick) --mover.proxy;
                }
            }
        }
        ASSERT_TRUE(twins.Step()) << "step " << step;
    }
    EXPECT_GT(twins.bullet.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
}

}  // namespace
