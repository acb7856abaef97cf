/*
 * Holds only the path and reads the file at every call, so a file removed or spoiled between calls
 * leads to a new UUID.
 */
#include "platform/device/StoredIdentifier.h"

#include "platform/device/Uuid.h"
#include "platform/runtime/AtomicFile.h"

#include <iostream>

namespace platform {

StoredIdentifier::StoredIdentifier(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> StoredIdentifier::value() const {
    if (const auto stored = AtomicFile::read(file_)) {
        // The whole text must be the UUID: 37 characters, say a UUID with a newline after it, fail
        // and are replaced.
        if (isUuidString(*stored)) {
            return *stored;
        }
        std::cerr << "StoredIdentifier: " << file_.string()
                  << " holds no identifier; making a new one\n";
    }
    auto made = randomUuidString();
    if (!made) {
        std::cerr << "StoredIdentifier: no secure random bytes for " << file_.string() << "\n";
        return std::nullopt;
    }
    // Stored before it is returned, so the next call can read back the same UUID.
    if (const auto error = AtomicFile::write(file_, *made)) {
        std::cerr << "StoredIdentifier: cannot keep " << file_.string() << ": " << error->message
                  << "\n";
        return std::nullopt;
    }
    return made;
}

}  // namespace platform
