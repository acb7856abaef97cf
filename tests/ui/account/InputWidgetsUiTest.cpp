#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "foundation/config/ConfigEntry.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SDKNavigationController.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/account/AgreementCheckLabel.h"
#include "ui/account/AreaCodes.h"
#include "ui/account/CountdownButton.h"
#include "ui/account/CountryCodePickerViewController.h"
#include "ui/account/PhoneNumberField.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using uitest::UiTest;

class InputWidgetsUiTest : public UiTest {
  protected:
    // Puts a view on the game's window at a fixed frame.
    template <class V>
    std::shared_ptr<V> place(std::shared_ptr<V> view, platform::ui::Rect frame) {
        view->setFrame(frame);
        game.window->addSubview(view);
        driver.runUntilIdle();
        return view;
    }

    std::string countdownTitle(int seconds) const {
        return entryText(ThemeFactory::texts().countdownTitlePrefix) + "(" +
               std::to_string(seconds) + ")";
    }
};

TEST_F(InputWidgetsUiTest, TheCountdownRunsSixtyTicksOnTheClockAndThenComesBack) {
    auto button = place(std::make_shared<CountdownButton>(), {40, 300, 120, 44});
    int requests = 0;
    button->setSendCodeHandler([&] {
        ++requests;
        EXPECT_FALSE(button->isEnabled());  // the count is already running
    });
    ASSERT_FALSE(button->normalTitle().empty());
    EXPECT_EQ(button->currentTitle(), button->normalTitle());

    driver.tap(*button);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(button->currentTitle(), countdownTitle(60));
    driver.advance(3s);
    EXPECT_EQ(button->currentTitle(), countdownTitle(57));
    driver.tap(*button);  // disabled: no second request
    EXPECT_EQ(requests, 1);
    driver.advance(56s);
    EXPECT_EQ(button->currentTitle(), countdownTitle(1));
    EXPECT_FALSE(button->isEnabled());
    driver.advance(1s);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isCounting());
    EXPECT_EQ(button->currentTitle(), button->normalTitle());
}

TEST_F(InputWidgetsUiTest, StoppingTheCountdownReEnablesAtOnceAndIdleStopsChangeNothing) {
    auto button = place(std::make_shared<CountdownButton>(), {40, 300, 120, 44});
    button->stopCountdown();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), button->normalTitle());

    button->setSendCodeHandler([&] { button->stopCountdown(); });  // a request that failed
    driver.tap(*button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isCounting());
    EXPECT_EQ(button->currentTitle(), button->normalTitle());
}

TEST_F(InputWidgetsUiTest, ACountdownButtonGoneWhileCountingLeavesNoTimerBehind) {
    auto button = place(std::make_shared<CountdownButton>(), {40, 300, 120, 44});
    driver.tap(*button);
    ASSERT_TRUE(button->isCounting());
    button->removeFromSuperview();
    button.reset();
    driver.advance(61s);  // a timer firing into the freed button would fault under the sanitizer
}

