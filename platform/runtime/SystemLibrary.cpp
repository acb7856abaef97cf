/*
 * Loads the named library while the object is built and looks functions up in it on request;
 * either failure ends the process, so callers have no error to check.
 */
#include "platform/runtime/SystemLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

SystemLibrary::SystemLibrary(const char* name) : name_(name), library_(name) {
    if (!library_.isLoaded()) {
        fail(library_.error());
    }
}

void SystemLibrary::fail(const std::string& why) const {
    std::fprintf(stderr, "cannot load %s: %s\n", name_.c_str(), why.c_str());
    // _Exit skips atexit handlers and static destructors.
    std::_Exit(127);
}

void* SystemLibrary::address(const char* name) {
    void* found = library_.symbol(name);
    if (found == nullptr) {
        fail(library_.error());
    }
    return found;
}

}  // namespace platform
