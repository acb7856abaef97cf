/*
 * Keeps each item as one file whose name is computed from its service and account, so no index is
 * needed to find it again. The three operations share itemPath and then hand the work to
 * AtomicFile. An empty path is the sign that no name could be derived, and each operation stops
 * there before touching any file.
 */
#include "platform/keychain/Keychain.h"

#include "platform/runtime/AppContainer.h"
#include "platform/runtime/AtomicFile.h"

#include <openssl/evp.h>

#include <array>

namespace platform {
namespace {

namespace fs = std::filesystem;

// SHA-256 of the length-prefixed service followed by the account, in hex: the
// prefix keeps ("ab", "c") and ("a", "bc") apart.
std::optional<std::string> itemFileName(std::string_view service, std::string_view account) {
    // The pairs above become "2:abc" and "1:abc". Hashing also gives names of one fixed length
    // without slashes, whatever the service and account contain.
    const std::string input =
        std::to_string(service.size()) + ":" + std::string(service) + std::string(account);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        return std::nullopt;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so 0x3f becomes "3f"; the 32 bytes of SHA-256 give 64 digits
        // before the suffix.
        name += digits[digest[i] >> 4];
        name += digits[digest[i] & 0x0f];
    }
    return name + ".item";
}

Error namingError() {
    return Error{"platform.keychain", 0, "cannot derive the item's file name"};
}

}  // namespace

Keychain::Keychain(fs::path folder) : folder_(std::move(folder)) {}

Keychain& Keychain::shared() {
    static Keychain instance;
    return instance;
}

// Changing how this path is formed would leave items already stored out of reach, since nothing
// else records where they are.
fs::path Keychain::itemPath(std::string_view service, std::string_view account) const {
    const std::optional<std::string> name = itemFileName(service, account);
    if (!name) {
        return {};
    }
    // With no folder of its own, the keychain asks for the current container at each call and does
    // not remember the answer.
    return (folder_ ? *folder_ : AppContainer::current().keychain()) / *name;
}

std::optional<Error> Keychain::set(std::string_view service, std::string_view account,
                                   std::string_view bytes) const {
    const fs::path path = itemPath(service, account);
    if (path.empty()) {
        return namingError();
    }
    return AtomicFile::write(path, bytes, AtomicFile::Mode::secret);
}

std::optional<std::string> Keychain::get(std::string_view service, std::string_view account) const {
    const fs::path path = itemPath(service, account);
    if (path.empty()) {
        // The return type has no room for an Error, so a failed name derivation gives nothing.
        return std::nullopt;
    }
    return AtomicFile::read(path);
}

std::optional<Error> Keychain::remove(std::string_view service, std::string_view account) const {
    const fs::path path = itemPath(service, account);
    if (path.empty()) {
        return namingError();
    }
    return AtomicFile::remove(path);
}

}  // namespace platform
