#pragma once

// Bullet's broadphase, telling when its tree of proxies at rest changes.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>

namespace engine {

// btDbvtBroadphase keeps the proxies that stood still over its last steps (all the scenery, and
// bodies asleep) in a tree of their own. That tree changes only when a proxy joins it, leaves it
// (moved or destroyed) or is re-sorted in it, and otherwise answers every question as it did
// before, in the same order; this broadphase counts those changes, so that an answer drawn from
// that tree can be kept while the count stands.
class Broadphase : public btDbvtBroadphase {
public:
    uint64_t RestingVersion() const { return restingVersion_; }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    void NoteIfResting(const btBroadphaseProxy* proxy) {
        if (static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++restingVersion_;
    }

    uint64_t restingVersion_ = 0;
};

}  // namespace engine
