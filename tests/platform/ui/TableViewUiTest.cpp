/*
 * Drives a table of a hundred rows with simulated drags and taps and checks scrolling, cell reuse,
 * selection and swipe to delete. The rows live in the fixture; the table asks for them through the
 * data source's callbacks and reports taps through the delegate. A delete goes from the cell's
 * button to commitDelete, which changes the rows and reloads the table. The callbacks read the
 * fixture's state when called, so a test can still change it after SetUp.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using std::chrono::milliseconds;

namespace {

class TableViewUiTest : public ::testing::Test {
  protected:
    HeadlessDriver driver;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    // Exactly ten rows of 44 points fit, which the visible row counts rely on.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 100, 390, 440});
    std::vector<std::string> rows;
    std::vector<IndexPath> selected;
    // Counts only cells built because none could be reused, so reuse shows as a count that stands
    // still.
    int cellsMade = 0;
    bool editable = true;

    void SetUp() override {
        for (int i = 0; i < 100; ++i) {
            rows.push_back("row " + std::to_string(i));
        }
        window->makeKeyAndVisible();
        window->addSubview(table);
        TableView::DataSource source;
        source.numberOfRows = [this](int) { return static_cast<int>(rows.size()); };
        source.cellForRow = [this](TableView& t, IndexPath path) {
            auto cell = t.dequeueReusableCell("row");
            if (!cell) {
                ++cellsMade;
                cell = std::make_shared<TableViewCell>(CellStyle::value1, "row");
            }
            // A reused cell still carries its former row's content, so text and accessory are both
            // set every time. Without the none case, the checkmark of row 1 would turn up on other
            // rows after scrolling.
            cell->textLabel().setText(rows[path.row]);
            cell->setAccessory(path.row == 1 ? CellAccessory::checkmark : CellAccessory::none);
            return cell;
        };
        source.canEditRow = [this](IndexPath) { return editable; };
        source.commitDelete = [this](IndexPath path) {
            // The row leaves the data before the reload, since the table asks for the new count
            // and texts then.
            rows.erase(rows.begin() + path.row);
            table->reloadData();
        };
        table->setDataSource(source);
        TableView::Delegate delegate;
        delegate.didSelectRow = [this](IndexPath path) { selected.push_back(path); };
        table->setDelegate(delegate);
        // Lays the table out at once so that cells exist when a test first asks for one.
        Screen::shared().layoutIfNeeded();
    }

    // The row must have a cell at that moment, because the pointer is dereferenced unchecked.
    Point rowCentre(int row) { return HeadlessDriver::centerOf(*table->cellForRow({0, row})); }
};

}  // namespace

TEST_F(TableViewUiTest, OnlyVisibleRowsHaveCellsAndCellsAreReused) {
    EXPECT_EQ(table->contentSize().height, 4400);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 10u);  // 440 / 44
    int made = cellsMade;
    driver.drag({200, 500}, {200, 160}, milliseconds(600), 20);  // scroll 340 points down
    EXPECT_EQ(table->contentOffset().y, 340);
    auto visible = table->indexPathsForVisibleRows();
    // 340 / 44 is 7.7, so row 7 is cut by the top edge. The bottom edge at 780 cuts row 17, which
    // makes eleven rows visible and explains the one extra cell allowed below.
    EXPECT_EQ(visible.front().row, 7);
    EXPECT_LE(cellsMade, made + 1);
    EXPECT_EQ(table->cellForRow({0, 9})->textLabel().text(), "row 9");
}

TEST_F(TableViewUiTest, TapSelectsTheRowUnderIt) {
    driver.tap(rowCentre(3));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].row, 3);
    EXPECT_EQ(table->cellForRow({0, 1})->accessory(), CellAccessory::checkmark);
    EXPECT_EQ(table->cellForRow({0, 2})->accessory(), CellAccessory::none);
}

TEST_F(TableViewUiTest, SwipeLeftUncoversDeleteAndTheTapCommitsIt) {
    Point centre = rowCentre(2);
    driver.drag(centre, {centre.x - 150, centre.y}, milliseconds(300));
    // Gives the row time to slide to its resting place.
    driver.advance(milliseconds(300));
    ASSERT_TRUE(table->swipedRow());
    EXPECT_EQ(table->swipedRow()->row, 2);
    TableViewCell* cell = table->cellForRow({0, 2});
    // The finger went 150 points, but the row rests where just the button is uncovered.
    EXPECT_EQ(cell->swipeOffset(), -cell->deleteButtonWidth());
    EXPECT_EQ(cell->deleteButton().title(), "Delete");
    EXPECT_TRUE(selected.empty());

    driver.tap(cell->deleteButton());
    EXPECT_EQ(rows.size(), 99u);
    EXPECT_EQ(rows[2], "row 3");
    EXPECT_FALSE(table->swipedRow());
    Screen::shared().layoutIfNeeded();
    // The cell is looked up again because the reload may have given the old one to another row. It
    // must also come back closed, or the next row would show an open delete button.
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel().text(), "row 3");
    EXPECT_EQ(table->cellForRow({0, 2})->swipeOffset(), 0);
}

TEST_F(TableViewUiTest, ShortSwipeSnapsBackAndATapClosesAnOpenRow) {
    Point centre = rowCentre(4);
    driver.drag(centre, {centre.x - 20, centre.y}, milliseconds(400));
    driver.advance(milliseconds(300));
    EXPECT_FALSE(table->swipedRow());
    EXPECT_EQ(table->cellForRow({0, 4})->swipeOffset(), 0);

    // The same point still lies on row 4, as the short swipe neither scrolled nor removed
    // anything.
    driver.drag(centre, {centre.x - 150, centre.y}, milliseconds(300));
    ASSERT_TRUE(table->swipedRow());
    driver.tap(rowCentre(6));  // closes, selects nothing
    EXPECT_FALSE(table->swipedRow());
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(rows.size(), 100u);
}

// The answer of canEditRow is what stops the swipe; the drag is the same one that opens row 2 in
// the delete test.
TEST_F(TableViewUiTest, RowsThatCannotBeEditedScrollSidewaysNothing) {
    editable = false;
    Point centre = rowCentre(2);
    driver.drag(centre, {centre.x - 150, centre.y}, milliseconds(300));
    EXPECT_FALSE(table->swipedRow());
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));
}
