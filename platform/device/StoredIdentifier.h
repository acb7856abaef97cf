#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A UUID made once and kept in a file, so it stays the same for the life of
// the install (the container). A file that holds no UUID is replaced.
class StoredIdentifier {
  public:
    explicit StoredIdentifier(std::filesystem::path file);

    // The kept UUID, made and stored on first use. Nothing when no random
    // bytes or no storage can be had, so that callers never see an identifier
    // that would change at the next call.
    std::optional<std::string> value() const;

  private:
    std::filesystem::path file_;
};

}  // namespace platform
