#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {

class TapGestureRecognizer;

struct IndexPath {
    int section = 0;
    int row = 0;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

// A vertical list of rows in sections, drawn by cells that the data source
// makes (or takes back from the reuse pool). Only visible rows have cells.
// A tap selects a row; with canEditRow, a leftward swipe on a row uncovers
// its delete button, and a tap on it commits the deletion.
class TableView : public ScrollView {
  public:
    struct DataSource {
        std::function<int()> numberOfSections;  // 1 when unset
        std::function<int(int section)> numberOfRows;
        std::function<std::shared_ptr<TableViewCell>(TableView&, IndexPath)> cellForRow;
        std::function<bool(IndexPath)> canEditRow;    // false when unset
        std::function<void(IndexPath)> commitDelete;  // after the delete button is tapped
    };
    struct Delegate {
        std::function<double(IndexPath)> heightForRow;  // rowHeight when unset
        std::function<void(IndexPath)> didSelectRow;
    };

    TableView();
    explicit TableView(const Rect& frame);
    ~TableView() override;

    void setDataSource(DataSource dataSource);
    void setDelegate(Delegate delegate);
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    void setSeparatorVisible(bool visible);
    void setSeparatorColor(const Color& color);
    void setDeleteConfirmationTitle(std::string title) { deleteTitle_ = std::move(title); }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    void reloadData();
    // A reused cell of that identifier, or null when the pool has none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    int numberOfSections() const;
    int numberOfRows(int section) const;
    Rect rectForRow(IndexPath path) const;
    std::optional<IndexPath> indexPathForRow(Point pointInBounds) const;
    TableViewCell* cellForRow(IndexPath path) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    void scrollToRow(IndexPath path, bool animated);

    // The row whose delete button is uncovered, if any.
    std::optional<IndexPath> swipedRow() const { return swiped_; }
    void closeSwipedRow(bool animated = true);

    void layoutSubviews() override;

  protected:
    bool panShouldBegin(Point movement) override;
    void handlePan(PanGestureRecognizer& pan) override;

  private:
    void rebuildOffsets();
    int flatIndex(IndexPath path) const;
    IndexPath pathAt(int flat) const;
    void handleTap(TapGestureRecognizer& tap);
    void openSwipe(IndexPath path);

    DataSource dataSource_;
    Delegate delegate_;
    double rowHeight_ = 44;
    bool separators_ = true;
    Color separatorColor_ = Color::gray(0.78);
    bool allowsSelection_ = true;
    std::string deleteTitle_ = "Delete";
    std::vector<int> sectionStarts_;  // flat index of each section's first row
    std::vector<double> rowTops_;     // one more than rows: the last is the total height
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::optional<IndexPath> swiped_;
    bool swiping_ = false;
    std::optional<IndexPath> swipeCandidate_;
    double swipeStart_ = 0;
};

}  // namespace platform::ui
