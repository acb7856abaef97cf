#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"

namespace sdk {

// The floating menu ball; the UI layer installs it. Main thread.
class FloatingBallPresenter : public InstalledInterface<FloatingBallPresenter> {
  public:
    // Gets the URL the tapped menu entry carries, empty for the ball's default page.
    using TapHandler = std::function<void(const std::string& url)>;

    virtual ~FloatingBallPresenter() = default;

    // With its default icon.
    virtual void show(TapHandler onTap) = 0;
    virtual void hide() = 0;
    // Push data that drives the ball's red dot; kept while the ball is hidden and applied when
    // it shows.
    virtual void setBadgeInfo(const nlohmann::json& info) = 0;
};

}  // namespace sdk
