/*
 * Reports the progress of a start, one line per event. The constructor asks the menu path for its
 * first button; each FrameShown call then compares the game with the flags and scene name kept
 * from earlier calls.
 */
#include "app/startup_report.h"

#include <ostream>

#include "app/autopilot/menu_path.h"
#include "app/autopilot/reachable_button.h"
#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace app {

StartupReport::StartupReport(GameSession& game, std::ostream& out) : game_(game), out_(out) {
    std::string error;
    const auto menu = ReadMenuPath(game.Loader().Assets().Config("autopilot"), MenuPath::Flow::Main, error);
    if (menu && !menu->toLevel.empty()) {
        menuButton_ = menu->PressesFor(0, 0).front();
    } else {
        out_ << "startup: no menu to wait for (" << (menu ? "the menu path is empty" : error) << ")" << std::endl;
        // With no button to wait for, the report counts as ended: FrameShown still tells the first
        // frame but no scenes.
        menuTold_ = true;
    }
}

void StartupReport::FrameShown() {
    const uint64_t frame = game_.World().Time().FrameCount();
    if (!firstFrameTold_) {
        out_ << "startup: first frame shown (frame " << frame << ")" << std::endl;
        firstFrameTold_ = true;
    }
    if (menuTold_) return;
    if (const std::string& scene = game_.Scenes().ActiveSceneName(); scene != scene_) {
        scene_ = scene;
        out_ << "startup: scene " << scene << " shown (frame " << frame << ")" << std::endl;
    }
    std::string why;
    // Not reachable yet is no error: the reason is dropped and the next frame tries again.
    if (!ReachableButton(game_.World(), menuButton_, glm::ivec2(game_.Input().ScreenSize()), why)) return;
    out_ << "startup: menu ready, " << menuButton_ << " takes a press (frame " << frame << ")" << std::endl;
    menuTold_ = true;
}

}  // namespace app
