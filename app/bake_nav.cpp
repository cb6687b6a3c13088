/*
 * Runs the scenes of the build list one after another so that their navigation surfaces bake, and
 * reports on the files this touches. The list is first spread out into starts, each played in a
 * GameSession of its own, while one NavBakeFolder serves them all and gathers the reports. The
 * names reported are then held against the folder's contents to find files left over.
 */
#include "app/bake_nav.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/assets/asset_folder.h"
#include "engine/core/world.h"
#include "engine/nav/nav_bake_folder.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/core/settings_keys.h"

namespace app {

namespace {

constexpr const char* kLevelScene = "GamePlay";
constexpr int kLevels = 10;
// A level switches its scene group on in its first frame, and the group's surface bakes in the
// frame after; two seconds leave room for scenes that start a little later.
constexpr int kFrames = 120;

// One session to play. A level of -1 means that nothing is stored before the scene loads.
struct Start {
    std::string scene;
    int level = -1;  // the stored level, for the level scene
};

std::string Name(const Start& start) {
    return start.level < 0 ? start.scene : start.scene + " level " + std::to_string(start.level);
}

}  // namespace

int BakeNav(const BakeNavOptions& options, std::ostream& out) {
    const engine::AssetFolder assets(options.assets);
    std::vector<std::string> scenes;
    std::string error;
    if (!assets.ReadBuildList(scenes, error)) {
        out << "bake-nav: " << error << '\n';
        return 1;
    }
    std::vector<Start> starts;
    for (const std::string& scene : scenes) {
        // A build list of three scenes, one of them the level scene, gives 2 + 10 = 12 starts.
        if (scene != kLevelScene) starts.push_back({scene});
        else
            for (int level = 0; level < kLevels; ++level) starts.push_back({scene, level});
    }

    using Use = engine::NavBakeFolder::Use;
    engine::NavBakeFolder folder(assets.NavBakes(), options.check ? Use::Compare : Use::Write);
    bool ok = true;
    std::set<std::string> baked;
    for (const Start& start : starts) {
        GameSession game(SessionOptions{options.components, options.assets, std::nullopt, true, 1});
        // The folder and the selected level have to be in place before LoadSceneNow, since the
        // scene starts from them.
        game.World().Provide(folder);
        if (start.level >= 0) game.Store().Set(game::keys::kSelectedTask, start.level);
        // Reports pile up over the sessions, so those of this start begin at the count taken here.
        const size_t before = folder.Reports().size();
        if (auto failure = game.Scenes().LoadSceneNow(start.scene)) {
            out << "bake-nav: " << failure->ToString() << '\n';
            ok = false;
            continue;
        }
        for (int frame = 0; frame < kFrames; ++frame) game.Step();
        for (size_t i = before; i < folder.Reports().size(); ++i) {
            const engine::NavBakeFolder::Report& report = folder.Reports()[i];
            out << "nav/" << report.file << ": " << report.detail << " (" << Name(start) << ", NavMeshSurface "
                << report.surface << ")\n";
            // Once false, `ok` stays false, whatever later reports say.
            ok = ok && report.ok;
            baked.insert(report.file);
        }
    }
    // With an error code, a folder that can't be opened gives an empty range instead of an
    // exception, and the loop is skipped.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !baked.count(name)) {
            out << "nav/" << name << ": baked by no scene; remove it\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

}  // namespace app
