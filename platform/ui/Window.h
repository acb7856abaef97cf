#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DirtyRegion.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

// Standard window levels; higher levels are drawn above lower ones.
namespace WindowLevel {
inline constexpr double normal = 0;
inline constexpr double statusBar = 1000;
inline constexpr double alert = 2000;
}  // namespace WindowLevel

// A root of the view tree shown on the screen. Windows start hidden and
// fill the screen; the screen keeps them ordered by level and, within a
// level, by when they were last shown. The key window receives typing.
class Window : public View {
  public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    double level() const { return level_; }
    void setLevel(double level);

    void makeKeyAndVisible();
    void makeKey();
    void resignKey();
    bool isKey() const;
    virtual bool canBecomeKey() const { return true; }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // The controller's view is put in the window, sized to it.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    View* firstResponder() const { return firstResponder_; }

    Point convertToScreen(Point p) const;
    Point convertFromScreen(Point p) const;

    // Areas to redraw, in window coordinates, kept as integral rectangles.
    void invalidate(const Rect& rect);
    void invalidateAll();
    bool hasDirtyRects() const;
    std::vector<Rect> takeDirtyRects();

  protected:
    void hiddenDidChange() override;

  private:
    friend class View;
    friend class Screen;
    void setFirstResponder(View* view);

    double level_ = WindowLevel::normal;
    std::shared_ptr<ViewController> root_;
    View* firstResponder_ = nullptr;
    DirtyRegion dirty_;
    unsigned long order_ = 0;
};

}  // namespace platform::ui
