#pragma once

#include "platform/device/URLOpener.h"

#include <vector>

namespace platform {

// An opener for tests: it records each URL that passes the checks instead of
// opening it, and answers with the outcome set last (success at first).
class RecordingURLOpener : public URLOpener {
  public:
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void setResult(std::optional<Error> result) { result_ = std::move(result); }

  protected:
    void openChecked(const std::string& url, Completion completion) override;

  private:
    std::vector<std::string> opened_;
    std::optional<Error> result_;
};

}  // namespace platform
