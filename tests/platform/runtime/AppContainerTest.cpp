#include "platform/runtime/AppContainer.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::AppContainer;
using testsupport::ScopedEnvironment;

// Each test runs with a fixture main bundle of the given identifier.
class AppContainerTest : public testing::Test {
  protected:
    void useBundleIdentifier(const std::string& identifier) {
        ASSERT_FALSE(
            platform::AtomicFile::write(bundle_.path() / "Info.json",
                                        nlohmann::json{{"CFBundleIdentifier", identifier}}.dump()));
        platform::Bundle::setMain(bundle_.path());
    }

    testsupport::TempDir bundle_;
    testsupport::TempDir home_;
};

TEST_F(AppContainerTest, AppContainerVariableWins) {
    useBundleIdentifier("com.example.game");
    ScopedEnvironment container("APP_CONTAINER", (home_.path() / "box").string());
    ScopedEnvironment data("XDG_DATA_HOME", (home_.path() / "data").string());
    EXPECT_EQ(AppContainer::current().root(), home_.path() / "box");
}

TEST_F(AppContainerTest, DefaultsToTheDataHomeAndTheBundleIdentifier) {
    useBundleIdentifier("com.example.game");
    ScopedEnvironment container("APP_CONTAINER", std::nullopt);
    ScopedEnvironment home("HOME", home_.path().string());
    struct Case {
        std::optional<std::string> dataHome;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {(home_.path() / "data").string(), home_.path() / "data/com.example.game"},
        {std::nullopt, home_.path() / ".local/share/com.example.game"},
        {"", home_.path() / ".local/share/com.example.game"},
        {"relative/data", home_.path() / ".local/share/com.example.game"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(AppContainer::current().root(), c.expected) << c.dataHome.value_or("(unset)");
    }
}

TEST_F(AppContainerTest, AnIdentifierThatCannotNameAFolderFallsBackToTheExecutableName) {
    ScopedEnvironment container("APP_CONTAINER", std::nullopt);
    ScopedEnvironment data("XDG_DATA_HOME", home_.path().string());
    const std::string executable = fs::read_symlink("/proc/self/exe").filename().string();
    for (const std::string hostile : {"../../escape", "a/b", "..", ""}) {
        useBundleIdentifier(hostile);
        testing::internal::CaptureStderr();
        EXPECT_EQ(AppContainer::current().root(), home_.path() / executable) << hostile;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(AppContainerTest, FoldersAreCreatedWhenAskedFor) {
    const AppContainer container(home_.path() / "box");
    EXPECT_FALSE(fs::exists(container.root()));
    const std::vector<std::pair<fs::path, fs::path>> cases = {
        {container.documents(), "Documents"},
        {container.preferences(), "Library/Preferences"},
        {container.keychain(), "Library/Keychain"},
        {container.store(), "Library/Store"},
        {container.caches(), "Library/Caches"},
        {container.tmp(), "tmp"},
    };
    for (const auto& [path, relative] : cases) {
        EXPECT_EQ(path, container.root() / relative);
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
}

TEST_F(AppContainerTest, EveryFolderOfTheContainerIsOwnerOnlyAlsoWhenLeftOpenBefore) {
    const AppContainer container(home_.path() / "box");
    fs::permissions(home_.path(), fs::perms(0755));
    // As an older version left them: open to others.
    for (const char* relative : {"", "Library", "Library/Preferences", "Documents"}) {
        fs::create_directories(container.root() / relative);
        fs::permissions(container.root() / relative, fs::perms(0755));
    }
    const std::vector<fs::path> folders = {
        container.documents(), container.preferences(),      container.keychain(),
        container.store(),     container.caches(),           container.tmp(),
        container.root(),      container.root() / "Library",
    };
    for (const fs::path& folder : folders) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    struct stat above {};
    ASSERT_EQ(::stat(home_.path().c_str(), &above), 0);
    EXPECT_NE(above.st_mode & 0077, 0u) << "the folder holding the container is not the app's";
}

TEST_F(AppContainerTest, AFolderThatCannotBeCreatedIsReportedOnceWithItsPath) {
    // A regular file where the container's parent should be: creating fails, even as root.
    const fs::path blocker = home_.path() / "blocker";
    ASSERT_FALSE(platform::AtomicFile::write(blocker, "not a folder"));
    const AppContainer container(blocker / "box");

    testing::internal::CaptureStderr();
    const fs::path caches = container.caches();
    container.caches();
    const std::string reported = testing::internal::GetCapturedStderr();

    EXPECT_EQ(caches, blocker / "box" / "Library/Caches");
    const std::string line = "AppContainer: cannot create " + caches.string() + ": ";
    ASSERT_NE(reported.find(line), std::string::npos) << reported;
    EXPECT_EQ(reported.find(line, reported.find(line) + 1), std::string::npos)
        << "reported twice: " << reported;
}

}  // namespace
