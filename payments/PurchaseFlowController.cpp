/*
 * Runs a payment from order creation to its reported outcome. payWithRequest creates an order, and
 * orderCreated then pays by the only channel or opens a screen that answers through payWithChannel
 * or cancelPayment. A store channel goes to the purchase manager, which calls back as this
 * object's client; a web channel ends in a confirmation alert and a status query. Store purchases
 * are checked by sending the receipt and then polling the order. currentRequest_ holds the pay in
 * progress, and a verification notes whether it belongs to that pay or to an earlier one.
 */
#include "payments/PurchaseFlowController.h"

#include <cstdlib>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "payments/PurchaseError.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"
#include "platform/store/PaymentQueue.h"

namespace sdk {
namespace {

// An empty marker has to be refused here: find would locate it at position 0 of any text, and a
// blank config entry would then match every channel type.
bool contains(const std::optional<std::string>& text, const std::optional<std::string>& marker) {
    return text && marker && !marker->empty() && text->find(*marker) != std::string::npos;
}

void showLoading() {
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showLoading();
    }
}

}  // namespace

std::shared_ptr<PurchaseFlowController> PurchaseFlowController::shared() {
    // Held by a shared_ptr because orderCreated hands out weak_from_this, which yields an empty
    // pointer for an object without shared ownership.
    static const auto controller =
        std::make_shared<PurchaseFlowController>(SDKConfig::shared(), APIClient::shared(),
                                                 SessionStore::shared(), PurchaseManager::shared());
    return controller;
}

PurchaseFlowController::PurchaseFlowController(const SDKConfig& config, APIClient& api,
                                               SessionStore& sessions, PurchaseManager& manager)
    : config_(config), api_(api), sessions_(sessions), manager_(manager) {}

// The manager was given a raw pointer to this object in startStoreObserver, so it is cleared
// before the object goes away.
PurchaseFlowController::~PurchaseFlowController() {
    manager_.setDelegate(nullptr);
}

std::string PurchaseFlowController::formattedError(const platform::Error& error) const {
    return ConfigFormat::format(entryText(config_.strings().errorMessageFormat),
                                {error.message, error.code});
}

bool PurchaseFlowController::isRetryError(const platform::Error& error) const {
    const std::string code = entryText(config_.strings().retryErrorCode);
    // An empty entry turns the retry code off. Without that test strtol would read it as 0, and an
    // error with code 0 would count as a retry error.
    return !code.empty() && error.code == std::strtol(code.c_str(), nullptr, 10);
}

void PurchaseFlowController::reportSuccess(const PayRequest& request, bool forCurrentRequest) {
    if (forCurrentRequest) {
        currentRequest_.reset();
    }
    if (auto delegate = delegate_.lock()) {
        delegate->purchaseDidSucceed(request);
    }
}

// forCurrentRequest tells whether the failure ends the pay in progress. With false,
// currentRequest_ survives, as when a purchase left over from earlier fails while another pay is
// running. A missing message reaches the delegate as an empty string.
void PurchaseFlowController::reportFailure(const std::optional<std::string>& message,
                                           bool forCurrentRequest) {
    if (forCurrentRequest) {
        currentRequest_.reset();
    }
    if (auto delegate = delegate_.lock()) {
        delegate->purchaseDidFail(message.value_or(""));
    }
}

void PurchaseFlowController::reportCancel() {
    currentRequest_.reset();
    if (auto delegate = delegate_.lock()) {
        delegate->purchaseDidCancel();
    }
}

void PurchaseFlowController::startStoreObserver() {
    platform::assertMainThread();
    // The delegate is installed first, so that callbacks set off by startObserving already find
    // it.
    manager_.setDelegate(this);
    manager_.startObserving();
}

void PurchaseFlowController::payWithRequest(const PayRequest& request, bool fromWebPage) {
    platform::assertMainThread();
    // All five fields must have text before an order is requested. The failure is reported with
    // false, because this request has not become the current one yet and must not clear another
    // that has.
    for (const auto* field : {&request.price, &request.gameOrderNumber, &request.productId,
                              &request.productDescription, &request.serverId}) {
        if (isEmptyText(*field)) {
            reportFailure(config_.dialogTexts().payRequestIncompleteMessage, false);
            return;
        }
    }
    // Remembered beyond this call: the later order status queries pass it on to the API client.
    isWebInitiatedPayment_ = fromWebPage;
    api_.createOrder(fromWebPage, toJson(request),
                     lifetime_.guard([this, request](nlohmann::json response) {
                         orderCreated(request, response);
                     }),
                     lifetime_.guard([this](platform::Error error) {
                         reportFailure(formattedError(error), false);
                     }));
}

