#include "engine/physics/broadphase.h"

#include <cassert>

namespace engine {

namespace {

// How much wider than a moving box the tree at rest is asked about: a car at town speeds drives
// out of it in about ten steps.
constexpr btScalar kRestingReach = 2.0f;
// Leaves of the tree at rest within that reach, with room to spare: kept from the start so that
// play does not grow the lists.
constexpr size_t kKeptLeafRoom = 128;

}  // namespace

Broadphase::Broadphase() {
    for (Kept& kept : kept_) kept.leaves.reserve(kKeptLeafRoom);
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    NoteIfResting(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

bool Broadphase::WillOutgrowLeaf(const btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDbvtVolume& leaf) const {
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const btDbvtVolume& now = proxy.leaf->volume;
    // Out of its leaf altogether, the proxy is put where its box is, as it is.
    if (!Intersect(now, box)) {
        leaf = box;
        return true;
    }
    if (now.Contain(box)) return false;
    // Otherwise the leaf grows by the margin and by the prediction, on the side it moves to.
    btVector3 ahead = (proxy.m_aabbMax - proxy.m_aabbMin) / 2 * m_prediction;
    const btVector3 delta = aabbMin - proxy.m_aabbMin;
    for (int axis = 0; axis < 3; ++axis)
        if (delta[axis] < 0) ahead[axis] = -ahead[axis];
    leaf = box;
    leaf.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    leaf.SignedExpand(ahead);
    return true;
}

Broadphase::Kept& Broadphase::KeptFor(const btBroadphaseProxy& proxy) {
    Kept& kept = kept_[static_cast<size_t>(proxy.m_uniqueId) % kKeptProxies];
    if (kept.proxy != proxy.m_uniqueId) {
        kept.proxy = proxy.m_uniqueId;
        kept.version = UINT64_MAX;
    }
    return kept;
}

void Broadphase::PairWithResting(btDbvtProxy& proxy, const btDbvtVolume& leaf) {
    const btDbvt& resting = m_sets[FIXED_SET];
    if (!resting.m_root) return;
    Kept& kept = KeptFor(proxy);
    if (kept.version != restingVersion_ || !kept.around.Contain(leaf)) {
        struct Leaves : btDbvt::ICollide {
            explicit Leaves(std::vector<const btDbvtNode*>& met) : met_(met) {}
            void Process(const btDbvtNode* node) override { met_.push_back(node); }
            std::vector<const btDbvtNode*>& met_;
        };
        kept.version = restingVersion_;
        kept.around = leaf;
        kept.around.Expand(btVector3(kRestingReach, kRestingReach, kRestingReach));
        kept.leaves.clear();
        Leaves leaves(kept.leaves);
        resting.collideTV(resting.m_root, kept.around, leaves);
    }
    for (const btDbvtNode* node : kept.leaves)
        if (Intersect(node->volume, leaf)) {
            m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data), &proxy);
            ++m_newpairs;
        }
}

// A proxy at rest that is given a box, even its old one, leaves the tree of those at rest.
void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume leaf;
    if (proxy->stage == STAGECOUNT || m_deferedcollide || !WillOutgrowLeaf(*proxy, aabbMin, aabbMax, leaf)) {
        NoteIfResting(proxy);
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet pairs the proxy with the tree at rest first, then with the moving ones; it is given
    // no tree at rest to search, and the pairs with that tree are made here, before.
    PairWithResting(*proxy, leaf);
    btDbvt& resting = m_sets[FIXED_SET];
    btDbvtNode* root = resting.m_root;
    resting.m_root = nullptr;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    resting.m_root = root;
    assert(!NotEqual(proxy->leaf->volume, leaf) && "the leaf's box was foreseen as Bullet sets it");
}

// A step moves the proxies that have stood still long enough into the tree of those at rest: each
// adds leaves. Bullet would also re-sort a hundredth of that tree each step for a hundred steps
// after any proxy joined it, and one joins it whenever a body falls asleep: with debris settling
// all the time that never stopped, a tenth of a step of the demolition road (most of it cache
// misses), and it kept changing the tree whose answers the wheels keep. The tree holds scenery
// and bodies at rest, each put where it fits best as it comes, and is not re-sorted; the checks
// of its root and path stay for a tree changed otherwise.
void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    const btDbvt& resting = m_sets[FIXED_SET];
    const btDbvtNode* root = resting.m_root;
    const int leaves = resting.m_leaves;
    const unsigned path = resting.m_opath;
    m_fixedleft = 0;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (resting.m_root != root || resting.m_leaves != leaves || resting.m_opath != path) ++restingVersion_;
}

}  // namespace engine
