/*
 * Checks which links LinkOpener hands on, what it keeps in Opened() and which reason it traces for
 * a refusal. A link must have a web scheme or the store scheme set beforehand, hold no forbidden
 * characters and stay within the length limit.
 */
#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "engine/services/link_opener.h"

namespace {

TEST(LinkOpener, HandsOnOnlyWellFormedWebAndStoreLinks) {
    engine::Trace trace;
    engine::LinkOpener links(trace);
    links.SetStoreScheme("market");
    struct Case {
        std::string link;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org/", true},
        {"market://details?id=com.studio.other", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-a", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/it's", false},
        {"market://details?id=a\r", false},  // a feed line with its carriage return
        {"https://example.org/\n--help", false},
        {"http:", false},
        {"intent://x", false},
        {"", false},
        {"https://example.org/" + std::string(100 * 1024, 'a'), false},
        {"https://example.org/" + std::string(4096 - 20, 'a'), true},
        // No shell ever sees a link, so shell syntax inside one is only text.
        {"https://example.org/a;b&c=$(id)", true},
    };
    for (const Case& c : cases) EXPECT_EQ(links.Open(c.link), c.opened) << c.link;

    // Opened links are kept in call order and exactly as written, the capital HTTP included;
    // refused ones leave no entry.
    EXPECT_EQ(links.Opened(), (std::vector<std::string>{"https://example.org/game", "HTTP://example.org/",
                                                        "market://details?id=com.studio.other",
                                                        "https://example.org/" + std::string(4096 - 20, 'a'),
                                                        "https://example.org/a;b&c=$(id)"}));
    // A refused link is cut short in the trace, with its full size added.
    EXPECT_TRUE(trace.Contains("open link refused (longer than 4096 characters): https://example.org/aaa"));
    EXPECT_TRUE(trace.Contains("... (102420 bytes)"));
    EXPECT_TRUE(trace.Contains("open link market://details?id=com.studio.other"));
    EXPECT_TRUE(trace.Contains("open link refused (scheme file is not opened): file:///etc/passwd"));
    // The carriage return is traced as an escape, so it cannot break up the line.
    EXPECT_TRUE(trace.Contains("open link refused (space, control or non-ASCII character): market://details?id=a\\x0d"));
}

TEST(LinkOpener, StoreSchemeIsASetting) {
    engine::Trace trace;
    engine::LinkOpener links(trace);
    links.SetStoreScheme("appstore");
    // The store scheme set here is the one that counts; market has no standing of its own.
    EXPECT_FALSE(links.Open("market://details?id=a"));
    EXPECT_TRUE(links.Open("appstore://details?id=a"));
}

}  // namespace
