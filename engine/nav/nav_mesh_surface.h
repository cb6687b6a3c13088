#pragma once

#include <memory>
#include <string>

#include "engine/core/class_info.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

// The scene's navigation mesh, baked from its static colliders when the scene starts (before
// any agent's first step) and dropped with the scene. `size` limits the bake to a box around
// the object; left at zero the whole scene is baked. A scene has one; agents find it themselves.
// `bakedFile` names its bake made ahead of time (`rickshaw bake-nav`) in the run's NavBakeFolder:
// the scene still gathers its colliders, but loads that file instead of baking while the file's
// stamp says it was baked from the very same.
class NavMeshSurface : public Component {
public:
    static void Describe(ClassInfo<NavMeshSurface>& c);

    // The mesh of the scene, baked at the first ask; null when the scene has no surface or its
    // bake found no ground (the reason is in the trace).
    static const NavMesh* Of(World& world);

    const NavMesh* Mesh();
    // Throws away the mesh so that the next ask bakes the scene as it stands now.
    void Rebake();
    void SetBakedFile(std::string name) { bakedFile_ = std::move(name); }

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    float cellSize_ = 0.3f;
    float agentRadius_ = 0.6f;
    float agentHeight_ = 2.0f;
    float maxClimb_ = 0.6f;
    float maxSlope_ = 45.0f;
    glm::vec3 size_{0.0f};
    std::string bakedFile_;
    std::unique_ptr<NavMesh> mesh_;
    bool baked_ = false;
};

}  // namespace engine
