// A box against triangles, through the sifting pair test and through Bullet's own: the same
// contact points, bit for bit, step after step, wherever the box lies.

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/box_on_triangles.h"

namespace {

using engine::BoxOnTriangles;

// A road's kind of surface: long thin triangles across a gently curving ribbon with raised kerbs
// along both sides, laid over a bumpy ground of small squares.
std::unique_ptr<btTriangleMesh> RoadWithKerbs() {
    auto mesh = std::make_unique<btTriangleMesh>();
    // The ribbon climbs 2 cm per metre and swings up to 3 m sideways, so at s = 10 the centre is
    // about (10, 0.2, 2.52).
    auto centre = [](float s) { return btVector3(s, 0.02f * s, 3.0f * std::sin(s * 0.1f)); };
    for (int k = 0; k < 30; ++k) {
        const btVector3 a = centre(float(k)), b = centre(float(k + 1));
        const btVector3 across(0, 0, 1);
        for (float side : {-1.0f, 1.0f}) {
            // The kerb: a wall up from the road's edge, a top 0.35 m wide, 0.1 m up.
            const btVector3 edgeA = a + across * (3.5f * side), edgeB = b + across * (3.5f * side);
            const btVector3 up(0, 0.1f, 0), out = across * (0.35f * side);
            // The corner order is the same on both sides, so both walls are wound to face +z:
            // toward the road at the low z kerb, away from it at the other.
            mesh->addTriangle(edgeA, edgeB, edgeB + up);
            mesh->addTriangle(edgeA, edgeB + up, edgeA + up);
            mesh->addTriangle(edgeA + up, edgeB + up, edgeB + up + out);
            mesh->addTriangle(edgeA + up, edgeB + up + out, edgeA + up + out);
        }
        mesh->addTriangle(a - across * 3.5f, b - across * 3.5f, b + across * 3.5f);
        mesh->addTriangle(a - across * 3.5f, b + across * 3.5f, a + across * 3.5f);
    }
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 10; ++j) {
            const float x = float(i), z = -10.0f + 2.0f * float(j);
            // Height depends only on x and z, so neighbouring cells agree at shared corners. It
            // stays between -0.08 and -0.02, below the road, which starts at 0.
            auto at = [](float x, float z) { return btVector3(x, -0.05f + 0.03f * std::sin(x + z), z); };
            mesh->addTriangle(at(x, z), at(x + 1, z), at(x, z + 2));
            mesh->addTriangle(at(x + 1, z), at(x + 1, z + 2), at(x, z + 2));
        }
    return mesh;
}

struct Point {
    btVector3 onA, onB, normal;
    btScalar distance;
    int partA, indexA, partB, indexB;
};

// Compares three coordinates and leaves out the fourth float, which is padding. Unlike ==, this
// tells 0 from -0 and takes two NaNs with the same bits as equal.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// ASSERT_EQ on two vectors of points ends up here, so their order counts too. The same place
// reported on a neighbouring triangle is a difference, as the indices must match.
bool operator==(const Point& a, const Point& b) {
    return SameBits(a.onA, b.onA) && SameBits(a.onB, b.onB) && SameBits(a.normal, b.normal) &&
           std::memcmp(&a.distance, &b.distance, sizeof(btScalar)) == 0 && a.partA == b.partA &&
           a.indexA == b.indexA && a.partB == b.partB && a.indexB == b.indexB;
}

