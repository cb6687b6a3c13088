/*
 * Bakes or loads one mesh per surface on demand and lets code that holds only the World reach it.
 * Enabling a surface writes it into a slot shared through the World, and Of reads that slot. Mesh
 * does the work in a fixed order: settings, collected geometry, stamp, then load or build.
 * Whatever the result, it is kept until Rebake.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/world.h"
#include "engine/nav/nav_bake_file.h"
#include "engine/nav/nav_bake_folder.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// The surface enabled last holds the slot.
struct ActiveSurface {
    Ref<NavMeshSurface> surface;
};

}  // namespace

void NavMeshSurface::Describe(ClassInfo<NavMeshSurface>& c) {
    c.Field("cellSize", &NavMeshSurface::cellSize_)
        .Field("agentRadius", &NavMeshSurface::agentRadius_)
        .Field("agentHeight", &NavMeshSurface::agentHeight_)
        .Field("maxClimb", &NavMeshSurface::maxClimb_)
        .Field("maxSlope", &NavMeshSurface::maxSlope_)
        .Field("size", &NavMeshSurface::size_)
        .Field("bakedFile", &NavMeshSurface::bakedFile_)
        .Operation("Rebake", &NavMeshSurface::Rebake);
}

const NavMesh* NavMeshSurface::Of(World& world) {
    NavMeshSurface* surface = world.Shared<ActiveSurface>().surface.Get();
    return surface ? surface->Mesh() : nullptr;
}

void NavMeshSurface::OnEnable() {
    GetWorld().Shared<ActiveSurface>().surface = MakeRef(this);
}

void NavMeshSurface::OnDisable() {
    auto& active = GetWorld().Shared<ActiveSurface>();
    // Another surface enabled since may hold the slot; clearing it regardless would hide that one
    // from Of.
    if (active.surface.Get() == this) active.surface = {};
}

void NavMeshSurface::OnFirstFrame() {
    Mesh();
}

// Frees the mesh at once, so a pointer got earlier from Mesh or Of must not be used after this.
void NavMeshSurface::Rebake() {
    mesh_.reset();
    baked_ = false;
}

const NavMesh* NavMeshSurface::Mesh() {
    if (baked_) return mesh_.get();
    // Set before the work, so that a bake that fails stays null and is not tried again at each
    // ask.
    baked_ = true;
    NavBuildSettings settings;
    settings.cellSize = cellSize_;
    settings.agentRadius = agentRadius_;
    settings.agentHeight = agentHeight_;
    settings.maxClimb = maxClimb_;
    settings.maxSlope = maxSlope_;
    // The box ignores the object's rotation: size (40, 10, 40) at (100, 0, 0) gives (80, -5, -20)
    // to (120, 5, 20). One component at zero or below leaves both bounds at zero, which means no
    // limit.
    if (size_.x > 0 && size_.y > 0 && size_.z > 0) {
        settings.boundsMin = Owner().Position() - size_ * 0.5f;
        settings.boundsMax = Owner().Position() + size_ * 0.5f;
    }
    const NavGeometry geometry = CollectStaticGeometry(GetWorld(), GetWorld().Service<PhysicsWorld>(),
                                                       settings.boundsMin, settings.boundsMax);
    NavBakeFolder* folder = bakedFile_.empty() ? nullptr : GetWorld().Service<NavBakeFolder>();
    const uint64_t stamp = folder ? NavBakeStamp(geometry, settings) : 0;
    if (folder && folder->GetUse() == NavBakeFolder::Use::Load) {
        std::string why;
        mesh_ = folder->Load(bakedFile_, stamp, why);
        if (!mesh_) Log().Write("NavMeshSurface " + Owner().Name() + ": baking afresh: " + why);
    }
    std::string error;
    // Also reached when a load was refused, so a stale file costs time but not the mesh.
    if (!mesh_) mesh_ = NavMesh::Build(geometry, settings, error);
    // Outside Load the mesh was built just now; a failed build is handed over too, as null with
    // its error.
    if (folder && folder->GetUse() != NavBakeFolder::Use::Load)
        folder->Take(Owner().Name(), bakedFile_, stamp, mesh_.get(), error);
    // The same line whether the bake was made now or ahead of time: replays hash the trace, and
    // both are the very same mesh.
    if (mesh_)
        Log().Write("NavMeshSurface " + Owner().Name() + ": baked " +
                    std::to_string(mesh_->PolygonCount()) + " polygons from " +
                    std::to_string(geometry.offered) + " triangles");
    else
        Log().Write("NavMeshSurface " + Owner().Name() + ": no navigation mesh: " + error);
    return mesh_.get();
}

}  // namespace engine
