/*
 * Checks how order answers are read from JSON and receipt bodies written, which text each purchase
 * error code carries, and when the purchase log passes a line to its sink. Error texts are
 * compared with the shared configuration, not with copies. The log's sink and switch are static,
 * so that test puts them back itself.
 */
#include "payments/PayModels.h"

#include <gtest/gtest.h>

#include "foundation/config/SDKConfig.h"
#include "payments/PurchaseError.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;

TEST(PayModels, CreateOrderAnswersMapByTheConfiguredKeys) {
    // Mixes the forms a value can arrive in: the chooser flag is the text "1" while a header flag
    // is a real boolean, and prices come both as numbers and as texts.
    const json answer = json::parse(R"({
        "show_chooser": "1", "currency": "USD", "order_no": "PO1", "amount": 4.99,
        "price": "4.99", "detail": "d", "note": "n",
        "channels": [
            {"show_header": true, "name": "Store", "icon": "http://i", "type": "appstore",
             "pay_url": "", "tag": "t", "detail": "cd", "price": 4.99, "note": "cn"},
            "not a channel",
            {"name": "Web", "type": "web", "pay_url": "http://pay", "price": "5.00"}]})");
    const auto order = modelFromJson<PayOrder>(answer);
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->showsChooser);
    EXPECT_EQ(order->serverOrderNumber, "PO1");
    EXPECT_EQ(order->amount, "4.99") << "a number arrives as its exact decimal text";
    ASSERT_EQ(order->channels.size(), 2u) << "elements that are not objects are skipped";
    EXPECT_TRUE(order->channels[0].showsHeader);
    EXPECT_EQ(order->channels[0].iconURL, "http://i");
    EXPECT_EQ(order->channels[0].price, "4.99");
    // The text element between the two channels takes up no index, so the third element of the
    // list is channel 1.
    EXPECT_EQ(order->channels[1].payURL, "http://pay");
    EXPECT_EQ(order->channels[1].price, "5.00") << "a price text keeps its two decimals";
    // This channel has no "show_header" key, and an absent flag reads as false.
    EXPECT_FALSE(order->channels[1].showsHeader);

    const auto bare = modelFromJson<PayOrder>(json{{"order_no", "PO2"}});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->channels.empty()) << "no channel list reads as no channels";
}

TEST(PayModels, ReceiptInfoWritesTheVerificationBody) {
    // The values are given by position, so reordering the members would move them under other
    // keys. The comparison itself ignores key order.
    PurchaseReceiptInfo info{"PO1", "UkVD", "gems.60", "T1", "USD", "4.99"};
    EXPECT_EQ(toJson(info), (json{{"order_no", "PO1"},
                                  {"receipt", "UkVD"},
                                  {"product_id", "gems.60"},
                                  {"transaction_id", "T1"},
                                  {"currency", "USD"},
                                  {"amount", "4.99"}}));
}

TEST(PurchaseErrors, EachCodeHasItsConfiguredText) {
    const SDKConfig& config = SDKConfig::shared();
    const auto& texts = config.dialogTexts();
    struct Case {
        long code;
        std::optional<std::string> text;
    };
    // The codes just outside the range, 40000 and 40010, still give an error with its domain and
    // code, but an empty message.
    const std::vector<Case> cases = {
        {40001, texts.purchaseError40001Text},
        {40002, texts.purchaseError40002Text},
        {40003, texts.purchaseError40003Text},
        {40004, texts.purchaseError40004Text},
        {40005, texts.purchaseError40005Text},
        {40006, texts.purchaseError40006Text},
        {40007, texts.purchaseError40007Text},
        {40008, texts.purchaseError40008Text},
        {40009, texts.purchaseError40009Text},
        {40000, std::string()},
        {40010, std::string()},
    };
    for (const Case& c : cases) {
        const platform::Error error = purchaseError(config, c.code);
        EXPECT_EQ(error.domain, config.strings().purchaseErrorDomain.value_or("")) << c.code;
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message, c.text.value_or("")) << c.code;
        // A text missing from the configuration would compare equal to an empty message above, so
        // the nine known codes must also be non-empty.
        if (c.code >= 40001 && c.code <= 40009) {
            EXPECT_FALSE(error.message.empty()) << c.code;
        }
    }
}

TEST(PurchaseLog, SendsTaggedLinesOnlyWhileEnabled) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be taken out again before the test ends.
    PurchaseLog::setSink([&](const std::string& line) { lines.push_back(line); });
    PurchaseLog::log("one");
    PurchaseLog::setLogEnabled(false);
    PurchaseLog::log("two");
    // Switching the log back on keeps later tests in the same process from losing their lines.
    PurchaseLog::setLogEnabled(true);
    PurchaseLog::setSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"[IAP]:one"});
}

}  // namespace
}  // namespace sdk
