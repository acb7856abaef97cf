/*
 * Keeps a tree of views whose geometry, appearance and hierarchy can change at any time, and turns
 * those changes into window invalidations, layout passes and cairo drawing. Setters write model
 * values. The animatable ones first call willChangeAnimatable, which needs the old value, and a
 * change that can move or resize the painted area is invalidated both before and after the write.
 * Painting and dirty rectangles use presentation values, while hit testing and coordinate
 * conversion use model values. Superviews hold shared ownership of subviews, whereas superview,
 * window and controller links are raw pointers that are cleared by hand.
 */
#include "platform/ui/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

void setSourceColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Only adds a path; the caller then fills, strokes or clips it. Each radius is clamped to half the
// shorter side so that neighbouring corners cannot overlap: a 100 by 20 rectangle with radius 30
// gets corners of radius 10.
void addRoundedRect(cairo_t* cr, const Rect& r, const CornerRadii& radii) {
    if (radii.isZero()) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    double limit = std::min(r.width(), r.height()) / 2;
    auto clampR = [&](double v) { return std::clamp(v, 0.0, limit); };
    double tl = clampR(radii.topLeft), tr = clampR(radii.topRight);
    double br = clampR(radii.bottomRight), bl = clampR(radii.bottomLeft);
    constexpr double pi = std::numbers::pi;
    // Starting a fresh sub-path drops the current point; otherwise the first arc would be joined
    // by a line to whatever was drawn before. The straight edges need no calls of their own, since
    // cairo_arc links each arc to the end of the previous one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - tr, r.minY() + tr, tr, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - br, r.maxY() - br, br, 0, pi / 2);
    cairo_arc(cr, r.minX() + bl, r.maxY() - bl, bl, pi / 2, pi);
    cairo_arc(cr, r.minX() + tl, r.minY() + tl, tl, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

View::View() = default;

View::View(const Rect& frame) {
    setFrame(frame);
}

// Children may outlive this view through other shared pointers, so their raw links to it and to
// the window are cleared here. The first responder field is written directly, without going
// through setFirstResponder on an object already being destroyed.
View::~View() {
    Animator::shared().forget(*this);
    for (auto& child : subviews_) {
        child->superview_ = nullptr;
        child->setWindowRecursively(nullptr);
    }
    if (window_ && window_->firstResponder_ == this) {
        window_->firstResponder_ = nullptr;
    }
}

// Geometry -----------------------------------------------------------------

Rect View::frame() const {
    // The rectangle is built around the origin so that the transform acts about the centre. With
    // bounds of 100 by 50 and centre (200, 100) the frame is (150, 75, 100, 50); after a quarter
    // turn it is the bounding box (175, 50, 50, 100).
    Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    Rect r = transform_.isIdentity() ? local : transform_.apply(local);
    return r.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    setCenter(frame.center());
    // With a transform only the position follows the frame's centre.
    if (transform_.isIdentity()) {
        // The bounds origin is carried over, so giving a scrolled view a new frame keeps its
        // scroll offset.
        setBounds({bounds_.origin, frame.size});
    }
}

// Only the origin is animatable; a new size takes effect at once. A change of origin alone neither
// resizes subviews nor asks for layout.
void View::setBounds(const Rect& bounds) {
    if (bounds == bounds_) {
        return;
    }
    if (bounds.origin != bounds_.origin) {
        willChangeAnimatable(Animatable::boundsOrigin);
    }
    invalidateVisible();
    // The old size has to be saved before bounds_ is overwritten, because
    // resizeSubviewsFromOldSize reads the new size from bounds_ and works out the difference.
    Size old = bounds_.size;
    bounds_ = bounds;
    if (old != bounds.size) {
        resizeSubviewsFromOldSize(old);
        setNeedsLayout();
    }
    invalidateVisible();
}

void View::setCenter(Point center) {
    if (center == center_) {
        return;
    }
    // Must run before the assignment, since it reads center_ as the animation's start value. The
    // equality test above also means that setting the same centre leaves a running animation
    // untouched.
    willChangeAnimatable(Animatable::center);
    invalidateVisible();
    center_ = center;
    invalidateVisible();
}

void View::setTransform(const Transform& transform) {
    if (transform == transform_) {
        return;
    }
    willChangeAnimatable(Animatable::transform);
    invalidateVisible();
    transform_ = transform;
    invalidateVisible();
}

// Splits each axis's size change evenly among the parts the child marks as flexible. If the width
// grows from 300 to 360 and left margin, width and right margin are all flexible, each gets 20: x
// and width both rise by 20, and the right margin takes the rest implicitly. With only the width
// flexible it gets all 60.
void View::resizeSubviewsFromOldSize(Size old) {
    double dw = bounds_.width() - old.width, dh = bounds_.height() - old.height;
    for (auto& child : subviews_) {
        unsigned m = child->autoresizingMask_;
        if (m == autoresizeNone) {
            continue;
        }
        Rect f = child->frame();
        auto share = [](double delta, bool a, bool b, bool c, double& first, double& mid) {
            int parts = int(a) + int(b) + int(c);
            // With nothing flexible on this axis the child keeps its position and size there, and
            // the division by zero is avoided.
            if (parts == 0) {
                return;
            }
            double each = delta / parts;
            if (a) {
                first += each;
            }
            if (b) {
                mid += each;
            }
        };
        double x = f.x(), w = f.width(), y = f.y(), h = f.height();
        share(dw, m & flexibleLeftMargin, m & flexibleWidth, m & flexibleRightMargin, x, w);
        share(dh, m & flexibleTopMargin, m & flexibleHeight, m & flexibleBottomMargin, y, h);
        // A shrinking superview gives negative shares, so the size is held at zero or above.
        child->setFrame({x, y, std::max(0.0, w), std::max(0.0, h)});
    }
}

// Appearance ---------------------------------------------------------------

void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) {
        return;
    }
    willChangeAnimatable(Animatable::alpha);
    alpha_ = alpha;
    // Opacity does not affect the paint box, so one invalidation covers both the old and the new
    // look.
    invalidateVisible();
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    // invalidateVisible does nothing while hidden_ is set, so just one of the two calls has an
    // effect: this one when hiding, the later one when showing.
    invalidateVisible();
    hidden_ = hidden;
    invalidateVisible();
    hiddenDidChange();
}

