// Kills a game process that is winning levels into a real settings store, at random moments, over
// and over; after each kill the store must open cleanly and hold every reward the game had shown.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string rickshaw, assets, scenario;
    fs::path dir;
    int kills = 1000;
    int maxDelayMs = 0;  // 0: as long as one whole run takes
    unsigned seed = 1;
};

struct Run {
    int acknowledged = 0;  // levels whose complete panel was up, so their rewards were saved
    bool killed = false;
    bool failed = false;  // ended by itself without passing, or never started
};

// Starts the game on the scenario, kills it after `delay` unless it ends first, and counts the
// "ok" lines it printed, one per level won.
Run RunAndKill(const Options& options, std::chrono::milliseconds delay) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    const std::string dataDir = options.dir.string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        std::vector<const char*> argv = {options.rickshaw.c_str(), "scenario", "--assets", options.assets.c_str(),
                                         "--data-dir", dataDir.c_str(), options.scenario.c_str(), nullptr};
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(out[1]);
    Run run;
    const auto deadline = std::chrono::steady_clock::now() + delay;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.killed = WIFSIGNALED(status);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(out[0]);
    for (size_t at = 0; (at = text.find("ok\n", at)) != std::string::npos; at += 3)
        if (at == 0 || text[at - 1] == '\n') ++run.acknowledged;
    if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        run.failed = true;
        std::cerr << "the game ended with status " << status << " without being killed:\n" << text;
    }
    return run;
}

// Every win adds 100 to each of the three counters in one transaction.
bool Check(const Options& options, int64_t& floor, const Run& run, int round) {
    engine::Trace trace;
    auto store = engine::SettingsStore::Open(options.dir / "settings.db", trace);
    auto fail = [&](const std::string& why) {
        std::cerr << "after kill " << round << ": " << why << '\n';
        for (const auto& line : trace.Lines()) std::cerr << "  trace: " << line << '\n';
        return false;
    };
    if (store->File().empty()) return fail("the store did not open from its file");
    if (!trace.Lines().empty()) return fail("opening the store was not clean");
    const int64_t score = store->Get("Score");
    const int64_t coins = store->Get("Coins");
    const int64_t shop = store->Get("BusTotalCoins");
    if (coins != score || shop != score)
        return fail("rewards out of step: Score " + std::to_string(score) + ", Coins " + std::to_string(coins) +
                    ", BusTotalCoins " + std::to_string(shop));
    const int64_t least = floor + 100 * run.acknowledged;
    // One level beyond the acknowledged ones may have been saved just before the kill.
    if (score < least || score > least + 100)
        return fail("Score " + std::to_string(score) + " but " + std::to_string(run.acknowledged) +
                    " wins acknowledged on top of " + std::to_string(floor));
    if (score > 0 && (store->Get("lockFrom") < 1 || store->Get("Star0") != 3))
        return fail("a win without its unlock or stars");
    floor = score;
    return true;
}

int Usage() {
    std::cerr << "usage: crashtest --rickshaw BIN --assets DIR --scenario FILE --dir DIR [--kills N]\n"
                 "                 [--max-delay-ms MS] [--seed N]\n"
                 "Kills come after 0 to MS milliseconds; by default MS is the length of one whole run.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--rickshaw") options.rickshaw = value;
        else if (flag == "--assets") options.assets = value;
        else if (flag == "--scenario") options.scenario = value;
        else if (flag == "--dir") options.dir = value;
        else if (flag == "--kills") options.kills = std::atoi(value.c_str());
        else if (flag == "--max-delay-ms") options.maxDelayMs = std::atoi(value.c_str());
        else if (flag == "--seed") options.seed = unsigned(std::strtoul(value.c_str(), nullptr, 10));
        else return Usage();
    }
    if (argc % 2 == 0 || options.rickshaw.empty() || options.assets.empty() || options.scenario.empty() ||
        options.dir.empty() || options.kills <= 0 || options.maxDelayMs < 0)
        return Usage();

    std::error_code ec;
    fs::remove_all(options.dir, ec);
    fs::create_directories(options.dir);
    int64_t floor = 0;
    if (options.maxDelayMs == 0) {
        // One run left to finish measures how long a run lasts, so the kills land all over it
        // however long the levels take to load and play.
        const auto started = std::chrono::steady_clock::now();
        const Run whole = RunAndKill(options, std::chrono::hours(1));
        options.maxDelayMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started).count()) + 1;
        if (whole.failed || whole.killed || !Check(options, floor, whole, 0)) return 1;
    }
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay(0, options.maxDelayMs);
    int kills = 0, finished = 0, wins = 0;
    for (int round = 1; kills < options.kills; ++round) {
        const Run run = RunAndKill(options, std::chrono::milliseconds(delay(random)));
        if (run.failed || !Check(options, floor, run, round)) return 1;
        (run.killed ? kills : finished) += 1;
        wins += run.acknowledged;
    }
    std::cout << kills << " kills survived (" << finished << " runs ended on their own), " << wins
              << " acknowledged wins, store at Score " << floor << ", kills 0 to " << options.maxDelayMs
              << " ms into a run\n";
    return 0;
}
