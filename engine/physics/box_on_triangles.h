#pragma once

// A box against the triangles of a mesh or a height field, tested by Bullet's own convex-against-
// concave pair test, but only on the triangles that may lie within the box's contact reach.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

class btCollisionDispatcher;

namespace engine {

// A box in a concave shape's own space, for telling the triangles that lie plainly clear of it.
// A triangle is clear when, along one axis, it lies farther than `reach` beyond the box's (full)
// extent: the box's three axes, the triangle's normal and the three directions across its edges
// within its plane. Any such gap is a lower bound of the distance between the two, so a clear
// triangle is one that no closest-point test finds within `reach`.
class BoxInConcaveSpace {
public:
    BoxInConcaveSpace(const btBoxShape& box, const btTransform& boxInConcave, btScalar reach);

    bool Clear(const btVector3* corners) const;

private:
    // How far the box reaches from its centre along `direction`, at that direction's own scale.
    btScalar Radius(const btVector3& direction) const;
    bool ApartAlong(const btVector3& direction, const btVector3* corners) const;

    btVector3 axis_[3];
    btVector3 half_;
    btVector3 center_;
    btScalar reach_;
};

// Bullet's convex-against-concave algorithm for a box, with the same manifold and the same calls
// on the same triangles in the same order, except for the triangles that lie clear of the box
// farther than its manifold keeps a contact. Bullet runs its closest-point test (GJK) on every
// triangle whose box meets the box's, and a piece of debris lying on the road, or tumbling just
// over it, meets several long road triangles that it is nowhere near; each test costs thousands
// of instructions. A triangle passed over is one whose test would have added nothing: Bullet
// keeps only points closer than the manifold's breaking threshold.
ATTRIBUTE_ALIGNED16(class) BoxOnTriangles : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    BoxOnTriangles(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                   const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    // Bullet's dynamics world never asks a pair for its time of impact (its continuous collision
    // sweeps the bodies itself), and Bullet's own answer for a body without a motion threshold is 1.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool boxSecond) { m_swapped = boxSecond; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Uses it for boxes against triangle meshes and height fields, for the contacts of a step;
    // Bullet's closest-point queries keep its own. The create functions must outlive the
    // dispatcher's algorithms.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& boxFirst, CreateFunc& boxSecond);

private:
    btConvexTriangleCallback triangles_;
    bool swapped_;
};

}  // namespace engine