void PurchaseFlowController::orderCreated(const PayRequest& request,
                                          const nlohmann::json& response) {
    const nlohmann::json& data =
        platform::valueAt(response, entryText(config_.strings().responseDataKey));
    // A response without readable order data becomes a default order, whose empty channel list
    // leads to the failure below.
    const PayOrder order = modelFromJson<PayOrder>(data).value_or(PayOrder{});
    currentRequest_ = request;
    // The request takes over the server's order number and currency. Later steps depend on the
    // number: it is paid under, queried, and compared with a store record to tell whether that
    // record belongs to this pay.
    currentRequest_->serverOrderNumber = order.serverOrderNumber;
    currentRequest_->currency = order.currency;
    if (order.channels.empty()) {
        reportFailure(config_.dialogTexts().noPayChannelMessage);
        return;
    }
    const PayChannel& only = order.channels.front();
    const bool hasExtraTexts = !isEmptyText(only.tagText) || !isEmptyText(order.noteText);
    // A single channel is paid at once unless there is text to show and the order asks for the
    // chooser. One channel with a tag but showsChooser off skips the screen; the same channel with
    // it on opens the screen, as do two or more channels in any case.
    if (order.channels.size() == 1 && !(hasExtraTexts && order.showsChooser)) {
        payWithChannel(only, currentRequest_->productId, currentRequest_->serverOrderNumber);
        return;
    }
    auto screens = ScreenPresenter::installed();
    if (!screens) {
        SDK_LOG(LogLevels::kInfo, config_.strings().screenNotShownLogText,
                screenTypeNumber(ScreenType::payMethod));
        reportFailure(config_.dialogTexts().unsupportedPayTypeMessage);
        return;
    }
    screens->showScreen(ScreenType::payMethod, toJson(order), weak_from_this());
}

// Names the two operations that the pay method screen, given this object as its handler, can send
// back.
bool PurchaseFlowController::supports(Operation operation) const {
    return operation == Operation::payWithChannel || operation == Operation::cancelPayment;
}

void PurchaseFlowController::payWithChannel(const PayChannel& channel) {
    // A choice that arrives after the pay has ended has no order to pay and is ignored.
    if (!currentRequest_) {
        return;
    }
    payWithChannel(channel, currentRequest_->productId, currentRequest_->serverOrderNumber);
}

void PurchaseFlowController::cancelPayment() {
    reportCancel();
}

void PurchaseFlowController::payWithChannel(const PayChannel& channel,
                                            const std::optional<std::string>& productId,
                                            const std::optional<std::string>& orderNumber) {
    const auto& strings = config_.strings();
    // An outside channel platform may take the pay over; it then reports nothing here.
    auto delegate = delegate_.lock();
    // Asked before the channel type is looked at, so the delegate can take over store and web
    // channels too. On true, the flow stops here and currentRequest_ stays set.
    if (delegate && currentRequest_ &&
        delegate->channelPayIfNeeded(*currentRequest_, entryText(channel.type))) {
        return;
    }
    // Types are matched by substring, and the store marker is tested first: a type that contains
    // both markers is bought in the store.
    if (contains(channel.type, strings.payTypeAppStoreMarker)) {
        const auto user = sessions_.currentUser();
        // Without a signed-in user the manager gets an empty user id; the decision on that is left
        // to it.
        manager_.buyProduct(user ? entryText(user->userId) : std::string(), productId, orderNumber);
        return;
    }
    if (contains(channel.type, strings.payTypeWebMarker)) {
        if (delegate) {
            delegate->openPayURL(entryText(channel.payURL));
        }
        // The page gives no result back to this flow, so the user is asked whether the payment was
        // made. The question also appears when no delegate was there to open the page.
        confirmWebPayment(entryText(orderNumber));
        return;
    }
    reportFailure(config_.dialogTexts().unsupportedPayTypeMessage);
}

