/*
 * Keeps triangle meshes under names and builds a basic shape or model when it is first looked up.
 * Model files are read, checked against one another and stored as descriptions, which a later
 * lookup turns into vertices and plainer forms. Lookups try held entries first, then shapes, then
 * models, so an entry added under a name hides whatever else bears it. Entries can hold vertices,
 * a maker or both, and take their revisions from one shared counter.
 */
#include "engine/render/mesh_library.h"

#include <algorithm>
#include <glm/common.hpp>
#include <set>
#include <system_error>
#include <utility>

#include "engine/render/primitive_meshes.h"

namespace engine {

namespace {

using Factory = MeshData (*)();

const std::vector<std::pair<std::string_view, Factory>>& Primitives() {
    static const std::vector<std::pair<std::string_view, Factory>> factories = {
        {"box", &BoxMesh},           {"sphere", &SphereMesh}, {"cylinder", &CylinderMesh},
        {"cone", &ConeMesh},         {"ring", &RingMesh},     {"plane", &PlaneMesh},
        {"terrain", &TerrainMesh},   {"road", &RoadMesh},     {"puff", &PuffMesh},
    };
    return factories;
}

Factory PrimitiveNamed(std::string_view name) {
    for (const auto& [known, factory] : Primitives())
        if (known == name) return factory;
    return nullptr;
}

// The first model reached again while following `name`'s placed models, if any.
const ModelPart* FindCycle(const std::map<std::string, ModelFile, std::less<>>& models,
                           const ModelFile& model, std::set<std::string>& path) {
    if (!path.insert(model.name).second) return nullptr;
    for (const ModelPart& part : model.parts) {
        if (part.shape != ModelPart::Shape::Model) continue;
        // `path` is the chain from the starting model down to this one. If a places b and b places
        // a, the call for b sees {a, b} and returns b's part.
        if (path.count(part.model)) return &part;
        auto it = models.find(part.model);
        if (it == models.end()) continue;
        if (const ModelPart* cycle = FindCycle(models, it->second, path)) return cycle;
    }
    // Leaving the chain lets separate branches share a model: a door and a window that both place
    // one handle form no cycle.
    path.erase(model.name);
    return nullptr;
}

}  // namespace

MeshLibrary::MeshLibrary() = default;

std::vector<LoadError> MeshLibrary::LoadModels(const std::filesystem::path& assets) {
    std::vector<LoadError> errors;
    const std::filesystem::path folder = assets / "models";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return errors;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::map<std::string, ModelFile, std::less<>> read;
    for (const std::filesystem::path& file : files) {
        ModelFile model;
        if (auto error = ReadModelFile(file, model)) {
            errors.push_back(*error);
            continue;
        }
        // Slot tries the basic shapes before the models, so a model with such a name could not be
        // reached.
        if (PrimitiveNamed(model.name)) {
            errors.push_back({model.file, "/model", "'" + model.name + "' is a basic shape's name"});
            continue;
        }
        read.emplace(model.name, std::move(model));
    }
    // A model that places an unknown model, or itself through others, is left out as a whole,
    // and so, in turn, is every model that places it.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = read.begin(); it != read.end();) {
            std::optional<LoadError> error;
            for (const ModelPart& part : it->second.parts) {
                if (part.shape != ModelPart::Shape::Model || error) continue;
                auto placed = read.find(part.model);
                if (placed == read.end()) {
                    error = LoadError{it->second.file, part.where + "/model", "no model '" + part.model + "'"};
                    continue;
                }
                for (const auto& [name, colour] : part.recolour)
                    if (!placed->second.palette.count(name) && !error)
                        error = LoadError{it->second.file, part.where + "/palette/" + name,
                                          "model '" + part.model + "' has no colour '" + name + "' to replace"};
            }
            std::set<std::string> path;
            if (!error)
                if (const ModelPart* cycle = FindCycle(read, it->second, path))
                    error = LoadError{it->second.file, cycle->where + "/model",
                                      "'" + cycle->model + "' ends up placing itself"};
            if (error) {
                errors.push_back(*error);
                it = read.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    // Dropping the built mesh makes the next lookup use the new description; pointers that Find
    // gave out for that name end here.
    for (auto& [name, model] : read) {
        built_.erase(name);
        models_.insert_or_assign(name, std::move(model));
    }
    return errors;
}

std::vector<std::string> MeshLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Primitives()) names.emplace_back(name);
    for (const auto& [name, model] : models_) names.push_back(name);
    return names;
}

