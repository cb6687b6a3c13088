/*
 * Tests SettingsStore, an SQLite file of named 32-bit values, on what it must survive: a killed
 * process, damaged files, a full disk, a read-only folder and a log that belongs to another file.
 * Work that has to die or run under special limits happens in a forked child, which reports by
 * exit status, a pipe or a trace file, and the parent then reopens the store to see what reached
 * the disk. The number of trace lines matters as much as the values: a normal open is silent, and
 * a problem is told once. A store whose File() is empty is running in memory.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The fixed seed gives the same bytes on each call, so a test can write them and later compare a
// file with a fresh call.
std::string RandomBytes(size_t count) {
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = char(random());
    return bytes;
}

// Builds store files by hand, the way a tampering player or another tool would.
void ExecSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates the file when it does not exist yet. A fatal check is possible here because
    // the function returns void.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int64_t QueryInt(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Stays -1 when the file does not open, the statement does not compile or there is no row.
    // Both clean-up calls below accept null.
    int64_t result = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A real store with the first page of its settings table ("table") or key index ("index")
// overwritten; everything else, the schema included, still reads.
void DamageStore(const fs::path& file, const char* type) {
    {
        Trace trace;
        // The store is a temporary, closed by the end of the statement, so the file can be edited
        // below without a connection open on it.
        SettingsStore::Open(file, trace)->Set("Coins", 500);
    }
    // The text primary key makes SQLite keep an index of its own, listed under the same table
    // name, so the type picks between the two.
    const std::string sql =
        std::string("SELECT rootpage FROM sqlite_master WHERE tbl_name = 'settings' AND type = '") +
        type + "'";
    const int64_t page = QueryInt(file, sql.c_str());
    const int64_t pageSize = QueryInt(file, "PRAGMA page_size");
    // Page 1 holds the schema, which has to stay readable for the damage to be found later than at
    // the first look.
    ASSERT_GT(page, 1);
    std::string bytes = ReadBytes(file);
    ASSERT_GE(int64_t(bytes.size()), page * pageSize);
    // Pages count from 1: with a page size of 4096, page 3 starts at byte 8192.
    bytes.replace(size_t((page - 1) * pageSize), size_t(pageSize), RandomBytes(size_t(pageSize)));
    WriteBytes(file, bytes);
}

// Runs body in a child process and returns its exit status; body normally ends with _exit().
int RunChild(const std::function<void()>& body) {
    // The child gets a copy of the test's memory, so a failed expectation or a trace line in it
    // does not reach the parent. That is why bodies report through their exit status.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Leaves without running destructors or the rest of the test, which would otherwise go on
        // twice and delete the folder under the parent.
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // Death by signal is reported the way a shell does: SIGKILL is 9, so it gives 137. A failed
    // fork or wait gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and random number give each test a folder of its own, also when several run
        // at once.
        dir_ = fs::temp_directory_path() / ("settings_store_test-" + std::to_string(getpid()) +
                                            "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = dir_ / "settings.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(file_, trace_); }

    std::vector<fs::path> BrokenCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // SQLite's companion files are left out, so that a store moved aside together with its
            // log counts as one copy.
            if (name.starts_with("settings.db.broken-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                copies.push_back(entry.path());
        }
        return copies;
    }

    std::string TraceText() const {
        std::string text;
        for (const auto& line : trace_.Lines()) text += line + '\n';
        return text;
    }

    fs::path dir_;
    fs::path file_;
    Trace trace_;
};

TEST_F(SettingsStoreTest, KeysAndValuesReadBackExactly) {
    struct Case {
        std::string_view key;
        int32_t value;
    };
    // The pairs check that keys stay distinct: Coins and coins differ by case, and "nul" must not
    // match the key that goes on after a zero byte. That key needs its length of 10 spelled out,
    // as the literal would otherwise end at the zero. The empty view has a null data pointer as
    // well as no length.
    const Case cases[] = {
        {"Coins", 120},
        {"coins", -7},
        {"Max", INT32_MAX},
        {"Min", INT32_MIN},
        {"'; DROP TABLE settings; --", 5},
        {"key\"with'quotes", 6},
        {std::string_view{}, 11},
        {"Straße ✓ 鍵", 13},
        {std::string_view("nul\0inside", 10), 17},
        {"nul", 19},
    };
    auto check = [&](const SettingsStore& store, const char* which) {
        SCOPED_TRACE(which);
        for (const auto& c : cases) EXPECT_EQ(store.Get(c.key), c.value) << c.key;
        // A key that was not set reads as 0, the same as one set to 0.
        EXPECT_EQ(store.Get("never set"), 0);
        EXPECT_EQ(store.Get("COINS"), 0);
    };

    auto onDisk = OpenStore();
    auto inMemory = SettingsStore::OpenInMemory(trace_);
    for (SettingsStore* store : {onDisk.get(), inMemory.get()}) {
        // Every key is written twice so that overwriting is exercised as well as inserting.
        for (const auto& c : cases) store->Set(c.key, 1);
        for (const auto& c : cases) store->Set(c.key, c.value);
    }
    check(*onDisk, "on disk");
    check(*inMemory, "in memory");
    EXPECT_EQ(onDisk->File(), file_);
    EXPECT_TRUE(inMemory->File().empty());

    // Closes the first connection, so that the values read next come from the file.
    onDisk.reset();
    check(*OpenStore(), "reopened");
    EXPECT_TRUE(trace_.Lines().empty()) << TraceText();
}

TEST_F(SettingsStoreTest, ValuesSurviveTheProcessEnding) {
    // The child leaves without closing the store, as a crash or an exit from elsewhere would.
    const int status = RunChild([&] {
        Trace trace;
        auto store = SettingsStore::Open(file_, trace);
        store->Set("Coins", 250);
        store->Set("Level", 3);
        store->Set("Level", 4);
        // Running in memory would satisfy the calls above but save nothing, so the child also
        // reports whether it has the real file.
        _exit(store->File() == file_ ? 0 : 1);
    });
    ASSERT_EQ(status, 0);

    auto store = OpenStore();
    EXPECT_EQ(store->Get("Coins"), 250);
    EXPECT_EQ(store->Get("Level"), 4);
    EXPECT_TRUE(trace_.Lines().empty()) << TraceText();
}

// The child writes without end and acknowledges each step through a pipe; the parent kills it at
// an arbitrary point and checks the file. An acknowledged step must be there in full, and the one
// under way may be there in part, but only in the order it was written.
TEST_F(SettingsStoreTest, EveryAcknowledgedSetSurvivesSigkill) {
    constexpr int kRounds = 5;
    constexpr int kAcksBeforeKill = 200;
    std::map<std::string, int32_t> acknowledged;  // over all rounds, so old rounds are rechecked

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A million numbers per round keep the keys of different rounds apart.
        const int32_t first = round * 1'000'000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Trace trace;
            auto store = SettingsStore::Open(file_, trace);
            if (store->File() != file_) _exit(1);
            for (int32_t i = first;; ++i) {
                store->Set("k" + std::to_string(i), i);
                store->Set("Coins", i);
                // Sent after both sets have returned, so receiving i promises k<i> and Coins. Four
                // bytes go through a pipe in one piece, so the parent cannot read half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }

        // Nothing may return early until the child is dead, or it would write forever.
        close(fds[1]);
        // One below the first number means that nothing was acknowledged; an acknowledgement
        // raises it.
        int32_t last = first - 1;
        auto readAck = [&] {
            int32_t i = 0;
            if (read(fds[0], &i, sizeof i) != sizeof i) return false;
            last = i;
            return true;
        };
        for (int acks = 0; acks < kAcksBeforeKill && readAck(); ++acks) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Acknowledgements sent before the kill may still lie in the pipe; they are promises too,
        // so the rest is read out.
        while (readAck()) {
        }
        close(fds[0]);
        // A child that ended by itself could not open the store or write to the pipe, and the
        // round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        ASSERT_GE(last, first) << "child acknowledged nothing";

        for (int32_t i = first; i <= last; ++i) acknowledged["k" + std::to_string(i)] = i;
        Trace trace;
        auto store = SettingsStore::Open(file_, trace);
        ASSERT_EQ(store->File(), file_);
        // A killed writer must never make the file look damaged.
        EXPECT_TRUE(trace.Lines().empty()) << trace.Lines().front();
        for (const auto& [key, value] : acknowledged) ASSERT_EQ(store->Get(key), value) << key;

        // Step last+1 was under way: each of its two sets may or may not have landed, in order.
        const int32_t inFlight = last + 1;
        const int32_t coins = store->Get("Coins");
        const int32_t pending = store->Get("k" + std::to_string(inFlight));
        EXPECT_TRUE(coins == last || coins == inFlight) << coins << " after ack " << last;
        EXPECT_TRUE(pending == 0 || pending == inFlight) << pending;
        // k<i> is set before Coins, so the later value without the earlier one would mean writes
        // landing out of order.
        if (coins == inFlight) {
            EXPECT_EQ(pending, inFlight) << "Coins landed before k" << inFlight;
        }
        EXPECT_EQ(store->Get("k" + std::to_string(inFlight + 1)), 0);
    }
}

TEST_F(SettingsStoreTest, AnUnusableFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The files range from no database at all, through sound databases with the wrong table or a
    // text value column, to a real store with one ruined page. Several of them hold 500 coins.
    const Case cases[] = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); }},
        {"short text", [](const fs::path& f) { WriteBytes(f, "Coins=500\nLevel=3\n"); }},
        {"database without the table",
         [](const fs::path& f) {
             ExecSql(f,
                     "CREATE TABLE progress(key TEXT, value INTEGER);"
                     "INSERT INTO progress VALUES('Coins', 500);");
         }},
        {"table with other columns",
         [](const fs::path& f) {
             ExecSql(f,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT);"
                     "INSERT INTO settings VALUES('Coins', 500);");
         }},
        // The load reads the table, so only the integrity check sees a damaged index.
        {"damaged index page", [](const fs::path& f) { DamageStore(f, "index"); }},
        {"damaged table page", [](const fs::path& f) { DamageStore(f, "table"); }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that copies left by the previous one are not counted.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        trace_.Clear();
        c.make(file_);
        // Read before the store opens the file, to prove afterwards that the copy was moved and
        // not altered.
        const std::string original = ReadBytes(file_);

        auto store = OpenStore();
        ASSERT_EQ(store->File(), file_);
        // Nothing is salvaged from such a file, even where 500 could still be read.
        EXPECT_EQ(store->Get("Coins"), 0);
        const auto copies = BrokenCopies();
        ASSERT_EQ(copies.size(), 1u);
        // Compared as a bool so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the broken copy was altered";
        ASSERT_EQ(trace_.Lines().size(), 1u) << TraceText();
        EXPECT_NE(trace_.Lines()[0].find(file_.string()), std::string::npos);
        EXPECT_NE(trace_.Lines()[0].find(copies[0].string()), std::string::npos);

        store->Set("Coins", 9);
        store.reset();
        trace_.Clear();
        // The replacement must be an ordinary store: it keeps its value, opens without a word and
        // is not moved aside again.
        EXPECT_EQ(OpenStore()->Get("Coins"), 9);
        EXPECT_TRUE(trace_.Lines().empty()) << TraceText();
        EXPECT_EQ(BrokenCopies().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, ABrokenCopyNeverReplacesAnEarlierOne) {
    // Take the names for this second and the next, as an earlier breakage would have.
    const std::time_t now = std::time(nullptr);
    // Copies are named by the local time to the second. Taking two seconds in a row covers the
    // clock moving on between here and the open.
    for (std::time_t when : {now, now + 1}) {
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        WriteBytes(dir_ / ("settings.db.broken-" + std::string(stamp)), "earlier");
    }
    WriteBytes(file_, RandomBytes(4096));

    EXPECT_EQ(OpenStore()->File(), file_);
    // A multiset, since the two earlier files have the same content and both must still be there.
    std::multiset<std::string> contents;
    for (const auto& copy : BrokenCopies()) contents.insert(ReadBytes(copy));
    EXPECT_EQ(contents, (std::multiset<std::string>{"earlier", "earlier", RandomBytes(4096)}));
}

TEST_F(SettingsStoreTest, OddRowsFromAnEditedFileAreReadLeniently) {
    // SQLite stores values of other types in an INTEGER column, so such rows are possible without
    // damage: 2.5 stays a fraction, and text and bytes stay what they are.
    ExecSql(file_,
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
            "INSERT INTO settings VALUES('Coins', 5000000000), ('Debt', -5000000000),"
            "('Name', 'abc'), ('Ratio', 2.5), ('Raw', x'00'), ('Level', 4);");

    auto store = OpenStore();
    ASSERT_EQ(store->File(), file_);
    // The table has the right shape, so odd values alone do not get the file moved aside.
    EXPECT_TRUE(BrokenCopies().empty());
    // Whole numbers beyond 32 bits are clamped to the nearest end: 5000000000 reads as 2147483647.
    // The values of another type read as 0.
    EXPECT_EQ(store->Get("Coins"), INT32_MAX);
    EXPECT_EQ(store->Get("Debt"), INT32_MIN);
    EXPECT_EQ(store->Get("Name"), 0);
    EXPECT_EQ(store->Get("Ratio"), 0);
    EXPECT_EQ(store->Get("Raw"), 0);
    EXPECT_EQ(store->Get("Level"), 4);
    // One line for each of the five odd rows; Level is in order and adds none.
    EXPECT_EQ(trace_.Lines().size(), 5u) << TraceText();
    for (const char* key : {"\"Coins\"", "\"Debt\"", "\"Name\"", "\"Ratio\"", "\"Raw\""})
        EXPECT_TRUE(trace_.Contains(key)) << key;

    // Setting a key again repairs its row.
    store->Set("Name", 7);
    store.reset();
    trace_.Clear();
    EXPECT_EQ(OpenStore()->Get("Name"), 7);
    // Only Name was repaired; the other odd rows are still in the file, so the trace need not be
    // empty.
    EXPECT_FALSE(trace_.Contains("\"Name\""));
}

TEST_F(SettingsStoreTest, WritesTheDiskRefusesAreTracedOnceAndSavedWhenItTakesThemAgain) {
    const fs::path childTrace = dir_ / "child.trace";
    // The file size limit stands in for a full disk; it needs a process of its own. Its signal
    // is left at its default, which would kill a process that does not guard against it.
    const int status = RunChild([&] {
        Trace trace;
        // The trace lives in the child's memory, so a file carries its lines to the parent.
        trace.EchoToFile(childTrace.string());
        auto store = SettingsStore::Open(file_, trace);
        store->Set("Coins", 5);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, so the process can raise it again later without special
        // rights.
        const rlimit unlimited = limit;
        // Set to the log's present size, so that the very next write which would make the log grow
        // is refused.
        limit.rlim_cur = rlim_t(fs::file_size(file_.string() + "-wal"));
        setrlimit(RLIMIT_FSIZE, &limit);
        store->Set("Coins", 6);
        store->Set("Score", 7);
        // Refused values must still read back during the run, although they are not on disk yet.
        const bool held = store->Get("Coins") == 6 && store->Get("Score") == 7;
        setrlimit(RLIMIT_FSIZE, &unlimited);
        // The first set after the disk takes writes again, and the one that brings Coins and Score
        // along with it.
        store->Set("Gems", 3);
        _exit(held && store->Get("Gems") == 3 ? 0 : 1);
    });
    ASSERT_EQ(status, 0) << "the refused values did not hold for the run";

    std::vector<std::string> lines;
    std::ifstream in(childTrace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One line for the first refusal and one for the recovery; the refused Score adds none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Coins\" = 6"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("takes writes again"), std::string::npos) << lines[1];

    auto store = OpenStore();
    EXPECT_EQ(store->Get("Coins"), 6);
    EXPECT_EQ(store->Get("Score"), 7);
    EXPECT_EQ(store->Get("Gems"), 3);
}

TEST_F(SettingsStoreTest, ABatchReachesTheDiskWholeOrNotAtAll) {
    const int killed = RunChild([&] {
        Trace trace;
        auto store = SettingsStore::Open(file_, trace);
        store->Set("Coins", 100);
        // The batch is still open when the process is killed, so neither value set under it may
        // reach the file.
        SettingsBatch batch(*store);
        store->Set("Coins", 200);
        store->Set("Score", 100);
        raise(SIGKILL);
    });
    // Makes sure that the child died from its own signal and not from an earlier failure.
    ASSERT_EQ(killed, 128 + SIGKILL);
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Get("Coins"), 100);
        EXPECT_EQ(store->Get("Score"), 0);
    }

    const int finished = RunChild([&] {
        Trace trace;
        auto store = SettingsStore::Open(file_, trace);
        {
            // Both batches end with this block, the inner one first; nesting must neither lose the
            // value nor leave a batch open for the Score set after it.
            SettingsBatch outer(*store);
            SettingsBatch inner(*store);
            store->Set("Coins", 200);
        }
        store->Set("Score", 100);
        // Leaves without closing the store, so the values found later were saved by the batch
        // ending and not by a clean close.
        _exit(store->Get("Coins") == 200 ? 0 : 1);
    });
    ASSERT_EQ(finished, 0);
    auto store = OpenStore();
    EXPECT_EQ(store->Get("Coins"), 200);
    EXPECT_EQ(store->Get("Score"), 100);
    EXPECT_TRUE(trace_.Lines().empty()) << TraceText();
}

TEST_F(SettingsStoreTest, ABrokenStoreFallsBackOnItsLastGoodCopy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakFile;
        bool breakCopy;
        int32_t coins;  // after the reopen
    };
    // The copy is kept at 300 coins and the store then moves on to 400, so falling back gives 300
    // and loses what came after the copy. With the copy broken as well, the store starts empty.
    const Case cases[] = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); }, false, 300},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             // The file inside makes the folder non-empty, so a plain remove would not clear it
             // out of the way.
             fs::create_directories(f / "inside");
         },
         false, 300},
        {"the copy broken too", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); }, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        trace_.Clear();
        {
            auto store = OpenStore();
            store->Set("Coins", 300);
            // From here on the copy stands at 300; the next set must not change it.
            ASSERT_TRUE(store->KeepLastKnownGood());
            store->Set("Coins", 400);
        }
        const fs::path good = SettingsStore::LastGoodCopyOf(file_);
        if (c.breakCopy) WriteBytes(good, "not a store");
        c.breakFile(file_);

        auto store = OpenStore();
        ASSERT_EQ(store->File(), file_);
        EXPECT_EQ(store->Get("Coins"), c.coins);
        ASSERT_EQ(trace_.Lines().size(), 1u) << TraceText();
        // A single line covers the whole recovery: it names the copy that was used, or says that
        // the store is fresh.
        EXPECT_TRUE(trace_.Contains(c.breakCopy ? "fresh" : good.string())) << TraceText();
        // The copy has to outlast the recovery, so that it can serve again for the next breakage.
        EXPECT_TRUE(fs::exists(good)) << "the last good copy was used up";
        EXPECT_GE(BrokenCopies().size(), 1u) << "the broken store was not kept";

        store->Set("Gems", 1);
        store.reset();
        trace_.Clear();
        EXPECT_EQ(OpenStore()->Get("Gems"), 1);
        EXPECT_TRUE(trace_.Lines().empty()) << TraceText();
    }
}

TEST_F(SettingsStoreTest, AWriteAheadLogFromElsewhereIsSetAsideNotReplayed) {
    // A child that dies without closing leaves its log beside the file.
    auto leaveLog = [](const fs::path& file, int32_t coins) {
        // The store is not closed in the child, so its write-ahead log stays on disk; a clean
        // close would fold it into the main file.
        return RunChild([&] {
            Trace trace;
            auto store = SettingsStore::Open(file, trace);
            store->Set("Coins", coins);
            _exit(0);
        });
    };
    const fs::path otherDir = dir_ / "other";
    fs::create_directories(otherDir);
    const fs::path saved = dir_ / "saved-wal";

    struct Case {
        const char* name;
        std::function<void()> make;  // leaves file_ at 500 coins and a log from elsewhere beside it
        const char* reason;
    };
    const Case cases[] = {
        {"another store's log",
         [&] {
             ASSERT_EQ(leaveLog(otherDir / "settings.db", 1), 0);
             // Closed by the end of the statement, which removes this store's own log; copy_file
             // throws if the target exists.
             OpenStore()->Set("Coins", 500);
             fs::copy_file(otherDir / "settings.db-wal", file_.string() + "-wal");
         },
         "another store"},
        {"a log from an older copy of this store",
         [&] {
             // The log holding 100 is put by, the store then moves on to 500 and closes, and the
             // old log comes back beside the newer file.
             ASSERT_EQ(leaveLog(file_, 100), 0);
             fs::copy_file(file_.string() + "-wal", saved);
             OpenStore()->Set("Coins", 500);
             fs::copy_file(saved, file_.string() + "-wal");
         },
         "older progress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& d : {dir_ / "settings.db", dir_ / "settings.db-wal", dir_ / "settings.db-shm", saved})
            fs::remove(d);
        fs::remove_all(otherDir);
        fs::create_directories(otherDir);
        c.make();
        // Cleared after make, which opens stores with the same trace.
        trace_.Clear();

        auto store = OpenStore();
        ASSERT_EQ(store->File(), file_);
        // Taking in the log would bring back 1 or 100 coins, or mix its pages into a file they do
        // not belong to.
        EXPECT_EQ(store->Get("Coins"), 500);
        ASSERT_EQ(trace_.Lines().size(), 1u) << TraceText();
        EXPECT_TRUE(trace_.Contains(c.reason)) << TraceText();
        bool keptAside = false;
        for (const auto& entry : fs::directory_iterator(dir_))
            keptAside |= entry.path().filename().string().starts_with("settings.db-wal.foreign-");
        EXPECT_TRUE(keptAside);
        // Clears the log set aside by this case, so that the next one finds only its own.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("settings.db-wal.foreign-")) fs::remove(entry.path());
    }
}

// Makes `dir` read-only for this process and its children: a read-only bind mount when running
// as root (which file modes do not stop), plain modes otherwise. False when neither is possible.
bool MakeReadOnly(const fs::path& dir) {
    // Mode 0555 keeps the folder listable and readable but lets an ordinary user create nothing in
    // it.
    if (geteuid() != 0) return chmod(dir.c_str(), 0555) == 0;
    // The order matters. A mount namespace of its own comes first, then mounts are made private so
    // that nothing spreads to the rest of the system. The folder is bound onto itself to become a
    // mount, and a remount then makes that read-only.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(SettingsStoreTest, AReadOnlyFolderStillShowsTheProgressInIt) {
    // The newest value sits in the log, which a read-only folder keeps from being replayed in place.
    ASSERT_EQ(RunChild([&] {
                  Trace trace;
                  auto store = SettingsStore::Open(file_, trace);
                  store->Set("Coins", 41);
                  // The clean close puts 41 in the main file. The second run ends without closing,
                  // so 42 exists in the log alone, and a reader that ignores the log would show
                  // 41.
                  store.reset();
                  store = SettingsStore::Open(file_, trace);
                  store->Set("Coins", 42);
                  _exit(0);
              }),
              0);
    // Beside the folder and not in it, because the child has to write it while the folder is
    // read-only.
    const fs::path childTrace = dir_.parent_path() / (dir_.filename().string() + ".trace");
    const int status = RunChild([&] {
        // 77 tells the parent that the folder could not be made read-only, as opposed to 1 and 2
        // for a wrong result.
        if (!MakeReadOnly(dir_)) _exit(77);
        Trace trace;
        trace.EchoToFile(childTrace.string());
        auto store = SettingsStore::Open(file_, trace);
        if (store->Get("Coins") != 42) _exit(1);
        store->Set("Coins", 43);
        // The new value holds for this run, and the empty File() says that it is not being saved.
        _exit(store->Get("Coins") == 43 && store->File().empty() ? 0 : 2);
    });
    // Done before any early return, since TearDown could not empty the folder otherwise. A bind
    // mount needs no undoing: it goes away with the child's namespace.
    chmod(dir_.c_str(), 0755);
    if (status == 77) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_EQ(status, 0);
    std::ifstream in(childTrace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(childTrace);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
    // The 43 was kept in memory, so the folder still holds 42.
    EXPECT_EQ(OpenStore()->Get("Coins"), 42);
}

TEST_F(SettingsStoreTest, WithoutAUsableFileTheRunGoesOnInMemory) {
    WriteBytes(dir_ / "plain-file", "x");
    // A plain file stands where a folder is needed, so the path cannot be created, not even by
    // root.
    const fs::path file = dir_ / "plain-file" / "settings.db";

    auto store = SettingsStore::Open(file, trace_);
    EXPECT_TRUE(store->File().empty());
    store->Set("Coins", 4);
    EXPECT_EQ(store->Get("Coins"), 4);
    ASSERT_EQ(trace_.Lines().size(), 1u) << TraceText();
    EXPECT_NE(trace_.Lines()[0].find(file.string()), std::string::npos);
}

TEST_F(SettingsStoreTest, StoreFileInCreatesTheDataDir) {
    const fs::path dataDir = dir_ / "share" / "rickshaw";
    const fs::path file = StoreFileIn(dataDir);
    EXPECT_EQ(file, dataDir / "settings.db");
    // Neither folder existed before, so the call has to create the parent as well.
    EXPECT_TRUE(fs::is_directory(dataDir));
    EXPECT_EQ(SettingsStore::Open(file, trace_)->File(), file);
}

// Sets or unsets an environment variable for one scope and puts back what was there, including not
// being set at all. The environment belongs to the whole process, so a change left behind would
// reach later tests.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may not outlive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer and used again in the destructor, so the name must outlive the object;
    // string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDirTest, PrefersAnAbsoluteXdgDataHomeOverHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the folder under HOME is used
    // instead.
    const Case cases[] = {
        {"/srv/data", "/srv/data/rickshaw"},
        {nullptr, "/home/p/.local/share/rickshaw"},
        {"", "/home/p/.local/share/rickshaw"},
        {"relative/data", "/home/p/.local/share/rickshaw"},
    };
    ScopedEnv home("HOME", "/home/p");
    for (const auto& c : cases) {
        // Made anew in each round, so that one case's value is taken back before the next is set.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine
