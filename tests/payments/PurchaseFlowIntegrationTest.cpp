/*
 * Runs whole purchases through the payment flow and judges them from the outside: by the alerts
 * and host outcomes in ui.journal, the requests the server received, its deliveries, and what is
 * left in the store's payment queue. A test arranges the server's answers first, starts the
 * payment, then runs the loop until an outcome or an alert shows up. Refusals are checked straight
 * after the call, because they need no turn of the loop. The journal, the server's list of
 * requests, the config and the logger outlive a single payment, so cases that share a test clear
 * or restore what they touch.
 */
#include "tests/payments/PurchaseFlowFixture.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/SDKLogger.h"
#include "payments/PurchaseError.h"
#include "platform/store/receipt/ReceiptSignature.h"
#include "tests/support/RecordingLogDestination.h"

namespace sdk::testing {
namespace {

using namespace std::chrono_literals;

class PurchaseFlowTest : public PurchaseFlowFixture {};

TEST_F(PurchaseFlowTest, AStorePurchaseIsVerifiedDeliveredOnceAndFinished) {
    auto log = LogDestination::make<testsupport::RecordingLogDestination>();
    // Attached before the payment starts, so that the checks at the end see the log lines of the
    // whole purchase.
    SDKLogger::shared().addDestination(log);
    flow->payWithRequest(gemsRequest(), false);
    ASSERT_TRUE(runUntilHostPays()) << ::testing::PrintToString(ui.journal);
    EXPECT_TRUE(ui.contains("host pay YES")) << ::testing::PrintToString(ui.journal);
    EXPECT_EQ(verifications(), 1u);
    EXPECT_EQ(deliveryCounts(), std::vector<int>{1});
    EXPECT_TRUE(store->paymentQueue().transactions().empty()) << "finished after the verdict";
    ASSERT_NE(purchases->recordStore(), nullptr);
    EXPECT_TRUE(purchases->recordStore()->allRecords().empty());
    EXPECT_FALSE(flow->currentRequest()) << "the request is cleared after its outcome";

    // The single verification counted above is the one read here; at(0) throws if none arrived.
    const auto body = server.received(serverPath("verifyReceiptPath")).at(0)["params"];
    EXPECT_EQ(body["amount"], "6.00");
    EXPECT_EQ(body["currency"], "USD");

    // The logger is shared by the whole process, so the recorder is taken off once the purchase is
    // over; the lines it holds stay readable.
    SDKLogger::shared().removeDestination(log);
    const std::string receipt = body["receipt"];
    // The payment's user name as the receipt names it.
    const auto payload =
        platform::store::ReceiptSignature(store->configuration().receiptKey).verify(receipt);
    ASSERT_TRUE(payload);
    const std::string username = (*payload)["in_app"][0]["application_username"];
    // An empty name would be found at position 0 of every line and fail the search below for the
    // wrong reason.
    ASSERT_FALSE(username.empty());
    for (LogLevel level : {LogLevels::kError, LogLevels::kInfo, LogLevels::kDebug}) {
        for (const std::string& line : log->messagesAt(level)) {
            // Searching for the first 40 characters also catches a line that logs the receipt cut
            // short, which a search for the whole text would miss.
            EXPECT_EQ(line.find(receipt.substr(0, 40)), std::string::npos) << line;
            EXPECT_EQ(line.find(username), std::string::npos) << line;
        }
    }
}

TEST_F(PurchaseFlowTest, AWebPaymentIsConfirmedByItsOrderStatus) {
    const auto& texts = SDKConfig::shared().dialogTexts();
    const nlohmann::json web{{"name", "Web"}, {"type", "webpay"}, {"pay_url", "http://pay.test/p"}};
    server.control("POST", "order-answer", {{"channels", nlohmann::json::array({web})}});
    struct Case {
        std::string name;
        // Index into the alert's buttons, which are listed as cancel, then done: 0 cancels and 1
        // says the payment was made.
        int button;
        int status;  // set on the server before the tap; 99 for none
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"cancel", 0, 99, "host pay NO"},
        {"paid", 1, 1, "host pay YES"},
        {"not paid", 1, -1, "host pay NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each case, so an outcome or a created order from the
        // previous case cannot satisfy the checks of this one.
        ui.journal.clear();
        server.control("DELETE", "received");
        flow->payWithRequest(gemsRequest(), false);
        ASSERT_TRUE(loop.runUntil([&] { return !ui.alerts->completions.empty(); }));
        EXPECT_TRUE(ui.contains("alert " + texts.alertTitle.value_or("") + ": " +
                                texts.webPayConfirmMessage.value_or("") + " [" +
                                texts.webPayCancelButton.value_or("") + "|" +
                                texts.webPayDoneButton.value_or("") + "]"))
            << ::testing::PrintToString(ui.journal);
        const auto created = server.received(serverPath("createOrderPath"));
        ASSERT_EQ(created.size(), 1u);
        // The order number exists only once the server has created the order, so the status is set
        // here, between the alert and the tap that makes the flow ask for it.
        if (c.status != 99) {
            const std::string order = flow->currentRequest()->serverOrderNumber.value_or("");
            server.setOrderStatus(order, c.status);
        }
        ui.alerts->tap(c.button);
        ASSERT_TRUE(runUntilHostPays());
        EXPECT_TRUE(ui.contains(c.outcome)) << ::testing::PrintToString(ui.journal);
        // Cancelling must end the payment without asking the server, while the done button asks
        // exactly once whatever the answer is: status 1 gives YES and -1 gives NO, each after one
        // request.
        EXPECT_EQ(server.received(serverPath("orderStatusPath")).size(), c.button == 0 ? 0u : 1u);
    }
    EXPECT_TRUE(store->paymentQueue().transactions().empty()) << "the store is not involved";
}

TEST_F(PurchaseFlowTest, RequestsWithAnEmptyFieldNeverReachTheServer) {
    const auto& texts = SDKConfig::shared().dialogTexts();
    // Pointers to members let one body blank each field in turn. Five fields with two values each
    // make ten requests, and the other four fields stay valid each time, so the refusal can only
    // come from the blanked one.
    for (auto field : {&PayRequest::price, &PayRequest::gameOrderNumber, &PayRequest::productId,
                       &PayRequest::productDescription, &PayRequest::serverId}) {
        // A field of nothing but spaces and tabs counts as empty, just like one that is not set.
        for (const std::optional<std::string>& value :
             {std::optional<std::string>(), std::optional<std::string>(" \t")}) {
            ui.journal.clear();
            PayRequest request = gemsRequest();
            request.*field = value;
            flow->payWithRequest(request, false);
            EXPECT_TRUE(ui.contains("alert " + texts.alertTitle.value_or("") + ": " +
                                    texts.payRequestIncompleteMessage.value_or("")))
                << ::testing::PrintToString(ui.journal);
            EXPECT_TRUE(ui.contains("host pay NO"));
        }
    }
    EXPECT_TRUE(server.received(serverPath("createOrderPath")).empty());
}

TEST_F(PurchaseFlowTest, FailedVerificationsAreRepeatedThenLeftForLater) {
    // One fault for the first attempt and one for each repeat. The faults are used up exactly when
    // the flow gives up, so the later retry gets a normal answer.
    server.queueFault(serverPath("verifyReceiptPath"), {{"kind", "status"}, {"status", 500}},
                      PurchaseFlowController::kMaxVerificationRepeats + 1);
    auto log = LogDestination::make<testsupport::RecordingLogDestination>();
    SDKLogger::shared().addDestination(log);
    // The repeat is timed from the failure's arrival, after the server has counted the request.
    const std::string repeating = entryText(SDKConfig::shared().strings().verifyPurchaseLogText07);
    // Counts info lines equal to the whole configured text, so the log entry serves as the signal
    // that a repeat has been scheduled.
    const auto repeatsPlanned = [&] {
        const auto lines = log->messagesAt(LogLevels::kInfo);
        return static_cast<unsigned>(std::count(lines.begin(), lines.end(), repeating));
    };
    flow->payWithRequest(gemsRequest(), false);
    // In the pass with sent at 1, the first request has failed and one repeat is planned. One
    // millisecond short of the delay the count is still 1; the last millisecond releases the
    // second request, which the next pass waits for.
    for (unsigned sent = 1; sent <= PurchaseFlowController::kMaxVerificationRepeats; ++sent) {
        ASSERT_TRUE(loop.runUntil([&] { return repeatsPlanned() == sent; })) << sent;
        EXPECT_EQ(verifications(), sent);
        loop.runUntilIdle();
        EXPECT_EQ(hostPays(), 0u) << "no outcome while repeats are left";
        loop.advance(PurchaseFlowController::kVerificationRetryDelay - 1ms);
        EXPECT_EQ(verifications(), sent) << "not before the pause";
        loop.advance(1ms);
    }
    ASSERT_TRUE(runUntilHostPays());
    EXPECT_EQ(verifications(), PurchaseFlowController::kMaxVerificationRepeats + 1);
    EXPECT_TRUE(ui.contains("host pay NO"));
    EXPECT_TRUE(deliveryCounts().empty());
    // The payment may have been taken, so the transaction stays in the queue and its record is
    // marked for a later retry, even though the host has been told NO.
    ASSERT_EQ(store->paymentQueue().transactions().size(), 1u) << "kept unfinished";
    const auto records = purchases->recordStore()->allRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status, PurchaseRecordStatus::retryLater);
    EXPECT_EQ(purchases->purchaseState(), PurchaseState::idle) << "the store is not left busy";

