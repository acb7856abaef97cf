#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/ContactInfo.h"
#include "foundation/config/FloatingBallSettings.h"
#include "foundation/config/LinkItem.h"
#include "foundation/config/LoginMethod.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/ThemeColors.h"

namespace sdk {

// The server's feature switches from the init response: which features and adapters are on,
// the login methods, and the settings of the screens, the ball and the web portal.
struct FeatureSwitches {
    // Without a stored user, log in as guest instead of opening the account screens.
    bool autoGuestLogin = false;
    // Off: all log destinations are removed when init ends.
    bool loggingEnabled = false;
    bool extraAttributionEnabled = false;
    bool appsFlyerEnabled = false;
    bool facebookEnabled = false;
    bool firebaseEnabled = false;
    // The account login screen hides its register button.
    bool hidesRegistration = false;
    std::optional<std::string> featureText;
    // Per login-method name, an object of its settings.
    nlohmann::json loginMethodSettings;
    // Logo image of the screens.
    std::optional<std::string> logoURL;
    std::optional<ThemeColors> themeColors;
    // Absent reads as a ball that is not shown.
    std::optional<FloatingBallSettings> floatingBall;
    std::optional<ContactInfo> contactInfo;
    // The base URL of the SDK's web pages and the ball's default page.
    std::optional<LinkItem> webPortalLink;

    // The enabled entries of loginMethodSettings, each with its name added under the configured
    // nameKey, in the order the object yields them. Built on first read and then kept (also by
    // copies of this object), so a later change of loginMethodSettings does not change it.
    const std::vector<LoginMethod>& loginMethods() const;

    static const FieldTable<FeatureSwitches>& fields();
    // The configured key map, CoreStringTable::featureSwitchesKeyMap.
    static const nlohmann::json& keyMapping();

  private:
    struct LoginMethodList {
        std::once_flag once;
        std::vector<LoginMethod> methods;
    };
    std::shared_ptr<LoginMethodList> loginMethods_ = std::make_shared<LoginMethodList>();
};

}  // namespace sdk
