#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"
#include "foundation/config/UITextsBase.h"

namespace sdk {

// The texts of the SDK screens, in the chosen language (see UITextsBase).
struct UITexts : UITextsBase {
    // Input fields.
    std::optional<std::string> accountPlaceholder;
    std::optional<std::string> phonePlaceholder;
    std::optional<std::string> codePlaceholder;
    std::optional<std::string> passwordPlaceholder;
    std::optional<std::string> newPasswordPlaceholder;
    std::optional<std::string> countrySearchPlaceholder;

    // SMS code button.
    std::optional<std::string> sendCodeButtonTitle;
    std::optional<std::string> countdownTitlePrefix;
    std::optional<std::string> codeSentToast;

    // Agreement.
    std::optional<std::string> agreementLabelPrefix;
    std::optional<std::string> agreementLinkText;
    std::optional<std::string> agreementAlertMessagePrefix;
    std::optional<std::string> agreementButtonTitle1;
    std::optional<std::string> agreementButtonTitle2;
    std::optional<std::string> userAgreementTabTitle;
    std::optional<std::string> privacyPolicyTabTitle;

    // Validation alerts.
    std::optional<std::string> inputTooShortMessage;
    std::optional<std::string> accountTooShortMessage;
    std::optional<std::string> phoneRequiredMessage;
    std::optional<std::string> codeRequiredMessage;

    // Login and saved accounts.
    std::optional<std::string> loginButtonTitle;
    std::optional<std::string> loginMethodId3;
    std::optional<std::string> phoneLoginButtonTitle;
    std::optional<std::string> otherAccountButtonTitle;
    // The button a swipe uncovers on a saved account.
    std::optional<std::string> deleteSavedAccountTitle;
    std::optional<std::string> accountChooserTitle;

    // Last-login line of a saved account.
    std::optional<std::string> lastLoginTime;
    std::optional<std::string> justNowText;
    std::optional<std::string> minutesAgoSuffix;
    std::optional<std::string> todayText;
    std::optional<std::string> yesterdayText;

    // Passwords.
    std::optional<std::string> resetPasswordTitle;
    std::optional<std::string> passwordResetToast;
    std::optional<std::string> changePasswordButtonTitle;
    std::optional<std::string> passwordChangedToast;

    // Bind phone.
    std::optional<std::string> bindPhoneButtonTitle;
    std::optional<std::string> bindPhoneHint;
    std::optional<std::string> phoneBoundToast;

    // Account created.
    std::optional<std::string> createdAccountHint;
    std::optional<std::string> createdAccountLabel;
    std::optional<std::string> createdPasswordLabel;
    std::optional<std::string> saveScreenshotButtonTitle;
    std::optional<std::string> continueButtonTitle;
    std::optional<std::string> screenshotSavedToast;
    std::optional<std::string> screenshotFailedMessage;

    // Pay-method chooser.
    std::optional<std::string> payMethodTitle;
    std::optional<std::string> payHeaderTitle1;
    std::optional<std::string> payHeaderTitle2;
    std::optional<std::string> payButtonTitle;

    // Web pages when the web engine cannot be loaded.
    std::optional<std::string> webEngineUnavailableText;
    // Documents.
    std::optional<std::string> documentLoadFailedText;
    std::optional<std::string> documentDecodeFailedText;

    // Floating ball.
    std::optional<std::string> hideZoneText;
    std::optional<std::string> hideBallAlertMessage;

    // Customer service.
    std::optional<std::string> customerServiceTitle;
    std::optional<std::string> contactRow1Title;
    std::optional<std::string> contactRow2Title;
    std::optional<std::string> contactRow3Title;
    std::optional<std::string> contactRow1MissingToast;
    std::optional<std::string> contactRow2MissingToast;
    std::optional<std::string> contactRow3MissingToast;

    // Loading.
    std::optional<std::string> loadingText;

    static const FieldTable<UITexts>& fields();
};

}  // namespace sdk
