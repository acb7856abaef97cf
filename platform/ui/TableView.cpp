#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {

TableView::TableView() : TableView(Rect{}) {}

TableView::TableView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    tap_ = std::make_shared<TapGestureRecognizer>(
        [this](GestureRecognizer& g) { handleTap(static_cast<TapGestureRecognizer&>(g)); });
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
}

TableView::~TableView() = default;

void TableView::setDataSource(DataSource dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(Delegate delegate) {
    delegate_ = std::move(delegate);
    reloadData();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    reloadData();
}

void TableView::setSeparatorVisible(bool visible) {
    separators_ = visible;
    reloadData();
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    reloadData();
}

int TableView::numberOfSections() const {
    return dataSource_.numberOfSections ? std::max(0, dataSource_.numberOfSections()) : 1;
}

int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= static_cast<int>(sectionStarts_.size())) {
        return 0;
    }
    int end = section + 1 < static_cast<int>(sectionStarts_.size())
                  ? sectionStarts_[section + 1]
                  : static_cast<int>(rowTops_.size()) - 1;
    return end - sectionStarts_[section];
}

void TableView::rebuildOffsets() {
    sectionStarts_.clear();
    rowTops_ = {0};
    int sections = numberOfSections();
    for (int s = 0; s < sections; ++s) {
        sectionStarts_.push_back(static_cast<int>(rowTops_.size()) - 1);
        int rows = dataSource_.numberOfRows ? std::max(0, dataSource_.numberOfRows(s)) : 0;
        for (int r = 0; r < rows; ++r) {
            double h = delegate_.heightForRow ? delegate_.heightForRow({s, r}) : rowHeight_;
            rowTops_.push_back(rowTops_.back() + std::max(0.0, h));
        }
    }
}

int TableView::flatIndex(IndexPath path) const {
    if (path.section < 0 || path.section >= static_cast<int>(sectionStarts_.size()) ||
        path.row < 0 || path.row >= numberOfRows(path.section)) {
        return -1;
    }
    return sectionStarts_[path.section] + path.row;
}

IndexPath TableView::pathAt(int flat) const {
    auto it = std::upper_bound(sectionStarts_.begin(), sectionStarts_.end(), flat);
    int section = static_cast<int>(it - sectionStarts_.begin()) - 1;
    // Empty sections share a start; the last of them holds the row.
    return {section, flat - sectionStarts_[section]};
}

void TableView::reloadData() {
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    swiped_.reset();
    rebuildOffsets();
    setContentSize({bounds().width(), rowTops_.back()});
    setNeedsLayout();
    setNeedsDisplay();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) {
        return nullptr;
    }
    auto cell = it->second.back();
    it->second.pop_back();
    cell->setSwipeOffset(0, false);
    cell->setSelected(false);
    cell->prepareForReuse();
    return cell;
}

Rect TableView::rectForRow(IndexPath path) const {
    int i = flatIndex(path);
    if (i < 0) {
        return {};
    }
    return {0, rowTops_[i], bounds().width(), rowTops_[i + 1] - rowTops_[i]};
}

std::optional<IndexPath> TableView::indexPathForRow(Point p) const {
    if (rowTops_.size() < 2 || p.y < 0 || p.y >= rowTops_.back() || p.x < 0 ||
        p.x >= bounds().width()) {
        return std::nullopt;
    }
    auto it = std::upper_bound(rowTops_.begin(), rowTops_.end(), p.y);
    int flat = static_cast<int>(it - rowTops_.begin()) - 1;
    return pathAt(flat);
}

TableViewCell* TableView::cellForRow(IndexPath path) const {
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) {
        out.push_back(path);
    }
    return out;
}

void TableView::scrollToRow(IndexPath path, bool animated) {
    Rect r = rectForRow(path);
    if (r.isEmpty()) {
        return;
    }
    Point max = maximumContentOffset();
    setContentOffset({0, std::clamp(r.y(), 0.0, max.y)}, animated);
}

