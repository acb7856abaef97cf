/*
 * Checks which URLs may be opened, how the recording opener reports its outcome, and which opener
 * the shared accessor hands out. The tests open URLs through RecordingURLOpener and inspect its
 * list of opened URLs. Completions are delivered by the main loop, so each test lets it run until
 * idle before looking at results.
 */
#include "platform/device/RecordingURLOpener.h"
#include "platform/device/SystemURLOpener.h"

#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>

using platform::MainLoop;
using platform::RecordingURLOpener;
using platform::URLOpener;

TEST(URLOpener, opensOnlyWebAndMailURLsOfASafeForm) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.com/help?topic=login#top", true},
        {"http://127.0.0.1:8080/", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com?subject=Account%20help", true},
        {"MailTo:someone@example.com", true},
        {"https://example.com/a;b?c=$(id)&d='e'&f=\"g\"&h=`id`", true},
        {"https://example.com/" + std::string(URLOpener::maximumLength - 20, 'a'), true},
        {"https://example.com/" + std::string(URLOpener::maximumLength, 'a'), false},
        {"", false},
        {"example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"corvantis://close", false},
        {"ftp://example.com/file", false},
        {"-http://example.com/--help", false},
        {"httpx://example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\ta", false},
        {"https://example.com/\n--help", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"https://example.com/\xe2\x80\xae", false},  // a right-to-left override
    };
    // One opener serves all the cases, so its list keeps growing and the last check in the loop
    // looks at the newest entry alone.
    RecordingURLOpener opener;
    for (const auto& [url, opened] : cases) {
        // The outer optional tells whether the completion ran, the inner one whether it carried an
        // error. A single level could not tell "not called yet" from "opened".
        std::optional<std::optional<platform::Error>> reported;
        opener.open(url, [&](const std::optional<platform::Error>& error) { reported = error; });
        EXPECT_FALSE(reported) << "the completion runs later, on the main loop";
        MainLoop::shared().runUntilIdle();
        ASSERT_TRUE(reported) << url;
        EXPECT_EQ(!*reported, opened) << url;
        // The static check has to agree with what open() did for the same URL.
        EXPECT_EQ(!URLOpener::refusal(url), opened) << url;
        if (!opened) {
            EXPECT_EQ((*reported)->domain, URLOpener::errorDomain);
            EXPECT_EQ((*reported)->code, static_cast<long>(URLOpener::ErrorCode::refused)) << url;
        }
        // For a refused URL the newest entry is still the last accepted one, which differs from
        // it, so the comparison gives false.
        EXPECT_EQ(!opener.openedURLs().empty() && opener.openedURLs().back() == url, opened) << url;
    }
}

TEST(URLOpener, theRecordingOpenerAnswersWithTheOutcomeSetForIt) {
    RecordingURLOpener opener;
    const platform::Error failure{URLOpener::errorDomain,
                                  static_cast<long>(URLOpener::ErrorCode::handlerFailed), "no"};
    // The failure set here is reported for an acceptable URL, which is still listed as opened,
    // unlike a refused one.
    opener.setResult(failure);
    std::optional<platform::Error> reported;
    opener.open("https://example.com",
                [&](const std::optional<platform::Error>& error) { reported = error; });
    // The completion may be left out; the URL is recorded all the same.
    opener.open("https://example.com/without-completion");
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(reported, failure);
    EXPECT_EQ(opener.openedURLs(),
              (std::vector<std::string>{"https://example.com",
                                        "https://example.com/without-completion"}));
}

TEST(URLOpener, theSharedOpenerIsTheInstalledOneOrElseTheSystems) {
    // Holds only while no other test leaves an opener installed, since the installed one is shared
    // by the process.
    EXPECT_NE(dynamic_cast<platform::SystemURLOpener*>(&URLOpener::shared()), nullptr);
    auto recording = std::make_shared<RecordingURLOpener>();
    URLOpener::install(recording);
    EXPECT_EQ(&URLOpener::shared(), recording.get());
    URLOpener::shared().open("mailto:help@example.com");
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(recording->openedURLs(), std::vector<std::string>{"mailto:help@example.com"});
    // Installing null brings the system opener back, which also leaves the shared state as this
    // test found it.
    URLOpener::install(nullptr);
    EXPECT_NE(dynamic_cast<platform::SystemURLOpener*>(&URLOpener::shared()), nullptr);
}