void PurchaseFlowController::confirmWebPayment(const std::string& orderNumber) {
    const auto& texts = config_.dialogTexts();
    auto alerts = AlertPresenter::installed();
    // With no way to ask, the pay ends as cancelled instead of staying open.
    if (!alerts) {
        SDK_LOG(LogLevels::kInfo, config_.strings().alertNotShownLogText);
        reportCancel();
        return;
    }
    alerts->showAlert(entryText(texts.alertTitle), entryText(texts.webPayConfirmMessage),
                      {entryText(texts.webPayCancelButton), entryText(texts.webPayDoneButton)},
                      lifetime_.guard([this, orderNumber](int index) {
                          // The index follows the order of the button list above: 0 is the cancel
                          // button, and any other index counts as done. Reordering the buttons
                          // would swap the outcomes.
                          if (index == 0) {
                              reportCancel();
                          } else {
                              startOrderStatusQuery(orderNumber);
                          }
                      }));
}

void PurchaseFlowController::startOrderStatusQuery(const std::string& orderNumber) {
    api_.queryOrderStatus(
        isWebInitiatedPayment_, orderNumber, lifetime_.guard([this](nlohmann::json response) {
            const auto& strings = config_.strings();
            const nlohmann::json& status =
                platform::valueAt(platform::valueAt(response, entryText(strings.responseDataKey)),
                                  entryText(strings.orderStatusKey));
            if (status.is_number_integer() && status.get<long>() == 1 && currentRequest_) {
                reportSuccess(*currentRequest_, true);
            } else {
                reportCancel();
            }
        }),
        lifetime_.guard([this](platform::Error error) { reportFailure(formattedError(error)); }),
        kOrderStatusRetryCount);
}

// Collects what one verification needs into a shared Verification, which the callbacks of verify
// and pollOrderStatus pass along and keep alive. The completion receives a VerificationResult as
// an int once there is an outcome.
void PurchaseFlowController::verifyPurchaseRecord(const PurchaseTransactionRecord& record,
                                                  VerificationCompletion completion) {
    auto verification = std::make_shared<Verification>();
    verification->completion = std::move(completion);
    // Always the record's own order: a purchase resumed while another pay runs must not be
    // verified against, or reported as, that other pay.
    verification->info =
        PurchaseReceiptInfo{record.orderNumber,           record.receipt,  record.productIdentifier,
                            record.transactionIdentifier, record.currency, record.price};
    if (!record.orderNumber) {
        SDK_LOG(LogLevels::kInfo, config_.strings().verifyPurchaseLogText01,
                entryText(record.transactionIdentifier));
    }
    // The record's order number must be present: if the current request had none either, two
    // absent numbers would compare equal and an unrelated purchase would be reported as this pay.
    verification->forCurrentRequest = currentRequest_ && record.orderNumber &&
                                      currentRequest_->serverOrderNumber == record.orderNumber;
    if (verification->forCurrentRequest) {
        verification->report = *currentRequest_;
    } else {
        // For a purchase from outside the current pay, the report is built from the record alone,
        // so the delegate sees only product, order number and price, plus the currency set below.
        verification->report.productId = record.productIdentifier;
        verification->report.serverOrderNumber = record.orderNumber;
        verification->report.price = record.price;
    }
    verification->report.currency = record.currency;
    verify(std::move(verification), 0);
}

void PurchaseFlowController::finishVerification(const std::shared_ptr<Verification>& verification,
                                                VerificationResult result) {
    // Emptied before it is called, so the completion runs at most once even if a second path
    // arrives here. Callers finish first and report afterwards; a delegate that starts a new pay
    // on the report does so after the completion has run.
    if (auto completion = std::exchange(verification->completion, nullptr)) {
        completion(static_cast<int>(result));
    }
}