// One pair's algorithm kept from step to step, as the dispatcher keeps it while the pair lasts.
class Pair {
public:
    Pair(btCollisionDispatcher& dispatcher, btCollisionObject& first, btCollisionObject& second)
        : dispatcher_(dispatcher), first_(first), second_(second) {
        const btCollisionObjectWrapper a(nullptr, first.getCollisionShape(), &first, first.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper b(nullptr, second.getCollisionShape(), &second, second.getWorldTransform(), -1, -1);
        algorithm_ = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    ~Pair() {
        // The memory came from the dispatcher's allocator, so the destructor is called by hand and
        // the block handed back. The dispatcher must therefore outlive the pair.
        algorithm_->~btCollisionAlgorithm();
        dispatcher_.freeCollisionAlgorithm(algorithm_);
    }

    // The wrappers are made afresh to take the objects' present transforms. The algorithm stays,
    // and with it the contact points cached from earlier steps, which are part of what is
    // compared.
    std::vector<Point> Step() {
        const btCollisionObjectWrapper a(nullptr, first_.getCollisionShape(), &first_, first_.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper b(nullptr, second_.getCollisionShape(), &second_, second_.getWorldTransform(), -1,
                                         -1);
        btManifoldResult result(&a, &b);
        algorithm_->processCollision(&a, &b, info_, &result);
        btManifoldArray manifolds;
        algorithm_->getAllContactManifolds(manifolds);
        std::vector<Point> points;
        for (int m = 0; m < manifolds.size(); ++m)
            for (int i = 0; i < manifolds[m]->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifolds[m]->getContactPoint(i);
                points.push_back({p.getPositionWorldOnA(), p.getPositionWorldOnB(), p.m_normalWorldOnB,
                                  p.getDistance(), p.m_partId0, p.m_index0, p.m_partId1, p.m_index1});
            }
        return points;
    }

private:
    btCollisionDispatcher& dispatcher_;
    btCollisionObject& first_;
    btCollisionObject& second_;
    btCollisionAlgorithm* algorithm_ = nullptr;
    btDispatcherInfo info_;
};

// Members are built top to bottom: the configuration must exist before the dispatchers that point
// to it, and it goes last. Only sifting has the box creators registered.
struct Dispatchers {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher bullets{&configuration};
    btCollisionDispatcher sifting{&configuration};
    BoxOnTriangles::CreateFunc boxFirst{false}, boxSecond{true};
    Dispatchers() { BoxOnTriangles::Register(sifting, boxFirst, boxSecond); }
};

// Boxes of debris and of cars dropped near the surface, lying flat, tipped or tumbling, each
// stepped a few times as it drifts, with the box first in its pair or second.
void ExpectBulletsContacts(btCollisionObject& surface, const btVector3& low, const btVector3& high) {
    Dispatchers dispatchers;
    std::mt19937 random(11);
    auto uniform = [&](float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); };
    int touching = 0;
    for (int trial = 0; trial < 600; ++trial) {
        btBoxShape shape(btVector3(uniform(0.15f, 1.2f), uniform(0.1f, 0.6f), uniform(0.15f, 2.2f)));
        btCollisionObject box;
        box.setCollisionShape(&shape);
        // Of every three trials one lies flat, one is tipped by at most 0.02 rad, about a degree,
        // and one tumbles. With trial % 2 choosing the order below, each of the six combinations
        // gets 100 trials.
        const float tip = trial % 3 == 0 ? 0.0f : trial % 3 == 1 ? 0.02f : 3.0f;
        btQuaternion turn(btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).normalized(), uniform(-tip, tip));
        // Multiplied on the right, the turn about y acts first, so a flat box stays flat whatever
        // its heading.
        turn *= btQuaternion(btVector3(0, 1, 0), uniform(-3, 3));
        btVector3 at(uniform(low.x(), high.x()), uniform(low.y(), high.y()), uniform(low.z(), high.z()));
        const bool boxFirst = trial % 2 == 0;
        btCollisionObject& first = boxFirst ? box : surface;
        btCollisionObject& second = boxFirst ? surface : box;
        Pair expected(dispatchers.bullets, first, second), actual(dispatchers.sifting, first, second);
        for (int step = 0; step < 4; ++step) {
            box.setWorldTransform(btTransform(turn, at));
            const std::vector<Point> want = expected.Step();
            ASSERT_EQ(actual.Step(), want) << "trial " << trial << " step " << step;
            // Two empty lists are equal too, so steps with contacts are counted: more than a
            // quarter of the 2400 steps must have some.
            touching += !want.empty();
            at += btVector3(uniform(-0.05f, 0.05f), uniform(-0.04f, 0.01f), uniform(-0.05f, 0.05f));
            turn *= btQuaternion(btVector3(0, 0, 1), uniform(-0.02f, 0.02f));
        }
    }
    EXPECT_GT(touching, 600) << "the boxes reach the surface";
}

TEST(BoxOnTriangles, MakesBulletsContactsOnARoadWithKerbs) {
    const std::unique_ptr<btTriangleMesh> mesh = RoadWithKerbs();
    btBvhTriangleMeshShape shape(mesh.get(), true);
    btCollisionObject road;
    road.setCollisionShape(&shape);
    // Away from the origin, moving points between world and mesh space rounds. In the road's own
    // space the boxes start at x 1 to 29 and z -6 to 6.
    road.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(200, 3, -300)));
    ExpectBulletsContacts(road, btVector3(201, 2.9f, -306), btVector3(229, 4.2f, -294));
}

TEST(BoxOnTriangles, MakesBulletsContactsOnAHeightField) {
    constexpr int kSide = 33;
    std::vector<float> heights(kSide * kSide);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) heights[size_t(z * kSide + x)] = 0.4f * std::sin(0.5f * float(x)) * std::cos(0.3f * float(z));
    // The shape reads the heights in place, so the vector must outlive it. Bullet centres the
    // field: 33 samples a metre apart span -16 to 16, and box centres start at least 2 m inside
    // the rim.
    btHeightfieldTerrainShape shape(kSide, kSide, heights.data(), 1.0f, -1.0f, 1.0f, 1, PHY_FLOAT, false);
    btCollisionObject ground;
    ground.setCollisionShape(&shape);
    ExpectBulletsContacts(ground, btVector3(-14, -0.6f, -14), btVector3(14, 1.0f, 14));
}

}  // namespace
