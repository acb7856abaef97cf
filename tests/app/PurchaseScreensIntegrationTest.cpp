// A purchase through the store channel of the pay-method chooser, as a player makes it.

#include "tests/app/PurchaseScreensFixture.h"

namespace sdk::testing {
namespace {

class PurchaseScreensIntegrationTest : public PurchaseScreensFixture {};

TEST_F(PurchaseScreensIntegrationTest, TheStoreChannelPaysOnceTheSheetIsConfirmed) {
    payThroughChooser(key("payTypeAppStoreMarker"));
    ASSERT_TRUE(wait([this] { return driver.find("store.purchase.buy") != nullptr; }))
        << "the store's confirmation sheet";
    // The sheet is up but not yet confirmed, so this and the next check describe the moment before
    // any payment.
    EXPECT_EQ(chooser(), nullptr) << "the chooser closed before the channel was paid";
    EXPECT_TRUE(server.received(serverPath("verifyReceiptPath")).empty()) << "nothing paid yet";
    driver.tap(*driver.find("store.purchase.buy"));
    ASSERT_TRUE(wait([this] { return hostPays() > 0; })) << server.log();
    // Compares the whole journal, so a second pay callback fails the test as well as a wrong
    // verdict.
    EXPECT_EQ(journal, std::vector<std::string>{"host pay YES"});
    EXPECT_EQ(server.received(serverPath("verifyReceiptPath")).size(), 1u);
    EXPECT_EQ(deliveryCounts(), std::vector<int>{1});
    // Waited for, not checked at once, since the transaction may leave the queue after the game
    // has its callback.
    ASSERT_TRUE(wait([this] { return store->paymentQueue().transactions().empty(); }))
        << "finished after the verdict";
}

}  // namespace
}  // namespace sdk::testing
