#include "tests/platform/store/StoreTestBench.h"

#include "platform/runtime/Bundle.h"
#include "platform/store/receipt/ReceiptSignature.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using namespace storetest;

// The game's own bundle, as the build lays it out.
class BundledStoreTest : public ::testing::Test {
  protected:
    BundledStoreTest() { platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR)); }
    ~BundledStoreTest() override {
        platform::MainLoop::shared().runUntilIdle();
        platform::Bundle::setMain(std::nullopt);
    }
    testsupport::ScopedContainer container_;
};

TEST_F(BundledStoreTest, TheGamesStoreSellsWhatTheGameBuysAndSignsWithItsKey) {
    testing::internal::CaptureStderr();
    Store& store = Store::shared();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the bundled files load cleanly";
    EXPECT_EQ(&Store::shared(), &store) << "one store per container";
    EXPECT_EQ(store.receiptPath().parent_path(), container_.path() / "Library/Store");
    const Product* gems = store.catalogue().product("com.example.skyharbor.gems60");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->price.stringValue(), "6");
    EXPECT_EQ(gems->priceLocale.currencyCode, "USD");

    const testsupport::ScopedEnvironment confirm(PurchaseConfirmation::answerEnvironmentVariable,
                                                 "confirm");
    RecordingObserver observer;
    PaymentQueue::shared().addTransactionObserver(&observer);
    PaymentQueue::shared().addPayment(Payment::forProduct(*gems));
    platform::MainLoop::shared().runUntilIdle();
    PaymentQueue::shared().removeTransactionObserver(&observer);
    ASSERT_EQ(observer.last()->transactionState(), TransactionState::purchased);

    const auto payload = ReceiptSignature(store.configuration().receiptKey)
                             .verifyDocument(*platform::AtomicFile::read(store.receiptPath()));
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["bundle_id"], "com.example.skyharbor");
    EXPECT_EQ((*payload)["in_app"][0]["product_id"], "com.example.skyharbor.gems60");
}

TEST_F(BundledStoreTest, AnotherContainerHasAStoreOfItsOwn) {
    Store& first = Store::shared();
    testsupport::ScopedContainer other;
    EXPECT_NE(&Store::shared(), &first);
}

}  // namespace
