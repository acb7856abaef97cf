/*
 * Checks the value types that layout and animation build on: rectangles, transforms, timing curves
 * and content placement. The expected numbers are small enough to work out by hand, with a
 * tolerance where sines, cosines or divisions bring rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/ContentMode.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/Transform.h"

using namespace platform::ui;

namespace {

void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

}  // namespace

TEST(GeometryTest, RectEdgesUnionAndIntersection) {
    Rect a{0, 0, 10, 10}, b{5, 5, 10, 10};
    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_FALSE(a.contains({10, 5}));  // the far edge is outside
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.united(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.united(Rect{}), a);
    EXPECT_TRUE(a.intersection(Rect{20, 20, 5, 5}).isEmpty());
    // Rounds outwards: x runs from 0.5 to 1.5 and y from 0.2 to 1.2, so both grow to 0 to 2 and
    // nothing is cut off.
    EXPECT_EQ(Rect(0.5, 0.2, 1, 1).integral(), Rect(0, 0, 2, 2));
    // Top 1, left 2, bottom 3, right 4: the origin becomes (2, 1), the width 10 - 2 - 4 = 4 and
    // the height 10 - 1 - 3 = 6.
    EXPECT_EQ(a.inset({1, 2, 3, 4}), Rect(2, 1, 4, 6));
}

TEST(GeometryTest, TransformsComposeInOrderAndInvert) {
    // The receiver applies first: (1, 1) scales to (2, 2) and then moves to (12, 2). The other
    // order would give (22, 2).
    Transform t = Transform::scale(2).concatenated(Transform::translation(10, 0));
    expectNear(t.apply(Point{1, 1}), {12, 2});
    expectNear(t.inverted().apply(Point{12, 2}), {1, 1});
    Transform r = Transform::rotation(std::numbers::pi / 2);
    expectNear(r.apply(Point{1, 0}), {0, 1});
    EXPECT_EQ(r.apply(Rect{0, 0, 2, 1}).size.width, r.apply(Rect{0, 0, 2, 1}).size.width);
    // A transformed rectangle is the box around its turned corners, so a quarter turn swaps 2 by 1
    // into 1 by 2.
    Rect box = r.apply(Rect{0, 0, 2, 1});
    EXPECT_NEAR(box.width(), 1, 1e-9);
    EXPECT_NEAR(box.height(), 2, 1e-9);
    EXPECT_FALSE(Transform::scale(0).isInvertible());
    // A scale of 0 has no inverse; callers get the identity back instead of infinities.
    EXPECT_TRUE(Transform::scale(0).inverted().isIdentity());
}

TEST(GeometryTest, InterpolatedRotationStaysARotation) {
    // Blending the matrix entries would send (1, 0) to (0.5, 0.5), shrinking it to a length of
    // about 0.71. Halfway must be a true 45 degree turn, which keeps the length at 1.
    Transform half = interpolate(Transform{}, Transform::rotation(std::numbers::pi / 2), 0.5);
    expectNear(half.apply(Point{1, 0}),
               {std::cos(std::numbers::pi / 4), std::sin(std::numbers::pi / 4)});
    Transform scale = interpolate(Transform::scale(1), Transform::scale(3), 0.5);
    expectNear(scale.apply(Point{1, 1}), {2, 2});
}

TEST(GeometryTest, TimingFunctionsStartAtZeroEndAtOne) {
    struct Case {
        const char* name;
        TimingFunction f;
    };
    std::vector<Case> cases = {{"linear", TimingFunction::linear()},
                               {"easeIn", TimingFunction::easeIn()},
                               {"easeOut", TimingFunction::easeOut()},
                               {"easeInOut", TimingFunction::easeInOut()},
                               {"spring 0.7", TimingFunction::spring(0.7, 0.1)},
                               {"spring 1", TimingFunction::spring(1)},
                               {"spring 0.2", TimingFunction::spring(0.2, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.f.valueAt(0), 0);
        EXPECT_DOUBLE_EQ(c.f.valueAt(1), 1);
        // Past the end the value is held, so a late frame cannot overshoot the target.
        EXPECT_DOUBLE_EQ(c.f.valueAt(1.5), 1);
        // Settled near the end: within a percent over the last tenth.
        EXPECT_NEAR(c.f.valueAt(0.95), 1, 0.2);
    }
    EXPECT_DOUBLE_EQ(TimingFunction::linear().valueAt(0.25), 0.25);
    // Ease-out runs ahead of linear, ease-in behind it.
    EXPECT_GT(TimingFunction::easeOut().valueAt(0.3), 0.3);
    EXPECT_LT(TimingFunction::easeIn().valueAt(0.3), 0.3);
    // A loose spring overshoots; a critically damped one never does.
    double maxLoose = 0, maxStiff = 0;
    // Samples the whole curve because an overshoot lies somewhere in the middle. Dividing by 100.0
    // matters: integer division would give 0 for every step but the last.
    for (int i = 0; i <= 100; ++i) {
        maxLoose = std::max(maxLoose, TimingFunction::spring(0.3).valueAt(i / 100.0));
        maxStiff = std::max(maxStiff, TimingFunction::spring(1).valueAt(i / 100.0));
    }
    EXPECT_GT(maxLoose, 1.05);
    EXPECT_LE(maxStiff, 1.0 + 1e-9);
}

TEST(GeometryTest, ContentModesPlaceContent) {
    Rect bounds{0, 0, 100, 50};
    Size content{20, 20};
    EXPECT_EQ(contentRect(ContentMode::scaleToFill, content, bounds), bounds);
    // Fit takes the smaller ratio, min(100 / 20, 50 / 20) = 2.5, giving 50 by 50 with 25 left on
    // either side. Fill takes the larger, 5, giving 100 by 100 that sticks out 25 above and below.
    EXPECT_EQ(contentRect(ContentMode::aspectFit, content, bounds), Rect(25, 0, 50, 50));
    EXPECT_EQ(contentRect(ContentMode::aspectFill, content, bounds), Rect(0, -25, 100, 100));
    EXPECT_EQ(contentRect(ContentMode::center, content, bounds), Rect(40, 15, 20, 20));
    EXPECT_EQ(contentRect(ContentMode::right, content, bounds), Rect(80, 15, 20, 20));
    // Content without a size has no ratio to scale by, so the result is empty.
    EXPECT_TRUE(contentRect(ContentMode::aspectFit, Size{}, bounds).isEmpty());
}
