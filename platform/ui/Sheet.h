#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace platform::ui {

// A sheet over the app, in a window of its own at the bottom of the screen: a title, a message,
// an optional picture and a column of buttons. It answers exactly once, with the id of the
// button tapped, and closes. Main thread.
class Sheet {
  public:
    struct Button {
        std::string id;  // also the button's accessibility id
        std::string title;
        Color background;
    };
    struct Content {
        std::string title;
        std::string message;
        std::shared_ptr<const Image> picture;
        std::vector<Button> buttons;
    };
    using Completion = std::function<void(const std::string& buttonId)>;

    // The completion runs on the main loop, never inside present().
    static void present(Content content, Completion completion);
    // Sheets on the screen now.
    static std::size_t shownCount();
};

}  // namespace platform::ui
