#pragma once

#include <optional>
#include <string>

namespace platform {

// The general pasteboard: the text last copied in the app. Main thread.
class Pasteboard {
  public:
    static Pasteboard& general();

    void setString(std::string text) { text_ = std::move(text); }
    const std::optional<std::string>& string() const { return text_; }

  private:
    Pasteboard() = default;
    std::optional<std::string> text_;
};

}  // namespace platform
