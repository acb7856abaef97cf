#pragma once

#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

// A place in the view tree for a native widget of the window backend (a
// web view, say). The backend puts the widget at this view's frame in its
// window and shows it while the view is visible; headless, only the
// view's background and what its owner draws there are drawn.
class NativeView : public View {
  public:
    // A part of the widget a finger can reach by its name (a page's link or
    // button, say), in this view's coordinates.
    struct Element {
        std::string name;
        Rect frame;
    };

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

    // What the widget shows now that a finger can reach by name; kept by its owner.
    const std::vector<Element>& elements() const { return elements_; }
    void setElements(std::vector<Element> elements) { elements_ = std::move(elements); }

  private:
    void* widget_ = nullptr;
    std::vector<Element> elements_;
};

}  // namespace platform::ui
