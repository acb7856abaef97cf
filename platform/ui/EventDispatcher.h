#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Touch.h"

namespace platform::ui {

class GestureRecognizer;
class View;

// Routes the pointer and the keys: a touch goes to the view under it and to
// the gesture recognisers of that view and its ancestors (deepest first);
// text goes to the key window's first responder.
class EventDispatcher {
  public:
    void touchDown(Point screenPoint);
    void touchMove(Point screenPoint);
    void touchUp(Point screenPoint);
    void cancelTouch();
    bool isTracking() const { return tracking_; }

    void insertText(const std::string& text);
    void deleteBackward();
    void insertReturn();

    void reset();

  private:
    void deliver(Touch::Phase phase, Point screenPoint);
    void recognizerChanged(GestureRecognizer& recognizer);
    void cancelViewTouch();
    void finishSequence();

    bool tracking_ = false;
    Touch touch_;
    std::shared_ptr<View> view_;
    bool viewCancelled_ = false;
    bool swallowed_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    // Tap recognisers waiting for their next tap between touches.
    std::vector<std::shared_ptr<GestureRecognizer>> waiting_;
    GestureRecognizer* winner_ = nullptr;
    Point lastTapLocation_;
    MainLoop::TimePoint lastTapTime_;
    int lastTapCount_ = 0;
};

}  // namespace platform::ui
