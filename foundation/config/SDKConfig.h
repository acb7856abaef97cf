#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/config/CoreStringTable.h"
#include "foundation/config/DialogTexts.h"
#include "foundation/config/EndpointPaths.h"
#include "foundation/config/FeatureSwitches.h"
#include "foundation/config/InitConfigExtraInfo.h"
#include "foundation/config/SDKStates.h"
#include "foundation/config/ServerStrings.h"
#include "platform/runtime/Error.h"

namespace sdk {

class BundleResourceLoader;

// The process-wide store of what the SDK is configured with: the string tables of the bundle's
// configuration file, the models the init response fills, the SDK tag, the host's overrides, the
// launch URL, a few flags, and the init and login state numbers.
//
// Everything is read and written on the main thread, except the two tables (strings() and
// dialogTexts()), which log queues read as well: each is loaded exactly once under a once-flag.
class SDKConfig {
  public:
    static SDKConfig& shared();

    // A store whose tables come from the loader; nothing means BundleResourceLoader::shared(),
    // looked up at the first table read (after the SDK tag is set).
    explicit SDKConfig(const BundleResourceLoader* loader = nullptr);
    SDKConfig(const SDKConfig&) = delete;
    SDKConfig& operator=(const SDKConfig&) = delete;

    bool sdkDisabled() const { return sdkDisabled_; }
    void setSdkDisabled(bool disabled) { sdkDisabled_ = disabled; }
    bool hidesCloseButton() const { return hidesCloseButton_; }
    void setHidesCloseButton(bool hides) { hidesCloseButton_ = hides; }

    // Absent until the init response sets it.
    const std::optional<EndpointPaths>& endpointPaths() const { return endpointPaths_; }
    void setEndpointPaths(std::optional<EndpointPaths> paths) { endpointPaths_ = std::move(paths); }
    // The path of the entry ("guestLoginPath", ...) or the error that fails the call: before the
    // init response, or when the server gave no such path.
    std::variant<std::string, platform::Error> endpointPath(std::string_view entryName) const;
    // The same for the path that serves a login type (EndpointPaths::loginPathEntry).
    std::variant<std::string, platform::Error> loginPath(long loginType) const;

    // Empty models until the init response replaces them; loggingEnabled starts on.
    const FeatureSwitches& featureSwitches() const { return featureSwitches_; }
    void setFeatureSwitches(FeatureSwitches switches) { featureSwitches_ = std::move(switches); }
    const ServerStrings& serverStrings() const { return serverStrings_; }
    void setServerStrings(ServerStrings strings) { serverStrings_ = std::move(strings); }
    // Absent until the init response sets it.
    const std::optional<InitConfigExtraInfo>& initExtraInfo() const { return initExtraInfo_; }
    void setInitExtraInfo(std::optional<InitConfigExtraInfo> info) {
        initExtraInfo_ = std::move(info);
    }
    // On exactly when the server named a channel platform (a code with a visible character).
    bool channelPlatformMode() const;

    // The tables, loaded on first read.
    const CoreStringTable& strings() const;
    const DialogTexts& dialogTexts() const;
    // What is wrong with the configuration files the tables come from (a path and the
    // problem), or nothing.
    std::optional<std::string> configurationProblem() const;

    // The override when it is not blank (every read, so a later override wins), else the cached
    // value, else the configured default (CoreStringTable::defaultBaseURL). Never forms request
    // addresses: it is sent among the common parameters and its hash salts the signature.
    std::string baseURL();
    void setBaseURL(std::string url) { baseURL_ = std::move(url); }
    // MD5 hex of the first baseURL read, or the value the init response put there.
    std::string baseURLHash();
    void setBaseURLHash(std::string hash) { baseURLHash_ = std::move(hash); }

    const std::optional<std::string>& launchURLString() const { return launchURLString_; }
    void setLaunchURLString(std::optional<std::string> url) { launchURLString_ = std::move(url); }
    // The SDK tag class's name; names the resource bundle and travels with every request.
    const std::optional<std::string>& sdkTag() const { return sdkTag_; }
    void setSdkTag(std::optional<std::string> tag) { sdkTag_ = std::move(tag); }

    // The core moves these states; everything else only reads them.
    InitState initState() const { return initState_; }
    LoginState loginState() const { return loginState_; }
    // Store the state, then post SDKContext's notification with its number as the object, on
    // every set, also when the state does not change.
    void setInitState(InitState state);
    void setLoginState(LoginState state);

    const std::optional<std::string>& baseURLOverride() const { return baseURLOverride_; }
    void setBaseURLOverride(std::optional<std::string> url) { baseURLOverride_ = std::move(url); }
    const std::optional<std::string>& bundleIdentifierOverride() const {
        return bundleIdentifierOverride_;
    }
    void setBundleIdentifierOverride(std::optional<std::string> id) {
        bundleIdentifierOverride_ = std::move(id);
    }
    const std::optional<std::string>& appVersionOverride() const { return appVersionOverride_; }
    void setAppVersionOverride(std::optional<std::string> version) {
        appVersionOverride_ = std::move(version);
    }

  private:
    const BundleResourceLoader& loader() const;

    const BundleResourceLoader* loader_;
    bool sdkDisabled_ = false;
    bool hidesCloseButton_ = true;
    std::optional<EndpointPaths> endpointPaths_;
    FeatureSwitches featureSwitches_;
    ServerStrings serverStrings_;
    std::optional<InitConfigExtraInfo> initExtraInfo_;
    std::optional<std::string> baseURL_;
    std::optional<std::string> baseURLHash_;
    std::optional<std::string> launchURLString_;
    std::optional<std::string> sdkTag_;
    InitState initState_ = InitState::idle;
    LoginState loginState_ = LoginState::none;
    std::optional<std::string> baseURLOverride_;
    std::optional<std::string> bundleIdentifierOverride_;
    std::optional<std::string> appVersionOverride_;

    mutable std::once_flag dialogTextsOnce_;
    mutable DialogTexts dialogTexts_;
};

}  // namespace sdk
