#pragma once

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Geometry.h"

namespace sdk {

// The screen edge a floating ball rests at, with the numbers the ball's state uses.
enum class BallEdge : unsigned { none = 0, top = 1, left = 2, right = 3, bottom = 4 };

// Where a floating ball may go and where it rests: the area it may use, the nearest edge, the
// centre at an edge and when docked, the red dot's place and the hide zone. Pure geometry.
struct FloatingBallLayout {
    static constexpr double kBallSize = 60;
    static constexpr double kDockOffset = 10;
    // A ball this close to its edge's centre is resting there.
    static constexpr double kRestTolerance = 5;

    // The margins of the usable area: none without a notch; with one, by orientation, from the
    // window's safe-area insets.
    static platform::ui::EdgeInsets edgeInsets(bool notched, platform::ui::Orientation orientation,
                                               const platform::ui::EdgeInsets& safeArea);

    // The screen bounds shrunk by the insets.
    platform::ui::Rect movableFrame;
    platform::ui::Size ballSize{kBallSize, kBallSize};
    double dockOffset = kDockOffset;

    // The centre kept inside the movable frame.
    platform::ui::Point clamp(platform::ui::Point centre) const;
    // The side the centre is nearest to, the distances taken in single precision; ties go to
    // left, then right, then top, then bottom.
    BallEdge nearestEdge(platform::ui::Point centre) const;
    // The centre resting at the edge: dockOffset inside it, the other coordinate kept, clamped.
    platform::ui::Point restingCentre(BallEdge edge, platform::ui::Point centre) const;
    // Moved by dockOffset from resting towards the edge: flush with the movable frame.
    platform::ui::Point dockedCentre(BallEdge edge, platform::ui::Point resting) const;
    // The red dot's centre in the ball's coordinates, away from the screen edge.
    platform::ui::Point badgeCentre(BallEdge edge) const;
    // The first position: the right edge, vertically centred.
    platform::ui::Point defaultCentre() const;
};

// The zone a ball is dropped into to hide it: a quarter circle in the bottom-right corner in
// portrait, a half circle at the bottom centre in landscape.
struct HideZoneLayout {
    platform::ui::Rect frame;
    double cornerRadius = 0;
    platform::ui::Point labelCentre;
    // Dragging within this area shows the zone.
    platform::ui::Rect nearArea;

    static HideZoneLayout forScreen(platform::ui::Size screen, bool landscape);
};

}  // namespace sdk
