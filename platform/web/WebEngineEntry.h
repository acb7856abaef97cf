#pragma once

#include <memory>

#include "platform/runtime/Error.h"
#include "platform/web/WebView.h"

namespace platform {

// What the web engine's module offers the process that loads it: one exported function,
// named by kWebEngineEntrySymbol, answering this table. The module carries WebKitGTK and all it
// pulls in, so a process pays for them only once it opens its first page.
struct WebEngineEntry {
    int abiVersion;
    // A new view; nothing, with error set, when the engine cannot make one (no display).
    std::unique_ptr<WebView> (*makeView)(const WebViewSettings& settings, Error* error);
};

inline constexpr int kWebEngineAbiVersion = 1;
inline constexpr const char* kWebEngineEntrySymbol = "WebEngineEntryTable";
using WebEngineEntryFunction = const WebEngineEntry* (*)();

}  // namespace platform
