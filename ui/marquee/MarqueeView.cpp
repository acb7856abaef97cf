/*
 * Feeds queued items into lanes and moves them across by animation. A start runs dispatch, which
 * tries to place the item at the head of the queue and reschedules itself while the marquee is
 * running, so at most one item enters per pass. The end of an item's animation leads to
 * itemDidFinish, which frees its lane and, once no items are left, ends the loop and reports it.
 * Stopping empties everything and changes a generation number that makes late completions do
 * nothing.
 */
#include "ui/marquee/MarqueeView.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace sdk {

bool MarqueeView::admits(const LaneItem& ahead, const LaneItem& next, double marqueeWidth) {
    if (ahead.pausingAtEdge) {
        return false;
    }
    // The item ahead must be fully in and on screen.
    if (ahead.left > marqueeWidth - ahead.width || ahead.width <= 0) {
        return false;
    }
    // With equal durations a narrower item has less distance to cover, so it moves more slowly and
    // cannot catch up with the one ahead.
    if (ahead.width > next.width) {
        return true;
    }
    if (ahead.duration <= 0 || next.duration <= 0) {
        return false;
    }
    // The item ahead must be gone before the new one's left edge reaches the left side.
    const double aheadSpeed = (marqueeWidth + ahead.width) / ahead.duration;
    const double nextTravel = marqueeWidth / ((marqueeWidth + next.width) / next.duration);
    // With a marquee 300 wide and two items 100 wide lasting 4 seconds, both move at 100 a second
    // and the new one needs 3 seconds to reach the left side. An item ahead at 200 would then be
    // at -100, which is not below -100, so the lane is refused; at 199 it is granted.
    return ahead.left - aheadSpeed * nextTravel < -ahead.width;
}

MarqueeView::MarqueeView(const platform::ui::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
        lifetime_.guard([this](platform::ui::GestureRecognizer& recognizer) {
            tapped(recognizer.locationIn(this));
        }));
    addGestureRecognizer(std::move(tap));
}

MarqueeView::~MarqueeView() = default;

void MarqueeView::addItems(const std::vector<std::shared_ptr<MarqueeItemView>>& items) {
    count_ += static_cast<long>(items.size());
    pending_.insert(pending_.end(), items.begin(), items.end());
}

void MarqueeView::start() {
    if (status_ != Status::stopped) {
        return;
    }
    status_ = Status::running;
    dispatch();
}

void MarqueeView::stop() {
    if (status_ != Status::running) {
        return;
    }
    status_ = Status::stopped;
    ++generation_;
    dispatchTimer_.cancel();
    for (const auto& item : visible_) {
        item->pause();
        item->stopTicking();
        item->removeFromSuperview();
    }
    channels_.clear();
    count_ = 0;
    pending_.clear();
    visible_.clear();
}

void MarqueeView::setChannelCount(long count) {
    // Growing adds free lanes, and a negative count is taken as none, in which case no item can be
    // placed.
    channels_.resize(static_cast<std::size_t>(std::max(0L, count)));
}

std::optional<std::size_t> MarqueeView::freeLaneFor(const MarqueeItemView& item) const {
    const double width = bounds().width();
    for (std::size_t lane = 0; lane < channels_.size(); ++lane) {
        const auto& ahead = channels_[lane];
        if (!ahead) {
            return lane;
        }
        const auto onScreen = ahead->presentationFrame();
        const LaneItem aheadItem{onScreen.minX(), onScreen.width(), ahead->scrollDuration,
                                 ahead->status() == MarqueeItemView::Status::pausingAtEdge};
        const LaneItem next{0, item.itemSize.width, item.scrollDuration, false};
        if (admits(aheadItem, next, width)) {
            return lane;
        }
    }
    return std::nullopt;
}

// Only the head of the queue is tried: an item that finds no lane stays first and holds back those
// behind it, so items enter in the order they were added.
void MarqueeView::dispatch() {
    if (!pending_.empty()) {
        auto item = pending_.front();
        const double width = bounds().width();
        item->setFrame({{width, 0}, item->itemSize});
        spacing_ = item->spacing;
        setChannelCount(item->channelCount);
        if (const auto lane = freeLaneFor(*item)) {
            pending_.erase(pending_.begin());
            if (item->superview() != this) {
                addSubview(item);
            }
            const double height = item->itemSize.height;
            // The lane index counts from 0: with a height of 40 and a spacing of 6, lane 2 lies at
            // y = 92.
            item->setFrame(
                {{width, static_cast<double>(*lane) * (height + spacing_)}, item->itemSize});
            channels_[*lane] = item;
            if (delegate_) {
                delegate_->marqueeViewWillDisplayItem(*this, *item);
            }
            visible_.push_back(item);
            const double distance = item->itemSize.width + width;
            const unsigned generation = generation_;
            item->runWithAnimations(
                [&] { item->setTransform(platform::ui::Transform::translation(-distance, 0)); },
                lifetime_.guard([this, item, generation](bool) {
                    if (generation == generation_) {
                        itemDidFinish(item);
                    }
                }));
        }
    }
    // An empty queue reschedules too. Adding items does not dispatch by itself, so this is how
    // items added to a running marquee get picked up.
    if (status_ == Status::running) {
        dispatchTimer_ = platform::MainLoop::shared().schedule(
            kDispatchInterval, lifetime_.guard([this] { dispatch(); }));
    }
}

void MarqueeView::itemDidFinish(const std::shared_ptr<MarqueeItemView>& item) {
    item->removeFromSuperview();
    std::erase(visible_, item);
    for (auto& lane : channels_) {
        // A later item may have taken the lane by now and must keep it, so only a lane still
        // holding this item is freed.
        if (lane == item) {
            lane.reset();
        }
    }
    if (delegate_) {
        delegate_->marqueeViewDidEndDisplayingItem(*this, *item);
    }
    // The count covers waiting items as well as moving ones. It is lowered after the delegate call
    // above, so items added from that call keep the marquee running.
    const long before = count_--;
    if (before <= 1) {
        count_ = 0;
        // Nothing is left to place: the dispatch loop ends with the last item.
        status_ = Status::stopped;
        dispatchTimer_.cancel();
        if (delegate_) {
            delegate_->marqueeViewDidFinish(*this);
        }
    }
}

void MarqueeView::tapped(platform::ui::Point point) {
    for (const auto& subview : subviews()) {
        auto* item = dynamic_cast<MarqueeItemView*>(subview.get());
        // Items are tested where they are drawn in mid-animation, and the first one containing the
        // point takes the tap.
        if (item && item->presentationFrame().contains(point)) {
            if (delegate_) {
                delegate_->marqueeViewDidTapItem(*this, *item);
            }
            return;
        }
    }
}

}  // namespace sdk
