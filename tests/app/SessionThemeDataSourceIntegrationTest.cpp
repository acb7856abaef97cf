/*
 * Serves pictures from a scripted local listener and checks what the source hands back and how
 * many requests that costs. The fixture turns the asynchronous loadImage into a blocking call by
 * running the shared main loop until the callback has come. The listener picks its answer by
 * request target, so a test chooses its case by URL alone, and its request log tells a picture
 * served from memory from one fetched again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/SessionThemeDataSource.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Image.h"
#include "tests/support/ScriptedHttpListener.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using testsupport::ScriptedHttpListener;

std::string pngOf(platform::ui::Size size) {
    return platform::ui::Image::solidColor(platform::ui::Color::rgba(0, 0.5, 1), size)
        ->pngBytes()
        .value();
}

// Pictures by URL, as the login home and the saved accounts ask for them.
class SessionThemeDataSourceIntegrationTest : public ::testing::Test {
  protected:
    // The picture the source hands back for the URL; nothing when it gives none.
    std::shared_ptr<const platform::ui::Image> load(const std::string& url) {
        bool done = false;
        std::shared_ptr<const platform::ui::Image> got;
        source.loadImage(url, [&](std::shared_ptr<const platform::ui::Image> image) {
            got = std::move(image);
            done = true;
        });
        // Runs the loop instead of sleeping, so work queued on it can go on. A null result alone
        // does not tell a refused picture from a callback that never came; this expectation does,
        // after 10 seconds.
        EXPECT_TRUE(platform::MainLoop::shared().runUntil([&] { return done; }, 10s)) << url;
        return got;
    }

    ScriptedHttpListener listener{[](const ScriptedHttpListener::Request& request, std::size_t) {
        if (request.target == "/logo.png") {
            return ScriptedHttpListener::Reply(200, pngOf({8, 4}));
        }
        if (request.target == "/huge.png") {
            // One byte above the bound, the smallest body that breaks it.
            return ScriptedHttpListener::Reply(
                200, std::string(SessionThemeDataSource::maximumImageBytes + 1, 'x'));
        }
        if (request.target == "/text") {
            return ScriptedHttpListener::Reply(200, "not a picture");
        }
        return ScriptedHttpListener::Reply(404, "none");
    }};
    SessionThemeDataSource source;
};

TEST_F(SessionThemeDataSourceIntegrationTest, APictureLoadsOnceAndIsThenServedFromMemory) {
    auto first = load(listener.url("/logo.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), (platform::ui::Size{8, 4}));
    auto again = load(listener.url("/logo.png"));
    // Compares pointers, not pixels: the second load must give the very same object.
    EXPECT_EQ(again, first);
    EXPECT_EQ(listener.requests().size(), 1u);
}

TEST_F(SessionThemeDataSourceIntegrationTest, WhatIsNoPictureGivesNothing) {
    struct Case {
        const char* what;
        std::string url;
        std::size_t requests;  // how many reach the listener
    };
    const std::vector<Case> cases = {
        {"missing", listener.url("/missing.png"), 1},
        {"over the size bound", listener.url("/huge.png"), 1},
        {"not a picture", listener.url("/text"), 1},
        {"not a web address", "file:///etc/passwd", 0},
        {"nowhere", "http://127.0.0.1:" + std::to_string(ScriptedHttpListener::unusedPort()), 0},
    };
    for (const Case& c : cases) {
        // The listener's log grows through all cases, so only the difference belongs to this one.
        const std::size_t before = listener.requests().size();
        EXPECT_EQ(load(c.url), nullptr) << c.what;
        EXPECT_EQ(listener.requests().size() - before, c.requests) << c.what;
    }
}

}  // namespace
}  // namespace sdk
