#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

// A place in the view tree for a native widget of the window backend (a
// web view, say). The backend puts the widget at this view's frame in its
// window and shows it while the view is visible; headless, only the
// view's background is drawn.
class NativeView : public View {
  public:
    NativeView();
    explicit NativeView(const Rect& frame);
    ~NativeView() override;

    // The backend's widget (a GtkWidget* for the GTK backend); not owned.
    void* nativeWidget() const { return widget_; }
    void setNativeWidget(void* widget) { widget_ = widget; }

    // Shown when this view and all its ancestors, the window included, are.
    bool isEffectivelyVisible() const;
    // Its frame in its window's coordinates.
    Rect frameInWindow() const;

  private:
    void* widget_ = nullptr;
};

}  // namespace platform::ui
