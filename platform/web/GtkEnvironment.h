#pragma once

namespace platform {

// GTK's one-time start-up. Call on the main thread before making any GTK widget;
// later calls only answer the first outcome.
class GtkEnvironment {
  public:
    // Answers whether GTK could start (false without a display).
    static bool ensure();
};

}  // namespace platform
