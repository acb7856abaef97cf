#pragma once

#include <functional>
#include <string>

#include "core/interfaces/InstalledInterface.h"
#include "core/interfaces/PushMessageModel.h"

namespace sdk {

// Runs push marquee messages across the top of the game; the UI layer installs it. Main thread.
class MarqueePresenter : public InstalledInterface<MarqueePresenter> {
  public:
    // Gets the link of a tapped item.
    using LinkHandler = std::function<void(const std::string& link)>;

    virtual ~MarqueePresenter() = default;

    // Adds the message's items to the marquee at its offset, making one when there is none.
    virtual void showMarqueeMessage(const PushMessageModel& message, LinkHandler onTapLink) = 0;
};

}  // namespace sdk
