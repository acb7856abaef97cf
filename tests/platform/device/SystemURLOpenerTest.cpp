#include "platform/device/SystemURLOpener.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::MainLoop;
using platform::SystemURLOpener;
using platform::URLOpener;
namespace fs = std::filesystem;

namespace {

// Runs the real opener against fake handler programs in a folder that is the
// whole PATH. Each fake writes the arguments it was given to `<name>.args`,
// each followed by a NUL byte, and exits with the status it was made with.
class SystemURLOpenerTest : public ::testing::Test {
  protected:
    // The script needs no program from PATH: its interpreter has an absolute path, and printf and
    // exit are built into the usual shells. printf repeats its format for each argument, so `gio
    // open URL` is recorded as "open", NUL, URL, NUL. The `>` truncates, so a record describes the
    // latest run alone.
    void makeHandler(const std::string& name, int exitStatus = 0) {
        const fs::path script = bin_.path() / name;
        std::string text = "#!/bin/sh\nprintf '%s\\0' \"$@\" > '";
        text += recordOf(name).string();
        text += "'\nexit ";
        text += std::to_string(exitStatus);
        text += "\n";
        ASSERT_FALSE(platform::AtomicFile::write(script, text));
        // A file without the execute bit could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path recordOf(const std::string& name) const { return bin_.path() / (name + ".args"); }

    // Answers nothing when there is no record to read, which the tests take as "was not started".
    std::optional<std::vector<std::string>> argumentsGivenTo(const std::string& name) const {
        const auto text = platform::AtomicFile::read(recordOf(name));
        if (!text) {
            return std::nullopt;
        }
        std::vector<std::string> arguments;
        for (std::size_t start = 0; start < text->size();) {
            // Relies on the NUL after the last argument: find then always succeeds, and end + 1
            // reaches the size and ends the loop.
            const auto end = text->find('\0', start);
            arguments.push_back(text->substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    // Opens the URL and waits until the completion has run; answers what it reported.
    std::optional<platform::Error> open(const std::string& url) {
        bool finished = false;
        std::optional<platform::Error> reported;
        opener_.open(url, [&](const std::optional<platform::Error>& error) {
            reported = error;
            finished = true;
        });
        EXPECT_FALSE(finished) << "the completion runs later, on the main loop";
        // The callback refers to locals of this function, so it has to run before the return. If
        // it never ran, the empty result would look like success; this check tells the two apart.
        EXPECT_TRUE(MainLoop::shared().runUntil([&] { return finished; })) << url;
        return reported;
    }

    // Declared before path_, whose initialiser needs the folder, and so destroyed after it.
    testsupport::TempDir bin_;
    testsupport::ScopedEnvironment path_{"PATH", bin_.path().string()};
    SystemURLOpener opener_;
};

}  // namespace

TEST_F(SystemURLOpenerTest, theURLReachesXdgOpenAsOneArgumentThatNoShellInterpreted) {
    makeHandler("xdg-open");
    // gio is present here so that its missing record means it was passed over, not that it could
    // not be found.
    makeHandler("gio");
    const std::vector<std::string> urls = {
        "https://example.com/help;touch${IFS}pwned?q=$(id)&a='b'&c=\"d\"&e=`id`|cat>x",
        "mailto:help@example.com?subject=%22hi%22;exit&body=$HOME",
    };
    for (const auto& url : urls) {
        const auto error = open(url);
        // The message is read only when the check fails, so an empty error is not dereferenced.
        EXPECT_FALSE(error) << error->message;
        EXPECT_EQ(argumentsGivenTo("xdg-open"), std::vector<std::string>{url});
    }
    EXPECT_FALSE(argumentsGivenTo("gio")) << "gio serves only where xdg-open is missing";
    EXPECT_FALSE(fs::exists(bin_.path() / "x"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SystemURLOpenerTest, gioOpensWhereXdgOpenIsMissing) {
    makeHandler("gio");
    const std::string url = "http://example.com/page";
    EXPECT_FALSE(open(url));
    // gio takes a subcommand, so the URL is its second argument.
    EXPECT_EQ(argumentsGivenTo("gio"), (std::vector<std::string>{"open", url}));
}

TEST_F(SystemURLOpenerTest, aRefusedURLStartsNoProgram) {
    // With a working handler in place, the missing record below shows that the URL itself stopped
    // the start.
    makeHandler("xdg-open");
    const auto error = open("file:///etc/passwd");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<long>(URLOpener::ErrorCode::refused));
    EXPECT_FALSE(argumentsGivenTo("xdg-open"));
}

TEST_F(SystemURLOpenerTest, aFailingOrMissingHandlerIsReported) {
    // No handler has been made yet, so PATH holds neither program. This has to come before the
    // makeHandler call below.
    const auto missing = open("https://example.com");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->domain, URLOpener::errorDomain);
    EXPECT_EQ(missing->code, static_cast<long>(URLOpener::ErrorCode::noHandler));

    makeHandler("xdg-open", 4);
    const auto failed = open("https://example.com");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, static_cast<long>(URLOpener::ErrorCode::handlerFailed));
    // The exit status given to the fake, 4, has to appear in the message.
    EXPECT_NE(failed->message.find("4"), std::string::npos) << failed->message;
    EXPECT_EQ(argumentsGivenTo("xdg-open"), std::vector<std::string>{"https://example.com"});
}
