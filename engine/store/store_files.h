#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::store_files {

// NAME-wal, NAME-shm, NAME-journal and so on.
std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix);
bool Exists(const std::filesystem::path& path);

// Renames the file (or folder) to NAME.TAG-YYYYmmdd-HHMMSS[-N], never over an existing name, and
// takes its journals along so whatever they hold stays with it. Returns the new name, or sets ec
// and leaves everything where it was.
std::filesystem::path MoveAside(const std::filesystem::path& file, const char* tag, std::error_code& ec);

// A folder under the temp dir that is removed with everything in it when this goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Copies `from` to `to` byte for byte and syncs the copy; false (with ec) when it could not.
bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
// Flushes a file's data to the disk.
bool SyncFile(const std::filesystem::path& file);
// Syncs a folder so that a rename inside it survives power loss.
void SyncDir(const std::filesystem::path& dir);

}  // namespace engine::store_files
