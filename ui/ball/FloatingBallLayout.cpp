#include "ui/ball/FloatingBallLayout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sdk {

using platform::ui::EdgeInsets;
using platform::ui::Orientation;
using platform::ui::Point;

EdgeInsets FloatingBallLayout::edgeInsets(bool notched, Orientation orientation,
                                          const EdgeInsets& safe) {
    if (!notched) {
        return {};
    }
    switch (orientation) {
        case Orientation::portrait:
            return {safe.top - 10, 5, 15, 5};
        case Orientation::portraitUpsideDown:
            return {15, 5, safe.bottom - 10, 5};
        case Orientation::landscapeRight:
            return {5, safe.right - 10, 15, 5};
        case Orientation::landscapeLeft:
            return {5, 5, 15, safe.left - 10};
        case Orientation::unknown:
            break;
    }
    return safe;
}

Point FloatingBallLayout::clamp(Point centre) const {
    const double halfWidth = ballSize.width / 2;
    const double halfHeight = ballSize.height / 2;
    // std::clamp needs lo <= hi; a frame narrower than the ball keeps its low side.
    const auto limit = [](double value, double lo, double hi) {
        return std::max(lo, std::min(value, hi));
    };
    return {limit(centre.x, movableFrame.minX() + halfWidth, movableFrame.maxX() - halfWidth),
            limit(centre.y, movableFrame.minY() + halfHeight, movableFrame.maxY() - halfHeight)};
}

BallEdge FloatingBallLayout::nearestEdge(Point centre) const {
    const std::array<std::pair<BallEdge, float>, 4> distances{{
        {BallEdge::left, static_cast<float>(centre.x - movableFrame.minX())},
        {BallEdge::right, static_cast<float>(movableFrame.maxX() - centre.x)},
        {BallEdge::top, static_cast<float>(centre.y - movableFrame.minY())},
        {BallEdge::bottom, static_cast<float>(movableFrame.maxY() - centre.y)},
    }};
    auto best = distances[0];
    for (const auto& candidate : distances) {
        if (candidate.second < best.second) {
            best = candidate;
        }
    }
    return best.first;
}

Point FloatingBallLayout::restingCentre(BallEdge edge, Point centre) const {
    const double halfWidth = ballSize.width / 2;
    const double halfHeight = ballSize.height / 2;
    switch (edge) {
        case BallEdge::top:
            centre.y = movableFrame.minY() + halfHeight + dockOffset;
            break;
        case BallEdge::left:
            centre.x = movableFrame.minX() + halfWidth + dockOffset;
            break;
        case BallEdge::right:
            centre.x = movableFrame.maxX() - halfWidth - dockOffset;
            break;
        case BallEdge::bottom:
            centre.y = movableFrame.maxY() - halfHeight - dockOffset;
            break;
        case BallEdge::none:
            break;
    }
    return clamp(centre);
}

Point FloatingBallLayout::dockedCentre(BallEdge edge, Point resting) const {
    switch (edge) {
        case BallEdge::top:
            return {resting.x, resting.y - dockOffset};
        case BallEdge::left:
            return {resting.x - dockOffset, resting.y};
        case BallEdge::right:
            return {resting.x + dockOffset, resting.y};
        case BallEdge::bottom:
            return {resting.x, resting.y + dockOffset};
        case BallEdge::none:
            break;
    }
    return resting;
}

Point FloatingBallLayout::badgeCentre(BallEdge edge) const {
    switch (edge) {
        case BallEdge::top:
            return {ballSize.width, ballSize.height};
        case BallEdge::left:
        case BallEdge::bottom:
            return {ballSize.width, 0};
        case BallEdge::right:
        case BallEdge::none:
            break;
    }
    return {0, 0};
}

Point FloatingBallLayout::defaultCentre() const {
    return {movableFrame.maxX() - ballSize.width / 2 - dockOffset, movableFrame.midY()};
}

HideZoneLayout HideZoneLayout::forScreen(platform::ui::Size screen, bool landscape) {
    HideZoneLayout zone;
    const double w = screen.width;
    const double h = screen.height;
    if (landscape) {
        zone.frame = {{(w - 180) / 2, h - 90}, {180, 180}};
        zone.cornerRadius = 90;
        zone.labelCentre = {90, 45};
        zone.nearArea = zone.frame.insetBy(-280, -100);
    } else {
        zone.frame = {{w - 120, h - 120}, {240, 240}};
        zone.cornerRadius = 120;
        zone.labelCentre = {80, 60};
        zone.nearArea = zone.frame.insetBy(-280, -280);
    }
    return zone;
}

}  // namespace sdk
