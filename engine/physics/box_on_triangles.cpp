#include "engine/physics/box_on_triangles.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace engine {

namespace {

// Both the gaps worked out here and Bullet's distances are rounded; a triangle is passed over
// only when it lies clear by this much more than the manifold's reach.
constexpr btScalar kRoundingAllowance = 0.01f;

static_assert(sizeof(BoxOnTriangles) <= sizeof(btConvexConcaveCollisionAlgorithm),
              "the dispatcher's pool holds algorithms as large as Bullet's own");

}  // namespace

BoxInConcaveSpace::BoxInConcaveSpace(const btBoxShape& box, const btTransform& boxInConcave, btScalar reach)
    : half_(box.getHalfExtentsWithMargin()), center_(boxInConcave.getOrigin()), reach_(reach) {
    for (int a = 0; a < 3; ++a) axis_[a] = boxInConcave.getBasis().getColumn(a);
}

btScalar BoxInConcaveSpace::Radius(const btVector3& direction) const {
    return half_.x() * std::abs(axis_[0].dot(direction)) + half_.y() * std::abs(axis_[1].dot(direction)) +
           half_.z() * std::abs(axis_[2].dot(direction));
}

// `direction` need not be of unit length: the gap and the reach are compared at its own scale.
bool BoxInConcaveSpace::ApartAlong(const btVector3& direction, const btVector3* corners) const {
    const btScalar centre = direction.dot(center_);
    const btScalar d0 = direction.dot(corners[0]) - centre;
    const btScalar d1 = direction.dot(corners[1]) - centre;
    const btScalar d2 = direction.dot(corners[2]) - centre;
    const btScalar radius = Radius(direction);
    const btScalar gap = std::max(std::min({d0, d1, d2}) - radius, -radius - std::max({d0, d1, d2}));
    return gap > 0 && gap * gap > reach_ * reach_ * direction.length2();
}

bool BoxInConcaveSpace::Clear(const btVector3* corners) const {
    for (const btVector3& axis : axis_)
        if (ApartAlong(axis, corners)) return true;
    const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    if (ApartAlong(normal, corners)) return true;
    for (int e = 0; e < 3; ++e)
        if (ApartAlong(normal.cross(corners[(e + 1) % 3] - corners[e]), corners)) return true;
    return false;
}

namespace {

// Hands Bullet's triangle callback only the triangles that may lie within the box's reach. The
// box is placed in the triangles' space only once a triangle meets its bounding box: most boxes
// over a height field or a mesh meet none.
class SiftedTriangles : public btTriangleCallback {
public:
    SiftedTriangles(btConvexTriangleCallback& each, const btCollisionObjectWrapper& boxSide,
                    const btCollisionObjectWrapper& triangleSide, btScalar reach)
        : each_(each), boxSide_(boxSide), triangleSide_(triangleSide), reach_(reach) {}

    void processTriangle(btVector3* corners, int part, int index) override {
        if (!TestTriangleAgainstAabb2(corners, each_.getAabbMin(), each_.getAabbMax())) return;
        if (!near_)
            near_.emplace(*static_cast<const btBoxShape*>(boxSide_.getCollisionShape()),
                          triangleSide_.getWorldTransform().inverseTimes(boxSide_.getWorldTransform()), reach_);
        if (!near_->Clear(corners)) each_.processTriangle(corners, part, index);
    }

private:
    btConvexTriangleCallback& each_;
    const btCollisionObjectWrapper& boxSide_;
    const btCollisionObjectWrapper& triangleSide_;
    btScalar reach_;
    std::optional<BoxInConcaveSpace> near_;
};

}  // namespace

BoxOnTriangles::BoxOnTriangles(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      triangles_(info.m_dispatcher1, body0, body1, swapped),
      swapped_(swapped) {}

void BoxOnTriangles::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
    const btCollisionObjectWrapper* boxSide = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* triangleSide = swapped_ ? body0 : body1;
    const auto& concave = *static_cast<const btConcaveShape*>(triangleSide->getCollisionShape());
    const btScalar triangleMargin = concave.getMargin();

    resultOut->setPersistentManifold(triangles_.m_manifoldPtr);
    triangles_.setTimeStepAndCounters(triangleMargin, dispatchInfo, boxSide, triangleSide, resultOut);
    triangles_.m_manifoldPtr->setBodies(boxSide->getCollisionObject(), triangleSide->getCollisionObject());

    // Bullet's closest-point test of a box and a triangle reports the distance between their
    // cores less both margins, and the manifold keeps a point only within its breaking threshold.
    // The box's full extent reaches a margin beyond its core, so the gap to it falls short of
    // the reported distance by the triangle's margin at most.
    const btScalar reach = triangleMargin + triangles_.m_manifoldPtr->getContactBreakingThreshold() +
                           resultOut->m_closestPointDistanceThreshold + kRoundingAllowance;
    SiftedTriangles sifted(triangles_, *boxSide, *triangleSide, reach);
    concave.processAllTriangles(&sifted, triangles_.getAabbMin(), triangles_.getAabbMax());

    resultOut->refreshContactPoints();
    triangles_.clearWrapperData();
}

void BoxOnTriangles::getAllContactManifolds(btManifoldArray& manifolds) {
    if (triangles_.m_manifoldPtr) manifolds.push_back(triangles_.m_manifoldPtr);
}

btCollisionAlgorithm* BoxOnTriangles::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxOnTriangles));
    return new (memory) BoxOnTriangles(info, body0, body1, m_swapped);
}

void BoxOnTriangles::Register(btCollisionDispatcher& dispatcher, CreateFunc& boxFirst, CreateFunc& boxSecond) {
    for (int concave : {TRIANGLE_MESH_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, concave, &boxFirst);
        dispatcher.registerCollisionCreateFunc(concave, BOX_SHAPE_PROXYTYPE, &boxSecond);
    }
}

}  // namespace engine
