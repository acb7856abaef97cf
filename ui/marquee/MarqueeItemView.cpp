#include "ui/marquee/MarqueeItemView.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"

namespace sdk {
namespace {

platform::Duration durationOf(double seconds) {
    return std::chrono::duration_cast<platform::Duration>(
        std::chrono::duration<double>(std::max(0.0, seconds)));
}

}  // namespace

MarqueeItemView::MarqueeItemView() : View(platform::ui::Rect{{0, 0}, {200, 40}}) {}

void MarqueeItemView::runWithAnimations(const std::function<void()>& animations,
                                        std::function<void(bool finished)> completion) {
    status_ = Status::running;
    displayTimer_ = platform::MainLoop::shared().scheduleRepeating(
        kTickInterval, lifetime_.guard([this] { tick(); }));
    platform::ui::AnimationOptions options;
    options.duration = scrollDuration;
    options.timing = platform::ui::TimingFunction::linear();
    platform::ui::Animation::run(
        options, animations,
        lifetime_.guard([this, completion = std::move(completion)](bool finished) {
            status_ = Status::running;
            displayTimer_.cancel();
            if (completion) {
                completion(finished);
            }
        }));
}

void MarqueeItemView::tick() {
    if (!(edgePause > 0)) {
        return;
    }
    status_ = Status::pausingAtEdge;
    const double x = presentationFrame().minX();
    if (x <= -1 && !didPauseAtEdge_) {
        didPauseAtEdge_ = true;
        pause();
        const double width = itemSize.width;
        const double marqueeWidth = superview() ? superview()->bounds().width() : 0;
        const double speed = (width + marqueeWidth) / scrollDuration;
        resumeTimer_ = platform::MainLoop::shared().schedule(durationOf(edgePause),
                                                             lifetime_.guard([this] { resume(); }));
        statusTimer_ = platform::MainLoop::shared().schedule(
            durationOf(edgePause - width / speed),
            lifetime_.guard([this] { status_ = Status::running; }));
    }
}

void MarqueeItemView::pause() {
    platform::ui::Animator::shared().pause(*this);
}

void MarqueeItemView::resume() {
    platform::ui::Animator::shared().resume(*this);
}

}  // namespace sdk
