#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Error.h"

namespace platform {

// Where a web view sits in its host, in points.
struct WebViewFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const WebViewFrame&, const WebViewFrame&) = default;
};

// Engine settings fixed when a web view is made.
struct WebViewSettings {
    bool javaScriptEnabled = true;
    // Lets window.open work without a user gesture.
    bool javaScriptCanOpenWindows = false;
    // Smallest font size the page may use, in points; 0 means no limit.
    int minimumFontSize = 0;
};

enum class NavigationType {
    linkClicked,
    formSubmitted,
    backForward,
    reload,
    formResubmitted,
    other
};

struct NavigationAction {
    std::string url;
    NavigationType type = NavigationType::other;
    // Whether the navigation targets the top frame; empty when the engine does not tell
    // (WebKitGTK reports sub-frame navigations without naming their frame).
    std::optional<bool> isMainFrame;
    bool isUserGesture = false;
};

enum class NavigationDecision { allow, cancel };

struct LoadFailure {
    std::string url;
    Error error;
    // True when the load failed before the page was committed (nothing of it is shown).
    bool provisional = false;
};

// The outcome of a script: its value as JSON (null for undefined or values JSON cannot
// express), or the error it raised.
struct ScriptResult {
    nlohmann::json value;
    std::optional<Error> error;

    bool ok() const { return !error; }
};
using ScriptCompletion = std::function<void(const ScriptResult&)>;

// A message a page posted with window.webkit.messageHandlers.<name>.postMessage(body).
struct ScriptMessage {
    std::string name;
    nlohmann::json body;
};
using ScriptMessageHandler = std::function<void(const ScriptMessage&)>;

// A script the view runs in every page it loads, once the document has been parsed.
struct UserScript {
    std::string source;
    bool mainFrameOnly = true;
};

enum class ScriptDialogType { alert, confirm, prompt };

// A dialog a page asked for with alert(), confirm() or prompt().
struct ScriptDialog {
    ScriptDialogType type = ScriptDialogType::alert;
    std::string message;
    std::string defaultText;  // prompt() only
};

// A PNG image of the visible part of the page, or the reason there is none.
using SnapshotCompletion =
    std::function<void(std::vector<std::uint8_t> png, std::optional<Error> error)>;

// A link or button of the page: its text and its place in the page's viewport.
struct PageElement {
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
};
using ElementsCompletion = std::function<void(std::vector<PageElement> elements)>;

}  // namespace platform