void View::setBackgroundColor(const Color& color) {
    if (color != backgroundColor_) {
        backgroundColor_ = color;
        setNeedsDisplay();
    }
}

void View::setCornerRadii(const CornerRadii& radii) {
    if (radii != cornerRadii_) {
        cornerRadii_ = radii;
        invalidateVisible();
    }
}

void View::setBorder(double width, const Color& color) {
    if (width != borderWidth_ || color != borderColor_) {
        borderWidth_ = width;
        borderColor_ = color;
        setNeedsDisplay();
    }
}

void View::setClipsToBounds(bool clips) {
    if (clips != clipsToBounds_) {
        // Clipping changes the paint box itself, because an unclipped box also takes in subviews
        // that stick out. The larger of the two areas must be redrawn, whichever way the flag
        // flips.
        invalidateVisible();
        clipsToBounds_ = clips;
        invalidateVisible();
    }
}

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_) {
        if (v->tintColor_) {
            return *v->tintColor_;
        }
    }
    return Color::rgba(0, 0.478, 1);
}

void View::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    invalidateVisible();
}

// Hierarchy ----------------------------------------------------------------

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), subviews_.size());
}

// The index is applied after the view has left its old place. Moving A to index 2 in [A, B, C]
// first leaves [B, C] and then gives [B, C, A]. Larger indexes are clamped to the end, which is
// the front in drawing order.
void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view || view.get() == this) {
        return;
    }
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // A move within the same parent skips removeFromSuperview, so the view never leaves its
        // window and gets no didMoveToWindow call.
        subviews_.erase(it);
    } else {
        view->removeFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
    view->superview_ = this;
    view->setWindowRecursively(window_);
    view->invalidateVisible();
    view->didMoveToSuperview();
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) {
        return;
    }
    // Has to come first: the dirty rectangle is computed through superview_ and window_, which are
    // both cleared below.
    invalidateVisible();
    auto self = shared_from_this();  // keep alive until done
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const auto& v) { return v.get() == this; });
    if (it != parent->subviews_.end()) {
        parent->subviews_.erase(it);
    }
    superview_ = nullptr;
    setWindowRecursively(nullptr);
    didMoveToSuperview();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& v) { return v.get() == view; });
    if (it != subviews_.end()) {
        // The copy keeps the view alive and reachable once erase has invalidated the iterator.
        auto keep = *it;
        subviews_.erase(it);
        subviews_.push_back(keep);
        keep->invalidateVisible();
    }
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& v) { return v.get() == view; });
    if (it != subviews_.end()) {
        auto keep = *it;
        subviews_.erase(it);
        subviews_.insert(subviews_.begin(), keep);
        keep->invalidateVisible();
    }
}

