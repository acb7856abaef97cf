#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A shared library loaded by path, with its symbols resolved at load time and
// kept to itself; unloaded when the object goes away.
class DynamicLibrary {
  public:
    // Loads at once; isLoaded() and error() tell the outcome.
    explicit DynamicLibrary(const std::filesystem::path& path);
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    // The address of the symbol; nullptr when it is missing (error() tells why).
    void* symbol(const std::string& name);
    // Why the last load or lookup failed; empty after a success.
    const std::string& error() const { return error_; }
    // Leaves the library loaded for the rest of the process: this object no longer unloads it.
    void keepLoaded() { handle_ = nullptr; }

  private:
    void unload();

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