const ModelFile* MeshLibrary::Model(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

// Builds before inserting, so an unknown name leaves no entry behind. A made mesh's entry may come
// back with `mesh` still null.
MeshLibrary::Entry* MeshLibrary::Slot(std::string_view name) {
    auto it = built_.find(name);
    if (it != built_.end()) return &it->second;
    std::unique_ptr<MeshData> mesh;
    if (Factory factory = PrimitiveNamed(name)) {
        mesh = std::make_unique<MeshData>(factory());
    } else if (const ModelFile* model = Model(name)) {
        const ModelLookup find = [this](std::string_view inner) { return Model(inner); };
        mesh = std::make_unique<MeshData>(BuildModel(*model, find));
        // A plainer form is worth another copy on the GPU only when it saves a good share of
        // the triangles of the finer one; fewer facets round a shape can reach a little beyond
        // the finer form's box.
        auto keep = [&mesh](MeshData plainer, std::vector<MeshVertex>& into) {
            // The far form is measured against the full mesh, the coarse one against the far form
            // if that was kept, so far must be tried first.
            const std::vector<MeshVertex>& finer =
                mesh->farVertices.empty() ? mesh->vertices : mesh->farVertices;
            // Against 1200 finer vertices, 900 gives 3600 >= 3600 and is dropped, while 897 gives
            // 3588 and is kept.
            if (plainer.vertices.empty() || plainer.vertices.size() * 4 >= finer.size() * 3) return;
            mesh->boundsMin = glm::min(mesh->boundsMin, plainer.boundsMin);
            mesh->boundsMax = glm::max(mesh->boundsMax, plainer.boundsMax);
            into = std::move(plainer.vertices);
        };
        keep(BuildModel(*model, find, ModelDetail::Far), mesh->farVertices);
        // On a model smaller than this every part is small: far off it keeps its far form.
        constexpr float kCoarseModelSize = 5.0f;
        const glm::vec3 size = mesh->boundsMax - mesh->boundsMin;
        if (std::max({size.x, size.y, size.z}) >= kCoarseModelSize)
            keep(BuildModel(*model, find, ModelDetail::Coarse), mesh->coarseVertices);
    } else {
        return nullptr;
    }
    Entry& entry = built_[std::string(name)];
    entry.mesh = std::move(mesh);
    // Counting starts at 1, which leaves 0 for "no entry", and a name removed and built again gets
    // a number it never had.
    entry.revision = nextRevision_++;
    return &entry;
}

const MeshData* MeshLibrary::Find(std::string_view name) {
    Entry* entry = Slot(name);
    if (!entry) return nullptr;
    // The maker must not remove or replace its own name while it runs: `entry` and the running
    // maker both live in that map node.
    if (!entry->mesh && entry->make) entry->mesh = std::make_unique<MeshData>(entry->make(*this));
    return entry->mesh.get();
}

std::shared_ptr<const MeshData> MeshLibrary::Borrow(std::string_view name) {
    Entry* entry = Slot(name);
    if (!entry) return nullptr;
    // The empty owner makes a pointer that owns nothing, so holding it does not keep the mesh
    // alive once the name is replaced or removed.
    if (entry->mesh) return std::shared_ptr<const MeshData>(std::shared_ptr<void>(), entry->mesh.get());
    if (!entry->make) return nullptr;
    // The maker may add models to the library, which moves no entry: std::map keeps its nodes.
    return std::make_shared<const MeshData>(entry->make(*this));
}

uint64_t MeshLibrary::Revision(std::string_view name) const {
    auto it = built_.find(name);
    return it == built_.end() ? 0 : it->second.revision;
}

bool MeshLibrary::IsGenerated(std::string_view name) const {
    auto it = built_.find(name);
    return it != built_.end() && it->second.generated;
}

std::optional<MeshBounds> MeshLibrary::Bounds(std::string_view name) const {
    auto it = built_.find(name);
    // Looks only at held entries, so a basic shape or model has no bounds until a lookup has built
    // it.
    if (it != built_.end()) {
        const Entry& entry = it->second;
        if (entry.mesh) return MeshBounds{entry.mesh->boundsMin, entry.mesh->boundsMax};
        return entry.bounds;
    }
    return std::nullopt;
}

std::string MeshLibrary::AddGenerated(std::string_view stem, MeshData mesh) {
    // AddMade draws on the same counter, so equal stems still give different names, such as wall#1
    // and then wall#2.
    std::string name = std::string(stem) + "#" + std::to_string(nextGenerated_++);
    Replace(name, std::move(mesh));
    // Replace creates the entry and leaves this mark alone, so replacing the mesh later keeps it
    // generated.
    built_[name].generated = true;
    return name;
}

void MeshLibrary::Replace(std::string_view name, MeshData mesh) {
    Entry& entry = built_[std::string(name)];
    entry.mesh = std::make_unique<MeshData>(std::move(mesh));
    entry.make = nullptr;
    entry.bounds.reset();
    entry.revision = nextRevision_++;
}

std::string MeshLibrary::AddMade(std::string_view stem, MeshMaker make,
                                 std::optional<MeshBounds> bounds) {
    std::string name = std::string(stem) + "#" + std::to_string(nextGenerated_++);
    ReplaceMade(name, std::move(make), bounds);
    built_[name].generated = true;
    return name;
}

void MeshLibrary::ReplaceMade(std::string_view name, MeshMaker make,
                              std::optional<MeshBounds> bounds) {
    Entry& entry = built_[std::string(name)];
    // Find, Borrow and Bounds look at `mesh` first, so an old one left here would hide the new
    // maker.
    entry.mesh.reset();
    entry.make = std::move(make);
    entry.bounds = bounds;
    entry.revision = nextRevision_++;
}

void MeshLibrary::Remove(std::string_view name) {
    auto it = built_.find(name);
    if (it == built_.end()) return;
    // For a basic shape or model this forgets only the built form; the next lookup builds it again
    // under a new revision.
    built_.erase(it);
    ++removals_;
}

}  // namespace engine
