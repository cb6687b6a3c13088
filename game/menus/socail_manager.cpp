/*
 * Carries out the link, scene and quit requests of menu buttons. A link is first put to the link
 * opener and a scene name is looked up in the build list; when either check fails, the reason is
 * logged and nothing else happens.
 */
#include "game/menus/socail_manager.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/link_opener.h"
#include "engine/services/quit_request.h"
#include "game/core/session_services.h"

namespace game {

void SocailManager::openThisLink(std::string link) {
    auto* links = GetWorld().Service<engine::LinkOpener>();
    if (!links) return;
    // An empty answer means the link may be opened; any other text is the reason for refusing it.
    if (const std::string refusal = links->Refusal(link); !refusal.empty()) {
        // The link itself stays out of the trace: it is the button's text and may hold anything.
        Log().Write("SocailManager openThisLink: link refused (" + refusal + ")");
        return;
    }
    links->Open(link);
}

void SocailManager::gotoLevel(std::string levelName) {
    engine::SceneManager& scenes = Scenes(GetWorld());
    if (scenes.BuildIndexOf(levelName) < 0) {
        Log().Write("SocailManager gotoLevel: refused a scene name that is not in the build list");
        return;
    }
    scenes.LoadScene(levelName);
}

void SocailManager::quitGame() {
    Log().Write("SocailManager: quit requested");
    if (auto* quit = GetWorld().Service<engine::QuitRequest>()) quit->Request();
}

}  // namespace game
