#include "engine/store/settings_store.h"

#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "engine/store/store_files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int32_t, std::less<>>;

// Long enough to ride out another process checkpointing the same file, short enough that a
// stuck lock shows up as a traced failure instead of a frozen game.
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// One line describing the settings table's columns, empty when there is no such table.
constexpr const char* kDescribeTable =
    "SELECT ifnull(group_concat(d, ','), '') FROM (SELECT name || ' ' || upper(type) || ' ' || "
    "\"notnull\" || ' ' || pk AS d FROM pragma_table_info('settings') ORDER BY cid)";
constexpr std::string_view kExpectedTable = "key TEXT 1 1,value INTEGER 1 0";

// Broken: the file is there but is not a store, so it is moved aside. Unusable: the file may be
// fine but cannot be used now (permissions, locks, missing folder), so it is left alone.
enum class Verdict { Ok, Broken, Unusable };

struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

// Owns the handles while a file is being checked, so every early return closes them.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* bumpGeneration = nullptr;
    Values values;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(bumpGeneration);
        sqlite3_close(db);
        upsert = nullptr;
        bumpGeneration = nullptr;
        db = nullptr;
        values.clear();
    }
};

Outcome Failed(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool broken = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {broken ? Verdict::Broken : Verdict::Unusable,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// For pragmas and probes that answer with one text cell.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        out = text ? reinterpret_cast<const char*>(text) : "";
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Finalizing keeps the connection's error message, which Failed() reports.
    sqlite3_finalize(stmt);
    return rc;
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_FLOAT:
            return "real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

// Rows were only ever written by Set, so anything odd here was edited by hand. Such a row is
// reported and read leniently rather than costing the player the whole file.
int LoadValues(sqlite3* db, Trace& trace, Values& values) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const int type = sqlite3_column_type(stmt, 1);
        // Keys may hold NUL bytes, so take the length from SQLite rather than from strlen.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key = text ? std::string(text, size_t(sqlite3_column_bytes(stmt, 0))) : "";
        if (type != SQLITE_INTEGER) {
            trace.Write("store: \"" + key + "\" holds a " + TypeName(type) +
                        " instead of an integer; it reads 0 until it is set again");
            continue;
        }
        const sqlite3_int64 stored = sqlite3_column_int64(stmt, 1);
        const auto value = int32_t(std::clamp<sqlite3_int64>(stored, INT32_MIN, INT32_MAX));
        if (value != stored) {
            trace.Write("store: \"" + key + "\" holds " + std::to_string(stored) +
                        ", outside the 32-bit range; it reads " + std::to_string(value));
        }
        values.insert_or_assign(std::move(key), value);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every commit bumps the generation, so a write-ahead log always carries the store's identity
// and age in its frames; a log that says otherwise was not written against this file.
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS store_meta(id INTEGER NOT NULL, generation INTEGER NOT NULL)";
constexpr const char* kBumpGeneration = "UPDATE store_meta SET generation = generation + 1";

int64_t NewStoreId() {
    std::random_device device;
    return int64_t((uint64_t(device()) << 31) ^ device()) & INT64_MAX;
}

int EnsureMeta(sqlite3* db) {
    std::string rows;
    int rc = sqlite3_exec(db, kCreateMeta, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = QueryText(db, "SELECT count(*) FROM store_meta", rows);
    if (rc != SQLITE_OK || rows != "0") return rc;
    const std::string insert =
        "INSERT INTO store_meta(id, generation) VALUES(" + std::to_string(NewStoreId()) + ", 0)";
    return sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
}

Outcome OpenFile(const fs::path& file, Trace& trace, Connection& conn) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return {Verdict::Broken, "it is a folder"};
    int rc = sqlite3_open_v2(file.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return Failed(conn.db, rc);
    sqlite3_extended_result_codes(conn.db, 1);
    sqlite3_busy_timeout(conn.db, kBusyTimeoutMs);
    // SQLite quietly falls back to reading a file it may not write; progress would then be
    // shown but every change lost without a word.
    if (sqlite3_db_readonly(conn.db, "main") == 1) return {Verdict::Unusable, "it is read-only"};

    // All checks run before anything is written, so a damaged file is moved aside as found.
    std::string text;
    if ((rc = QueryText(conn.db, "PRAGMA integrity_check", text)) != SQLITE_OK)
        return Failed(conn.db, rc);
    if (text != "ok") return {Verdict::Broken, "integrity check: " + text};
    if ((rc = QueryText(conn.db, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK)
        return Failed(conn.db, rc);
    const bool fresh = text == "0";
    if (!fresh) {
        if ((rc = QueryText(conn.db, kDescribeTable, text)) != SQLITE_OK)
            return Failed(conn.db, rc);
        if (text.empty()) return {Verdict::Broken, "it has no settings table"};
        if (text != kExpectedTable)
            return {Verdict::Broken, "its settings table has the columns " + text};
    }

    if ((rc = QueryText(conn.db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK)
        return Failed(conn.db, rc);
    // Still durable in the old mode, just slower per write; worth knowing about, not fatal.
    if (text != "wal")
        trace.Write("store: " + file.string() + " stays in journal mode " + text + ", not WAL");
    if ((rc = sqlite3_exec(conn.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return Failed(conn.db, rc);
    if (fresh && (rc = sqlite3_exec(conn.db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return Failed(conn.db, rc);
    if ((rc = EnsureMeta(conn.db)) != SQLITE_OK) return Failed(conn.db, rc);
    if ((rc = LoadValues(conn.db, trace, conn.values)) != SQLITE_OK) return Failed(conn.db, rc);
    if ((rc = sqlite3_prepare_v3(conn.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &conn.upsert,
                                 nullptr)) != SQLITE_OK)
        return Failed(conn.db, rc);
    if ((rc = sqlite3_prepare_v3(conn.db, kBumpGeneration, -1, SQLITE_PREPARE_PERSISTENT,
                                 &conn.bumpGeneration, nullptr)) != SQLITE_OK)
        return Failed(conn.db, rc);
    return {};
}

// What a copy of a store file says about itself; the copy lives in a scratch folder so that
// opening it can neither replay nor delete anything beside the real file.
struct Identity {
    bool whole = false;  // passes the integrity check
    std::optional<int64_t> id;
    int64_t generation = 0;
};

Identity ReadIdentity(const fs::path& copy) {
    Identity identity;
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        QueryText(db, "PRAGMA integrity_check", text) == SQLITE_OK && text == "ok") {
        identity.whole = true;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT id, generation FROM store_meta", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            identity.id = sqlite3_column_int64(stmt, 0);
            identity.generation = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return identity;
}

// Why the write-ahead log beside `file` must not be replayed into it; empty when it may.
std::string ForeignLogReason(const fs::path& file) {
    const fs::path wal = store_files::Beside(file, "-wal");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0)
        return {};
    store_files::ScratchDir scratch;
    if (scratch.Path().empty()) return {};
    const fs::path base = scratch.Path() / "base.db";
    const fs::path replayed = scratch.Path() / "replayed.db";
    if (!store_files::CopyDurably(file, base, ec) || !store_files::CopyDurably(file, replayed, ec) ||
        !store_files::CopyDurably(wal, store_files::Beside(replayed, "-wal"), ec))
        return {};
    const Identity before = ReadIdentity(base);
    const Identity after = ReadIdentity(replayed);
    // A file caught half-way through a checkpoint is only whole with its log: replay it.
    if (!before.whole) return {};
    if (!after.whole) return "replaying it would damage the store";
    if (before.id && after.id != before.id) return "it was written by another store";
    if (before.id && after.generation < before.generation)
        return "it holds older progress than the store";
    return {};
}

// Reads a store that cannot be written through a copy, so its log is replayed into the copy.
bool ReadThroughCopy(const fs::path& file, Trace& trace, Values& values) {
    store_files::ScratchDir scratch;
    std::error_code ec;
    if (scratch.Path().empty() || !fs::is_regular_file(file, ec)) return false;
    const fs::path copy = scratch.Path() / file.filename();
    if (!store_files::CopyDurably(file, copy, ec)) return false;
    const fs::path wal = store_files::Beside(file, "-wal");
    if (fs::is_regular_file(wal, ec) && !store_files::CopyDurably(wal, store_files::Beside(copy, "-wal"), ec))
        return false;
    Connection conn;
    if (OpenFile(copy, trace, conn).verdict != Verdict::Ok) return false;
    values = std::move(conn.values);
    return true;
}

void IgnoreFileSizeSignal() {
    // By default a write past the file-size limit kills the process. Ignored, the write fails
    // with EFBIG instead, which the store traces and survives like a full disk.
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

fs::path SettingsStore::LastGoodCopyOf(const fs::path& file) {
    return store_files::Beside(file, ".last-good");
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, Trace& trace) {
    IgnoreFileSizeSignal();
    std::unique_ptr<SettingsStore> store(new SettingsStore(trace));

    if (const std::string foreign = ForeignLogReason(file); !foreign.empty()) {
        const fs::path wal = store_files::Beside(file, "-wal");
        std::error_code ec;
        const fs::path aside = store_files::MoveAside(wal, "foreign", ec);
        if (ec) {
            trace.Write("store: " + wal.string() + " does not belong to " + file.string() + " (" +
                        foreign + ") and cannot be moved aside (" + ec.message() +
                        "); progress is kept in memory for this run only");
            return store;
        }
        // The index of the moved log would point into it; SQLite rebuilds one for the file.
        fs::remove(store_files::Beside(file, "-shm"), ec);
        trace.Write("store: " + wal.string() + " does not belong to " + file.string() + " (" +
                    foreign + "); moved it to " + aside.string() + " without replaying it");
    }

    Connection conn;
    const auto adopt = [&] {
        store->file_ = file;
        store->db_ = std::exchange(conn.db, nullptr);
        store->upsert_ = std::exchange(conn.upsert, nullptr);
        store->bumpGeneration_ = std::exchange(conn.bumpGeneration, nullptr);
        store->values_ = std::move(conn.values);
        return std::move(store);
    };
    Outcome outcome = OpenFile(file, trace, conn);
    if (outcome.verdict == Verdict::Broken) {
        conn.Close();
        std::error_code ec;
        const fs::path broken = store_files::MoveAside(file, "broken", ec);
        if (ec) {
            trace.Write("store: " + file.string() + " is not a usable store (" + outcome.reason +
                        ") and cannot be moved aside (" + ec.message() +
                        "); progress is kept in memory for this run only");
            return store;
        }
        std::string line = "store: " + file.string() + " is not a usable store (" + outcome.reason +
                           "); moved it to " + broken.string();
        const fs::path good = LastGoodCopyOf(file);
        const fs::path restoring = store_files::Beside(file, ".restoring");
        if (store_files::Exists(good) && store_files::CopyDurably(good, restoring, ec)) {
            fs::rename(restoring, file, ec);
            store_files::SyncDir(file.parent_path());
            Trace restoreTrace;
            if (!ec && (outcome = OpenFile(file, restoreTrace, conn)).verdict == Verdict::Ok) {
                trace.Write(line + " and went back to the last good copy, " + good.string());
                return adopt();
            }
            conn.Close();
            store_files::MoveAside(file, "broken", ec);
            line += "; its last good copy is not usable either (" +
                    (ec ? ec.message() : outcome.reason) + ")";
        }
        trace.Write(line + " and started a fresh one");
        outcome = OpenFile(file, trace, conn);
    }
    if (outcome.verdict != Verdict::Ok) {
        conn.Close();
        if (ReadThroughCopy(file, trace, store->values_)) {
            trace.Write("store: cannot write " + file.string() + " (" + outcome.reason +
                        "); its progress is shown and changes are kept in memory for this run only");
            return store;
        }
        trace.Write("store: cannot use " + file.string() + " (" + outcome.reason +
                    "); progress is kept in memory for this run only");
        return store;
    }
    return adopt();
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory(Trace& trace) {
    // Nothing outlives the process, so the cache alone is the store.
    return std::unique_ptr<SettingsStore>(new SettingsStore(trace));
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(bumpGeneration_);
    sqlite3_close(db_);
}

int32_t SettingsStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SettingsStore::Set(std::string_view key, int32_t value) {
    // Even when the disk refuses it, the run goes on with what the player was shown.
    if (const auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(key, value);
    if (!db_) return;
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
    Flush();
}

bool SettingsStore::Commit() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
        const std::string& key = *it;
        // An empty key may carry a null pointer, which SQLite would bind as NULL, not as "".
        rc = sqlite3_bind_text64(upsert_, 1, key.empty() ? "" : key.data(), key.size(),
                                 SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, values_.find(key)->second);
        if (rc == SQLITE_OK && (rc = sqlite3_step(upsert_)) == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(upsert_);
        // The key is bound without a copy; drop it before the set it lives in changes.
        sqlite3_clear_bindings(upsert_);
    }
    if (rc == SQLITE_OK && (rc = sqlite3_step(bumpGeneration_)) == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(bumpGeneration_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;

    const std::string error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!refusing_) {
        std::string keys;
        for (const std::string& key : unsaved_) {
            keys += keys.empty() ? "\"" : ", \"";
            keys += key + "\" = " + std::to_string(values_.find(key)->second);
        }
        trace_.Write("store: could not save " + keys + " to " + file_.string() + ": " + error +
                     " (code " + std::to_string(rc) +
                     "); values are kept in memory and saved with the next write the disk takes");
    }
    return false;
}

void SettingsStore::Flush() {
    if (!db_ || openBatches_ > 0 || unsaved_.empty()) return;
    if (!Commit()) {
        refusing_ = true;
        return;
    }
    unsaved_.clear();
    if (std::exchange(refusing_, false))
        trace_.Write("store: " + file_.string() + " takes writes again; everything kept in memory is saved");
}

bool SettingsStore::KeepLastKnownGood() {
    if (!db_) return false;
    Flush();
    const fs::path good = LastGoodCopyOf(file_);
    const fs::path partial = store_files::Beside(good, ".partial");
    std::error_code ec;
    fs::remove(partial, ec);
    sqlite3_stmt* vacuum = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &vacuum, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(vacuum, 1, partial.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && (rc = sqlite3_step(vacuum)) == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(vacuum);
    std::string failure = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    // The copy is only ever renamed into place whole, so a crash here keeps the previous one.
    if (failure.empty() && !store_files::SyncFile(partial)) failure = "it could not be synced";
    if (failure.empty()) {
        fs::rename(partial, good, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) {
        fs::remove(partial, ec);
        trace_.Write("store: could not refresh " + good.string() + " (" + failure +
                     "); the previous copy stays");
        return false;
    }
    store_files::SyncDir(good.parent_path());
    return true;
}

SettingsBatch::~SettingsBatch() {
    if (--store_->openBatches_ == 0) store_->Flush();
}

fs::path DefaultDataDir() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "rickshaw";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return fs::path(home ? home : "") / ".local" / "share" / "rickshaw";
}

fs::path StoreFileIn(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    return dataDir / "settings.db";
}

}  // namespace engine
