/*
 * Records impacts in a shared, bounded history and logs them. A generator notes when it was
 * prepared and, on impact, tells the engine whether that was recent enough.
 */
#include "platform/device/ImpactFeedback.h"

#include <glib.h>

namespace platform {
namespace {

const char* nameOf(ImpactStyle style) {
    switch (style) {
        case ImpactStyle::light:
            return "light";
        case ImpactStyle::medium:
            return "medium";
        case ImpactStyle::heavy:
            return "heavy";
    }
    return "unknown";
}

}  // namespace

HapticEngine& HapticEngine::shared() {
    static HapticEngine engine;
    return engine;
}

void HapticEngine::fire(ImpactStyle style, bool prepared) {
    assertMainThread();
    // Dropping the oldest entry before adding keeps the history at 64 or fewer.
    if (impulses_.size() == kKeptImpulses) {
        impulses_.pop_front();
    }
    impulses_.push_back({style, prepared, MainLoop::shared().now()});
    g_log("platform.haptics", G_LOG_LEVEL_DEBUG, "%s impact%s", nameOf(style),
          prepared ? "" : " (engine not prepared)");
}

void ImpactFeedbackGenerator::prepare() {
    preparedAt_ = MainLoop::shared().now();
}

void ImpactFeedbackGenerator::impactOccurred() {
    // An impact exactly kPreparedFor after prepare() still counts as prepared.
    const bool prepared =
        preparedAt_ && MainLoop::shared().now() - *preparedAt_ <= HapticEngine::kPreparedFor;
    HapticEngine::shared().fire(style_, prepared);
    // One prepare() covers one impact; the next needs its own.
    preparedAt_.reset();
}

}  // namespace platform
