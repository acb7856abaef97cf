#pragma once

#include <string>

#include "platform/runtime/DynamicLibrary.h"

namespace platform {

// A system library the executable loads when it first needs it instead of at its start, kept
// until the process ends. A process that cannot load it or find one of its functions prints why
// and ends with status 127, as the dynamic loader ends a process whose library is missing.
class SystemLibrary {
  public:
    // Loads the library by its file name (its soname), searched for as the loader searches.
    explicit SystemLibrary(const char* name);
    // What the library made lives until the process ends, so it stays loaded.
    ~SystemLibrary() { library_.keepLoaded(); }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Sets `function` to the library's function of that name.
    template <typename Function>
    void resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(address(name));
    }

    // Ends the process as a failed load does, for a library whose set-up failed.
    [[noreturn]] void fail(const std::string& why) const;

  private:
    void* address(const char* name);

    std::string name_;
    DynamicLibrary library_;
};

}  // namespace platform
