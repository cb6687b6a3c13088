/*
 * Tests fetching over http from a local server and over file links from an assets folder, first
 * with the blocking FetchNow and last with WebFetch, which works in the background. A failed text
 * fetch has an empty body and a reason in error; a successful one has a body and no error.
 * Pictures are decoded as part of the fetch and have limits of their own. WebFetch holds its
 * answers back until DeliverCompleted is called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/trace.h"
#include "engine/services/web_fetch.h"
#include "tests/unit/support/local_http_server.h"

namespace {

using engine::FetchKind;
using engine::FetchLimits;
using engine::FetchNow;
using engine::FetchResult;
namespace fs = std::filesystem;

// Passed to each FetchNow and never set; fetches complete with it false.
const std::atomic<bool> kRunning{false};

// An assets folder with one sample feed, and a secret beside it that no link may reach.
class FileRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        base_ = fs::temp_directory_path() / ("web_fetch_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(base_ / "assets" / "promo");
        std::ofstream(base_ / "assets" / "promo" / "feed.txt") << "market://details?id=a\n";
        std::ofstream(base_ / "secret.txt") << "do not read";
        // The link's own path lies inside the assets folder but resolves outside it, which a check
        // of the path text alone would not notice.
        fs::create_symlink(base_ / "secret.txt", base_ / "assets" / "promo" / "link.txt");
    }
    void TearDown() override { fs::remove_all(base_); }

    FetchResult Fetch(const std::string& link, FetchKind kind = FetchKind::Text, FetchLimits limits = {}) {
        return FetchNow(link, kind, limits, base_ / "assets", kRunning);
    }

    fs::path base_;
};

TEST_F(FileRoot, FeedBodiesArriveVerbatim) {
    test::LocalHttpServer server;
    // Line ends of both kinds, with and without a final one, must come through unchanged.
    const std::string bodies[] = {"a\nb\nc", "a\r\nb\r\nc\r\n", "a\nb\nc\n"};
    for (size_t i = 0; i < std::size(bodies); ++i) {
        const std::string path = "/feed" + std::to_string(i) + ".txt";
        server.Serve(path, bodies[i]);
        const FetchResult result = Fetch(server.Url(path));
        EXPECT_EQ(result.body, bodies[i]) << path;
        EXPECT_EQ(result.error, "") << path;
    }
}

TEST_F(FileRoot, FailuresAreEmptyBodiesWithAReason) {
    test::LocalHttpServer server;
    server.ServeSlowly("/slow", "late", std::chrono::milliseconds(700));
    server.Serve("/big", std::string(64 * 1024 + 1, 'x'));
    server.Serve("/limit", std::string(64 * 1024, 'x'));
    server.Serve("/feed-of-10-mb", std::string(10 << 20, 'x'));
    server.ServeChunked("/chunked", 200 * 1024);
    server.ServeTrickle("/trickle", 100, std::chrono::milliseconds(20));
    server.Fail("/missing", 404);
    // hop0 leads to hop1 and so on up to hop6, which holds the body: six redirects from hop0, five
    // from hop1.
    for (int i = 0; i < 6; ++i) server.Redirect("/hop" + std::to_string(i), "/hop" + std::to_string(i + 1));
    server.Serve("/hop6", "arrived");
    server.Redirect("/to-file", "file:///etc/passwd");

    // Only the total time-out is shortened; the text limit keeps its default of 64 KiB. /slow
    // answers after 700 ms, and /trickle needs about 2 s for its 100 bytes although data keeps
    // coming.
    FetchLimits quick;
    quick.totalTimeoutMs = 300;
    struct Case {
        std::string link;
        bool arrives;
    };
    const Case cases[] = {
        {server.Url("/slow"), false},      // past the total time-out
        {server.Url("/big"), false},       // one byte over the text limit
        {server.Url("/limit"), true},      // exactly at it
        {server.Url("/feed-of-10-mb"), false},
        {server.Url("/chunked"), false},   // no length given, counted as it comes
        {server.Url("/trickle"), false},   // a byte every 20 ms: still past the total time-out
        {server.Url("/missing"), false},   // an error page is not a body
        {server.Url("/hop1"), true},       // five redirects
        {server.Url("/hop0"), false},      // six
        {server.Url("/to-file"), false},   // a redirect may not leave http
        {"ftp://127.0.0.1/x", false},
        {"javascript:alert(1)", false},
        {"http://127.0.0.1:1/", false},    // nobody listens
    };
    for (const Case& c : cases) {
        const FetchResult result = Fetch(c.link, FetchKind::Text, quick);
        // Together with the next check this makes body and error exclusive: a link that arrives
        // has no error, and one that fails has no partial body.
        EXPECT_EQ(!result.body.empty(), c.arrives) << c.link << ": " << result.error;
        EXPECT_EQ(result.error.empty(), c.arrives) << c.link;
    }
}

TEST_F(FileRoot, FileLinksReachOnlyTheAssetsFolder) {
    const std::string inside = "market://details?id=a\n";
    EXPECT_EQ(Fetch("file:promo/feed.txt").body, inside);
    // An absolute path is accepted as long as it lies inside the assets folder; the relative one
    // above is resolved against that folder.
    EXPECT_EQ(Fetch("file://" + (base_ / "assets" / "promo" / "feed.txt").string()).body, inside);
    // Two climb out by dot-dot, one by the symlink, one names a path outside, one names a host,
    // one does not exist and the last is a folder.
    for (const std::string link : {"file:../secret.txt", "file:promo/../../secret.txt", "file:promo/link.txt",
                                   "file:///etc/passwd", "file://host/etc/passwd", "file:promo/none.txt", "file:promo"}) {
        const FetchResult result = Fetch(link);
        EXPECT_EQ(result.body, "") << link;
        EXPECT_NE(result.error, "") << link;
    }
}

TEST_F(FileRoot, PicturesDecodeWithinTheirLimits) {
    test::LocalHttpServer server;
    server.Serve("/icon.png", test::MakePng(3, 2), "image/png");
    // One pixel past the widest side accepted. Such a picture loses its body too, unlike bytes
    // that cannot be decoded at all.
    server.Serve("/wide.png", test::MakePng(4097, 1), "image/png");
    server.Serve("/text.png", "not a picture");

    const FetchResult icon = Fetch(server.Url("/icon.png"), FetchKind::Picture);
    ASSERT_NE(icon.picture, nullptr);
    EXPECT_EQ(icon.picture->width, 3);
    EXPECT_EQ(icon.picture->height, 2);
    EXPECT_EQ(icon.picture->rgba.size(), 3u * 2u * 4u);

    const FetchResult wide = Fetch(server.Url("/wide.png"), FetchKind::Picture);
    EXPECT_EQ(wide.body, "");
    EXPECT_EQ(wide.picture, nullptr);

    // Still a body that arrived, as the promotion counts it; just nothing to show.
    const FetchResult text = Fetch(server.Url("/text.png"), FetchKind::Picture);
    EXPECT_EQ(text.body, "not a picture");
    EXPECT_EQ(text.picture, nullptr);

    FetchLimits small;
    // A PNG's signature and header chunk alone take more than 16 bytes, so even the small icon is
    // over this limit.
    small.maxPictureBytes = 16;
    EXPECT_EQ(Fetch(server.Url("/icon.png"), FetchKind::Picture, small).body, "");
}

TEST_F(FileRoot, AnswersArriveOnTheMainThreadWhenDelivered) {
    test::LocalHttpServer server;
    for (int i = 0; i < 3; ++i) server.Serve("/p" + std::to_string(i) + ".png", test::MakePng(i + 1, 1), "image/png");
    engine::Trace trace;
    engine::WebFetch fetch(base_ / "assets", trace);
    // Filled by the callbacks without a lock, which holds because they run on this thread inside
    // DeliverCompleted. A 0 would stand for a picture that did not arrive.
    std::vector<int> widths;
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i)
        fetch.Fetch(server.Url("/p" + std::to_string(i) + ".png"), FetchKind::Picture, [&](FetchResult result) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            widths.push_back(result.picture ? result.picture->width : 0);
        });
    fetch.Fetch("javascript:alert(1)", FetchKind::Text, [&](FetchResult result) { EXPECT_EQ(result.body, ""); });
    // Gives the downloads time to finish, so that the empty list shows answers being held back
    // rather than late.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(widths.empty());  // nothing runs until the frame delivers it
    // Bounds the wait, so a lost answer fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fetch.Outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
        fetch.DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Downloads may finish in any order; sorting keeps the check independent of it.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(trace.Contains("fetch javascript:alert(1): only http, https and file links are fetched"));
}

}  // namespace
