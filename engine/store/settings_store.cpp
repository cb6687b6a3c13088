#include "engine/store/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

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
    Values values;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        upsert = nullptr;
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

Outcome OpenFile(const fs::path& file, Trace& trace, Connection& conn) {
    int rc = sqlite3_open_v2(file.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return Failed(conn.db, rc);
    sqlite3_extended_result_codes(conn.db, 1);
    sqlite3_busy_timeout(conn.db, kBusyTimeoutMs);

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
    if ((rc = LoadValues(conn.db, trace, conn.values)) != SQLITE_OK) return Failed(conn.db, rc);
    if ((rc = sqlite3_prepare_v3(conn.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &conn.upsert,
                                 nullptr)) != SQLITE_OK)
        return Failed(conn.db, rc);
    return {};
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Returns the new name of the damaged file, or sets ec and leaves it where it was.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path base = file;
    base += ".broken-";
    base += stamp;
    fs::path target = base;
    for (int n = 1; Exists(target); ++n) {
        target = base;
        target += '-';
        target += std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) return {};

    // A journal beside the damaged file may hold its latest writes. It goes along with the copy so
    // they can still be recovered; next to the fresh file SQLite would only delete it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = file;
        from += suffix;
        if (!Exists(from)) continue;
        fs::path to = target;
        to += suffix;
        std::error_code sideError;
        fs::rename(from, to, sideError);
        if (sideError) fs::remove(from, sideError);
    }
    return target;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, Trace& trace) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(trace));
    Connection conn;
    Outcome outcome = OpenFile(file, trace, conn);
    if (outcome.verdict == Verdict::Broken) {
        conn.Close();
        std::error_code ec;
        const fs::path broken = MoveAside(file, ec);
        if (ec) {
            trace.Write("store: " + file.string() + " is not a usable store (" + outcome.reason +
                        ") and cannot be moved aside (" + ec.message() +
                        "); progress is kept in memory for this run only");
            return store;
        }
        trace.Write("store: " + file.string() + " is not a usable store (" + outcome.reason +
                    "); moved it to " + broken.string() + " and started a fresh one");
        outcome = OpenFile(file, trace, conn);
    }
    if (outcome.verdict != Verdict::Ok) {
        trace.Write("store: cannot use " + file.string() + " (" + outcome.reason +
                    "); progress is kept in memory for this run only");
        return store;
    }
    store->file_ = file;
    store->db_ = std::exchange(conn.db, nullptr);
    store->upsert_ = std::exchange(conn.upsert, nullptr);
    store->values_ = std::move(conn.values);
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory(Trace& trace) {
    // Nothing outlives the process, so the cache alone is the store.
    return std::unique_ptr<SettingsStore>(new SettingsStore(trace));
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

int32_t SettingsStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SettingsStore::Set(std::string_view key, int32_t value) {
    if (upsert_) {
        // An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
        int rc = sqlite3_bind_text64(upsert_, 1, key.empty() ? "" : key.data(), key.size(),
                                     SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) {
            trace_.Write("store: could not save \"" + std::string(key) +
                         "\" = " + std::to_string(value) + ": " + sqlite3_errmsg(db_) + " (code " +
                         std::to_string(rc) + "); the value holds for this run only");
        }
        sqlite3_reset(upsert_);
        // The key is bound without a copy; drop it before the caller's buffer goes away.
        sqlite3_clear_bindings(upsert_);
    }
    // Even when the disk refused it, the run goes on with what the player was shown.
    if (const auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(key, value);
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
