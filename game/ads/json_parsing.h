#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/image.h"

namespace game {

// The more-games icons of the menus: downloads the icon feed (one store link per line) and one
// picture per promoted game, then rotates through the first three games every 4 seconds; a tap
// opens the store page of the game shown. Download passes are bounded to one at a time with at
// most one pending 10-second re-check, so a feed that never answers does not multiply passes.
class jsonParsing : public engine::Component {
public:
    static void Describe(engine::ClassInfo<jsonParsing>& c);

    void OnFirstFrame() override;

    void showIcons();
    void HideIcons();
    void ShowGame();
    void DownloadImagesHandler();
    void ChangeGame1();
    void ChangeGame2();
    void ChangeGame3();
    void EnableDisableImages(int32_t EnableIndex);
    engine::Sequence ReadDataFromURLForTextFile();
    engine::Sequence DownloadImages();

    std::string ServerUrlForLinks;
    std::vector<std::string> GameImagesURLs;
    std::vector<engine::Ref<engine::Image>> GameImageArray;
    engine::ObjectRef IconObject;
    std::vector<std::string> LinksArray;
    std::string GenaricURL;
    int32_t imagesCont = 0;

private:
    void ChangeGame(size_t number, const char* next);

    int passesRunning_ = 0;
};

}  // namespace game
