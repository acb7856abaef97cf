/*
 * Turns one push message into repeated single-line items and queues them on the marquee. The text
 * is measured with the same font and string that the item's label receives, and the presenter
 * sizes the marquee from the same measurement, so the heights agree. Queuing does not start
 * anything: the items move once the marquee is running.
 */
#include "ui/marquee/PushMarqueeView.h"

#include <limits>
#include <memory>
#include <vector>

#include "foundation/config/ConfigEntry.h"
#include "platform/ui/Label.h"
#include "ui/marquee/MarqueeLabelItemView.h"

namespace sdk {

PushMarqueeView::PushMarqueeView(const platform::ui::Rect& frame, double topOffset)
    : MarqueeView(frame), topOffset_(topOffset) {}

platform::ui::Size PushMarqueeView::textSize(const PushMessageModel& message) {
    platform::ui::Label measure;
    measure.setFont(platform::ui::Font::system(message.fontSize));
    measure.setText(entryText(message.text));
    const double unbounded = std::numeric_limits<double>::max();
    return measure.sizeThatFits({unbounded, unbounded});
}

void PushMarqueeView::addMessage(const PushMessageModel& message) {
    const auto text = textSize(message);
    std::vector<std::shared_ptr<MarqueeItemView>> items;
    // A repeat count of zero or less makes no items, and nothing is queued.
    for (long i = 0; i < message.repeatCount; ++i) {
        auto item = std::make_shared<MarqueeLabelItemView>();
        item->scrollDuration = message.scrollDuration;
        item->channelCount = 1;
        item->spacing = kSpacing;
        // Not zero: the pause path runs, so the lane stays held until the item has gone.
        item->edgePause = std::numeric_limits<double>::min();
        // Text 100 wide gives an item 108 wide: 4 go to the label's left inset and 4 remain as
        // room on the right.
        item->itemSize = {text.width + 8, text.height + 4};
        item->setModel(message);
        items.push_back(std::move(item));
    }
    if (!items.empty()) {
        addItems(items);
    }
}

}  // namespace sdk
