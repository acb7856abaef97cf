#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/interfaces/FloatingBallPresenter.h"
#include "platform/device/ImpactFeedback.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "ui/ball/FloatingBallLayout.h"

namespace platform::ui {
class Image;
class ImageView;
class Label;
class PanGestureRecognizer;
class Window;
}  // namespace platform::ui

namespace sdk {

class FloatingBallWindow;

// The floating menu ball over the game, in a window of its own above everything: dragged
// anywhere, it snaps to the nearest edge, docks (half transparent, flush with the edge) after
// idleInterval without a touch, shows a red dot when push data says so, and can be dismissed
// by dropping it into the hide zone and confirming. Installed as the core's
// FloatingBallPresenter. Main thread.
class FloatingBallView : public platform::ui::Control, public FloatingBallPresenter {
  public:
    static constexpr platform::Duration kSnapDuration{300};
    static constexpr platform::Duration kDefaultIdleInterval{3000};

    // The one ball of the process.
    static const std::shared_ptr<FloatingBallView>& shared();

    // FloatingBallPresenter: the server's icon (the feature switches' ball icon URL) through the
    // theme's image loader, the bundle image while it loads and when it cannot be had; the
    // handler gets the tapped badge's link (empty without one).
    void show(TapHandler onTap) override;
    void hide() override;
    void setBadgeInfo(const nlohmann::json& info) override;

    // Shows the picture; with an icon URL, the picture loaded from it replaces it once loaded.
    void showWithImage(std::shared_ptr<const platform::ui::Image> image,
                       std::optional<std::string> iconURL = std::nullopt);
    bool isShown() const { return ballWindow_ != nullptr; }

    const nlohmann::json& badgeInfo() const { return badgeInfo_; }
    bool isBadgeVisible() const;
    BallEdge currentEdge() const { return currentEdge_; }
    bool isDocked() const { return docked_; }
    const FloatingBallLayout& layout() const { return layout_; }
    const HideZoneLayout& hideZone() const { return hideZoneLayout_; }
    platform::ui::View& hideZoneView() const { return *hideZoneView_; }
    platform::ui::ImageView& iconView() const { return *iconView_; }
    FloatingBallWindow* ballWindow() const { return ballWindow_.get(); }
    // Zero turns docking off.
    void setIdleInterval(platform::Duration interval) { idleInterval_ = interval; }

    // Snaps to the nearest edge unless already resting there.
    void snap(bool animated);

    FloatingBallView();
    ~FloatingBallView() override;

  private:
    void loadIcon();
    void buildWindow();
    void updateGeometry();
    void restorePosition();
    void layoutHideZone();
    void applyBadge();
    void startIdleTimer();
    void dock();
    void handlePan(platform::ui::PanGestureRecognizer& pan);
    void dragChanged(platform::ui::Point centre);
    void dragEnded();
    void handleTap();

    TapHandler tapHandler_;
    nlohmann::json badgeInfo_;
    std::shared_ptr<FloatingBallWindow> ballWindow_;
    std::shared_ptr<platform::ui::ImageView> iconView_;
    std::shared_ptr<platform::ui::View> badgeView_;
    std::shared_ptr<platform::ui::View> hideZoneView_;
    std::shared_ptr<platform::ui::Label> hideZoneLabel_;
    std::shared_ptr<const platform::ui::Image> iconImage_;
    std::optional<std::string> iconURL_;
    FloatingBallLayout layout_;
    HideZoneLayout hideZoneLayout_;
    platform::Duration idleInterval_ = kDefaultIdleInterval;
    BallEdge currentEdge_ = BallEdge::none;
    bool isAnimating_ = false;
    bool docked_ = false;
    platform::ui::Point dragStartCenter_;
    bool isNearHideZone_ = false;
    bool isInsideHideZone_ = false;
    platform::Timer idleTimer_;
    platform::ImpactFeedbackGenerator hideZoneImpact_{platform::ImpactStyle::medium};
    platform::ObserverToken orientationObserver_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