void TableView::layoutSubviews() {
    if (contentSize().width != bounds().width()) {
        setContentSize({bounds().width(), rowTops_.back()});
    }
    double top = std::min(contentOffset().y, presentationBoundsOrigin().y);
    double bottom = std::max(contentOffset().y, presentationBoundsOrigin().y) + bounds().height();
    int rows = static_cast<int>(rowTops_.size()) - 1;
    int first = static_cast<int>(std::upper_bound(rowTops_.begin(), rowTops_.end(), top) -
                                 rowTops_.begin()) -
                1;
    first = std::max(0, first);
    std::vector<int> wanted;
    for (int i = first; i < rows && rowTops_[i] < bottom; ++i) {
        if (rowTops_[i + 1] > top) {
            wanted.push_back(i);
        }
    }
    // Cells that left the screen go back to the pool before new ones are asked for.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> keep;
    for (auto& [path, cell] : visible_) {
        int i = flatIndex(path);
        if (std::find(wanted.begin(), wanted.end(), i) != wanted.end()) {
            keep[path] = cell;
        } else {
            cell->removeFromSuperview();
            pool_[cell->reuseIdentifier()].push_back(cell);
        }
    }
    for (int i : wanted) {
        IndexPath path = pathAt(i);
        std::shared_ptr<TableViewCell> cell;
        if (auto it = keep.find(path); it != keep.end()) {
            cell = it->second;
        } else if (dataSource_.cellForRow) {
            cell = dataSource_.cellForRow(*this, path);
        }
        if (!cell) {
            continue;
        }
        cell->setFrame(rectForRow(path));
        cell->setSeparator(separators_, separatorColor_);
        if (cell->superview() != this) {
            insertSubview(cell, 0);
        }
        keep[path] = cell;
    }
    visible_ = std::move(keep);
    ScrollView::layoutSubviews();
}

void TableView::handleTap(TapGestureRecognizer& tap) {
    if (swiped_) {
        closeSwipedRow();
        return;
    }
    if (!allowsSelection_ || !delegate_.didSelectRow) {
        return;
    }
    if (auto path = indexPathForRow(tap.locationIn(this))) {
        delegate_.didSelectRow(*path);
    }
}

void TableView::closeSwipedRow(bool animated) {
    if (!swiped_) {
        return;
    }
    if (TableViewCell* cell = cellForRow(*swiped_)) {
        cell->setSwipeOffset(0, animated);
    }
    swiped_.reset();
}

bool TableView::panShouldBegin(Point movement) {
    swiping_ = false;
    bool horizontal = std::abs(movement.x) > std::abs(movement.y);
    if (horizontal && dataSource_.canEditRow) {
        Point start = panGestureRecognizer().locationIn(this) - movement;
        auto path = indexPathForRow(start);
        bool opening = movement.x < 0 || (swiped_ && path == swiped_);
        if (path && opening && dataSource_.canEditRow(*path)) {
            swiping_ = true;
            swipeCandidate_ = path;
            return true;
        }
    }
    return ScrollView::panShouldBegin(movement);
}

void TableView::handlePan(PanGestureRecognizer& pan) {
    if (!swiping_) {
        if (pan.state() == GestureRecognizer::State::began) {
            closeSwipedRow();
        }
        scrollForPan(pan);
        return;
    }
    TableViewCell* cell = swipeCandidate_ ? cellForRow(*swipeCandidate_) : nullptr;
    if (!cell) {
        return;
    }
    using State = GestureRecognizer::State;
    if (pan.state() == State::began) {
        if (swiped_ && swiped_ != swipeCandidate_) {
            closeSwipedRow();
        }
        cell->deleteButton().setTitle(deleteTitle_);
        IndexPath path = *swipeCandidate_;
        cell->deleteButton().removeActions(ControlEvent::touchUpInside);
        cell->deleteButton().onTap([this, path] {
            swiped_.reset();
            if (TableViewCell* c = cellForRow(path)) {
                c->setSwipeOffset(0, false);
            }
            if (dataSource_.commitDelete) {
                dataSource_.commitDelete(path);
            }
        });
        swipeStart_ = cell->swipeOffset();
    }
    double width = cell->deleteButtonWidth();
    double offset = std::clamp(swipeStart_ + pan.translationIn(this).x, -width, 0.0);
    if (pan.state() == State::began || pan.state() == State::changed) {
        cell->setSwipeOffset(offset, false);
        return;
    }
    bool open =
        pan.state() == State::ended && (offset < -width / 2 || pan.velocityIn(this).x < -500);
    if (open) {
        cell->setSwipeOffset(-width, true);
        swiped_ = swipeCandidate_;
    } else {
        cell->setSwipeOffset(0, true);
        if (swiped_ == swipeCandidate_) {
            swiped_.reset();
        }
    }
    swiping_ = false;
}

}  // namespace platform::ui
