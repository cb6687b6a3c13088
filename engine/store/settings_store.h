#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
    // Opens or creates the store file. A file (or folder) that is not a usable store is renamed
    // to NAME.broken-YYYYmmdd-HHMMSS[-N] next to it and replaced by the last good copy, or by a
    // fresh store when there is none. A write-ahead log beside it that does not belong to it is
    // renamed to NAME-wal.foreign-... instead of being replayed. A store that can be read but not
    // written (a read-only folder) shows its progress and keeps changes in memory. When no file
    // can be used at all the store lives in memory for this run. All of it is traced, never thrown.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Trace& trace);
    static std::unique_ptr<SettingsStore> OpenInMemory(Trace& trace);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // A key that was never set reads 0.
    int32_t Get(std::string_view key) const;
    // Durable on return, unless a batch is open. A value the disk refuses is traced once, holds
    // for this run and is saved again with the next write that the disk takes.
    void Set(std::string_view key, int32_t value);
    // Copies the store to NAME.last-good, the copy Open falls back on when the file breaks. Meant
    // for moments the progress is known to be whole, such as the end of a level. False (traced)
    // when no copy was made.
    bool KeepLastKnownGood();
    // Empty when the store lives in memory.
    const std::filesystem::path& File() const { return file_; }
    // Every key with its value, in key order.
    const std::map<std::string, int32_t, std::less<>>& Values() const { return values_; }
    // NAME.last-good beside a store file.
    static std::filesystem::path LastGoodCopyOf(const std::filesystem::path& file);

private:
    friend class SettingsBatch;
    explicit SettingsStore(Trace& trace) : trace_(trace) {}
    // Writes every value not yet on disk in one transaction.
    void Flush();
    bool Commit();

    Trace& trace_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* bumpGeneration_ = nullptr;
    std::map<std::string, int32_t, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;
    int openBatches_ = 0;
    bool refusing_ = false;  // the last commit failed; traced once until one succeeds
};

// While one lives, Sets only change memory; when the last one goes they reach the disk together
// in one transaction, so a crash leaves either all of them or none.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : store_(&store) { ++store.openBatches_; }
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    SettingsStore* store_;
};

// $XDG_DATA_HOME/rickshaw, or $HOME/.local/share/rickshaw. Only computes the path.
std::filesystem::path DefaultDataDir();
// DIR/settings.db, creating DIR when it is missing. A directory that cannot be created is left
// for Open to report.
std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir);

}  // namespace engine