// Makes one attempt to send the receipt, with attempt counted from 0. Login state and fields are
// checked again on every repeat, since the user may have logged out during the delay.
void PurchaseFlowController::verify(std::shared_ptr<Verification> verification, unsigned attempt) {
    const auto& strings = config_.strings();
    const bool current = verification->forCurrentRequest;
    if (config_.loginState() != LoginState::loggedIn) {
        SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText02);
        // Being logged out says nothing about the purchase, so the result is retryLater and not
        // rejected.
        finishVerification(verification, VerificationResult::retryLater);
        reportFailure(std::nullopt, current);
        return;
    }
    const PurchaseReceiptInfo& info = verification->info;
    if (isEmptyText(info.orderNumber) || isEmptyText(info.receipt)) {
        // Never a verdict: the paid transaction stays to be verified again.
        SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText03);
        finishVerification(verification, VerificationResult::retryLater);
        reportFailure(std::nullopt, current);
        return;
    }
    // The log counts from 1. If kMaxVerificationRepeats were 2, attempts 0, 1 and 2 would show as
    // 1, 2 and 3 of 3.
    SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText04, *info.orderNumber,
            static_cast<long>(attempt + 1), static_cast<long>(kMaxVerificationRepeats + 1));
    api_.verifyReceipt(
        toJson(info), lifetime_.guard([this, verification](nlohmann::json) {
            SDK_LOG(LogLevels::kInfo, config_.strings().verifyPurchaseLogText05);
            // An accepted receipt is not yet a verdict; the body of the response is ignored and
            // the order status decides.
            pollOrderStatus(verification, 0);
        }),
        lifetime_.guard([this, verification, attempt](platform::Error error) {
            const auto& strings = config_.strings();
            SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText06,
                    entryText(verification->info.orderNumber), error.message);
            // The configured retry code leads on to polling, just as an accepted receipt does, and
            // uses up no repeat. Other errors send the receipt again after a delay until the
            // repeats are spent.
            if (isRetryError(error)) {
                pollOrderStatus(verification, 0);
            } else if (attempt < kMaxVerificationRepeats) {
                SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText07);
                platform::MainLoop::shared().postAfter(
                    kVerificationRetryDelay, lifetime_.guard([this, verification, attempt] {
                        verify(verification, attempt + 1);
                    }));
            } else {
                SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText08);
                finishVerification(verification, VerificationResult::retryLater);
                reportFailure(formattedError(error), verification->forCurrentRequest);
            }
        }));
}

// Asks for the order's status and turns it into a verdict, with round counted from 0. Status 1
// means verified and -1 rejected; any other answer counts as undecided.
void PurchaseFlowController::pollOrderStatus(std::shared_ptr<Verification> verification,
                                             unsigned round) {
    SDK_LOG(LogLevels::kInfo, config_.strings().verifyPurchaseLogText09);
    // A pending order, or a failure other than the server's own, asks again after a pause, a
    // bounded number of times; then the purchase is left to be verified later.
    auto askAgainOrGiveUp = [this, verification, round](const platform::Error& giveUpError) {
        // With kMaxStatusRounds at 3, rounds 0, 1 and 2 each ask once; after round 2 the test 3 <
        // 3 fails and the purchase is given up for now. The error passed in is used only for that
        // last report, and errors of earlier rounds are not shown.
        if (round + 1 < kMaxStatusRounds) {
            platform::MainLoop::shared().postAfter(kStatusRoundPause,
                                                   lifetime_.guard([this, verification, round] {
                                                       pollOrderStatus(verification, round + 1);
                                                   }));
            return;
        }
        finishVerification(verification, VerificationResult::retryLater);
        reportFailure(formattedError(giveUpError), verification->forCurrentRequest);
    };
    api_.queryOrderStatus(
        isWebInitiatedPayment_, entryText(verification->info.orderNumber),
        lifetime_.guard([this, verification, askAgainOrGiveUp](nlohmann::json response) {
            const auto& strings = config_.strings();
            const nlohmann::json& status =
                platform::valueAt(platform::valueAt(response, entryText(strings.responseDataKey)),
                                  entryText(strings.orderStatusKey));
            // get<long> throws on a text value, so only an integer is read. A status sent as the
            // text "1" therefore becomes 0 and is asked for again.
            const long value = status.is_number_integer() ? status.get<long>() : 0;
            if (value == 1) {
                SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText10);
                finishVerification(verification, VerificationResult::verified);
                reportSuccess(verification->report, verification->forCurrentRequest);
            } else if (value == -1) {
                SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText11);
                finishVerification(verification, VerificationResult::rejected);
                reportFailure(config_.dialogTexts().payFailedMessage,
                              verification->forCurrentRequest);
            } else {
                SDK_LOG(LogLevels::kInfo, strings.verifyPurchaseLogText12);
                // An undecided order brings no error of its own, so the give-up report gets the
                // configured verificationFailed one, code 40006.
                askAgainOrGiveUp(purchaseError(config_, PurchaseErrorCode::verificationFailed));
            }
        }),
        lifetime_.guard([this, verification, askAgainOrGiveUp](platform::Error error) {
            // Here the retry code ends the polling at once, the opposite of its effect in verify,
            // where it starts it. The result is still retryLater, so no verdict is passed on the
            // purchase.
            if (isRetryError(error)) {
                finishVerification(verification, VerificationResult::retryLater);
                reportFailure(formattedError(error), verification->forCurrentRequest);
            } else {
                askAgainOrGiveUp(error);
            }
        }),
        kOrderStatusRetryCount);
}

