#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMesh;

// The folder of a run's baked navigation files (the assets folder's nav/), one per run, and
// what surfaces that name a file do with it. In play they load the file when it was baked from
// what they would bake from now; `rickshaw bake-nav` has them bake afresh and write their files,
// or bake afresh and compare (the check that the shipped files are current).
class NavBakeFolder {
public:
    enum class Use { Load, Write, Compare };

    // What one surface's bake made of its file, under Write and Compare.
    struct Report {
        std::string file;
        std::string surface;
        bool ok = false;
        std::string detail;  // "written", "current", or what is wrong
    };

    explicit NavBakeFolder(std::filesystem::path root, Use use = Use::Load)
        : root_(std::move(root)), use_(use) {}

    const std::filesystem::path& Root() const { return root_; }
    Use GetUse() const { return use_; }
    void SetUse(Use use) { use_ = use; }

    // The file a surface names: a plain file name in the folder. Empty for anything else (a
    // path reaching out of the folder), with the reason.
    std::filesystem::path File(const std::string& name, std::string& why) const;

    // Under Load: the mesh in `name` if its stamp is `stamp`; null, with the reason, when the
    // file is missing, stale, damaged or refused.
    std::unique_ptr<NavMesh> Load(const std::string& name, uint64_t stamp, std::string& why) const;
    // Under Write and Compare: a fresh bake of `surface` (null when it found no ground), written
    // to or compared with its file; the outcome goes to Reports().
    void Take(const std::string& surface, const std::string& name, uint64_t stamp, const NavMesh* mesh,
              const std::string& bakeError);
    const std::vector<Report>& Reports() const { return reports_; }

private:
    std::filesystem::path root_;
    Use use_;
    std::vector<Report> reports_;
    std::map<std::string, uint64_t> written_;  // what this run wrote, by file name
};

}  // namespace engine
