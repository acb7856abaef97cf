#include "foundation/config/DialogTexts.h"

namespace sdk {

const FieldTable<DialogTexts>& DialogTexts::fields() {
    static const auto table =
        FieldTable<DialogTexts>{
            {"initRetryButtonTitle", &DialogTexts::initRetryButtonTitle},
            {"initRetryingText", &DialogTexts::initRetryingText},
            {"notLoggedInMessage", &DialogTexts::notLoggedInMessage},
            {"registerFailedTitle", &DialogTexts::registerFailedTitle},
            {"updateTitle", &DialogTexts::updateTitle},
            {"updateButtonTitle", &DialogTexts::updateButtonTitle},
            {"updateLaterButtonTitle", &DialogTexts::updateLaterButtonTitle},
            {"roleInfoIncompleteMessage", &DialogTexts::roleInfoIncompleteMessage},
            {"payRequestIncompleteMessage", &DialogTexts::payRequestIncompleteMessage},
            {"noPayChannelMessage", &DialogTexts::noPayChannelMessage},
            {"unsupportedPayTypeMessage", &DialogTexts::unsupportedPayTypeMessage},
            {"payFailedMessage", &DialogTexts::payFailedMessage},
            {"webPayConfirmMessage", &DialogTexts::webPayConfirmMessage},
            {"webPayCancelButton", &DialogTexts::webPayCancelButton},
            {"webPayDoneButton", &DialogTexts::webPayDoneButton},
            {"welcomeToastText", &DialogTexts::welcomeToastText},
            {"loginCancelledToast", &DialogTexts::loginCancelledToast},
            {"deleteAccountAlertMessage", &DialogTexts::deleteAccountAlertMessage},
            {"accountDeletedToast", &DialogTexts::accountDeletedToast},
            {"alreadyBoundMessage", &DialogTexts::alreadyBoundMessage},
            {"alertTitle", &DialogTexts::alertTitle},
            {"cancelButtonTitle", &DialogTexts::cancelButtonTitle},
            {"facebookBoundToast", &DialogTexts::facebookBoundToast},
            {"clearingTransactionsText", &DialogTexts::clearingTransactionsText},
            {"transactionsClearedText", &DialogTexts::transactionsClearedText},
        }
            .extending(UITextsBase::fields());
    return table;
}

}  // namespace sdk
