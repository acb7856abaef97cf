#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/View.h"
#include "ui/marquee/MarqueeItemView.h"

namespace sdk {

class MarqueeView;

// What a marquee reports; every call is optional. Main thread.
class MarqueeViewDelegate {
  public:
    virtual ~MarqueeViewDelegate() = default;
    virtual void marqueeViewWillDisplayItem(MarqueeView&, MarqueeItemView&) {}
    virtual void marqueeViewDidEndDisplayingItem(MarqueeView&, MarqueeItemView&) {}
    // The last item added has finished; the marquee has stopped.
    virtual void marqueeViewDidFinish(MarqueeView&) {}
    virtual void marqueeViewDidTapItem(MarqueeView&, MarqueeItemView&) {}
};

// A multi-lane scroller: queued items enter from the right, each in the first lane where it
// will not run into the item ahead of it, and leave beyond the left edge. Main thread.
class MarqueeView : public platform::ui::View {
  public:
    enum class Status : unsigned { running = 0, stopped = 1 };
    // Between two looks for a free lane.
    static constexpr platform::Duration kDispatchInterval{450};

    // What lane admission needs of the item ahead and of the new one.
    struct LaneItem {
        double left = 0;  // on-screen left edge (the item ahead only)
        double width = 0;
        double duration = 0;
        bool pausingAtEdge = false;  // the item ahead only
    };
    // Whether a lane whose last item is `ahead` takes `next` now, in a marquee this wide.
    static bool admits(const LaneItem& ahead, const LaneItem& next, double marqueeWidth);

    explicit MarqueeView(const platform::ui::Rect& frame);
    ~MarqueeView() override;

    // Non-owning; cleared by the delegate before it goes away.
    void setDelegate(MarqueeViewDelegate* delegate) { delegate_ = delegate; }

    void start();
    // Takes everything off: visible items, the queue, the lanes; their completions are not
    // reported.
    void stop();
    void addItems(const std::vector<std::shared_ptr<MarqueeItemView>>& items);

    Status status() const { return status_; }
    long count() const { return count_; }
    std::size_t pendingCount() const { return pending_.size(); }
    const std::vector<std::shared_ptr<MarqueeItemView>>& visibleItems() const { return visible_; }

  private:
    void dispatch();
    void setChannelCount(long count);
    std::optional<std::size_t> freeLaneFor(const MarqueeItemView& item) const;
    void itemDidFinish(const std::shared_ptr<MarqueeItemView>& item);
    void tapped(platform::ui::Point point);

    MarqueeViewDelegate* delegate_ = nullptr;
    Status status_ = Status::stopped;
    long count_ = 0;
    double spacing_ = 0;
    std::vector<std::shared_ptr<MarqueeItemView>> pending_;
    std::vector<std::shared_ptr<MarqueeItemView>> visible_;
    // The last item placed in each lane; null for a free lane.
    std::vector<std::shared_ptr<MarqueeItemView>> channels_;
    // Bumped by stop(): completions of items started before it are dropped.
    unsigned generation_ = 0;
    platform::Timer dispatchTimer_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
