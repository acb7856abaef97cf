#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/DynamicLibrary.h"
#include "platform/runtime/Error.h"
#include "platform/web/WebEngineEntry.h"
#include "platform/web/WebView.h"

namespace platform {

// Loads the web engine's module the first time a view is asked for and keeps it for the rest of
// the process. The module is WebEngine.framework/WebEngine in the Frameworks folder of the main
// bundle, else of the folder holding the running executable. A process that loads it exports
// its own symbols (as the game does), so the module shares the process's main loop and other
// singletons. Main thread.
class WebEngineLoader {
  public:
    static WebEngineLoader& shared();

    // Where the module is looked for, in order.
    static std::vector<std::filesystem::path> searchPaths();

    // A new engine view; nothing, with error set, when the module is missing, is not one this
    // build can use, or cannot make a view. A failed load is tried again on the next call.
    std::unique_ptr<WebView> makeView(const WebViewSettings& settings, Error* error);
    bool isLoaded() const { return entry_ != nullptr; }

  private:
    WebEngineLoader() = default;
    std::optional<Error> load();

    std::optional<DynamicLibrary> library_;
    const WebEngineEntry* entry_ = nullptr;
};

}  // namespace platform
