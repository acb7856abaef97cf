/*
 * Checks the geometry and the tree of views: frames, hit testing, point conversion, order of
 * siblings, resizing and safe areas. Views are added to a key window on the shared screen and told
 * apart by their tags. Hit tests start at the screen, so they pass through the window and every
 * transform on the way down. Expected numbers follow from one rule: a transform acts about the
 * view's centre and leaves its bounds alone.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

class ViewTest : public ::testing::Test {
  protected:
    HeadlessDriver driver{DeviceProfile::classicPhone()};
    std::shared_ptr<Window> window = std::make_shared<Window>();

    void SetUp() override { window->makeKeyAndVisible(); }

    // The frame is in the parent's coordinates. The tag is how tests name the view they expect to
    // be hit.
    std::shared_ptr<View> add(View& parent, Rect frame, int tag) {
        auto v = std::make_shared<View>(frame);
        v->setTag(tag);
        parent.addSubview(v);
        return v;
    }
};

}  // namespace

TEST_F(ViewTest, FrameFollowsCentreBoundsAndTransform) {
    auto v = add(*window, {10, 20, 100, 50}, 1);
    // 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    v->setTransform(Transform::scale(2));
    // Doubled about the centre (60, 45), the view reaches 100 points to either side and 50 up and
    // down, so its corner is at (-40, -5).
    EXPECT_EQ(v->frame(), Rect(-40, -5, 200, 100));
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));
    v->setFrame({0, 0, 10, 10});  // with a transform only the position moves
    EXPECT_EQ(v->center(), (Point{5, 5}));
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));
}

TEST_F(ViewTest, HitTestHonoursTransformsHiddenAlphaAndInteraction) {
    auto container = add(*window, {100, 100, 100, 100}, 1);
    auto child = add(*container, {0, 0, 50, 50}, 2);
    auto overlay = add(*window, {0, 0, 40, 40}, 3);

    // The setup runs inside the loop, not when the table is built, so a case's change meets
    // freshly reset views.
    struct Case {
        const char* name;
        std::function<void()> setup;
        Point point;
        int expectedTag;  // 0: the window
    };
    // On the screen the untouched container covers 100..200 both ways and the child 100..150; the
    // overlay covers 0..40. A hidden, transparent or switched off child lets its parent answer,
    // while a switched off container takes its children out too and leaves the window.
    std::vector<Case> cases = {
        {"child under point", [] {}, {110, 110}, 2},
        {"container outside child", [] {}, {180, 180}, 1},
        {"top sibling first", [] {}, {10, 10}, 3},
        {"outside everything", [] {}, {300, 300}, 0},
        {"hidden child", [&] { child->setHidden(true); }, {110, 110}, 1},
        {"transparent child", [&] { child->setAlpha(0); }, {110, 110}, 1},
        {"interaction off passes to parent",
         [&] { child->setUserInteractionEnabled(false); },
         {110, 110},
         1},
        {"interaction off on container removes subtree",
         [&] { container->setUserInteractionEnabled(false); },
         {110, 110},
         0},
        // Moved right by 100 points: the old place is empty, the new one hits.
        {"translated container, old place",
         [&] { container->setTransform(Transform::translation(100, 0)); },
         {110, 110},
         0},
        {"translated container, new place",
         [&] { container->setTransform(Transform::translation(100, 0)); },
         {210, 110},
         2},
        // Scaled to half about its centre (125..175): the corner no longer hits.
        {"scaled container",
         [&] { container->setTransform(Transform::scale(0.5)); },
         {110, 110},
         0},
        {"scaled container centre",
         [&] { container->setTransform(Transform::scale(0.5)); },
         {130, 130},
         2},
        // Points a hit test that left out the scale (only moving the container to its new
        // frame) answers differently: the child covers 125..150 scaled, 125..175 unscaled.
        {"scaled container, beyond the scaled child",
         [&] { container->setTransform(Transform::scale(0.5)); },
         {160, 160},
         1},
        // Doubled about the centre (50..250): the child covers 50..150.
        {"enlarged container, inside the enlarged child",
         [&] { container->setTransform(Transform::scale(2)); },
         {140, 140},
         2},
        // A quarter turn about the centre takes the child from the top left quarter to the
        // top right one (150..200 across, 100..150 down).
        {"turned container, where the child went",
         [&] { container->setTransform(Transform::rotation(std::numbers::pi / 2)); },
         {190, 110},
         2},
        {"turned container, where the child was",
         [&] { container->setTransform(Transform::rotation(std::numbers::pi / 2)); },
         {110, 110},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the same three views, so whatever the last one changed is undone first;
        // otherwise a hidden child, for one, would stay hidden for the rest.
        for (auto& v : {container, child, overlay}) {
            v->setHidden(false);
            v->setAlpha(1);
            v->setUserInteractionEnabled(true);
            v->setTransform({});
        }
        c.setup();
        View* hit = Screen::shared().hitTest(c.point);
        ASSERT_NE(hit, nullptr);
        // The window is recognised by its address, as it was given no tag.
        EXPECT_EQ(hit == window.get() ? 0 : hit->tag(), c.expectedTag);
    }
}

TEST_F(ViewTest, ConvertsPointsBetweenViewsThroughTransformsAndScrolling) {
    auto a = add(*window, {100, 100, 100, 100}, 1);
    auto b = add(*a, {10, 10, 20, 20}, 2);
    auto other = add(*window, {0, 300, 50, 50}, 3);
    // A null view stands for the screen: 100 + 10 = 110 both ways.
    EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{110, 110}));
    // The same screen point seen from a view at (0, 300): 110 - 300 = -190. The way back below
    // gives the opposite signs.
    EXPECT_EQ(b->convertPointTo({0, 0}, other.get()), (Point{110, -190}));
    EXPECT_EQ(other->convertPointTo({0, 0}, b.get()), (Point{-110, 190}));
    // Moving the bounds' origin shifts the children the other way: 110 - 40 = 70.
    a->setBounds({0, 40, 100, 100});  // scrolled down by 40
    EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{110, 70}));
    // Scrolling is undone first so that the next numbers come from the rotation alone.
    a->setBounds({0, 0, 100, 100});
    a->setTransform(Transform::rotation(std::numbers::pi));
    Point p = b->convertPointTo({0, 0}, nullptr);
    // Half a turn about the container's centre (150, 150) takes 110 to 190. The comparison is
    // approximate because the sine of a rounded pi is not exactly zero.
    EXPECT_NEAR(p.x, 190, 1e-9);
    EXPECT_NEAR(p.y, 190, 1e-9);
    Point back = b->convertPointFrom(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(ViewTest, SubviewOrderAndRemoval) {
    auto a = add(*window, {0, 0, 10, 10}, 1);
    auto b = add(*window, {0, 0, 10, 10}, 2);
    // Of two views in the same place, the one added last is on top.
    EXPECT_EQ(Screen::shared().hitTest({5, 5})->tag(), 2);
    window->bringSubviewToFront(a.get());
    EXPECT_EQ(Screen::shared().hitTest({5, 5})->tag(), 1);
    // The test's own pointer keeps the view alive, so its cleared links can be read afterwards.
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(a->window(), nullptr);
    EXPECT_EQ(Screen::shared().hitTest({5, 5})->tag(), 2);
    EXPECT_EQ(window->viewWithTag(2), b.get());
    b->setAccessibilityId("b");
    EXPECT_EQ(window->findByAccessibilityId("b"), b.get());
}

TEST_F(ViewTest, AutoresizingFollowsTheSuperview) {
    auto parent = add(*window, {0, 0, 100, 100}, 1);
    auto fill = add(*parent, {10, 10, 80, 80}, 2);
    fill->setAutoresizingMask(flexibleSize);
    auto pinnedRight = add(*parent, {80, 0, 20, 20}, 3);
    pinnedRight->setAutoresizingMask(flexibleLeftMargin);
    parent->setFrame({0, 0, 200, 150});
    // The parent grows by 100 across and 50 down. The flexible size takes up all of it, keeping
    // margins of 10; the view with the flexible left margin keeps its size and its distance to the
    // right edge, moving from 80 to 180.
    EXPECT_EQ(fill->frame(), Rect(10, 10, 180, 130));
    EXPECT_EQ(pinnedRight->frame(), Rect(180, 0, 20, 20));
}

TEST_F(ViewTest, SafeAreaInsetsFollowTheScreenEdges) {
    // The profile is changed before the new window is made, so that the window is created on the
    // notched screen.
    Screen::shared().reset(DeviceProfile::notchedPhone());
    auto phoneWindow = std::make_shared<Window>();
    phoneWindow->makeKeyAndVisible();
    auto top = add(*phoneWindow, {0, 0, 390, 100}, 1);
    auto middle = add(*phoneWindow, {0, 300, 390, 100}, 2);
    EXPECT_EQ(top->safeAreaInsets().top, 47);
    // A view has insets only where it reaches into the unsafe strips; this one, at 300..400,
    // touches neither the top nor the bottom one.
    EXPECT_EQ(middle->safeAreaInsets(), EdgeInsets{});
    EXPECT_EQ(phoneWindow->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
}
