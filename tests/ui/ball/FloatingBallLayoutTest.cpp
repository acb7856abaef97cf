/*
 * Checks the geometry of the floating ball with plain numbers, without a window or a clock. A
 * movable frame goes in, and the nearest edge and the ball's centres come out; the edge insets and
 * the hide zone come from static calls that need no such frame. The expected values fit a ball 60
 * points wide that rests 10 points off its edge.
 */
#include "ui/ball/FloatingBallLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace sdk {
namespace {

using platform::ui::EdgeInsets;
using platform::ui::Orientation;
using platform::ui::Point;
using platform::ui::Rect;

FloatingBallLayout layoutIn(Rect movable) {
    FloatingBallLayout layout;
    layout.movableFrame = movable;
    return layout;
}

TEST(FloatingBallLayoutTest, NearestEdgeBreaksTiesLeftRightTopBottom) {
    // 300 x 600: the centre (150, 300) is as far from left as from right.
    const auto layout = layoutIn({{0, 0}, {300, 600}});
    struct Case {
        const char* name;
        Point centre;
        BallEdge edge;
    };
    // (100.001, 100) is 100.001 from the left and 100 from the top, so top wins. At 100.000001
    // both distances round to the same float, and left takes the tie.
    const std::vector<Case> cases{
        {"left and top tie", {40, 40}, BallEdge::left},
        {"left and right tie", {150, 300}, BallEdge::left},
        {"right and top tie", {260, 40}, BallEdge::right},
        {"right and bottom tie", {260, 560}, BallEdge::right},
        {"top alone", {150, 20}, BallEdge::top},
        {"bottom alone", {150, 590}, BallEdge::bottom},
        {"top by a hair", {100.001, 100}, BallEdge::top},
        // A difference single precision cannot tell is a tie.
        {"within single precision", {100.000001, 100}, BallEdge::left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.nearestEdge(c.centre), c.edge);
    }
    // Top and bottom tie nearer than either side: top.
    EXPECT_EQ(layoutIn({{0, 0}, {300, 100}}).nearestEdge({150, 50}), BallEdge::top);
    // A movable frame that is not at the origin counts from its own sides.
    const auto offset = layoutIn({{20, 50}, {300, 300}});
    // The frame spans x 20 to 320 and y 50 to 350, so (170, 60) is 10 from the top and 150 from
    // either side.
    EXPECT_EQ(offset.nearestEdge({170, 60}), BallEdge::top);
    EXPECT_EQ(offset.nearestEdge({25, 200}), BallEdge::left);
}

TEST(FloatingBallLayoutTest, RestingDockedAndBadgeCentresPerEdge) {
    const auto layout = layoutIn({{10, 20}, {300, 600}});
    struct Case {
        BallEdge edge;
        Point resting;
        Point docked;
        Point badge;
    };
    const Point from{100, 200};
    // Docking moves the ball 10 points outwards until it touches the frame: on the right it rests
    // at 270 and docks at 280, and 280 + 30 = 310. The badge depends on the edge alone and sits on
    // a corner of the ball that faces away from it.
    const std::vector<Case> cases{
        {BallEdge::top, {100, 20 + 30 + 10}, {100, 50}, {60, 60}},
        {BallEdge::left, {10 + 30 + 10, 200}, {40, 200}, {60, 0}},
        {BallEdge::right, {310 - 30 - 10, 200}, {280, 200}, {0, 0}},
        {BallEdge::bottom, {100, 620 - 30 - 10}, {100, 590}, {60, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.edge));
        const Point resting = layout.restingCentre(c.edge, from);
        EXPECT_EQ(resting, c.resting);
        EXPECT_EQ(layout.dockedCentre(c.edge, resting), c.docked);
        EXPECT_EQ(layout.badgeCentre(c.edge), c.badge);
    }
    // The other coordinate is clamped too: a centre outside the screen comes back inside.
    EXPECT_EQ(layout.restingCentre(BallEdge::left, {-500, 9000}), (Point{50, 620 - 30}));
    // The right edge's resting x, 310 - 30 - 10, at half height, 20 + 600 / 2.
    EXPECT_EQ(layout.defaultCentre(), (Point{270, 320}));
}

TEST(FloatingBallLayoutTest, EdgeInsetsFollowTheOrientationOnNotchedPhones) {
    const EdgeInsets safe{47, 44, 34, 40};
    struct Case {
        Orientation orientation;
        EdgeInsets insets;
    };
    // All four safe insets differ, so taking 10 off the wrong one gives another number: portrait
    // has 47 - 10 = 37 and upside down 34 - 10 = 24. An unknown orientation returns the safe
    // insets unchanged.
    const std::vector<Case> cases{
        {Orientation::portrait, {37, 5, 15, 5}},
        {Orientation::portraitUpsideDown, {15, 5, 24, 5}},
        {Orientation::landscapeRight, {5, 30, 15, 5}},
        {Orientation::landscapeLeft, {5, 5, 15, 34}},
        {Orientation::unknown, safe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_EQ(FloatingBallLayout::edgeInsets(true, c.orientation, safe), c.insets);
        EXPECT_EQ(FloatingBallLayout::edgeInsets(false, c.orientation, safe), EdgeInsets{});
    }
}

TEST(FloatingBallLayoutTest, HideZoneIsAQuarterCircleInPortraitAndAHalfCircleInLandscape) {
    // The circle's centre is the bottom right corner, (270 + 120, 724 + 120) = (390, 844), so a
    // quarter of it is on screen. The near area reaches 400 points each way from that corner.
    const auto portrait = HideZoneLayout::forScreen({390, 844}, false);
    EXPECT_EQ(portrait.frame, (Rect{{270, 724}, {240, 240}}));
    EXPECT_EQ(portrait.cornerRadius, 120);
    EXPECT_EQ(portrait.labelCentre, (Point{80, 60}));
    EXPECT_EQ(portrait.nearArea, (Rect{{-10, 444}, {800, 800}}));

    // The centre moves to the middle of the bottom edge: x is (844 - 180) / 2 = 332 and y is 390 -
    // 90 = 300.
    const auto landscape = HideZoneLayout::forScreen({844, 390}, true);
    EXPECT_EQ(landscape.frame, (Rect{{332, 300}, {180, 180}}));
    EXPECT_EQ(landscape.cornerRadius, 90);
    EXPECT_EQ(landscape.labelCentre, (Point{90, 45}));
    EXPECT_EQ(landscape.nearArea, (Rect{{52, 200}, {740, 380}}));
    // Visible on screen: the part above the bottom edge.
    EXPECT_TRUE(landscape.frame.contains({422, 380}));
    EXPECT_FALSE(landscape.frame.contains({422, 290}));
}

}  // namespace
}  // namespace sdk
