/*
 * Finds the web engine module, loads it on the first request for a view and makes views through
 * its entry table. makeView() calls load() while entry_ is null; load() walks searchPaths() and
 * sets library_ and entry_ only after the module has passed its checks. A failed attempt leaves
 * entry_ null, so the next makeView() searches again.
 */
#include "platform/web/WebEngineLoader.h"

#include <system_error>

#include "platform/runtime/Bundle.h"
#include "platform/web/WebViewError.h"

namespace platform {
namespace {

const std::filesystem::path kModuleInFrameworks =
    std::filesystem::path("WebEngine.framework") / "WebEngine";

Error unavailable(std::string message) {
    return Error{WebViewError::domain, WebViewError::engineUnavailable, std::move(message)};
}

}  // namespace

WebEngineLoader& WebEngineLoader::shared() {
    // Never destroyed: the module stays loaded while views made by it may still exist.
    static WebEngineLoader* loader = new WebEngineLoader();
    return *loader;
}

std::vector<std::filesystem::path> WebEngineLoader::searchPaths() {
    std::vector<std::filesystem::path> paths{Bundle::main().frameworksPath() / kModuleInFrameworks};
    std::error_code error;
    // On Linux this link names the running program: /opt/app/bin/demo adds
    // /opt/app/bin/Frameworks/WebEngine.framework/WebEngine. If it cannot be read, the bundle's
    // path is the only one.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto besideExecutable = executable.parent_path() / "Frameworks" / kModuleInFrameworks;
        // The same path twice would also be listed twice in the message about a missing engine.
        if (besideExecutable != paths.front()) {
            paths.push_back(besideExecutable);
        }
    }
    return paths;
}

std::optional<Error> WebEngineLoader::load() {
    const std::vector<std::filesystem::path> paths = searchPaths();
    std::string tried;
    for (const auto& path : paths) {
        std::error_code error;
        // Only a missing file moves the search on. One that exists but cannot be loaded or used
        // ends it with an error, and later paths are not tried.
        if (!std::filesystem::exists(path, error)) {
            tried.append(tried.empty() ? "" : ", ").append(path.string());
            continue;
        }
        DynamicLibrary library(path);
        if (!library.isLoaded()) {
            return unavailable(std::string("the web engine ")
                                   .append(path.string())
                                   .append(" cannot be loaded: ")
                                   .append(library.error()));
        }
        const auto entryFunction =
            reinterpret_cast<WebEngineEntryFunction>(library.symbol(kWebEngineEntrySymbol));
        const WebEngineEntry* entry = entryFunction != nullptr ? entryFunction() : nullptr;
        // The version is compared before makeView is read, because a table of another version may
        // be laid out differently.
        if (entry == nullptr || entry->abiVersion != kWebEngineAbiVersion ||
            entry->makeView == nullptr) {
            return unavailable(std::string("the web engine ")
                                   .append(path.string())
                                   .append(" is not one this program can use"));
        }
        // entry_ came from the module, so library_ takes over the library instead of letting it
        // end with this loop step.
        library_.emplace(std::move(library));
        entry_ = entry;
        return std::nullopt;
    }
    return unavailable(std::string("the web engine is missing: no ").append(tried));
}

std::unique_ptr<WebView> WebEngineLoader::makeView(const WebViewSettings& settings, Error* error) {
    if (entry_ == nullptr) {
        if (auto failure = load()) {
            if (error != nullptr) {
                *error = std::move(*failure);
            }
            return nullptr;
        }
    }
    // The engine gets a local error to fill, so it has a valid pointer even when the caller passed
    // null.
    Error engineError;
    std::unique_ptr<WebView> view = entry_->makeView(settings, &engineError);
    if (!view && error != nullptr) {
        *error = std::move(engineError);
    }
    return view;
}

}  // namespace platform