    purchases->retryPendingRecords();
    // The journal still holds the earlier NO, so the wait is for a second outcome and only the
    // last entry is compared.
    ASSERT_TRUE(runUntilHostPays(2));
    EXPECT_EQ(ui.journal.back(), "host pay YES") << ::testing::PrintToString(ui.journal);
    EXPECT_EQ(deliveryCounts(), std::vector<int>{1});
    EXPECT_TRUE(store->paymentQueue().transactions().empty());
    SDKLogger::shared().removeDestination(log);
}

TEST_F(PurchaseFlowTest, TheSameTransactionDeliveredTwiceIsVerifiedOnce) {
    flow->payWithRequest(gemsRequest(), false);
    ASSERT_TRUE(loop.runUntil([&] {
        const auto& queued = store->paymentQueue().transactions();
        return !queued.empty() &&
               queued[0]->transactionState() == platform::store::TransactionState::purchased;
    }));
    // Declared without a reference, so this is a copy of the list that stays complete when the
    // queue drops the finished transaction.
    const auto again = store->paymentQueue().transactions();
    // Calls the observer method directly, as the store would on a repeated delivery, while the
    // first verification is still without an outcome.
    purchases->updatedTransactions(store->paymentQueue(), again);
    purchases->updatedTransactions(store->paymentQueue(), again);
    ASSERT_TRUE(runUntilHostPays());
    EXPECT_EQ(verifications(), 1u);
    EXPECT_EQ(deliveryCounts(), std::vector<int>{1});
    EXPECT_EQ(hostPays(), 1u) << ::testing::PrintToString(ui.journal);
}

TEST_F(PurchaseFlowTest, AChannelPlatformTakesOverTheChannelsOfItsPayType) {
    const std::string marker = entryText(SDKConfig::shared().strings().payTypeChannelMarker);
    const nlohmann::json channel{{"name", "Channel"}, {"type", "pay_" + marker}};
    server.control("POST", "order-answer", {{"channels", nlohmann::json::array({channel})}});
    struct Row {
        const char* name;
        bool mode;
        bool channelPays;
    };
    for (const Row& row : {Row{"in the mode", true, true}, Row{"outside the mode", false, false}}) {
        SCOPED_TRACE(row.name);
        ServerStrings strings;
        if (row.mode) {
            strings.channelPlatformCode = "channel-7";
        }
        // A channel platform code in the server strings is what switches the mode on; the second
        // row sets strings without one.
        SDKConfig::shared().setServerStrings(strings);
        ui.journal.clear();
        flow->payWithRequest(gemsRequest(), false);
        const auto channelPaid = [&] {
            return std::any_of(ui.journal.begin(), ui.journal.end(), [](const std::string& line) {
                return line.rfind("channel pay ", 0) == 0;
            });
        };
        // Either result ends the wait, so a wrong one is reported by the checks below and not as a
        // timeout. The idle run that follows gives a second, unwanted outcome the chance to
        // appear.
        ASSERT_TRUE(loop.runUntil([&] { return channelPaid() || hostPays() > 0; }));
        loop.runUntilIdle();
        EXPECT_EQ(channelPaid(), row.channelPays) << ::testing::PrintToString(ui.journal);
        if (row.channelPays) {
            // The channel platform pays the server's order, which stays the current request.
            ASSERT_TRUE(flow->currentRequest());
            const std::string order = flow->currentRequest()->serverOrderNumber.value_or("?");
            EXPECT_TRUE(
                ui.contains("channel pay " + std::string(kProduct) + " " + order + " 6.00 USD"))
                << ::testing::PrintToString(ui.journal);
        }
        // Outside the mode the channel's pay type is one the flow does not know.
        EXPECT_EQ(hostPays(), row.channelPays ? 0u : 1u) << ::testing::PrintToString(ui.journal);
    }
    // The config is shared, so the channel mode must not leak into the tests that run after this
    // one.
    SDKConfig::shared().setServerStrings({});
    EXPECT_TRUE(store->paymentQueue().transactions().empty());
    EXPECT_EQ(verifications(), 0u);
}

TEST_F(PurchaseFlowTest, ABuyWithoutAUserIsRefusedAsAMissingValue) {
    harness->sessions().clearCurrentUser();
    // This local channel hides the fixture's store of the same name, which is why the last check
    // goes through this->store.
    PayChannel store;
    store.type = "appstore";
    flow->payWithChannel(store, std::string(kProduct), std::string("PO-1"));
    const platform::Error missing =
        purchaseError(SDKConfig::shared(), PurchaseErrorCode::missingValue);
    EXPECT_TRUE(ui.contains("alert " + SDKConfig::shared().dialogTexts().alertTitle.value_or("") +
                            ": " + missing.message + " (40002)"))
        << ::testing::PrintToString(ui.journal);
    EXPECT_TRUE(this->store->paymentQueue().transactions().empty());
}

}  // namespace
}  // namespace sdk::testing
