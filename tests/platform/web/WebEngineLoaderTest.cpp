// Opening a web view when the engine's module is missing or broken.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/UnavailableWebView.h"
#include "platform/web/WebEngineLoader.h"
#include "platform/web/WebViewDelegate.h"
#include "platform/web/WebViewError.h"
#include "platform/web/WebViewFactory.h"
#include "tests/support/TempDir.h"

namespace {

using platform::MainLoop;

struct FailureRecorder : platform::WebViewDelegate {
    void didFailLoading(platform::WebView&, const platform::LoadFailure& failure) override {
        failures.push_back(failure);
    }
    std::vector<platform::LoadFailure> failures;
};

// Points the main bundle at a temporary directory, so a test decides what the loader finds there:
// nothing, or a file placed by installModule.
class WebEngineLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(bundle.path() / "Frameworks");
        platform::Bundle::setMain(bundle.path());
    }
    // The main bundle is process-wide, so it is unset before the temporary directory goes away.
    void TearDown() override { platform::Bundle::setMain(std::nullopt); }

    std::filesystem::path modulePath() const {
        return bundle.path() / "Frameworks" / "WebEngine.framework" / "WebEngine";
    }

    // Places the file as the bundle's module.
    void installModule(const std::filesystem::path& file) {
        std::filesystem::create_directories(modulePath().parent_path());
        // copy_file throws if the target exists, so an earlier module must be removed first.
        std::filesystem::copy_file(file, modulePath());
    }

    // Opens a view through the factory, loads a page and answers how the load ended.
    platform::LoadFailure loadThroughFactory() {
        std::unique_ptr<platform::WebView> view = platform::WebViewFactory::shared().make();
        // Even without an engine the factory returns a view and not null. Callers learn of the
        // trouble through the usual failure report.
        EXPECT_NE(dynamic_cast<platform::UnavailableWebView*>(view.get()), nullptr);
        EXPECT_EQ(view->nativeWidget(), nullptr);
        FailureRecorder recorder;
        view->setDelegate(&recorder);
        platform::LoadRequest request;
        request.url = "http://127.0.0.1:9/page";
        view->load(request);
        std::optional<platform::ScriptResult> script;
        view->evaluateJavaScript("1", [&](const platform::ScriptResult& r) { script = r; });
        // Both the load failure and the script's error are delivered from the main loop, so
        // neither can be checked before this.
        MainLoop::shared().runUntilIdle();
        EXPECT_TRUE(script && script->error) << "a script has nothing to run in";
        EXPECT_EQ(recorder.failures.size(), 1u);
        // EXPECT does not stop the function, so the list may be empty here, and front() on an
        // empty list is undefined. The blank failure makes the caller's checks fail instead.
        return recorder.failures.empty() ? platform::LoadFailure{} : recorder.failures.front();
    }

    testsupport::TempDir bundle;
};

// No module is installed, so the load must fail with a message that gives the full path, which
// tells a maintainer where the file was expected.
TEST_F(WebEngineLoaderTest, AMissingModuleGivesAViewWhoseLoadsFailNamingWhereItWasLooked) {
    const platform::LoadFailure failure = loadThroughFactory();
    EXPECT_TRUE(failure.provisional);
    EXPECT_EQ(failure.url, "http://127.0.0.1:9/page");
    EXPECT_EQ(failure.error.domain, platform::WebViewError::domain);
    EXPECT_EQ(failure.error.code, platform::WebViewError::engineUnavailable);
    EXPECT_NE(failure.error.message.find("missing"), std::string::npos) << failure.error.message;
    EXPECT_NE(failure.error.message.find(modulePath().string()), std::string::npos)
        << failure.error.message;
    EXPECT_FALSE(platform::WebEngineLoader::shared().isLoaded());
}

TEST_F(WebEngineLoaderTest, AModuleThatIsNotTheEngineIsRefusedWithItsReason) {
    const auto notALibrary = bundle.path() / "not-a-library";
    std::ofstream(notALibrary) << "plain text, not an ELF file";
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    // The two files fail at different stages: plain text cannot be loaded as a library at all,
    // while the fixture library is turned down with a reason of its own.
    const std::vector<Case> cases = {
        {notALibrary, "cannot be loaded"},
        {FIXTURE_LIBRARY_PATH, "is not one this program can use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Clears the previous round's module. In the first round there is none, and remove simply
        // returns false.
        std::filesystem::remove(modulePath());
        installModule(c.file);
        platform::Error error;
        // Asked directly, the loader returns null and fills in the error. The second round expects
        // a new reason, so the first refusal must not be remembered as the answer.
        EXPECT_EQ(platform::WebEngineLoader::shared().makeView({}, &error), nullptr);
        EXPECT_EQ(error.code, platform::WebViewError::engineUnavailable);
        EXPECT_NE(error.message.find(modulePath().string()), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        const platform::LoadFailure failure = loadThroughFactory();
        // The whole error is compared, so the factory's view has to pass on the loader's message
        // unchanged.
        EXPECT_EQ(failure.error, error) << "the factory's view tells the same reason";
    }
    // The loader is shared, so a refused file must not leave it marked as loaded.
    EXPECT_FALSE(platform::WebEngineLoader::shared().isLoaded());
}

}  // namespace
