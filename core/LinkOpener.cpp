#include "core/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/UrlParts.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/URLOpener.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {
namespace {

// The keys under which the life cycle hands over the URL that opened the app.
constexpr const char* kLaunchURLKey = "url";
constexpr const char* kURLContextsKey = "urlContexts";

// The URL of the first context, when there is one.
std::optional<std::string> firstContextURL(const nlohmann::json& contexts) {
    if (!contexts.is_array() || contexts.empty()) {
        return std::nullopt;
    }
    return platform::textAt(contexts.front(), kLaunchURLKey);
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

LinkOpener::LinkOpener(SDKConfig& config, const ManagerServices& services)
    : config_(config), services_(services) {
    platform::assertMainThread();
}

void LinkOpener::didFinishLaunching(const nlohmann::json& launchOptions,
                                    const nlohmann::json& connectionOptions) {
    platform::assertMainThread();
    if (auto url = platform::textAt(launchOptions, kLaunchURLKey)) {
        config_.setLaunchURLString(std::move(url));
    }
    if (connectionOptions.is_object() && connectionOptions.contains(kURLContextsKey)) {
        if (auto url = firstContextURL(connectionOptions[kURLContextsKey])) {
            config_.setLaunchURLString(std::move(url));
        }
    }
    SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText2, config_.launchURLString());
    if (auto partners = ManagerServices::partners()) {
        partners->didFinishLaunching(launchOptions, connectionOptions);
    }
}

bool LinkOpener::handleOpenURL(const std::string& url, const nlohmann::json& options,
                               const nlohmann::json& urlContexts) const {
    platform::assertMainThread();
    std::optional<std::string> logged;
    if (!options.is_null()) {
        logged = url;
    }
    if (auto contextURL = firstContextURL(urlContexts)) {
        logged = contextURL;
    }
    SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText3, logged);
    const std::string target = url.empty() ? entryText(firstContextURL(urlContexts)) : url;
    // A URL from outside the app runs only the bridge's harmless actions.
    if (handleSDKSchemeURL(target, WebBridgeSource::outside)) {
        return true;
    }
    if (auto partners = ManagerServices::partners()) {
        return partners->handleOpenURL(url, options, urlContexts);
    }
    return false;
}

bool LinkOpener::handleSDKSchemeURL(const std::string& url, WebBridgeSource source) const {
    const std::string prefix = lowerCased(entryText(config_.strings().sdkSchemePrefix));
    const auto parts = UrlParts::parse(url);
    if (prefix.empty() || !parts || parts->scheme.rfind(prefix, 0) != 0) {
        return false;
    }
    if (auto bridge = ManagerServices::webBridge()) {
        bridge->handle(nullptr, parts->host, url, source);
    } else {
        SDK_LOG(LogLevels::kInfo, config_.strings().linkNotOpenedLogText, url);
    }
    return true;
}

void LinkOpener::openLink(const std::string& url) const {
    platform::assertMainThread();
    if (isEmptyText(url) || handleSDKSchemeURL(url, WebBridgeSource::sdk)) {
        return;
    }
    platform::MainLoop::shared().post([url] { platform::URLOpener::shared().open(url); });
}

void LinkOpener::showLinkPageWithParameter(const std::string& parameter) const {
    platform::assertMainThread();
    if (config_.loginState() != LoginState::loggedIn) {
        return;
    }
    const auto& portal = config_.featureSwitches().webPortalLink;
    const std::string base = portal ? entryText(portal->url) : "";
    services_.showWebPage(
        base + ConfigFormat::format(entryText(config_.strings().linkPageFormat), {parameter}));
}

}  // namespace sdk
