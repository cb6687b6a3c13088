#include "engine/nav/nav_geometry.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <iterator>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

bool MovesWithABody(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        for (Rigidbody* body : o->GetComponents<Rigidbody>())
            if (body->IsEnabled() && !body->IsKinematic()) return true;
    return false;
}

glm::vec3 ToWorld(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

}  // namespace

// Extends the bounds by the corners and says whether they reach into the kept span across.
template <size_t N>
bool Offer(NavGeometry& g, const glm::vec3 (&corners)[N]) {
    glm::vec3 low(NavGeometry::kFar), high(-NavGeometry::kFar);
    for (const glm::vec3& p : corners) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    g.boundsMin = glm::min(g.boundsMin, low);
    g.boundsMax = glm::max(g.boundsMax, high);
    return !(high.x < g.keepMin.x || low.x > g.keepMax.x || high.z < g.keepMin.y || low.z > g.keepMax.y);
}

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    ++offered;
    if (!Offer(*this, {a, b, c})) return;
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

void NavGeometry::AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = ToWorld(toWorld, center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    offered += 12;
    if (!Offer(*this, corners)) return;
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    // Counter-clockwise seen from outside, so Recast finds the top faces walkable.
    static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},   // -z, +z
                                          {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5},   // -x, +x
                                          {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7}};  // -y, +y
    for (const auto& face : kFaces)
        for (int corner : face) triangles.push_back(first + corner);
}

NavGeometry CollectStaticGeometry(const World& world, const PhysicsWorld* physics,
                                  const glm::vec3& keepMin, const glm::vec3& keepMax) {
    NavGeometry geometry;
    if (keepMax.x > keepMin.x && keepMax.y > keepMin.y && keepMax.z > keepMin.z) {
        geometry.keepMin = {keepMin.x, keepMin.z};
        geometry.keepMax = {keepMax.x, keepMax.z};
    }
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (Collider* collider : object.GetComponents<Collider>()) {
            if (!collider->IsEnabled() || collider->IsTrigger() || MovesWithABody(object)) continue;
            const ColliderShape shape = collider->Shape();
            const glm::mat4 toWorld = object.LocalToWorld();
            switch (shape.kind) {
                case ColliderShape::Kind::Box:
                    geometry.AddBox(toWorld, collider->Center(), shape.size);
                    break;
                case ColliderShape::Kind::Sphere:
                    geometry.AddBox(toWorld, collider->Center(), glm::vec3(shape.radius * 2.0f));
                    break;
                case ColliderShape::Kind::Capsule: {
                    glm::vec3 size(shape.radius * 2.0f);
                    size[shape.axis] = std::max(shape.height, shape.radius * 2.0f);
                    geometry.AddBox(toWorld, collider->Center(), size);
                    break;
                }
                case ColliderShape::Kind::Mesh: {
                    std::vector<glm::vec3> named;
                    const std::vector<glm::vec3>* corners = shape.triangles;
                    if (!corners && physics) {
                        named = physics->MeshTriangles(shape.meshName);
                        corners = &named;
                    }
                    if (!corners) break;
                    for (size_t i = 0; i + 2 < corners->size(); i += 3) {
                        const glm::vec3& c = collider->Center();
                        geometry.AddTriangle(ToWorld(toWorld, (*corners)[i] + c),
                                             ToWorld(toWorld, (*corners)[i + 1] + c),
                                             ToWorld(toWorld, (*corners)[i + 2] + c));
                    }
                    break;
                }
                case ColliderShape::Kind::HeightField: {
                    if (!shape.heights || shape.rows < 2 || shape.columns < 2) break;
                    const float halfX = 0.5f * shape.cellSize * float(shape.columns - 1);
                    const float halfZ = 0.5f * shape.cellSize * float(shape.rows - 1);
                    auto corner = [&](int i, int j) {
                        return ToWorld(
                            toWorld,
                            {-halfX + shape.cellSize * float(i),
                             (*shape.heights)[size_t(j) * size_t(shape.columns) + size_t(i)],
                             -halfZ + shape.cellSize * float(j)});
                    };
                    // Each corner is placed once, a row at a time: a level's ground has hundreds
                    // of thousands of them, and each one is shared by six triangles.
                    auto placeRow = [&](int j, std::vector<glm::vec3>& row) {
                        row.resize(size_t(shape.columns));
                        for (int i = 0; i < shape.columns; ++i) row[size_t(i)] = corner(i, j);
                    };
                    std::vector<glm::vec3> near, far;
                    placeRow(0, near);
                    // The same split of each cell as the physics makes.
                    for (int j = 0; j + 1 < shape.rows; ++j) {
                        placeRow(j + 1, far);
                        for (size_t i = 0; i + 1 < size_t(shape.columns); ++i) {
                            geometry.AddTriangle(near[i], far[i], near[i + 1]);
                            geometry.AddTriangle(near[i + 1], far[i], far[i + 1]);
                        }
                        std::swap(near, far);
                    }
                    break;
                }
            }
        }
    });
    return geometry;
}

}  // namespace engine
