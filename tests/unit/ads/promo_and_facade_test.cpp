/*
 * Runs the promotion components and the connection re-check inside a whole game session without a
 * window of their own data: feeds and pictures come from a local HTTP server, and the network
 * state is simulated. A promotion test starts the server, opens a Session, builds PromoObjects in
 * its world and sets the addresses before the first step. It then steps frames until the
 * components' counters show that the downloads have landed, and only then checks links, pictures
 * and visibility. The server is declared before the session, so it is still there while the
 * session shuts down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/all_components.h"
#include "app/game_session.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/link_opener.h"
#include "engine/services/online_services.h"
#include "engine/ui/image.h"
#include "game/ads/chartboost_manager.h"
#include "game/ads/json_parsing.h"
#include "tests/unit/support/local_http_server.h"

namespace {

// Built once and shared by the sessions, which are handed its address; being static, it outlives
// them.
const engine::Registry& Components() {
    static engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    return registry;
}

// A fresh run of the game over the ads fixtures, its store in memory.
class Session {
public:
    Session() : session_(Options()) {}

    // Static because the constructor calls it to build session_, before the object is complete.
    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.components = &Components();
        options.assets = RICKSHAW_ADS_FIXTURES;
        options.memoryStore = true;
        return options;
    }

    engine::World& World() { return session_.World(); }
    app::GameSession& Game() { return session_; }

    // Frames of 1/60 s until `done` holds, giving the fetch threads real time; false after 10 s.
    bool StepUntil(const std::function<bool()>& done) {
        // The limit is in real time, not frames, because the downloads run on threads that don't
        // follow the game's clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before each step, so one that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            session_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) session_.Step();
    }
    // Compares whole lines, so "Net available" does not match "Net no available".
    int TraceCount(const std::string& line) {
        int count = 0;
        for (const auto& written : World().Log().Lines()) count += written == line;
        return count;
    }

private:
    app::GameSession session_;
};

// The promotion components on an object of their own, their links given by the test.
struct PromoObjects {
    // The icons and the panel start inactive, so a test can tell that the components switched them
    // on. The components sit on the root, which stays active. The world owns what the raw pointers
    // refer to, so this must not be used after its session is gone.
    explicit PromoObjects(engine::World& world) {
        auto& root = world.CreateObject("Promo");
        icons = &world.CreateObject("Icons", &root);
        icons->SetActive(false);
        for (int i = 0; i < 3; ++i)
            images.push_back(world.CreateObject("Icon" + std::to_string(i), icons).AddComponent<engine::Image>());
        auto& panel = world.CreateObject("HousePanel", &root);
        panel.SetActive(false);
        panelObject = &panel;
        picture = world.CreateObject("Picture", &panel).AddComponent<engine::Image>();
        parsing = root.AddComponent<game::jsonParsing>();
        house = root.AddComponent<game::ChartboostManager>();
        parsing->IconObject = icons->Ref();
        for (auto* image : images) parsing->GameImageArray.push_back(engine::MakeRef(image));
        house->ChartboostImage = engine::MakeRef(picture);
        house->ChartboostBg = panel.Ref();
    }

    engine::GameObject* icons = nullptr;
    engine::GameObject* panelObject = nullptr;
    std::vector<engine::Image*> images;
    engine::Image* picture = nullptr;
    game::jsonParsing* parsing = nullptr;
    game::ChartboostManager* house = nullptr;
};

TEST(PromotionOverHttp, ThreePicturesArriveAndTheIconsRotate) {
    test::LocalHttpServer server;
    server.Serve("/feed.txt", "market://details?id=a\nmarket://details?id=b\nmarket://details?id=c\n");
    // The widths 10, 11 and 12 let the checks below tell which picture landed in which image.
    for (int i = 0; i < 3; ++i) server.Serve("/" + std::to_string(i) + ".png", test::MakePng(10 + i, 5), "image/png");
    server.Serve("/house.txt", "com.studio.rickshaw\r\nmarket://details?id=x\r\nmarket://details?id=y\r\n");
    server.Serve("/first.png", test::MakePng(20, 40), "image/png");

    Session session;
    PromoObjects promo(session.World());
    promo.parsing->ServerUrlForLinks = server.Url("/feed.txt");
    for (int i = 0; i < 3; ++i) promo.parsing->GameImagesURLs.push_back(server.Url("/" + std::to_string(i) + ".png"));
    promo.house->serverlink = server.Url("/house.txt");
    promo.house->ChartboostImageLink = server.Url("/first.png");
    // The server has nothing under this path: the test expects the first house picture to be
    // enough for cont to reach 1.
    promo.house->ChartboostSecondImageLink = server.Url("/second.png");

    ASSERT_TRUE(session.StepUntil([&] {
        return promo.parsing->imagesCont == 3 && !promo.parsing->LinksArray.empty() && promo.house->cont == 1;
    }));
    // The feed and the pictures race; when the pictures win, the first rotation finds no links.
    promo.parsing->showIcons();
    // The feed ends in a line feed, and the empty piece after it is kept, so three links give four
    // entries.
    EXPECT_EQ(promo.parsing->LinksArray,
              (std::vector<std::string>{"market://details?id=a", "market://details?id=b", "market://details?id=c", ""}));
    EXPECT_TRUE(promo.icons->ActiveSelf());
    EXPECT_EQ(promo.parsing->GenaricURL, "market://details?id=a");
    auto& pictures = session.Game().Online().Pictures();
    for (int i = 0; i < 3; ++i) {
        // The sprite's name is the key to the downloaded picture. The null check has to stop the
        // test here, before the width is read.
        const auto picture = pictures.Find(promo.images[i]->Sprite().Name());
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->width, 10 + i);
    }

    // The CRLF house file: entry 0 keeps its carriage return, so the first game is promoted.
    EXPECT_TRUE(promo.house->firstChartboostImageFlag);
    // Lines are split at the line feed alone, so this link still carries its carriage return too.
    EXPECT_EQ(promo.house->GameURL, "market://details?id=x\r");
    EXPECT_TRUE(promo.panelObject->ActiveSelf());
    // A height of 40 identifies the picture served as first.png.
    EXPECT_EQ(pictures.Find(promo.picture->Sprite().Name())->height, 40);
}

TEST(PromotionOverHttp, HostileFeedLinesAreNeverOpened) {
    // The entries fail in different ways: two unwanted schemes, text with no scheme at all, and
    // two familiar schemes followed by spaces, quotes or a tab.
    const std::string hostile[] = {"file:///etc/passwd", "javascript:alert(1)", "--help",
                                   "https://example.org/a b\"c'd", "market://x\t--help"};
    for (const std::string& link : hostile) {
        test::LocalHttpServer server;
        server.Serve("/feed.txt", link + "\n");
        // The link sits in entry 1, the place that became GameURL in the test above.
        server.Serve("/house.txt", "com.other\n" + link + "\n");
        server.Serve("/icon.png", test::MakePng(2, 2), "image/png");

        Session session;
        PromoObjects promo(session.World());
        promo.parsing->ServerUrlForLinks = server.Url("/feed.txt");
        promo.parsing->GameImagesURLs = {server.Url("/icon.png")};
        promo.house->serverlink = server.Url("/house.txt");
        promo.house->ChartboostImageLink = server.Url("/icon.png");
        ASSERT_TRUE(session.StepUntil([&] {
            return promo.parsing->imagesCont == 1 && !promo.parsing->LinksArray.empty() && promo.house->cont == 1;
        })) << link;

        // The rotation comes first because it puts a link into GenaricURL.
        promo.parsing->showIcons();
        promo.parsing->ShowGame();
        promo.house->GoToPlayStore();
        // Shows that the link did reach the component; without this, an empty list of opened links
        // would prove nothing.
        EXPECT_NE(promo.parsing->GenaricURL, "") << link;
        EXPECT_TRUE(session.Game().Links().Opened().empty()) << link;
    }
}

TEST(AdFacade, TheTenSecondRecheckStretchesWithTheTimeScale) {
    Session session;
    auto& network = session.Game().Online().Network();
    network.Simulate({true, false, 40, false});
    ASSERT_FALSE(session.Game().Scenes().LoadSceneNow("AdsTest").has_value());
    session.StepFrames(2 * 60);
    // Two seconds are well short of the ten-second re-check, so there is just the first report.
    EXPECT_EQ(session.TraceCount("Net no available"), 1);

    network.Simulate({true, true, 40, true});
    // The network is back before the clock slows down, so the silence that follows comes from the
    // scaled timer.
    session.World().Time().SetTimeScale(0.01f);
    session.StepFrames(60 * 60);  // a minute of real time is 0.6 s of game time
    EXPECT_EQ(session.TraceCount("Net available"), 0);
    EXPECT_EQ(session.TraceCount("Net no available"), 1);

    session.World().Time().SetTimeScale(1.0f);
    // Game time is now about 2 + 0.6 + 10 = 12.6 s: past one re-check but short of a second, hence
    // exactly one line.
    session.StepFrames(10 * 60);
    EXPECT_EQ(session.TraceCount("Net available"), 1);
}

}  // namespace
