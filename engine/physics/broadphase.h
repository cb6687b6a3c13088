#pragma once

// Bullet's broadphase, telling when its tree of proxies at rest changes, and keeping that tree's
// answers for the boxes that move through it.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// btDbvtBroadphase keeps the proxies that stood still over its last steps (all the scenery, and
// bodies asleep) in a tree of their own. That tree changes only when a proxy joins it, leaves it
// (moved or destroyed) or is re-sorted in it, and otherwise answers every question as it did
// before, in the same order; this broadphase counts those changes, so that an answer drawn from
// that tree can be kept while the count stands.
//
// Every step each moving box that outgrew its leaf is paired with what it meets in both trees,
// and the tree at rest holds thousands of pieces of scenery: a car searched it from its root at
// every step for the same few kerbs, road and ground. A moving proxy keeps the tree's answer for
// a box some metres wider than its own and, while the tree stands and its box stays inside, takes
// from it the leaves that its box meets. Those are the leaves Bullet's search would reach (a
// node's box holds its children's), in the order it would reach them (the same walk, pruned
// less), so the same pairs are made in the same order.
class Broadphase : public btDbvtBroadphase {
public:
    Broadphase();

    uint64_t RestingVersion() const { return restingVersion_; }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    // A moving proxy's last answer from the tree at rest.
    struct Kept {
        int proxy = -1;  // its unique id
        uint64_t version = UINT64_MAX;
        btDbvtVolume around;
        std::vector<const btDbvtNode*> leaves;  // in the order the tree's walk reaches them
    };
    // Moving proxies kept at once, each in the place its id gives it: the cars of a busy street.
    static constexpr size_t kKeptProxies = 32;

    void NoteIfResting(const btBroadphaseProxy* proxy) {
        if (static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++restingVersion_;
    }
    // Whether btDbvtBroadphase::setAabb will pair this moving proxy anew, and the leaf's box then.
    bool WillOutgrowLeaf(const btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDbvtVolume& leaf) const;
    // Pairs the proxy with what its leaf's box meets in the tree at rest, as that tree's search
    // would, in its order.
    void PairWithResting(btDbvtProxy& proxy, const btDbvtVolume& leaf);
    Kept& KeptFor(const btBroadphaseProxy& proxy);

    uint64_t restingVersion_ = 0;
    std::array<Kept, kKeptProxies> kept_;
};

}  // namespace engine
