#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "tests/support/ScopedEnvironment.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/account/AccountChooserViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/SavedAccountsViewController.h"

namespace sdk::accounttest {
namespace {

using namespace std::chrono_literals;

class FixedAccounts : public ThemeDataSource {
  public:
    std::vector<SavedAccountSummary> savedAccounts() const override { return accounts; }
    std::vector<SavedAccountSummary> accounts;
};

class SavedAccountsUiTest : public AccountScreenUiTest {
  protected:
    SavedAccountsUiTest() { ThemeFactory::setDataSource(source); }
    ~SavedAccountsUiTest() override { ThemeFactory::setDataSource(nullptr); }

    void saveAccounts(int count) {
        const double now = static_cast<double>(std::time(nullptr));
        source->accounts.clear();
        for (int i = 0; i < count; ++i) {
            // Saved oldest first: the screen shows them newest first.
            source->accounts.push_back(
                {"player" + std::to_string(i), 3, now - 1000.0 * (count - i)});
        }
    }

    std::shared_ptr<FixedAccounts> source = std::make_shared<FixedAccounts>();
};

// Local seconds since 1970 of a wall-clock time in the test's time zone.
double localTime(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

TEST_F(SavedAccountsUiTest, RelativeLoginTimesFollowTheFirstRuleThatApplies) {
    testsupport::ScopedEnvironment zone("TZ", "Asia/Kolkata");  // +05:30, no daylight saving
    tzset();
    const std::string just = entryText(texts().justNowText);
    const std::string minutes = entryText(texts().minutesAgoSuffix);
    const std::string today = entryText(texts().todayText);
    const std::string yesterday = entryText(texts().yesterdayText);
    const double noon = localTime(2026, 3, 15, 12, 0);
    struct Case {
        const char* what;
        double login;
        double now;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"59 s", noon - 59, noon, just},
        {"in the future", noon + 500, noon, just},
        {"61 s", noon - 61, noon, "1" + minutes},
        {"3599 s", noon - 3599, noon, "59" + minutes},
        {"same day", localTime(2026, 3, 15, 8, 0), localTime(2026, 3, 15, 20, 0), today + " 08:00"},
        {"next morning", localTime(2026, 3, 14, 20, 0), localTime(2026, 3, 15, 8, 0),
         yesterday + " 20:00"},
        {"across a month end", localTime(2026, 3, 31, 23, 0), localTime(2026, 4, 1, 0, 30),
         yesterday + " 23:00"},
        {"40 hours", localTime(2026, 3, 13, 20, 0), localTime(2026, 3, 15, 12, 0), "03-13 20:00"},
        {"400 days", noon - 400 * 86400.0, noon, "2025-02-08 12:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedAccountsViewController::relativeLoginTime(c.login, c.now), c.expected)
            << c.what;
    }
    unsetenv("TZ");
    tzset();
}

TEST_F(SavedAccountsUiTest, TheOpenListIsAsHighAsItsRowsUpToThree) {
    const double row = style().savedAccountRowHeight;
    for (const auto& [accounts, openHeight] :
         std::vector<std::pair<int, double>>{{2, 2 * row}, {5, 3 * row}}) {
        SCOPED_TRACE(accounts);
        saveAccounts(accounts);
        auto* screen = open<SavedAccountsViewController>(ScreenType::savedAccounts);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->selectedAccountName(), "player" + std::to_string(accounts - 1))
            << "the newest is selected";
        EXPECT_EQ(screen->listView().size().height, row);
        auto* collapsed = screen->listView().cellForRow({0, 0});
        ASSERT_NE(collapsed, nullptr);
        EXPECT_EQ(collapsed->accessory(), platform::ui::CellAccessory::disclosureIndicator);

        driver.tap(*collapsed);
        settle();
        ASSERT_TRUE(screen->isExpanded());
        EXPECT_EQ(screen->listView().size().height, openHeight);
        EXPECT_EQ(screen->listView().numberOfRows(0), accounts);
        EXPECT_EQ(screen->listView().cellForRow({0, 0})->accessory(),
                  platform::ui::CellAccessory::none);

        driver.tap(*screen->listView().cellForRow({0, 1}));
        settle();
        EXPECT_FALSE(screen->isExpanded());
        EXPECT_EQ(screen->selectedAccountName(), "player" + std::to_string(accounts - 2));

        driver.tap(screen->loginButton());
        settle();
        ASSERT_EQ(delegate->names(), std::vector<std::string>{"loginWithSavedAccount"});
        EXPECT_EQ(delegate->calls[0].arguments,
                  std::vector<std::string>{"player" + std::to_string(accounts - 2)});
        delegate->calls.clear();
        UIManager::shared().closeAllWindows();
        settle();
    }
}

TEST_F(SavedAccountsUiTest, DeletingKeepsTheListOpenAndTheLastDeletionLeavesNothingToLogIn) {
    saveAccounts(2);
    auto* screen = open<SavedAccountsViewController>(ScreenType::savedAccounts);
    ASSERT_NE(screen, nullptr);
    screen->setExpanded(true);
    settle();
    for (int left = 2; left > 0; --left) {
        SCOPED_TRACE(left);
        auto* first = screen->listView().cellForRow({0, 0});
        ASSERT_NE(first, nullptr);
        const platform::ui::Rect rect = uitest::screenRect(*first);
        driver.drag({rect.maxX() - 10, rect.midY()}, {rect.x() + 40, rect.midY()});
        settle();
        ASSERT_TRUE(screen->listView().swipedRow().has_value());
        EXPECT_EQ(first->deleteButton().currentTitle(), entryText(texts().deleteSavedAccountTitle));
        driver.tap(first->deleteButton());
        settle();
        ASSERT_EQ(delegate->names().back(), "removeSavedAccount");
        EXPECT_EQ(delegate->calls.back().arguments,
                  std::vector<std::string>{"player" + std::to_string(left - 1)});
        EXPECT_EQ(static_cast<int>(screen->allRows().size()), left - 1);
        if (left > 1) {
            EXPECT_TRUE(screen->isExpanded());
            EXPECT_EQ(screen->selectedAccountName(), "player0");
        }
    }
    delegate->calls.clear();
    driver.tap(screen->loginButton());
    settle();
    EXPECT_TRUE(delegate->calls.empty()) << "no rows: nothing to log in";
}

TEST_F(SavedAccountsUiTest, TheOtherAccountButtonOpensTheLoginHomeWithTheSameDelegate) {
    saveAccounts(1);
    auto* screen = open<SavedAccountsViewController>(ScreenType::savedAccounts);
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->otherAccountButton());
    settle();
    auto* home = top<LoginHomeViewController>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->delegate().lock(), delegate);
}

