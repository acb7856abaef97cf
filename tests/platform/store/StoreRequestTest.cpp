#include "tests/platform/store/StoreTestBench.h"

#include "platform/store/StoreError.h"
#include "platform/store/receipt/ReceiptSignature.h"

namespace {

using namespace storetest;

struct RecordingDelegate : ProductsRequestDelegate {
    void productsRequestDidReceiveResponse(ProductsRequest&, const ProductsResponse& r) override {
        events.push_back("response");
        response = r;
    }
    void requestDidFinish(StoreRequest&) override { events.push_back("finish"); }
    void requestDidFail(StoreRequest&, const platform::Error& e) override {
        events.push_back("fail");
        error = e;
    }
    std::vector<std::string> events;
    ProductsResponse response;
    std::optional<platform::Error> error;
};

TEST(ProductsRequest, AnswersTheCataloguesProductsAndNamesTheUnknownOnes) {
    StoreBench bench;
    RecordingDelegate delegate;
    auto request = bench.store->makeProductsRequest({"noads", "gems.60", "gems.9999"});
    request->setDelegate(&delegate);
    request->start();
    request.reset();  // a started request keeps itself until it has answered
    EXPECT_TRUE(delegate.events.empty()) << "answers come on the main loop";
    bench.idle();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"response", "finish"}));
    ASSERT_EQ(delegate.response.products.size(), 2u);
    const Product& gems = delegate.response.products[0];
    EXPECT_EQ(gems.productIdentifier, "gems.60");
    EXPECT_EQ(gems.localizedTitle, "60 Gems");
    EXPECT_EQ(gems.localizedDescription, "A pouch of gems");
    EXPECT_EQ(gems.price.stringValue(), "4.99");
    EXPECT_EQ(gems.priceLocale, (PriceLocale{"USD", "$"}));
    EXPECT_EQ(delegate.response.products[1].price.stringValue(), "2");
    EXPECT_EQ(delegate.response.products[1].priceLocale, (PriceLocale{"EUR", "EUR"}));
    EXPECT_EQ(delegate.response.invalidIdentifiers, std::vector<std::string>{"gems.9999"});
}

TEST(ProductsRequest, ACancelledRequestTellsNothingAndAFailingOneOnlyFails) {
    StoreBench bench;
    RecordingDelegate cancelledDelegate;
    auto cancelled = bench.store->makeProductsRequest({"gems.60"});
    cancelled->setDelegate(&cancelledDelegate);
    cancelled->start();
    cancelled->cancel();

    bench.store->setTestControls(StoreTestControls{.productsRequestFailureCode = 7});
    RecordingDelegate failingDelegate;
    auto failing = bench.store->makeProductsRequest({"gems.60"});
    failing->setDelegate(&failingDelegate);
    failing->start();
    bench.idle();
    EXPECT_TRUE(cancelledDelegate.events.empty());
    EXPECT_EQ(failingDelegate.events, std::vector<std::string>{"fail"});
    EXPECT_EQ(failingDelegate.error->code, 7);
    EXPECT_EQ(failingDelegate.error->domain, storeErrorDomain);
}

TEST(ReceiptRefresh, WritesTheReceiptAgainUnlessAControlSaysOtherwise) {
    StoreBench bench;
    RecordingObserver observer;
    const TransactionRef bought = bench.buy(observer, "gems.60", "order S-5");
    std::filesystem::remove(bench.store->receiptPath());

    const struct {
        const char* name;
        StoreTestControls controls;
        std::vector<std::string> events;
        bool receiptAfter;
    } cases[] = {
        {"missing receipt stays missing", {.receiptMissing = true}, {"finish"}, false},
        {"sign-in dismissed", {.refreshFailureCode = 16}, {"fail"}, false},
        {"refresh works", {}, {"finish"}, true},
    };
    for (const auto& c : cases) {
        bench.store->setTestControls(c.controls);
        RecordingDelegate delegate;
        auto refresh = bench.store->makeReceiptRefreshRequest();
        refresh->setDelegate(&delegate);
        refresh->start();
        bench.idle();
        EXPECT_EQ(delegate.events, c.events) << c.name;
        EXPECT_EQ(std::filesystem::exists(bench.store->receiptPath()), c.receiptAfter) << c.name;
        if (delegate.error) {
            EXPECT_EQ(delegate.error->code, long(StoreErrorCode::refreshCancelled));
        }
    }
    const auto payload =
        ReceiptSignature(receiptKey)
            .verifyDocument(*platform::AtomicFile::read(bench.store->receiptPath()));
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["bundle_id"], "com.example.game");
    EXPECT_EQ((*payload)["in_app"][0]["transaction_id"], *bought->transactionIdentifier());
}

TEST(ReceiptRefresh, WithoutAKeyTheRefreshFailsAndNoReceiptIsMade) {
    StoreBench bench;
    StoreConfiguration keyless = bench.configuration();
    keyless.receiptKey.clear();
    Store store(keyless, bench.stateFolder());
    RecordingDelegate delegate;
    auto refresh = store.makeReceiptRefreshRequest();
    refresh->setDelegate(&delegate);
    refresh->start();
    bench.idle();
    EXPECT_EQ(delegate.events, std::vector<std::string>{"fail"});
    EXPECT_FALSE(std::filesystem::exists(store.receiptPath()));
}

TEST(ReceiptRefresh, AKillBetweenKeepingAPurchaseAndWritingTheReceiptIsMendedAtStart) {
    StoreBench bench;
    RecordingObserver observer;
    const TransactionRef bought = bench.buy(observer, "gems.60");
    std::filesystem::remove(bench.store->receiptPath());
    bench.reopen();
    const auto payload =
        ReceiptSignature(receiptKey)
            .verifyDocument(*platform::AtomicFile::read(bench.store->receiptPath()));
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["in_app"][0]["transaction_id"], *bought->transactionIdentifier());
}

}  // namespace
