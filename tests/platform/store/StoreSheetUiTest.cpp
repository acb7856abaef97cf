#include "tests/platform/store/StoreTestBench.h"

#include "platform/store/PurchaseSheet.h"
#include "platform/store/RatingSheet.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/ImageComparison.h"

namespace {

using namespace storetest;
using platform::ui::HeadlessDriver;
using platform::ui::Label;
using State = TransactionState;

std::string textOf(const HeadlessDriver& driver, const std::string& id) {
    const auto* label = dynamic_cast<const Label*>(driver.find(id));
    return label ? label->text() : "<none>";
}

TEST(PurchaseSheetUiTest, ShowsTheProductAndBuysOnlyWhenTapped) {
    HeadlessDriver driver;
    StoreBench bench;
    installPurchaseSheet(*bench.store);
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    bench.queue().addPayment({"gems.60", 1, "order S-7"});
    driver.runUntilIdle();

    EXPECT_EQ(textOf(driver, "store.purchase.title"), "Confirm Your Purchase");
    EXPECT_EQ(textOf(driver, "store.purchase.product"), "60 Gems");
    EXPECT_EQ(textOf(driver, "store.purchase.description"), "A pouch of gems");
    EXPECT_EQ(textOf(driver, "store.purchase.price"), "$4.99");
    testsupport::TempDir out;
    const auto snapshot = platform::ui::compareWithReference(
        driver.render(),
        std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/store-purchase-sheet.png",
        (out.path() / "snapshots").string(), 8, 40);
    EXPECT_TRUE(snapshot.matches) << snapshot.message;

    driver.advance(std::chrono::minutes(10));  // an open sheet waits for the user
    EXPECT_EQ(observer.updatedStates(), std::vector{State::purchasing});
    ASSERT_TRUE(driver.tapById("store.purchase.buy"));
    driver.runUntilIdle();
    EXPECT_EQ(observer.updatedStates(), (std::vector{State::purchasing, State::purchased}));
    EXPECT_EQ(driver.find("store.purchase.buy"), nullptr) << "the sheet closes";
    EXPECT_FALSE(driver.tapById("store.purchase.buy"));
}

TEST(PurchaseSheetUiTest, CancelFailsThePaymentAsCancelled) {
    HeadlessDriver driver;
    StoreBench bench;
    installPurchaseSheet(*bench.store);
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    bench.queue().addPayment({"noads", 1, std::nullopt});
    driver.runUntilIdle();
    EXPECT_EQ(textOf(driver, "store.purchase.price"), "EUR 2.00");
    ASSERT_TRUE(driver.tapById("store.purchase.cancel"));
    driver.runUntilIdle();
    EXPECT_EQ(observer.last()->transactionState(), State::failed);
    EXPECT_EQ(observer.last()->error()->code, 2);
    EXPECT_EQ(driver.find("store.purchase.cancel"), nullptr);
}

TEST(PurchaseSheetUiTest, PricesShowAtLeastTwoDecimals) {
    const struct {
        const char* price;
        PriceLocale locale;
        const char* shown;
    } cases[] = {{"4.99", {"USD", "$"}, "$4.99"},
                 {"6", {"USD", "$"}, "$6.00"},
                 {"0.5", {"GBP", "£"}, "£0.50"},
                 {"0.125", {"KWD", "KWD"}, "KWD 0.125"}};
    for (const auto& c : cases) {
        Product product;
        product.price = *Decimal::parse(c.price);
        product.priceLocale = c.locale;
        EXPECT_EQ(displayPrice(product), c.shown);
    }
}

TEST(RatingSheetUiTest, ATapOnAStarRatesAndTheSheetWaitsForTheInterval) {
    HeadlessDriver driver;
    StoreBench bench;
    installRatingSheet(*bench.store, "Sky Harbor");
    ReviewPrompt& prompt = bench.store->reviewPrompt();
    ASSERT_TRUE(prompt.requestReview());
    driver.runUntilIdle();
    EXPECT_EQ(textOf(driver, "store.review.title"), "Enjoying Sky Harbor?");
    ASSERT_TRUE(driver.tapById("store.review.star4"));
    driver.runUntilIdle();
    EXPECT_EQ(prompt.lastRating(), 4);
    EXPECT_EQ(driver.find("store.review.star1"), nullptr);

    EXPECT_FALSE(prompt.requestReview());
    driver.runUntilIdle();
    EXPECT_EQ(driver.find("store.review.star1"), nullptr) << "not again within the interval";

    bench.now += std::chrono::hours(24);
    ASSERT_TRUE(prompt.requestReview());
    driver.runUntilIdle();
    ASSERT_TRUE(driver.tapById("store.review.notNow"));
    driver.runUntilIdle();
    EXPECT_EQ(driver.find("store.review.notNow"), nullptr);
    EXPECT_EQ(prompt.lastRating(), 4);
    EXPECT_EQ(prompt.lastShown(), bench.now);
}

}  // namespace
