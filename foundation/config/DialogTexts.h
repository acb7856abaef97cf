#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"
#include "foundation/config/UITextsBase.h"

namespace sdk {

// The texts of the SDK manager's and the payments' alerts and toasts, in the chosen language
// (see UITextsBase).
struct DialogTexts : UITextsBase {
    // Alerts and toasts of the SDK manager and the payments.
    std::optional<std::string> initRetryButtonTitle;
    // Shown while init retries after a failed round.
    std::optional<std::string> initRetryingText;
    std::optional<std::string> notLoggedInMessage;
    std::optional<std::string> registerFailedTitle;
    std::optional<std::string> updateTitle;
    std::optional<std::string> updateButtonTitle;
    std::optional<std::string> updateLaterButtonTitle;
    std::optional<std::string> roleInfoIncompleteMessage;
    std::optional<std::string> payRequestIncompleteMessage;
    std::optional<std::string> noPayChannelMessage;
    std::optional<std::string> unsupportedPayTypeMessage;
    std::optional<std::string> payFailedMessage;
    std::optional<std::string> webPayConfirmMessage;
    std::optional<std::string> webPayCancelButton;
    std::optional<std::string> webPayDoneButton;
    std::optional<std::string> welcomeToastText;
    std::optional<std::string> loginCancelledToast;
    std::optional<std::string> deleteAccountAlertMessage;
    std::optional<std::string> accountDeletedToast;
    std::optional<std::string> alreadyBoundMessage;
    std::optional<std::string> alertTitle;
    std::optional<std::string> cancelButtonTitle;
    std::optional<std::string> facebookBoundToast;
    std::optional<std::string> clearingTransactionsText;
    std::optional<std::string> transactionsClearedText;

    static const FieldTable<DialogTexts>& fields();
};

}  // namespace sdk
