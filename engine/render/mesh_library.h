#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/render/model_file.h"
#include "engine/assets/load_error.h"

namespace engine {

class MeshLibrary;

// Builds a mesh again whenever it is wanted. Ground and merged scenery are read by renderers
// alone, each of which copies a mesh to the GPU once; keeping how to make them rather than their
// vertices spares a copy of the largest meshes of a level for as long as it is played.
using MeshMaker = std::function<MeshData(MeshLibrary&)>;

// The box around every corner of a mesh, its plainer forms included.
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Every mesh a scene may name: the basic shapes made in code, the models of the asset folder's
// models/ (built on first use), and meshes that scene components build when they load, such as
// terrain and roads. A world service: the renderer draws from it, the physics reads its
// triangles.
class MeshLibrary {
public:
    MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Reads every models/NAME.json under `assets`. A file with a problem is left out and its
    // error returned (file, JSON pointer, what is wrong); the good ones are kept.
    std::vector<LoadError> LoadModels(const std::filesystem::path& assets);

    // The names scenes may use: basic shapes and models, not the generated meshes.
    std::vector<std::string> Names() const;
    const ModelFile* Model(std::string_view name) const;
    size_t ModelCount() const { return models_.size(); }

    // Null for a name that has no mesh. Stays valid until that name is removed or replaced. A
    // made mesh is built by the first call and kept from then on.
    const MeshData* Find(std::string_view name);
    // The mesh under `name` for one reading, such as an upload: a kept mesh shared, a made mesh
    // built for this call alone and let go with the last pointer to it. Null for a name that has
    // no mesh.
    std::shared_ptr<const MeshData> Borrow(std::string_view name);
    // Changes whenever the mesh under `name` does, so a copy kept elsewhere (on the GPU) knows
    // when it is stale; 0 for a name that has no mesh yet.
    uint64_t Revision(std::string_view name) const;
    // True for a mesh added under a generated name (AddGenerated, AddMade): a piece of the world
    // built at run time, such as ground, a road or merged scenery, rather than a model.
    bool IsGenerated(std::string_view name) const;
    // Where a mesh lies without building it: a kept or built mesh's own box, or the one its
    // maker was added with; none for a name without a mesh or a made mesh added without one.
    std::optional<MeshBounds> Bounds(std::string_view name) const;
    // Bumps whenever a mesh is removed.
    uint64_t Removals() const { return removals_; }

    // Keeps a mesh built at run time under a new name that starts with `stem`, and returns it.
    std::string AddGenerated(std::string_view stem, MeshData mesh);
    void Replace(std::string_view name, MeshData mesh);
    // The same for a mesh kept as its maker. The maker may look up other meshes of the library,
    // and must make the same mesh every time until the name is replaced or removed. With its
    // bounds, which must hold all it makes, a renderer may wait to make it until it comes
    // into sight, and let it go again once out of sight.
    std::string AddMade(std::string_view stem, MeshMaker make,
                        std::optional<MeshBounds> bounds = std::nullopt);
    void ReplaceMade(std::string_view name, MeshMaker make,
                     std::optional<MeshBounds> bounds = std::nullopt);
    void Remove(std::string_view name);

private:
    struct Entry {
        std::unique_ptr<MeshData> mesh;  // null until first built
        MeshMaker make;                  // empty for a mesh kept as vertices
        std::optional<MeshBounds> bounds;  // of a made mesh, given with its maker
        uint64_t revision = 0;
        bool generated = false;
    };
    Entry* Slot(std::string_view name);

    std::map<std::string, ModelFile, std::less<>> models_;
    std::map<std::string, Entry, std::less<>> built_;
    uint64_t nextRevision_ = 1;
    uint64_t nextGenerated_ = 1;
    uint64_t removals_ = 0;
};

}  // namespace engine
