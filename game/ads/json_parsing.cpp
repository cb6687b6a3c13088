/*
 * Loads a list of store links and a set of pictures in two independent sequences, then cycles
 * through the promoted games. A finished picture pass calls showIcons, which either starts the
 * rotation or, with no picture yet, arranges another try. ChangeGame keeps GenaricURL and the
 * visible picture on the same index, and ShowGame opens whatever link is current.
 */
#include "game/ads/json_parsing.h"

#include "engine/core/world.h"
#include "engine/services/link_opener.h"
#include "game/ads/promo_fetch.h"

namespace game {

namespace {
constexpr float kRecheckSeconds = 10.0f;
constexpr float kRotationSeconds = 4.0f;

// Counts a download pass as running for as long as its sequence lives, however it ends.
struct RunningPass {
    explicit RunningPass(int& count) : count_(count) { ++count_; }
    ~RunningPass() { --count_; }
    // A copy would lower the count a second time without having raised it.
    RunningPass(const RunningPass&) = delete;
    RunningPass& operator=(const RunningPass&) = delete;
    int& count_;
};
}  // namespace

void jsonParsing::Describe(engine::ClassInfo<jsonParsing>& c) {
    c.Field("ServerUrlForLinks", &jsonParsing::ServerUrlForLinks)
        .Field("GameImagesURLs", &jsonParsing::GameImagesURLs)
        .Field("GameImageArray", &jsonParsing::GameImageArray)
        .Field("IconObject", &jsonParsing::IconObject)
        .Field("LinksArray", &jsonParsing::LinksArray)
        .Field("GenaricURL", &jsonParsing::GenaricURL)
        .Field("imagesCont", &jsonParsing::imagesCont)
        .Operation("showIcons", &jsonParsing::showIcons)
        .Operation("HideIcons", &jsonParsing::HideIcons)
        .Operation("ShowGame", &jsonParsing::ShowGame)
        .Operation("DownloadImagesHandler", &jsonParsing::DownloadImagesHandler)
        .Operation("ChangeGame1", &jsonParsing::ChangeGame1)
        .Operation("ChangeGame2", &jsonParsing::ChangeGame2)
        .Operation("ChangeGame3", &jsonParsing::ChangeGame3)
        .Operation("EnableDisableImages", &jsonParsing::EnableDisableImages)
        .Operation("ReadDataFromURLForTextFile", &jsonParsing::ReadDataFromURLForTextFile)
        .Operation("DownloadImages", &jsonParsing::DownloadImages);
}

void jsonParsing::OnFirstFrame() {
    StartSequence(ReadDataFromURLForTextFile());
    StartSequence(DownloadImages());
}

engine::Sequence jsonParsing::ReadDataFromURLForTextFile() {
    if (!DeviceReachable(GetWorld())) co_await engine::NextFrame();
    auto fetch = StartFetch(GetWorld(), ServerUrlForLinks, engine::FetchKind::Text);
    co_await engine::Until([pending = fetch.get()] { return pending->done; });
    // An empty body counts as a failed read and leaves LinksArray as it was.
    if (fetch->result.body.empty()) co_return;
    Log().Write("File Read Successfully from server");
    auto links = SplitAtLineFeeds(fetch->result.body);
    for (auto& link : links) LinksArray.push_back(std::move(link));
}

engine::Sequence jsonParsing::DownloadImages() {
    const RunningPass running(passesRunning_);
    for (size_t i = 0; i < GameImagesURLs.size(); ++i) {
        if (!DeviceReachable(GetWorld())) co_await engine::NextFrame();
        const std::string link = GameImagesURLs[i];
        auto fetch = StartFetch(GetWorld(), link, engine::FetchKind::Picture);
        co_await engine::Until([pending = fetch.get()] { return pending->done; });
        // A failed picture is skipped and not counted; the pass goes on with the next link.
        if (fetch->result.body.empty()) continue;
        ++imagesCont;
        // The picture is counted even when it has no slot, so imagesCont tells what was
        // downloaded, not what is shown.
        if (i < GameImageArray.size() && GameImageArray[i])
            ShowFetchedPicture(GetWorld(), *GameImageArray[i], link, fetch->result);
    }
    // `running` is still alive here, so when no picture has arrived showIcons sees a pass in
    // progress, starts no new one and books the 10-second re-check instead. Were the count already
    // lowered, a failing download would start over at once.
    showIcons();
}

void jsonParsing::DownloadImagesHandler() {
    if (passesRunning_ == 0) StartSequence(DownloadImages());
}

void jsonParsing::showIcons() {
    if (imagesCont <= 0) {
        if (!DeviceReachable(GetWorld())) return;
        DownloadImagesHandler();
        // Repeated calls share one pending re-check instead of each adding its own.
        if (!IsCallPending("showIcons")) CallLater("showIcons", kRecheckSeconds);
        return;
    }
    if (IconObject) IconObject->SetActive(true);
    ChangeGame1();
}

void jsonParsing::HideIcons() {
    if (DeviceReachable(GetWorld()) && IconObject) IconObject->SetActive(false);
}

void jsonParsing::ShowGame() {
    if (GenaricURL.empty()) return;
    if (auto* links = GetWorld().Service<engine::LinkOpener>()) links->Open(GenaricURL);
}

void jsonParsing::ChangeGame1() { ChangeGame(1, "ChangeGame2"); }
void jsonParsing::ChangeGame2() { ChangeGame(2, "ChangeGame3"); }
void jsonParsing::ChangeGame3() { ChangeGame(3, "ChangeGame1"); }

void jsonParsing::ChangeGame(size_t number, const char* next) {
    // With too few links nothing changes and no next step is booked.
    if (LinksArray.size() < number) return;
    // Numbers count from 1 and indexes from 0: number 2 takes LinksArray[1], shows picture 1 and
    // books ChangeGame3.
    GenaricURL = LinksArray[number - 1];
    EnableDisableImages(static_cast<int32_t>(number - 1));
    CallLater(next, kRotationSeconds);
}

void jsonParsing::EnableDisableImages(int32_t EnableIndex) {
    // An index that matches no slot hides all the pictures; unset slots are passed over.
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (GameImageArray[i]) GameImageArray[i]->Owner().SetActive(static_cast<int32_t>(i) == EnableIndex);
}

}  // namespace game