// A view counts as its own descendant, which endEditing relies on when the first responder is the
// very view it was called on. A null ancestor gives false.
bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == ancestor) {
            return true;
        }
    }
    return false;
}

// Stops early when the window already matches, which assumes that a subtree shares one window. The
// second test leaves a view that is its own window as it is. Children are updated before
// didMoveToWindow runs here, so their callbacks come first.
void View::setWindowRecursively(Window* window) {
    if (window_ == window || static_cast<View*>(window_) == this) {
        return;
    }
    Window* previous = window_;
    // Focus is given up while window_ still points at the old window, before the link is replaced.
    if (previous && previous->firstResponder_ == this) {
        previous->setFirstResponder(nullptr);
    }
    window_ = window;
    for (auto& child : subviews_) {
        child->setWindowRecursively(window);
    }
    didMoveToWindow();
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return this;
    }
    for (auto& child : subviews_) {
        if (View* found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

View* View::findByAccessibilityId(const std::string& id) {
    if (accessibilityId_ == id) {
        return this;
    }
    for (auto& child : subviews_) {
        if (View* found = child->findByAccessibilityId(id)) {
            return found;
        }
    }
    return nullptr;
}

// Coordinates --------------------------------------------------------------

Transform View::toSuperview(bool presentation) const {
    Point origin = presentation ? presentationBoundsOrigin() : bounds_.origin;
    Point c = presentation ? presentationCenter() : center_;
    // When the presentation value is chosen, the reference extends the life of the temporary, so
    // it stays valid to the end of the function.
    const Transform& t = presentation && animation_ ? presentationTransform() : transform_;
    Transform toCentre =
        Transform::translation(-origin.x - bounds_.width() / 2, -origin.y - bounds_.height() / 2);
    return toCentre.concatenated(t).concatenated(Transform::translation(c.x, c.y));
}

namespace {

// From a view's bounds coordinates to its window's (model geometry).
Transform toWindow(const View* view) {
    Transform t;
    for (const View* v = view; v && v->superview(); v = v->superview()) {
        Point origin = v->bounds().origin;
        Transform step = Transform::translation(-origin.x - v->bounds().width() / 2,
                                                -origin.y - v->bounds().height() / 2)
                             .concatenated(v->transform())
                             .concatenated(Transform::translation(v->center().x, v->center().y));
        t = t.concatenated(step);
    }
    return t;
}

const View* rootOf(const View* v) {
    while (v->superview()) {
        v = v->superview();
    }
    return v;
}

// A root that is not a Window has no screen position to add, so its coordinates pass through
// unchanged.
Point rootToScreen(const View* root, Point p) {
    if (auto* w = dynamic_cast<const Window*>(root)) {
        return w->convertToScreen(p);
    }
    return p;
}

Point screenToRoot(const View* root, Point p) {
    if (auto* w = dynamic_cast<const Window*>(root)) {
        return w->convertFromScreen(p);
    }
    return p;
}

}  // namespace

Point View::convertPointTo(Point p, const View* to) const {
    Point inRoot = toWindow(this).apply(p);
    if (!to) {
        return inRoot;
    }
    const View* myRoot = rootOf(this);
    const View* theirRoot = rootOf(to);
    // Views under different roots share only the screen as a common space, so the point goes from
    // one root to the screen and then into the other root.
    if (myRoot != theirRoot) {
        inRoot = screenToRoot(theirRoot, rootToScreen(myRoot, inRoot));
    }
    return toWindow(to).inverted().apply(inRoot);
}

Point View::convertPointFrom(Point p, const View* from) const {
    if (!from) {
        return toWindow(this).inverted().apply(p);
    }
    return from->convertPointTo(p, this);
}

// All four corners are converted because a rotation can make any of them the extreme one. The
// result is the bounding box: a 10 by 10 square turned by 45 degrees gives sides of about 14.14.
Rect View::convertRectTo(const Rect& r, const View* to) const {
    Point corners[4] = {r.origin, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Point q = convertPointTo(corners[i], to);
        // The first corner seeds the limits; starting from zero would wrongly stretch the box to
        // the origin.
        if (i == 0) {
            x0 = x1 = q.x;
            y0 = y1 = q.y;
        }
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    if (!from) {
        Transform t = toWindow(this).inverted();
        return t.apply(r);
    }
    return from->convertRectTo(r, this);
}

// Hit testing --------------------------------------------------------------

bool View::pointInside(Point p) const {
    return bounds_.contains(p);
}

// Takes the point in this view's own bounds coordinates. The pointInside test precedes the
// subviews, so a child sticking out of its parent gets no touches there, even if it is drawn.
View* View::hitTest(Point p) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(p)) {
        return nullptr;
    }
    // Later subviews are drawn on top, so the search runs backwards to find the front-most hit.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* child = it->get();
        Point q = child->toSuperview(false).inverted().apply(p);
        if (View* hit = child->hitTest(q)) {
            return hit;
        }
    }
    return this;
}

