/*
 * Shows a promotion panel for one game picked from a downloaded text list. On the first frame the
 * list is fetched, its entries choose the store link and which of two pictures to use, and the
 * picture download follows. The first finished pass calls showchartBoost by itself; later calls
 * open the panel again or retry a download that has not succeeded.
 */
#include "game/ads/chartboost_manager.h"

#include "engine/core/world.h"
#include "engine/services/app_identity.h"
#include "engine/services/link_opener.h"
#include "game/ads/promo_fetch.h"

namespace game {

void ChartboostManager::Describe(engine::ClassInfo<ChartboostManager>& c) {
    c.Field("serverlink", &ChartboostManager::serverlink)
        .Field("ChartboostImageLink", &ChartboostManager::ChartboostImageLink)
        .Field("ChartboostSecondImageLink", &ChartboostManager::ChartboostSecondImageLink)
        .Field("ChartboostImage", &ChartboostManager::ChartboostImage)
        .Field("ChartboostBg", &ChartboostManager::ChartboostBg)
        .Field("GameURL", &ChartboostManager::GameURL)
        .Field("isImageDownloaded", &ChartboostManager::isImageDownloaded)
        .Field("firstChartboostImageFlag", &ChartboostManager::firstChartboostImageFlag)
        .Field("cont", &ChartboostManager::cont)
        .Field("LinksArray", &ChartboostManager::LinksArray)
        .Operation("showchartBoost", &ChartboostManager::showchartBoost)
        .Operation("GoToPlayStore", &ChartboostManager::GoToPlayStore)
        .Operation("CloseChartBoost", &ChartboostManager::CloseChartBoost)
        .Operation("ReadDataFromURLFile", &ChartboostManager::ReadDataFromURLFile)
        .Operation("DownloadChartBoostImage", &ChartboostManager::DownloadChartBoostImage);
}

void ChartboostManager::OnFirstFrame() { StartSequence(ReadDataFromURLFile()); }

engine::Sequence ChartboostManager::ReadDataFromURLFile() {
    if (!DeviceReachable(GetWorld())) co_await engine::NextFrame();
    auto fetch = StartFetch(GetWorld(), serverlink, engine::FetchKind::Text);
    // The sequence keeps `fetch` across the wait, so the bare pointer in the condition stays
    // valid.
    co_await engine::Until([pending = fetch.get()] { return pending->done; });
    if (fetch->result.body.empty()) co_return;
    auto entries = SplitAtLineFeeds(fetch->result.body);
    for (auto& entry : entries) LinksArray.push_back(std::move(entry));

    const auto* identity = GetWorld().Service<engine::AppIdentity>();
    const std::string ownIdentifier = identity ? identity->identifier : std::string();
    // Entry 0 is compared with this app's identifier. For the entries own, A, B it matches, so
    // needed is 2 and B is promoted; for other, A, B needed is 1 and A is promoted. A list too
    // short for that index ends below with no download.
    const bool promotesSecond = LinksArray[0] == ownIdentifier;
    const size_t needed = promotesSecond ? 2 : 1;
    if (LinksArray.size() <= needed) co_return;
    GameURL = LinksArray[needed];
    firstChartboostImageFlag = !promotesSecond;
    StartSequence(DownloadChartBoostImage());
}

engine::Sequence ChartboostManager::DownloadChartBoostImage() {
    if (!DeviceReachable(GetWorld())) co_await engine::NextFrame();
    // Copied, so the picture stays paired with the link it came from even if the fields change
    // during the wait.
    const std::string link = firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink;
    auto fetch = StartFetch(GetWorld(), link, engine::FetchKind::Picture);
    co_await engine::Until([pending = fetch.get()] { return pending->done; });
    if (!fetch->result.body.empty()) {
        if (ChartboostImage) ShowFetchedPicture(GetWorld(), *ChartboostImage, link, fetch->result);
        isImageDownloaded = true;
    }
    // cont lets only the first pass call showchartBoost. After a failed fetch that call can start
    // one more pass, which finds cont at 1 and stops, so failures do not loop.
    if (cont == 0) {
        cont = 1;
        showchartBoost();
    }
}

void ChartboostManager::showchartBoost() {
    if (!DeviceReachable(GetWorld())) return;
    if (isImageDownloaded) {
        if (ChartboostBg) ChartboostBg->SetActive(true);
        return;
    }
    StartSequence(DownloadChartBoostImage());
}

void ChartboostManager::GoToPlayStore() {
    HidePanel();
    if (GameURL.empty()) return;
    if (auto* links = GetWorld().Service<engine::LinkOpener>()) links->Open(GameURL);
}

void ChartboostManager::CloseChartBoost() { HidePanel(); }

void ChartboostManager::HidePanel() {
    if (ChartboostBg) ChartboostBg->SetActive(false);
}

}  // namespace game
