#include "core/PurchaseOutcomes.h"

#include <cstdlib>

#include "core/ManagerServices.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PurchaseFlow.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

PurchaseOutcomes::PurchaseOutcomes(const SDKConfig& config, const ManagerServices& services)
    : config_(config), services_(services) {
    platform::assertMainThread();
}

void PurchaseOutcomes::pay(const PayRequest& request, bool fromWebPage) const {
    platform::assertMainThread();
    SDK_LOG(LogLevels::kInfo, config_.strings().payLogText);
    if (config_.loginState() != LoginState::loggedIn && !fromWebPage) {
        if (auto host = services_.hostDelegate()) {
            host->payDidFinish(false);
        }
        return;
    }
    if (auto partners = ManagerServices::partners()) {
        partners->reportPayStart(request);
    }
    auto flow = ManagerServices::purchaseFlow();
    if (!flow) {
        SDK_LOG(LogLevels::kInfo, config_.strings().adapterNotFoundLogText);
        if (!fromWebPage) {
            if (auto host = services_.hostDelegate()) {
                host->payDidFinish(false);
            }
        }
        return;
    }
    ManagerServices::showLoading();
    flow->payWithRequest(request, fromWebPage);
}

void PurchaseOutcomes::tellGameOfPay(bool paid) const {
    auto flow = ManagerServices::purchaseFlow();
    if (flow && flow->isWebInitiatedPayment()) {
        return;
    }
    if (auto host = services_.hostDelegate()) {
        host->payDidFinish(paid);
    }
}

void PurchaseOutcomes::purchaseDidSucceed(const PayRequest& request) const {
    platform::assertMainThread();
    SDK_LOG(LogLevels::kInfo, config_.strings().paySucceededLogText);
    ManagerServices::hideLoading();
    ManagerServices::showToast(config_.dialogTexts().webPayDoneButton,
                               FeedbackPresenter::ToastPosition::bottom);
    if (auto partners = ManagerServices::partners()) {
        partners->reportPurchase(entryText(request.serverOrderNumber), entryText(request.currency),
                                 std::strtod(request.price.value_or("0").c_str(), nullptr));
    }
    tellGameOfPay(true);
}

void PurchaseOutcomes::purchaseDidFail(const std::string& message) const {
    platform::assertMainThread();
    ManagerServices::hideLoading();
    if (!isEmptyText(message)) {
        SDK_LOG(LogLevels::kInfo, config_.strings().payFailedLogFormat,
                config_.strings().payFailedLogText, message);
        services_.showAlert(config_.dialogTexts().alertTitle, message);
    }
    tellGameOfPay(false);
}

void PurchaseOutcomes::purchaseDidCancel() const {
    platform::assertMainThread();
    SDK_LOG(LogLevels::kInfo, config_.strings().payCancelledLogText);
    ManagerServices::hideLoading();
    ManagerServices::showToast(config_.dialogTexts().webPayCancelButton,
                               FeedbackPresenter::ToastPosition::center);
    tellGameOfPay(false);
}

void PurchaseOutcomes::clearPendingPurchases() {
    platform::assertMainThread();
    if (auto flow = ManagerServices::purchaseFlow()) {
        flow->cleanUpPendingTransactions();
    }
}

}  // namespace sdk