// Layout -------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    if (window_) {
        Screen::shared().requestFrame();
    }
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the callbacks, so a setNeedsLayout made during layout survives for the
        // next pass.
        needsLayout_ = false;
        layoutSubviews();
        if (layoutHandler_) {
            layoutHandler_(*this);
        }
    }
    // Subviews may be added or removed by a child's layout; walk a copy.
    auto children = subviews_;
    for (auto& child : children) {
        child->layoutIfNeeded();
    }
}

void View::layoutSubviews() {
    if (controller_) {
        controller_->viewDidLayoutSubviews();
    }
}

// Ignores the proposed size and returns the current one, so sizeToFit changes nothing in size
// unless a subclass overrides this.
Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    Size s = sizeThatFits({0, 0});
    Rect f = frame();
    setFrame({f.origin, s});
}

EdgeInsets View::safeAreaInsets() const {
    if (!window_) {
        return {};
    }
    EdgeInsets screenInsets = Screen::shared().profile().safeAreaInsets();
    Rect screen = Screen::shared().bounds();
    Rect mine = convertRectTo(bounds_, nullptr);
    Point topLeft = window_->convertToScreen(mine.origin);
    Rect s{topLeft, mine.size};
    // Each edge is the overlap with the inset band, never below zero. With the screen starting at
    // 0 and a top inset of 40, a view whose top is at 10 gets 30, and one starting at 60 gets 0.
    return {std::max(0.0, screen.minY() + screenInsets.top - s.minY()),
            std::max(0.0, screen.minX() + screenInsets.left - s.minX()),
            std::max(0.0, s.maxY() - (screen.maxY() - screenInsets.bottom)),
            std::max(0.0, s.maxX() - (screen.maxX() - screenInsets.right))};
}

// Drawing ------------------------------------------------------------------

void View::setNeedsDisplay() {
    invalidateVisible();
}

void View::setNeedsDisplay(const Rect& rect) {
    if (window_) {
        window_->invalidate(convertRectTo(rect, nullptr));
    }
}

void View::draw(cairo_t*) {}

// Works in own bounds coordinates. Without clipping the box grows to hold visible subviews
// recursively: bounds 100 wide with a child reaching x = 150 give a width of 150.
Rect View::localPaintBox() const {
    Rect box = bounds_;
    if (clipsToBounds_) {
        return box;
    }
    for (const auto& child : subviews_) {
        if (child->hidden_) {
            continue;
        }
        box = box.united(child->toSuperview(true).apply(child->localPaintBox()));
    }
    return box;
}

Rect View::visibleRectInWindow() const {
    Rect box = localPaintBox();
    for (const View* v = this; v->superview_; v = v->superview_) {
        box = v->toSuperview(true).apply(box);
        // By now the box is in the superview's coordinates, so it can be cut directly against that
        // view's bounds.
        if (v->superview_->clipsToBounds_) {
            box = box.intersection(v->superview_->bounds_);
        }
    }
    return box;
}

void View::invalidateVisible() {
    if (!window_ || hidden_) {
        return;
    }
    // A hidden ancestor means nothing of this view is on screen, so there is nothing to redraw.
    for (const View* v = this; v; v = v->superview_) {
        if (v->hidden_) {
            return;
        }
    }
    window_->invalidate(visibleRectInWindow());
}

