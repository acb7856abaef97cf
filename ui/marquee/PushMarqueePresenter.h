#pragma once

#include <memory>
#include <vector>

#include "core/interfaces/MarqueePresenter.h"
#include "ui/marquee/MarqueeView.h"

namespace sdk {

class PushMarqueeView;

// Shows push marquee messages in the game's window: one marquee per offset below the window's
// top inset, made when a message needs it and removed when its last item has gone; a tapped
// item opens its message's link. Installed as the core's MarqueePresenter. Main thread.
class PushMarqueePresenter : public MarqueePresenter, public MarqueeViewDelegate {
  public:
    static const std::shared_ptr<PushMarqueePresenter>& shared();

    PushMarqueePresenter() = default;
    ~PushMarqueePresenter() override;

    void showMarqueeMessage(const PushMessageModel& message, LinkHandler onTapLink) override;
    const std::vector<std::shared_ptr<PushMarqueeView>>& marquees() const { return marquees_; }

    void marqueeViewDidTapItem(MarqueeView& marquee, MarqueeItemView& item) override;
    void marqueeViewDidFinish(MarqueeView& marquee) override;

  private:
    std::vector<std::shared_ptr<PushMarqueeView>> marquees_;
    // The one the latest message came with: the push channel hands the same every time.
    LinkHandler onTapLink_;
};

}  // namespace sdk
