#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "platform/device/PhotoLibrary.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/account/AccountCreatedViewController.h"
#include "ui/account/BindPhoneViewController.h"

namespace sdk::accounttest {
namespace {

namespace fs = std::filesystem;

class AccountCreatedUiTest : public AccountScreenUiTest {
  protected:
    AccountCreatedUiTest() { AccountScreens::installPhotoLibraryPrompt(); }
    ~AccountCreatedUiTest() override {
        platform::PhotoLibrary::shared().setPrompt(nullptr);
        platform::Bundle::setMain(fs::path(SDK_APP_BUNDLE_DIR));
    }

    AccountCreatedViewController* openCreated() {
        nlohmann::json values = {{*style().createdAccountKey, "guest81234"},
                                 {*style().createdPasswordKey, "pw-7731"}};
        return open<AccountCreatedViewController>(ScreenType::accountCreated, values);
    }

    std::vector<fs::path> savedPictures() const {
        std::vector<fs::path> files;
        if (fs::exists(pictures_.path())) {
            for (const auto& entry : fs::recursive_directory_iterator(pictures_.path())) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        }
        return files;
    }

    // Lets the photo library's writing thread finish.
    void waitForPhotoLibrary(const std::function<bool()>& done) {
        platform::MainLoop::shared().runUntil([&] {
            driver.runUntilIdle();
            return done();
        });
        settle();
    }

    testsupport::ScopedContainer container_;
    testsupport::TempDir pictures_;
    testsupport::ScopedEnvironment picturesDir_{"XDG_PICTURES_DIR", pictures_.path().string()};
    testsupport::TempDir out_;
};

TEST_F(AccountCreatedUiTest, AnAllowedSaveWritesThePictureOfTheDetailsAndCloses) {
    auto* screen = openCreated();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->closeButton().isHidden());
    EXPECT_TRUE(screen->logo().isHidden());
    EXPECT_EQ(screen->accountField().text(), "guest81234");
    EXPECT_EQ(screen->passwordField().text(), "pw-7731");
    EXPECT_FALSE(screen->passwordField().isSecureTextEntry());

    driver.tap(screen->saveButton());
    settle();
    EXPECT_TRUE(screen->isPictureLayout());
    EXPECT_TRUE(screen->saveButton().isHidden());
    EXPECT_TRUE(screen->continueButton().isHidden());
    EXPECT_FALSE(screen->logo().isHidden());
    ASSERT_NE(topAlert(), nullptr) << "the permission question";
    ASSERT_TRUE(tapAlertButton(1));  // allow
    waitForPhotoLibrary([] { return UIManager::shared().windowCount() == 0; });
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    const auto files = savedPictures();
    ASSERT_EQ(files.size(), 1u);

    const std::string bytes = platform::AtomicFile::read(files[0]).value_or("");
    auto picture = platform::ui::Image::fromBytes(bytes);
    ASSERT_NE(picture, nullptr);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(picture->size().width),
                                   static_cast<int>(picture->size().height));
    cairo_t* cr = cairo_create(surface);
    picture->draw(cr, {{}, picture->size()});
    cairo_destroy(cr);
    const auto result = platform::ui::compareWithReference(
        surface, std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/account-created-picture.png",
        (out_.path() / "snapshots").string(), 8, 60);
    cairo_surface_destroy(surface);
    EXPECT_TRUE(result.matches) << result.message;
}

TEST_F(AccountCreatedUiTest, ARefusalShowsTheCloseButtonAndTheAlertAndWritesNothing) {
    auto* screen = openCreated();
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->saveButton());
    settle();
    ASSERT_TRUE(tapAlertButton(0));  // refuse
    waitForPhotoLibrary([] { return topAlert() != nullptr; });
    EXPECT_EQ(topAlertMessage(), entryText(texts().screenshotFailedMessage));
    EXPECT_FALSE(screen->closeButton().isHidden());
    EXPECT_TRUE(screen->isPictureLayout());
    EXPECT_TRUE(savedPictures().empty());
}

TEST_F(AccountCreatedUiTest, WithoutAUsageTextTheSaveFailsAtOnceAndWritesNothing) {
    testsupport::TempDir bundles;
    const fs::path bundle = bundles.path() / "Game.app";
    ASSERT_FALSE(platform::AtomicFile::write(bundle / "Info.json",
                                             nlohmann::json{{"CFBundleName", "Game"}}.dump()));
    auto* screen = openCreated();
    ASSERT_NE(screen, nullptr);
    platform::Bundle::setMain(bundle);
    driver.tap(screen->saveButton());
    settle();
    EXPECT_EQ(topAlertMessage(), entryText(texts().screenshotFailedMessage)) << "no question";
    EXPECT_FALSE(screen->closeButton().isHidden());
    EXPECT_TRUE(savedPictures().empty());
}

TEST_F(AccountCreatedUiTest, ContinueClosesTheWindow) {
    auto* screen = openCreated();
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->continueButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
}

TEST_F(AccountCreatedUiTest, ABindingOpenedForcedCanOnlyBeLeftByBinding) {
    auto* screen =
        open<BindPhoneViewController>(ScreenType::bindPhone, nlohmann::json::array({true, ""}));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->closeButton().isHidden());
    EXPECT_TRUE(screen->backButton().isHidden());

    struct Case {
        std::string phone, code;
        std::optional<std::string> alert;
    };
    for (const Case& c : std::vector<Case>{{"", "1234", texts().phoneRequiredMessage},
                                           {"5550100", "", texts().codeRequiredMessage}}) {
        screen->phoneField().textField().setText(c.phone);
        screen->codeField().setText(c.code);
        driver.tap(screen->bindButton());
        settle();
        EXPECT_TRUE(dismissAlert(c.alert));
    }
    screen->phoneField().textField().setText("5550100");
    screen->codeField().setText("1234");
    delegate->answers["bindPhone"] = false;
    driver.tap(screen->bindButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 1u) << "a failed binding stays";
    EXPECT_EQ(screen->codeField().text(), "1234");
    delegate->answers["bindPhone"] = true;
    driver.tap(screen->bindButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    EXPECT_EQ(delegate->names(), (std::vector<std::string>{"bindPhone", "bindPhone"}));
}

TEST_F(AccountCreatedUiTest, ABindingOpenedWithoutAParameterShowsItsCloseButton) {
    SDKConfig::shared().setHidesCloseButton(false);
    auto* screen = open<BindPhoneViewController>(ScreenType::bindPhone);
    SDKConfig::shared().setHidesCloseButton(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->closeButton().isHidden());
}

}  // namespace
}  // namespace sdk::accounttest