// The record may be null, and then the error alone is reported as a failure. A record marked
// cancelled is reported as a cancel and its error text is not passed on.
void PurchaseFlowController::didFailPurchase(const PurchaseTransactionRecord* record,
                                             const platform::Error& error) {
    if (record && record->status == PurchaseRecordStatus::cancelled) {
        reportCancel();
    } else {
        reportFailure(formattedError(error));
    }
    // Code 40009 says that an earlier purchase is still open, so beyond reporting it the manager
    // is told to try its pending records again. This comes after the report, so the refused pay is
    // closed first.
    if (isPurchaseError(config_, error, PurchaseErrorCode::unfinishedPurchase)) {
        manager_.retryPendingRecords();
    }
}

// Only a failed fetch matters here; a product that was found needs no action from this flow.
void PurchaseFlowController::didFetchProduct(const platform::store::Product*,
                                             const platform::Error* error) {
    if (error) {
        reportFailure(formattedError(*error));
    }
}

void PurchaseFlowController::purchaseStateDidChange(PurchaseState state) {
    const auto& texts = config_.dialogTexts();
    // Set by every case that reaches the log line below. A state added to the enum needs a case
    // here, or the pointer would still be null when it is read.
    const std::optional<std::string>* text = nullptr;
    switch (state) {
        case PurchaseState::fetchingProduct:
            text = &texts.purchaseStateText1;
            break;
        case PurchaseState::purchasing:
            text = &texts.purchaseStateText2;
            break;
        case PurchaseState::restoring:
            text = &texts.purchaseStateText3;
            break;
        case PurchaseState::verifying:
            text = &texts.purchaseStateText4;
            break;
        // Idle neither logs nor hides the loading indicator; it returns before both steps.
        case PurchaseState::idle:
            return;
    }
    SDK_LOG(LogLevels::kDebug, *text);
    showLoading();
}

void PurchaseFlowController::cleanUpPendingTransactions() {
    platform::assertMainThread();
    SDK_LOG(LogLevels::kInfo, config_.dialogTexts().clearingTransactionsText);
    showLoading();
    auto& queue = manager_.paymentQueue();
    // Loops over a copy of the list, because finishing a transaction can change the queue's own
    // list during the loop.
    for (const auto& transaction : std::vector(queue.transactions())) {
        // Dropping a paid transaction forgoes its verdict: every one is on record.
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().purchaseCleanUpDropLogText,
                transaction->transactionIdentifier().value_or(transaction->queueKey()),
                transaction->payment().productIdentifier,
                platform::store::transactionStateName(transaction->transactionState()));
        queue.finishTransaction(transaction);
    }
    // The stored records go along with the transactions; a record left behind could be picked up
    // by a later retry although its transaction is finished.
    manager_.removeAllRecords();
    SDK_LOG(LogLevels::kInfo, config_.strings().verifyPurchaseLogText13);
    auto& loop = platform::MainLoop::shared();
    loop.postAfter(kClearedTextDelay, lifetime_.guard([this] {
        SDK_LOG(LogLevels::kInfo, config_.dialogTexts().transactionsClearedText);
    }));
    // Uses nothing of the controller and so needs no guard: the indicator is hidden even if the
    // controller is gone by then. The presenter is looked up when the timer fires, not when it is
    // set.
    loop.postAfter(kClearedHideDelay, [] {
        if (auto feedback = FeedbackPresenter::installed()) {
            feedback->hideLoading();
        }
    });
}

}  // namespace sdk
