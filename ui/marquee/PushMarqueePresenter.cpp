/*
 * Keeps the push marquees on screen and routes messages, taps and finishes between them and the
 * app window. A message goes to the marquee already held for its offset; otherwise a new one is
 * built, attached to the window and recorded. Marquees report back through the delegate calls, and
 * a finished one leaves the list, so the next message for its offset builds a fresh one.
 */
#include "ui/marquee/PushMarqueePresenter.h"

#include <algorithm>
#include <utility>

#include "foundation/config/ConfigEntry.h"
#include "platform/ui/Screen.h"
#include "ui/UIManager.h"
#include "ui/marquee/MarqueeLabelItemView.h"
#include "ui/marquee/PushMarqueeView.h"

namespace sdk {

const std::shared_ptr<PushMarqueePresenter>& PushMarqueePresenter::shared() {
    // Held through a pointer that is never deleted, so the static reference is not released during
    // teardown at exit.
    static const auto* const presenter =
        new std::shared_ptr<PushMarqueePresenter>(std::make_shared<PushMarqueePresenter>());
    return *presenter;
}

PushMarqueePresenter::~PushMarqueePresenter() {
    for (const auto& marquee : marquees_) {
        // The delegate pointer is non-owning, so a marquee that outlives the presenter must not
        // keep it.
        marquee->setDelegate(nullptr);
    }
}

void PushMarqueePresenter::showMarqueeMessage(const PushMessageModel& message,
                                              LinkHandler onTapLink) {
    onTapLink_ = std::move(onTapLink);
    // Marquees are told apart by the offset they were made for, not by their frame, which
    // also holds the window's inset.
    for (const auto& marquee : marquees_) {
        if (marquee->topOffset() == message.topOffset) {
            marquee->addMessage(message);
            marquee->start();
            return;
        }
    }
    platform::ui::Window* window = UIManager::shared().appWindow();
    if (!window) {
        return;
    }
    // The 4 matches the height addMessage adds to each item: text 20 high gives 24 for both, so
    // the item fills the marquee.
    const double height = PushMarqueeView::textSize(message).height + 4;
    auto marquee = std::make_shared<PushMarqueeView>(
        platform::ui::Rect{{0, window->safeAreaInsets().top + message.topOffset},
                           {platform::ui::Screen::shared().bounds().width(), height}},
        message.topOffset);
    marquee->setDelegate(this);
    window->addSubview(marquee);
    // Started while the queue is still empty, so the first item enters on the next dispatch pass,
    // not in this call.
    marquee->start();
    marquee->addMessage(message);
    marquees_.push_back(std::move(marquee));
}

void PushMarqueePresenter::marqueeViewDidTapItem(MarqueeView&, MarqueeItemView& item) {
    auto* label = dynamic_cast<MarqueeLabelItemView*>(&item);
    const std::string link = label ? entryText(label->model().linkURL) : std::string();
    if (!link.empty() && onTapLink_) {
        onTapLink_(link);
    }
}

void PushMarqueePresenter::marqueeViewDidFinish(MarqueeView& marquee) {
    const auto found = std::find_if(marquees_.begin(), marquees_.end(),
                                    [&](const auto& held) { return held.get() == &marquee; });
    if (found == marquees_.end()) {
        return;
    }
    // Kept alive until the end of this call: the marquee is still reporting.
    auto finished = *found;
    marquees_.erase(found);
    finished->setDelegate(nullptr);
    finished->removeFromSuperview();
    // The posted task owns a reference, which moves the release to the main loop, after the
    // marquee's own code has returned.
    platform::MainLoop::shared().post([finished] {});
}

}  // namespace sdk
