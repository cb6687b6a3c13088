#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/image.h"

namespace game {

// The house interstitial: a full-screen promotion of one other game of the maker, chosen by a
// small remote file (the first game, or the second when the first is this app itself), with a
// downloaded picture, a store button and a close button.
class ChartboostManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ChartboostManager>& c);

    void OnFirstFrame() override;

    void showchartBoost();
    void GoToPlayStore();
    void CloseChartBoost();
    engine::Sequence ReadDataFromURLFile();
    engine::Sequence DownloadChartBoostImage();

    std::string serverlink;
    std::string ChartboostImageLink;
    std::string ChartboostSecondImageLink;
    engine::Ref<engine::Image> ChartboostImage;
    engine::ObjectRef ChartboostBg;
    std::string GameURL;
    bool isImageDownloaded = false;
    bool firstChartboostImageFlag = true;
    int32_t cont = 0;
    std::vector<std::string> LinksArray;

private:
    void HidePanel();
};

}  // namespace game
