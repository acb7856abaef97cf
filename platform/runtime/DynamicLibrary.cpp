#include "platform/runtime/DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace platform {
namespace {

std::string lastLoaderError(const std::string& fallback) {
    const char* text = ::dlerror();
    return text != nullptr ? text : fallback;
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::filesystem::path& path)
    : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        error_ = lastLoaderError("cannot load " + path.string());
    }
}

DynamicLibrary::~DynamicLibrary() {
    unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void* DynamicLibrary::symbol(const std::string& name) {
    if (handle_ == nullptr) {
        return nullptr;  // error_ still says why the load failed
    }
    ::dlerror();  // a symbol's address may legitimately be null: judge by dlerror alone
    void* address = ::dlsym(handle_, name.c_str());
    if (const char* text = ::dlerror(); text != nullptr) {
        error_ = text;
        return nullptr;
    }
    error_.clear();
    return address;
}

void DynamicLibrary::unload() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

}  // namespace platform
