#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/trace.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's progress: 32-bit integers under case-sensitive keys, kept in one SQLite file.
// Reads come from memory; every Set is committed and synced before it returns, so whatever the
// player has been shown survives a crash or a killed process. Not thread-safe.
class SettingsStore {
public:
    // Opens or creates the store file. A file that is not a usable store is renamed to
    // NAME.broken-YYYYmmdd-HHMMSS[-N] next to it and replaced by a fresh one; when no file can be
    // used at all the store lives in memory for this run. Either way it is traced, never thrown.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Trace& trace);
    static std::unique_ptr<SettingsStore> OpenInMemory(Trace& trace);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // A key that was never set reads 0.
    int32_t Get(std::string_view key) const;
    // Durable on return. A failed write is traced and the value still holds for this run.
    void Set(std::string_view key, int32_t value);
    // Empty when the store lives in memory.
    const std::filesystem::path& File() const { return file_; }

private:
    explicit SettingsStore(Trace& trace) : trace_(trace) {}

    Trace& trace_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int32_t, std::less<>> values_;
};

// $XDG_DATA_HOME/rickshaw, or $HOME/.local/share/rickshaw. Only computes the path.
std::filesystem::path DefaultDataDir();
// DIR/settings.db, creating DIR when it is missing. A directory that cannot be created is left
// for Open to report.
std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir);

}  // namespace engine