TEST_F(InputWidgetsUiTest, TheAgreementLabelTogglesOnTheBoxOpensOnTheLinkAndIgnoresTheRest) {
    auto label = place(AgreementCheckLabel::defaultAgreementLabel(), {20, 300, 335, 60});
    int linkTaps = 0;
    label->setLinkTapHandler([&](AgreementCheckLabel&) { ++linkTaps; });

    const std::string link = entryText(ThemeFactory::texts().agreementLinkText);
    const std::string& shown = label->attributedText().string();
    const std::size_t linkAt = shown.find(link);
    ASSERT_NE(linkAt, std::string::npos);
    ASSERT_EQ(label->attachmentRects().size(), 1u);
    const platform::ui::Rect box = label->attachmentRects().front();
    // A point inside the first character of the sentence and one in the middle of the link.
    auto pointOf = [&](std::size_t byte) {
        for (double x = 0; x < label->size().width; x += 1) {
            for (double y = 0; y < label->size().height; y += 2) {
                if (auto index = label->characterIndexAt({x, y}); index && *index == byte) {
                    return platform::ui::Point{x, y};
                }
            }
        }
        ADD_FAILURE() << "no point for byte " << byte;
        return platform::ui::Point{};
    };
    const platform::ui::Point onLink = pointOf(linkAt + link.size() / 2);
    ASSERT_GT(linkAt, 6u);
    const platform::ui::Point onSentence = pointOf(linkAt - 4);  // "the " before the link

    struct Case {
        const char* what;
        platform::ui::Point point;
        bool ticked;
        int linkTaps;
    };
    const std::vector<Case> cases = {
        {"box", box.center(), true, 0},
        {"sentence outside the link", onSentence, true, 0},
        {"link", onLink, true, 1},
        {"box again", box.center(), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.tap(label->convertPointTo(c.point, nullptr));
        EXPECT_EQ(label->ticked(), c.ticked);
        EXPECT_EQ(linkTaps, c.linkTaps);
    }
}

TEST_F(InputWidgetsUiTest, FlagsComeFromTwoLettersOnly) {
    struct Case {
        std::optional<std::string> code;
        std::string flag;
    };
    const std::vector<Case> cases = {{"US", "\U0001F1FA\U0001F1F8"},
                                     {"de", "\U0001F1E9\U0001F1EA"},
                                     {"TW", ""},
                                     {"tw", ""},
                                     {"USA", ""},
                                     {"U", ""},
                                     {"1A", ""},
                                     {"\xC3\x84", ""},
                                     {std::nullopt, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(AreaCodes::flagEmojiForRegionCode(c.code), c.flag) << c.code.value_or("none");
    }
}

// A screen pushed in its own navigation stack, holding a phone field.
class PhoneScreen : public BasePanelViewController {
  public:
    void viewDidLoad() override {
        BasePanelViewController::viewDidLoad();
        field = PhoneNumberField::withController(shared_from_this());
        field->setFrame({20, 80, 320, 44});
        view()->addSubview(field);
    }
    std::shared_ptr<PhoneNumberField> field;
};

TEST_F(InputWidgetsUiTest, ThePickerStartsOnTheLocaleCountrySearchesAndHandsTheChoiceBack) {
    testsupport::ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    auto screen = std::make_shared<PhoneScreen>();
    auto navigation = std::make_shared<SDKNavigationController>(screen);
    UIManager::shared().showViewController(navigation);
    driver.runUntilIdle();
    PhoneNumberField& field = *screen->field;
    EXPECT_EQ(field.areaCodeString(), "+49");
    EXPECT_EQ(field.fullPhoneNumber(), "");
    driver.tap(field.textField());
    driver.type("   ");
    EXPECT_EQ(field.fullPhoneNumber(), "") << "blanks count as nothing typed";
    driver.backspace(3);
    driver.type("1701234");
    EXPECT_EQ(field.fullPhoneNumber(), "+491701234");

    driver.tap(field.areaCodeButton());
    auto* picker = dynamic_cast<CountryCodePickerViewController*>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    const auto& all = picker->allAreaCodes();
    ASSERT_GT(all.size(), 3u);
    EXPECT_EQ(all.front().regionCode, "DE");
    for (std::size_t i = 2; i < all.size(); ++i) {
        std::string a = *all[i - 1].name, b = *all[i].name;
        std::ranges::transform(a, a.begin(), ::tolower);
        std::ranges::transform(b, b.begin(), ::tolower);
        EXPECT_LE(a, b) << "name order after the own country";
    }

    struct Search {
        std::string text;
        std::function<bool(const AreaCode&)> matches;
    };
    const std::vector<Search> searches = {
        {"4", [](const AreaCode& c) { return c.areaCode->find('4') != std::string::npos; }},
        {"GERM", [](const AreaCode& c) { return c.name == "Germany"; }},
        {"zzz", [](const AreaCode&) { return false; }},
    };
    for (const Search& search : searches) {
        SCOPED_TRACE(search.text);
        picker->searchBar().setText("");
        driver.tap(picker->searchBar().searchField());
        driver.type(search.text);
        std::vector<AreaCode> expected;
        std::ranges::copy_if(all, std::back_inserter(expected), search.matches);
        ASSERT_EQ(picker->filteredAreaCodes().size(), expected.size());
        EXPECT_EQ(picker->tableView().numberOfRows(0), static_cast<int>(expected.size()));
        driver.backspace(static_cast<int>(search.text.size()));
        EXPECT_EQ(picker->filteredAreaCodes().size(), all.size()) << "cleared";
    }

    driver.tap(picker->searchBar().searchField());
    driver.type("Antigua");
    ASSERT_EQ(picker->filteredAreaCodes().size(), 0u) << "not in the list file";
    driver.backspace(7);
    driver.type("Austria");
    ASSERT_EQ(picker->filteredAreaCodes().size(), 1u);
    picker->tableView().layoutIfNeeded();
    auto* cell = picker->tableView().cellForRow({0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel().text(), "\U0001F1E6\U0001F1F9 Austria");
    EXPECT_EQ(cell->detailTextLabel().text(), "+ 43");
    driver.tap(*cell);
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_EQ(field.areaCodeString(), "+43");

    field.areaCodeButton().countryCodePickerDidSelect({"Antigua", "AG", "1 268"});
    EXPECT_EQ(field.areaCodeString(), "+1268") << "blanks are not sent";
}

TEST_F(InputWidgetsUiTest, AnUnknownLocaleRegionSelectsNoDialCode) {
    testsupport::ScopedEnvironment locale("LC_ALL", "xx_QQ.UTF-8");
    auto screen = std::make_shared<PhoneScreen>();
    UIManager::shared().showViewController(std::make_shared<SDKNavigationController>(screen));
    driver.runUntilIdle();
    EXPECT_EQ(screen->field->areaCodeString(), "+");
    EXPECT_EQ(screen->field->areaCodeButton().currentTitle(), "+");
}

}  // namespace
}  // namespace sdk
