#include "engine/physics/broadphase.h"

namespace engine {

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    NoteIfResting(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// A proxy at rest that is given a box, even its old one, leaves the tree of those at rest.
void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    NoteIfResting(proxy);
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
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
