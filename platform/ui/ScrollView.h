#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class PanGestureRecognizer;

// A view whose bounds origin is the offset into a larger content. Dragging
// scrolls within the content (no bounce past the edges); with paging, a
// released drag settles on the nearest page, or the next one in the
// direction of a flick. Clips its content.
class ScrollView : public View {
  public:
    using Callback = std::function<void(ScrollView&)>;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    // The largest offset the content allows.
    Point maximumContentOffset() const;

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }

    void setOnScroll(Callback f) { onScroll_ = std::move(f); }
    void setOnBeginDragging(Callback f) { onBeginDragging_ = std::move(f); }
    // After a drag or an animated scroll has come to rest.
    void setOnEndScrolling(Callback f) { onEndScrolling_ = std::move(f); }

    PanGestureRecognizer& panGestureRecognizer() const { return *pan_; }

  protected:
    // Subclasses may take over a pan (answering false leaves it to scrolling).
    virtual bool panShouldBegin(Point movement);
    virtual void handlePan(PanGestureRecognizer& pan);
    virtual void contentOffsetDidChange() {}
    void scrollForPan(PanGestureRecognizer& pan);

  private:
    Point clamp(Point p) const;
    void notifyScroll();
    void endScrolling();

    Size contentSize_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    Point dragStart_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Callback onScroll_, onBeginDragging_, onEndScrolling_;
};

}  // namespace platform::ui
