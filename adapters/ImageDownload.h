#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Error.h"

namespace platform::ui {
class Image;
}

namespace sdk {

// Fetches an image to share: one GET on a worker queue of its own, with short timeouts, no
// redirects and a size limit; the completion runs on the main loop with the image or why not.
class ImageDownload {
  public:
    static constexpr const char* kErrorDomain = "ImageDownloadErrorDomain";
    static constexpr long kInvalidURL = -1;
    static constexpr long kNotAnImage = -2;
    static constexpr long kTooLarge = -3;
    static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;

    using Completion = std::function<void(std::shared_ptr<platform::ui::Image> image,
                                          std::optional<platform::Error> error)>;

    // A text that is no http(s) address fails at once, without a request.
    static void downloadImageWithURL(const std::string& url, Completion completion,
                                     std::size_t maxBytes = kMaxBytes);
};

}  // namespace sdk
