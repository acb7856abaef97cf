/*
 * Answers configuration reads from two sources: tables fetched through the loader, and values that
 * setters have put in the store. Endpoint lookups return either a path or an error, so callers
 * must check which they hold. The base URL and its hash are settled on first read and cached,
 * which makes the order of sets and reads matter. State setters store first and notify second.
 */
#include "foundation/config/SDKConfig.h"

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKContext.h"
#include "foundation/encoding/Digest.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {

SDKConfig& SDKConfig::shared() {
    static SDKConfig config;
    return config;
}

SDKConfig::SDKConfig(const BundleResourceLoader* loader) : loader_(loader) {
    featureSwitches_.loggingEnabled = true;
}

std::optional<std::string> SDKConfig::configurationProblem() const {
    return loader().configurationProblem();
}

const BundleResourceLoader& SDKConfig::loader() const {
    // Resolved on each call, so constructing the store does not touch the shared loader.
    return loader_ ? *loader_ : BundleResourceLoader::shared();
}

const CoreStringTable& SDKConfig::strings() const {
    return loader().coreStringTable();
}

const DialogTexts& SDKConfig::dialogTexts() const {
    // Concurrent first readers wait here for one load; if it throws, the flag stays unset and the
    // next reader tries again.
    std::call_once(dialogTextsOnce_,
                   [this] { dialogTexts_ = loader().localizedModel<DialogTexts>(); });
    return dialogTexts_;
}

std::variant<std::string, platform::Error> SDKConfig::endpointPath(
    std::string_view entryName) const {
    if (!endpointPaths_) {
        return EndpointPaths::missingPathError(std::string(entryName) +
                                               " (the init response has not arrived)");
    }
    return endpointPaths_->path(entryName);
}

std::variant<std::string, platform::Error> SDKConfig::loginPath(long loginType) const {
    const auto entry = EndpointPaths::loginPathEntry(loginType);
    if (!entry) {
        return EndpointPaths::missingPathError("login type " + std::to_string(loginType) +
                                               " has no login call");
    }
    return endpointPath(*entry);
}

bool SDKConfig::channelPlatformMode() const {
    return isNotEmptyText(serverStrings_.channelPlatformCode);
}

std::string SDKConfig::baseURL() {
    if (isNotEmptyText(baseURLOverride_)) {
        // The override is copied into the cache and outlives its own removal: with base A and
        // override B, one read followed by clearing the override still gives B.
        baseURL_ = baseURLOverride_;
    }
    if (!baseURL_) {
        baseURL_ = strings().defaultBaseURL;
    }
    return baseURL_.value_or(std::string());
}

std::string SDKConfig::baseURLHash() {
    // Once cached, the hash does not follow later base URL changes; only setBaseURLHash replaces
    // it.
    if (!baseURLHash_) {
        baseURLHash_ = Digest::md5HexOfText(baseURL());
    }
    return *baseURLHash_;
}

void SDKConfig::setInitState(InitState state) {
    // Stored before posting, so an observer that reads initState() finds the new state.
    initState_ = state;
    platform::NotificationCenter::shared().post(SDKContext::sdkInitFinishedNotification(),
                                                stateNumber(state));
}

void SDKConfig::setLoginState(LoginState state) {
    loginState_ = state;
    platform::NotificationCenter::shared().post(SDKContext::loginFinishedNotification(),
                                                stateNumber(state));
}

}  // namespace sdk
