#include "engine/nav/nav_bake_folder.h"

#include <algorithm>

#include "engine/nav/nav_bake_file.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

bool SameTile(std::span<const unsigned char> a, const std::vector<unsigned char>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

std::filesystem::path NavBakeFolder::File(const std::string& name, std::string& why) const {
    const std::filesystem::path path(name);
    if (name.empty() || path != path.filename() || name == "." || name == ".." ||
        name.find('\\') != std::string::npos) {
        why = "'" + name + "' is not a file name in " + root_.string();
        return {};
    }
    return root_ / path;
}

std::unique_ptr<NavMesh> NavBakeFolder::Load(const std::string& name, uint64_t stamp, std::string& why) const {
    const std::filesystem::path file = File(name, why);
    if (file.empty()) return nullptr;
    const std::optional<NavBake> bake = ReadNavBake(file, why);
    if (!bake) {
        why = file.string() + " " + why;
        return nullptr;
    }
    if (bake->stamp != stamp) {
        why = file.string() + " is stale: it was baked from other geometry or settings";
        return nullptr;
    }
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::FromTileData(bake->tile, error);
    if (!mesh) why = file.string() + " is refused: " + error;
    return mesh;
}

void NavBakeFolder::Take(const std::string& surface, const std::string& name, uint64_t stamp, const NavMesh* mesh,
                         const std::string& bakeError) {
    Report& report = reports_.emplace_back(Report{name, surface, false, ""});
    const std::filesystem::path file = File(name, report.detail);
    if (file.empty()) return;
    if (!mesh) {
        report.detail = "no navigation mesh: " + bakeError;
        return;
    }
    if (use_ == Use::Compare) {
        std::string why;
        const std::optional<NavBake> bake = ReadNavBake(file, why);
        if (!bake)
            report.detail = why;
        else if (bake->stamp != stamp)
            report.detail = "stale: the scene now bakes from other geometry or settings";
        else if (!SameTile(mesh->TileData(), bake->tile))
            report.detail = "stale: the same input now bakes another mesh";
        else
            report = {name, surface, true, "current"};
        return;
    }
    if (auto [at, fresh] = written_.try_emplace(name, stamp); !fresh) {
        // Two scenes (or levels) that bake one file from different input would each find it stale.
        if (at->second != stamp) report.detail = "baked again from other geometry or settings in this run";
        else report = {name, surface, true, "written"};
        return;
    }
    if (WriteNavBake(file, NavBake{stamp, {mesh->TileData().begin(), mesh->TileData().end()}}, report.detail))
        report = {name, surface, true, "written"};
}

}  // namespace engine
