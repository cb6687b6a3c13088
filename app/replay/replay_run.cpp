/*
 * Plays a recorded run against a fresh session and checks the state it ends in. The file is parsed
 * first, then its seed and prefs go into an in-memory session, and each frame applies its events
 * before one fixed-length step. A window is optional and only shows the run at normal speed. The
 * result is 0 when the run ends without an error and 1 for a bad file, a failed setup or event, or
 * a different state hash.
 */
#include "app/replay/replay_run.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/game_session.h"
#include "app/presentation.h"
#include "app/replay/replay_file.h"
#include "app/replay/state_hash.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/quit_request.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"

namespace app {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Takes the part before the first slash as a root's name and gives the rest to FindChild:
// "Menu/Panel/Play" looks for "Panel/Play" under "Menu". When several roots share the name, the
// search moves on until one has the child.
engine::GameObject* FindPath(engine::World& world, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (engine::GameObject* root : world.Roots()) {
        if (root->Name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (engine::GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Apply(GameSession& game, const ReplayFile::Event& event, std::ostream& out) {
    if (event.kind == ReplayFile::Event::Kind::Axis) {
        game.Input().SetAxis(event.name, event.value);
        return true;
    }
    engine::GameObject* object = FindPath(game.World(), event.name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // A missing object and an object without a button end the same way: the run stops, since going
    // on would play something other than what was recorded.
    if (!button) {
        out << "replay: frame " << event.frame << ": no button at " << event.name << '\n';
        return false;
    }
    button->Press();
    return true;
}

}  // namespace

int RunReplay(const std::string& file, const ReplayOptions& options, std::ostream& out) {
    std::error_code ec;
    // When the size cannot be read, file_size gives the largest possible value, so that file is
    // refused here too.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        out << "replay: " << file << ": not a readable replay file of at most 4 MiB\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto replay = ParseReplay(text.str(), error);
    if (!replay) {
        out << "replay: " << file << ": " << error << '\n';
        return 1;
    }

    SessionOptions session;
    session.components = options.components;
    session.assets = options.assets;
    // The run neither reads nor changes the player's own settings, so only the file's prefs shape
    // it.
    session.memoryStore = true;
    session.seed = replay->seed;
    // The window's renderer and sound outlive the session's objects, which may still use them.
    std::unique_ptr<Presentation> window;
    GameSession game(session);
    if (!game.SetupError().empty()) {
        out << "replay: " << game.SetupError() << '\n';
        return 1;
    }
    // Set before the window opens and the scene loads, because both may read them; the renderer
    // takes its graphics quality from the store on opening.
    for (const auto& [key, value] : replay->prefs) game.Store().Set(key, value);
    if (!options.headless) {
        std::string why;
        window = Presentation::Open(game, engine::WindowOptions{}, {}, why);
        if (!window) out << "replay: no window (" << why << "); playing headless\n";
    }
    if (auto failed = game.Start(replay->scene)) {
        out << "replay: " << failed->ToString() << '\n';
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine::GameTime::kHeadlessStep));
    auto next = Clock::now();
    size_t event = 0;
    int64_t played = 0;
    for (; played < replay->frames; ++played) {
        // The index only moves forward, which relies on the parser's frame order. Events dated at
        // or past the frame count are never reached.
        for (; event < replay->events.size() && replay->events[event].frame == played; ++event)
            if (!Apply(game, replay->events[event], out)) return 1;
        // Leaving here keeps played below the file's frame count, which switches off the hash
        // check at the end.
        if (window && (!window->PumpEvents() || game.Quit().IsRequested())) break;
        // Always the fixed frame, also in a window: a replay must take the recorded run's steps.
        game.Step();
        if (window) {
            window->PresentFrame();
            // The deadline advances from the previous deadline, not from the present time, so one
            // slow frame does not delay the rest: the following ones sleep less until the run has
            // caught up.
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    const uint64_t hash = StateHash(game);
    out << "state hash " << HashText(hash) << " after " << played << " frames\n";
    // A run cut short is in a different state by nature, so the comparison needs every frame
    // played and a hash in the file.
    if (played == replay->frames && replay->hash && *replay->hash != hash) {
        out << "replay: " << file << " expects the state hash " << HashText(*replay->hash)
            << "; when the change in behaviour is meant, write the new one into its hash line"
               " (tools/replay-hashes does it for every shipped replay)\n";
        return 1;
    }
    return 0;
}

}  // namespace app
