// The entry point of the web engine's module (WebEngine.framework/WebEngine), which
// WebEngineLoader looks up by name.
#include <exception>

#include "platform/web/WebEngineEntry.h"
#include "platform/web/WebViewError.h"
#include "platform/web/webkit/WebKitGtkView.h"

namespace {

// Turns an exception from the view's constructor, such as the one thrown without a display, into a
// null view and an error, so it does not pass to the caller through the table.
std::unique_ptr<platform::WebView> makeView(const platform::WebViewSettings& settings,
                                            platform::Error* error) {
    try {
        return std::make_unique<platform::WebKitGtkView>(settings);
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = {platform::WebViewError::domain, platform::WebViewError::engineUnavailable,
                      failure.what()};
        }
        return nullptr;
    }
}

const platform::WebEngineEntry entry{platform::kWebEngineAbiVersion, makeView};

}  // namespace

// C linkage keeps the symbol's name unmangled, so a lookup by plain name finds it.
extern "C" const platform::WebEngineEntry* WebEngineEntryTable() {
    return &entry;
}