// During an animation the painted place moves without a setter call. Joining the current box with
// the one from the previous call erases the old image as well as painting the new one.
void View::invalidateAnimated() {
    if (!window_) {
        return;
    }
    Rect now = visibleRectInWindow();
    window_->invalidate(now.united(lastAnimatedRect_));
    lastAnimatedRect_ = now;
}

void View::drawBackgroundAndBorder(cairo_t* cr) {
    Rect r{bounds_.origin, bounds_.size};
    if (!backgroundColor_.isClear()) {
        addRoundedRect(cr, r, cornerRadii_);
        setSourceColor(cr, backgroundColor_);
        cairo_fill(cr);
    }
    if (borderWidth_ > 0 && !borderColor_.isClear()) {
        // A stroke is centred on its path, so the path is inset by half the width to keep the
        // border inside the bounds. A width of 4 on a corner radius of 10 uses an inset of 2 and a
        // path radius of 8, whose outer edge has radius 10 again.
        double h = borderWidth_ / 2;
        CornerRadii inner{std::max(0.0, cornerRadii_.topLeft - h),
                          std::max(0.0, cornerRadii_.topRight - h),
                          std::max(0.0, cornerRadii_.bottomRight - h),
                          std::max(0.0, cornerRadii_.bottomLeft - h)};
        addRoundedRect(cr, r.insetBy(h, h), inner);
        cairo_set_line_width(cr, borderWidth_);
        setSourceColor(cr, borderColor_);
        cairo_stroke(cr);
    }
}

void View::render(cairo_t* cr) {
    double alpha = animation_ ? presentationAlpha() : alpha_;
    if (hidden_ || alpha < 0.004 || bounds_.size.width < 0 || bounds_.size.height < 0) {
        return;
    }
    cairo_save(cr);
    Transform t = toSuperview(animation_ != nullptr);
    // Cairo's matrix fields are ordered xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty.
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);

    // Skip what lies wholly outside the area being redrawn.
    if (clipsToBounds_ || subviews_.empty()) {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        if (!Rect(x0, y0, x1 - x0, y1 - y0).intersects(bounds_.insetBy(-1, -1))) {
            cairo_restore(cr);
            return;
        }
    }
    // A translucent view is drawn with its subtree into one group and blended once. Applying alpha
    // to each part separately would let overlapping parts show through one another. Popping the
    // group also undoes the clip set inside it.
    bool group = alpha < 0.999;
    if (group) {
        cairo_push_group(cr);
    }
    if (clipsToBounds_) {
        addRoundedRect(cr, bounds_, cornerRadii_);
        cairo_clip(cr);
    }
    drawBackgroundAndBorder(cr);
    // Keeps any cairo state that draw() changes from leaking into the subviews.
    cairo_save(cr);
    draw(cr);
    cairo_restore(cr);
    if (!subviews_.empty()) {
        auto children = subviews_;
        for (auto& child : children) {
            child->render(cr);
        }
    }
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// Responders ---------------------------------------------------------------

bool View::becomeFirstResponder() {
    if (!window_ || !canBecomeFirstResponder()) {
        return false;
    }
    if (window_->firstResponder_ == this) {
        return true;
    }
    window_->setFirstResponder(this);
    // The outcome is read back from the window instead of being assumed from the call above.
    return window_->firstResponder_ == this;
}

bool View::resignFirstResponder() {
    if (window_ && window_->firstResponder_ == this) {
        window_->setFirstResponder(nullptr);
    }
    return true;
}

bool View::isFirstResponder() const {
    return window_ && window_->firstResponder_ == this;
}

bool View::endEditing() {
    if (!window_ || !window_->firstResponder_) {
        return false;
    }
    if (window_->firstResponder_->isDescendantOf(this)) {
        return window_->firstResponder_->resignFirstResponder();
    }
    return false;
}

void View::insertText(const std::string&) {}
void View::deleteBackward() {}
void View::insertReturn() {}

// Touches ------------------------------------------------------------------

void View::touchesBegan(const Touch& touch) {
    // The touch goes to the controller or the superview, not both. If neither exists, it is
    // dropped. The other three touch methods follow the same route.
    if (controller_) {
        controller_->touchesBegan(touch);
    } else if (superview_) {
        superview_->touchesBegan(touch);
    }
}

