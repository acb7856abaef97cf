#pragma once

#include "platform/runtime/Error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Secret items named by (service, account), each kept as bytes in its own
// owner-only file, written crash-safe. Any service or account text is safe: the
// file name is a digest of both, so no name can reach outside the folder.
class Keychain {
  public:
    // The keychain of the app container current at each call.
    Keychain() = default;
    explicit Keychain(std::filesystem::path folder);

    static Keychain& shared();

    // Answers nothing on success, else the error.
    std::optional<Error> set(std::string_view service, std::string_view account,
                             std::string_view bytes) const;
    // Nothing when the item is missing or cannot be read.
    std::optional<std::string> get(std::string_view service, std::string_view account) const;
    // Answers nothing on success or when there was no such item.
    std::optional<Error> remove(std::string_view service, std::string_view account) const;

    // The file that holds the item; empty when its name cannot be derived.
    std::filesystem::path itemPath(std::string_view service, std::string_view account) const;

  private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace platform
