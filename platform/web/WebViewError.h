#pragma once

namespace platform {

// Errors the web layer raises itself; engine errors keep the engine's domain and code.
struct WebViewError {
    static constexpr const char* domain = "platform.web";
    enum Code : long {
        invalidFunctionName = 1,
        invalidRequest = 2,
        timedOut = 3,
        snapshotFailed = 4,
        invalidScriptResult = 5,
        // The engine cannot be loaded or cannot make a view (no display).
        engineUnavailable = 6,
    };
};

}  // namespace platform
