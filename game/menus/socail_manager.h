#pragma once

#include <string>

#include "engine/core/class_info.h"

namespace game {

// What plain menu buttons bind to: open a link, go to a scene, quit. The texts come from the
// scene's buttons, so a scene name outside the build list or a link of another scheme is refused
// with a trace instead of being passed on.
class SocailManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SocailManager>& c) {
        c.Operation("openThisLink", &SocailManager::openThisLink)
            .Operation("gotoLevel", &SocailManager::gotoLevel)
            .Operation("quitGame", &SocailManager::quitGame);
    }

    void openThisLink(std::string link);
    void gotoLevel(std::string levelName);
    void quitGame();
};

}  // namespace game