void View::touchesMoved(const Touch& touch) {
    if (controller_) {
        controller_->touchesMoved(touch);
    } else if (superview_) {
        superview_->touchesMoved(touch);
    }
}

void View::touchesEnded(const Touch& touch) {
    if (controller_) {
        controller_->touchesEnded(touch);
    } else if (superview_) {
        superview_->touchesEnded(touch);
    }
}

void View::touchesCancelled(const Touch& touch) {
    if (controller_) {
        controller_->touchesCancelled(touch);
    } else if (superview_) {
        superview_->touchesCancelled(touch);
    }
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) {
        return;
    }
    if (recognizer->view_ && recognizer->view_ != this) {
        // A recognizer belongs to one view at a time. The by-value shared pointer keeps it alive
        // while the former view drops its reference.
        recognizer->view_->removeGestureRecognizer(recognizer.get());
    }
    recognizer->view_ = this;
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it != recognizers_.end()) {
        (*it)->view_ = nullptr;
        recognizers_.erase(it);
    }
}

// Animation ----------------------------------------------------------------

void View::willChangeAnimatable(Animatable property) {
    int p = static_cast<int>(property);
    AnimationTransaction* tx = AnimationTransaction::current();
    if (!tx || tx->options().duration <= 0) {
        // Without a timed transaction the new value should show at once, and a leftover animation
        // of this property would keep hiding it.
        if (animation_ && animation_->find(p)) {
            Animator::shared().remove(*this, p);
        }
        return;
    }
    // Decides where a replaced animation starts. If alpha is running from 0 to 1 and shows 0.5, a
    // change to 0 starts at 0.5 with this option, and at the model value 1 without it.
    bool fromScreen = tx->options().beginFromCurrentState;
    AnimatedValue from;
    switch (property) {
        case Animatable::alpha:
            from = fromScreen ? presentationAlpha() : alpha_;
            break;
        case Animatable::transform:
            from = fromScreen ? presentationTransform() : transform_;
            break;
        case Animatable::center:
            from = fromScreen ? presentationCenter() : center_;
            break;
        case Animatable::boundsOrigin:
            from = fromScreen ? presentationBoundsOrigin() : bounds_.origin;
            break;
    }
    tx->record(*this, p, from);
}

double View::presentationAlpha() const {
    if (animation_) {
        if (auto* a = animation_->find(static_cast<int>(Animatable::alpha))) {
            // std::get<double> relies on willChangeAnimatable having recorded alpha as a double;
            // the other getters depend on their types in the same way. The clamp keeps the result
            // a valid opacity.
            return std::clamp(std::get<double>(a->valueAt(animation_->localNow())), 0.0, 1.0);
        }
    }
    return alpha_;
}

Transform View::presentationTransform() const {
    if (animation_) {
        if (auto* a = animation_->find(static_cast<int>(Animatable::transform))) {
            return std::get<Transform>(a->valueAt(animation_->localNow()));
        }
    }
    return transform_;
}

Point View::presentationCenter() const {
    if (animation_) {
        if (auto* a = animation_->find(static_cast<int>(Animatable::center))) {
            return std::get<Point>(a->valueAt(animation_->localNow()));
        }
    }
    return center_;
}

Point View::presentationBoundsOrigin() const {
    if (animation_) {
        if (auto* a = animation_->find(static_cast<int>(Animatable::boundsOrigin))) {
            return std::get<Point>(a->valueAt(animation_->localNow()));
        }
    }
    return bounds_.origin;
}

Rect View::presentationFrame() const {
    // The size comes from the model, as it is not an animatable property; only the centre and the
    // transform follow the animation.
    Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    Point c = presentationCenter();
    return presentationTransform().apply(local).offsetBy(c.x, c.y);
}

bool View::hasAnimations() const {
    // The state object alone is not enough, since its running list may be empty.
    return animation_ && !animation_->running.empty();
}

void View::pauseAnimations() {
    Animator::shared().pause(*this);
}

void View::resumeAnimations() {
    Animator::shared().resume(*this);
}

bool View::animationsPaused() const {
    return animation_ && animation_->paused;
}

void View::removeAllAnimations() {
    Animator::shared().removeAll(*this);
}

}  // namespace platform::ui
