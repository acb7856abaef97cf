// The JSON browser, driven by taps: key order, drilling into dictionaries and nested arrays,
// copying a leaf.

#include <gtest/gtest.h>

#include "foundation/config/ConfigEntry.h"
#include "platform/device/Pasteboard.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SDKNavigationController.h"
#include "ui/ThemeFactory.h"
#include "ui/web/JSONBrowserViewController.h"

namespace sdk {
namespace {

using nlohmann::json;
using platform::ui::IndexPath;

// Shows a JSON value in a browser inside a navigation controller and checks what taps do to it.
// show() puts the first browser on the headless screen and keeps the navigation controller in the
// fixture. keys() and tapRow() act on whichever browser is last in that controller's stack, so
// after a tap that pushes another browser the next calls read the new one. show() has to run
// before them, because they dereference navigation.
class JSONBrowserUiTest : public uitest::UiTest {
  protected:
    std::shared_ptr<JSONBrowserViewController> show(const json& info, const std::string& title) {
        auto browser = std::make_shared<JSONBrowserViewController>();
        browser->setInfo(info, title);
        navigation = std::make_shared<SDKNavigationController>(browser);
        UIManager::shared().showViewController(navigation);
        driver.runUntilIdle();
        return browser;
    }

    // The reference cast throws std::bad_cast when the last controller is not a JSON browser, so a
    // wrong push fails the test instead of reading another screen's table.
    JSONBrowserViewController& top() const {
        return dynamic_cast<JSONBrowserViewController&>(*navigation->viewControllers().back());
    }

    // The key texts of the top browser's rows, in order.
    std::vector<std::string> keys() {
        platform::ui::Screen::shared().layoutIfNeeded();
        std::vector<std::string> texts;
        auto& table = top().tableView();
        for (int row = 0; row < table.numberOfRows(0); ++row) {
            // The cell is dereferenced below without a check, so the row is scrolled into view and
            // laid out before it is asked for.
            table.scrollToRow({0, row}, false);
            platform::ui::Screen::shared().layoutIfNeeded();
            auto* cell = table.cellForRow({0, row});
            std::vector<platform::ui::Label*> labels;
            uitest::collectLabels(cell->contentView(), labels);
            // The first label collected counts as the key. A cell without labels gives an empty
            // string, so the result keeps one entry per row.
            texts.push_back(labels.empty() ? "" : labels.front()->text());
        }
        return texts;
    }

    void tapRow(int row) {
        auto& table = top().tableView();
        table.scrollToRow({0, row}, false);
        platform::ui::Screen::shared().layoutIfNeeded();
        driver.tap(*table.cellForRow({0, row}));
        driver.runUntilIdle();
    }

    std::shared_ptr<SDKNavigationController> navigation;
};

TEST_F(JSONBrowserUiTest, KeysSortAsTextAndContainersOpenAnotherBrowser) {
    json list = json::array();
    // Eleven elements are needed for an index of two digits: as text "[10]" comes between "[0]"
    // and "[1]", because '0' sorts before ']'.
    for (int i = 0; i < 11; ++i) {
        list.push_back(i == 10 ? json::array({"deep", json::array({1})}) : json(i));
    }
    show({{"b", 1}, {"A", {{"x", true}}}, {"list", list}, {"n", 3.5}}, "Info");
    EXPECT_EQ(keys(), (std::vector<std::string>{"A", "b", "list", "n"}));

    tapRow(2);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(keys(), (std::vector<std::string>{"[0]", "[10]", "[1]", "[2]", "[3]", "[4]", "[5]",
                                                "[6]", "[7]", "[8]", "[9]"}));
    ASSERT_TRUE(uitest::shownLabel("list (Array)"));

    tapRow(1);  // "[10]", itself an array
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(keys(), (std::vector<std::string>{"[0]", "[1]"}));
    EXPECT_TRUE(uitest::shownLabel("[10] (Array)"));
}

TEST_F(JSONBrowserUiTest, TappingALeafCopiesItsTextAndLeavesTheScreenOpen) {
    show({{"flag", true}, {"n", 3.5}, {"s", "text"}}, "");
    struct Case {
        int row;
        std::string copied;
    };
    // Rows 0, 1 and 2 are flag, n and s. The boolean true is copied as "1", and a stack that stays
    // at one controller shows that a leaf pushes nothing.
    for (const Case& c : {Case{0, "1"}, Case{1, "3.5"}, Case{2, "text"}}) {
        SCOPED_TRACE(c.copied);
        tapRow(c.row);
        EXPECT_EQ(platform::Pasteboard::general().string(), c.copied);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_TRUE(uitest::shownLabel(entryText(ThemeFactory::style().jsonBrowserToastText)));
        // Time moves on between cases, since a toast left over from this tap has the same text and
        // would satisfy the next case's check by itself.
        driver.advance(std::chrono::seconds(3));
    }
}

TEST_F(JSONBrowserUiTest, OnlyDictionariesAddSectionsAndAnEmptyOneHasNoRows) {
    auto browser = show(json::object(), "Empty");
    // Neither call may add a section: the count stays at the one that show() made for the empty
    // object, and that one has 0 rows.
    browser->setInfo(json::array({1, 2}), "ignored");
    browser->setInfo("text", "ignored");
    driver.runUntilIdle();
    EXPECT_EQ(browser->sectionCount(), 1u);
    EXPECT_EQ(browser->tableView().numberOfRows(0), 0);
}

}  // namespace
}  // namespace sdk
