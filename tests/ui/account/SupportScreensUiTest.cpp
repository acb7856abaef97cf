// The customer-service page and the agreement documents as the account screens push them: which
// screen, with which delegate and parameter, and what the player's answer does to the agreement.

#include <gtest/gtest.h>

#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/SDKNavigationController.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PhoneLoginViewController.h"

namespace sdk::accounttest {
namespace {

// Stands in for the screens the web layer registers.
struct PushedScreen : BasePanelViewController {
    explicit PushedScreen(SupportScreen kind) : kind(kind) {}
    SupportScreen kind;
};

class SupportScreensUiTest : public AccountScreenUiTest {
  protected:
    SupportScreensUiTest() {
        for (SupportScreen kind :
             {SupportScreen::customerService, SupportScreen::agreementDocuments}) {
            ScreenRouter::registerSupportScreen(
                kind, [this, kind](ScreenRouter::AgreementHandler handler) {
                    answer = std::move(handler);
                    return std::make_shared<PushedScreen>(kind);
                });
        }
    }
    ~SupportScreensUiTest() override {
        ScreenRouter::registerSupportScreen(SupportScreen::customerService, {});
        ScreenRouter::registerSupportScreen(SupportScreen::agreementDocuments, {});
    }

    // Shows the screen at the root of its own stack, as the screens before it would.
    template <class Screen>
    Screen& show() {
        auto screen = std::make_shared<Screen>();
        screen->setDelegate(delegate);
        UIManager::shared().showViewController(std::make_shared<SDKNavigationController>(screen));
        settle();
        return *screen;
    }

    // Taps the middle of the label's link text.
    void tapLink(AgreementCheckLabel& label) {
        const std::string link = entryText(texts().agreementLinkText);
        const std::size_t middle = label.attributedText().string().find(link) + link.size() / 2;
        for (double x = 0; x < label.size().width; x += 1) {
            for (double y = 0; y < label.size().height; y += 2) {
                if (auto index = label.characterIndexAt({x, y}); index && *index == middle) {
                    driver.tap(label.convertPointTo({x, y}, nullptr));
                    settle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "the label shows no link";
    }

    std::size_t stackDepth() {
        auto* window = UIManager::shared().topWindow();
        auto* navigation = window ? dynamic_cast<platform::ui::NavigationController*>(
                                        window->rootViewController().get())
                                  : nullptr;
        return navigation ? navigation->viewControllers().size() : 0;
    }

    ScreenRouter::AgreementHandler answer;
};

TEST_F(SupportScreensUiTest, TheLoginHomesServiceButtonPushesCustomerServiceWithItsDelegate) {
    auto& home = show<LoginHomeViewController>();
    driver.tap(home.customerServiceButton());
    settle();
    auto* pushed = top<PushedScreen>();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->kind, SupportScreen::customerService);
    EXPECT_EQ(pushed->delegate().lock(), delegate);
    EXPECT_EQ(stackDepth(), 2u) << "pushed onto the login home's stack, not a window of its own";
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
}

TEST_F(SupportScreensUiTest, EachAgreementLinkPushesTheDocumentsAndTheAnswerSetsTheTick) {
    struct Case {
        const char* screen;
        std::function<AgreementCheckLabel&()> show;
        bool agreeOnly;
    };
    const std::vector<Case> cases{
        {"login home", [this]() -> auto& {return show<LoginHomeViewController>().agreementLabel();
}
, false
}  // namespace
, {"phone login", [this]() -> auto& {return show<PhoneLoginViewController>().agreementLabel();
}  // namespace sdk::accounttest
, true
}
, {"registration", [this]() -> auto& {return show<AccountRegisterViewController>().agreementLabel();
}
, true
}
,
}
;
for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    AgreementCheckLabel& label = c.show();
    ASSERT_FALSE(label.ticked());
    tapLink(label);
    auto* pushed = top<PushedScreen>();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->kind, SupportScreen::agreementDocuments);
    EXPECT_EQ(stackDepth(), 2u);
    // Agree-only documents get the screen's delegate; the login home's get none.
    EXPECT_EQ(pushed->delegate().lock(),
              c.agreeOnly ? delegate : std::shared_ptr<RecordingDelegate>());
    EXPECT_EQ(std::holds_alternative<bool>(pushed->parameter()), c.agreeOnly);
    ASSERT_TRUE(answer);
    answer(true);
    EXPECT_TRUE(label.ticked());
    answer(false);
    EXPECT_FALSE(label.ticked());
    UIManager::shared().closeAllWindows();
    settle();
}
}

TEST_F(SupportScreensUiTest, WithoutARegisteredScreenTheButtonPushesNothing) {
    ScreenRouter::registerSupportScreen(SupportScreen::customerService, {});
    auto& home = show<LoginHomeViewController>();
    driver.tap(home.customerServiceButton());
    settle();
    EXPECT_NE(top<LoginHomeViewController>(), nullptr);
    EXPECT_EQ(stackDepth(), 1u);
}

}  // namespace
}  // namespace sdk::accounttest
