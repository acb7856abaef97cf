#pragma once

#include <dlfcn.h>

namespace testsupport {

// Whether the shared library at the path is loaded in this process, without loading it.
inline bool isResident(const char* path) {
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

}  // namespace testsupport
