#pragma once

namespace sdk {

// Two layout questions about the device the screens run on.
class ScreenTraits {
  public:
    ScreenTraits() = delete;

    static bool isPad();
    // A phone whose key window has a top safe-area inset above 20 points, or any side inset.
    static bool hasNotch();
};

}  // namespace sdk
