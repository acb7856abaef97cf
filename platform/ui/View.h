#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

typedef struct _cairo cairo_t;

namespace platform::ui {

class GestureRecognizer;
class ViewController;
class Window;
struct Touch;
struct ViewAnimationState;

struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

    static CornerRadii all(double r) { return {r, r, r, r}; }
    bool isZero() const {
        return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0;
    }
    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

// How a view follows its superview's size changes.
enum Autoresizing : unsigned {
    autoresizeNone = 0,
    flexibleLeftMargin = 1,
    flexibleWidth = 2,
    flexibleRightMargin = 4,
    flexibleTopMargin = 8,
    flexibleHeight = 16,
    flexibleBottomMargin = 32,
    flexibleSize = flexibleWidth | flexibleHeight,
};

// A rectangle in the retained view tree. Geometry follows the usual model:
// `center` (in the superview's bounds), `bounds` (own coordinates, origin =
// scroll offset) and `transform` about the centre; `frame` is derived.
// Views are shared objects: a superview owns its subviews.
class View : public std::enable_shared_from_this<View> {
  public:
    View();
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. Setting frame with a non-identity transform keeps the transform.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& transform);
    Size size() const { return bounds_.size; }

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color);
    const CornerRadii& cornerRadii() const { return cornerRadii_; }
    void setCornerRadius(double radius) { setCornerRadii(CornerRadii::all(radius)); }
    void setCornerRadii(const CornerRadii& radii);
    double borderWidth() const { return borderWidth_; }
    const Color& borderColor() const { return borderColor_; }
    void setBorder(double width, const Color& color);
    void setBorderWidth(double width) { setBorder(width, borderColor_); }
    void setBorderColor(const Color& color) { setBorder(borderWidth_, color); }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    // The nearest tint set on this view or an ancestor, else system blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);

    // Identity and interaction.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityId() const { return accessibilityId_; }
    void setAccessibilityId(std::string id) { accessibilityId_ = std::move(id); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* ancestor) const;
    Window* window() const { return window_; }
    // This view or the first descendant (depth first) with the tag / id.
    View* viewWithTag(int tag);
    View* findByAccessibilityId(const std::string& id);

    // Coordinates. A null view means the window's coordinates.
    Point convertPointTo(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;

    // Hit testing on the model geometry: hidden, transparent (alpha < 0.01)
    // and non-interactive views and their subtrees take no touches.
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;

    // Layout.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews();
    // Runs after layoutSubviews, for views laid out by their owner.
    void setLayoutHandler(std::function<void(View&)> handler) {
        layoutHandler_ = std::move(handler);
    }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The part of this view covered by the screen's unsafe edges.
    EdgeInsets safeAreaInsets() const;

    // Drawing. draw() paints the view's own content over its background, in
    // bounds coordinates; subviews are drawn afterwards.
    void setNeedsDisplay();
    void setNeedsDisplay(const Rect& rect);
    virtual void draw(cairo_t* cr);

    // Responder chain.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns the first responder if it is this view or inside it.
    bool endEditing();
    // Text input delivered to the first responder.
    virtual void insertText(const std::string& text);
    virtual void deleteBackward();
    virtual void insertReturn();
    virtual bool wantsKeyboard() const { return false; }

    // Touches. The defaults pass them along the responder chain: to the
    // controller whose root view this is, else to the superview.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }

    // The values on screen while animations run (the model values otherwise).
    double presentationAlpha() const;
    Transform presentationTransform() const;
    Point presentationCenter() const;
    Rect presentationFrame() const;
    Point presentationBoundsOrigin() const;
    bool hasAnimations() const;
    // Freezes the view's animations where they are, and lets them go on.
    void pauseAnimations();
    void resumeAnimations();
    bool animationsPaused() const;
    // Ends running animations at once (their completions get false).
    void removeAllAnimations();

    ViewController* viewController() const { return controller_; }

    // The renderer's entry: draws this view and its subtree into `cr`, whose
    // origin is the superview's bounds origin.
    void render(cairo_t* cr);
    // The box on screen (window coordinates) that this view and every
    // unclipped descendant may paint, with presentation values.
    Rect visibleRectInWindow() const;

  protected:
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}
    virtual void hiddenDidChange() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Windows are their own window.
    void setWindowForRoot(Window* window) { window_ = window; }

  private:
    friend class ViewController;
    friend class Window;
    friend class Animator;
    friend class AnimationTransaction;

    enum class Animatable { alpha, transform, center, boundsOrigin };
    // Inside an animation block, records the change as an animation;
    // outside, stops a running animation of the property.
    void willChangeAnimatable(Animatable property);
    void invalidateVisible();
    void invalidateAnimated();
    void setWindowRecursively(Window* window);
    void resizeSubviewsFromOldSize(Size old);
    // Own bounds coordinates to the superview's (or window's, for a root).
    Transform toSuperview(bool presentation) const;
    Rect localPaintBox() const;
    void drawBackgroundAndBorder(cairo_t* cr);

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    ViewController* controller_ = nullptr;
    Window* window_ = nullptr;

    Point center_;
    Rect bounds_;
    Transform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    CornerRadii cornerRadii_;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    bool clipsToBounds_ = false;
    std::optional<Color> tintColor_;
    int tag_ = 0;
    std::string accessibilityId_;
    bool userInteractionEnabled_ = true;
    unsigned autoresizingMask_ = autoresizeNone;
    bool needsLayout_ = true;
    std::function<void(View&)> layoutHandler_;
    std::unique_ptr<ViewAnimationState> animation_;
    Rect lastAnimatedRect_;
};

// Adds a rounded-rectangle path for `rect` with per-corner radii.
void addRoundedRect(cairo_t* cr, const Rect& rect, const CornerRadii& radii);
void setSourceColor(cairo_t* cr, const Color& color);

}  // namespace platform::ui