TEST_F(SavedAccountsUiTest, TheChooserMovesTheCheckmarkAndConfirmsOrCancelsAfterClosing) {
    PhoneAccountModel model{nlohmann::json::array({"first", "second", "third"}), "+15550100",
                            "123456", "+1"};
    auto* chooser = open<AccountChooserViewController>(ScreenType::accountChooser, model);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->closeButton().isHidden());
    EXPECT_TRUE(chooser->backButton().isHidden());
    auto checks = [&] {
        std::vector<bool> marks;
        for (int row = 0; row < 3; ++row) {
            auto* cell = chooser->tableView().cellForRow({0, row});
            marks.push_back(cell && cell->accessory() == platform::ui::CellAccessory::checkmark);
        }
        return marks;
    };
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    driver.tap(*chooser->tableView().cellForRow({0, 0}));
    settle();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    driver.tap(*chooser->tableView().cellForRow({0, 2}));
    settle();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));

    driver.tap(chooser->confirmButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    ASSERT_EQ(delegate->names(), std::vector<std::string>{"loginWithPhoneAccountModel"});
    EXPECT_EQ(delegate->calls[0].arguments, (std::vector<std::string>{"+15550100", "\"third\""}));

    delegate->calls.clear();
    chooser = open<AccountChooserViewController>(ScreenType::accountChooser, model);
    ASSERT_NE(chooser, nullptr);
    driver.tap(chooser->cancelButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    EXPECT_EQ(delegate->names(), std::vector<std::string>{"accountChooserDidCancel"});
    EXPECT_EQ(topAlert(), nullptr);
}

TEST_F(SavedAccountsUiTest, TheChooserConfirmsNothingWithoutAccounts) {
    PhoneAccountModel model{nlohmann::json::array(), "+15550100", "123456", "+1"};
    auto* chooser = open<AccountChooserViewController>(ScreenType::accountChooser, model);
    ASSERT_NE(chooser, nullptr);
    driver.tap(chooser->confirmButton());
    settle();
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
}

}  // namespace
}  // namespace sdk::accounttest
