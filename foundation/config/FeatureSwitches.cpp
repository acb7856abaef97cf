#include "foundation/config/FeatureSwitches.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {

const std::vector<LoginMethod>& FeatureSwitches::loginMethods() const {
    std::call_once(loginMethods_->once, [this] {
        const auto& strings = SDKConfig::shared().strings();
        const std::string nameKey = entryText(strings.nameKey);
        const nlohmann::json& keyMap = strings.loginMethodKeyMap;
        // The server key of LoginMethod::enabled; without one no method counts as enabled.
        const nlohmann::json enabledKey =
            keyMap.is_object() ? keyMap.value("enabled", nlohmann::json()) : nlohmann::json();
        if (!enabledKey.is_string() || !loginMethodSettings.is_object()) {
            return;
        }
        for (const auto& [name, settings] : loginMethodSettings.items()) {
            if (!settings.is_object()) {
                continue;
            }
            // The server writes the flag as true, 1, "1" or "true": read as a boolean.
            const auto enabled = settings.find(enabledKey.get<std::string>());
            bool on = false;
            if (enabled != settings.end()) {
                detail::readBool(on, *enabled);
            }
            if (!on) {
                continue;
            }
            nlohmann::json entry = settings;
            entry[nameKey] = name;
            if (auto method = modelFromJson<LoginMethod>(entry)) {
                loginMethods_->methods.push_back(std::move(*method));
            }
        }
    });
    return loginMethods_->methods;
}

const FieldTable<FeatureSwitches>& FeatureSwitches::fields() {
    static const FieldTable<FeatureSwitches> table{
        {"autoGuestLogin", &FeatureSwitches::autoGuestLogin},
        {"loggingEnabled", &FeatureSwitches::loggingEnabled},
        {"extraAttributionEnabled", &FeatureSwitches::extraAttributionEnabled},
        {"appsFlyerEnabled", &FeatureSwitches::appsFlyerEnabled},
        {"facebookEnabled", &FeatureSwitches::facebookEnabled},
        {"firebaseEnabled", &FeatureSwitches::firebaseEnabled},
        {"hidesRegistration", &FeatureSwitches::hidesRegistration},
        {"featureText", &FeatureSwitches::featureText},
        {"loginMethodSettings", &FeatureSwitches::loginMethodSettings},
        {"logoURL", &FeatureSwitches::logoURL},
        {"themeColors", &FeatureSwitches::themeColors},
        {"floatingBall", &FeatureSwitches::floatingBall},
        {"contactInfo", &FeatureSwitches::contactInfo},
        {"webPortalLink", &FeatureSwitches::webPortalLink},
    };
    return table;
}

const nlohmann::json& FeatureSwitches::keyMapping() {
    return SDKConfig::shared().strings().featureSwitchesKeyMap;
}

}  // namespace sdk
