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

// A step moves the proxies that have stood still long enough into the tree of those at rest, and
// re-sorts a few of that tree's leaves for some steps after: each adds leaves or advances the
// tree's path of re-sorting.
void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    const btDbvt& resting = m_sets[FIXED_SET];
    const btDbvtNode* root = resting.m_root;
    const int leaves = resting.m_leaves;
    const unsigned path = resting.m_opath;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (resting.m_root != root || resting.m_leaves != leaves || resting.m_opath != path) ++restingVersion_;
}

}  // namespace engine
