#pragma once

#include "platform/runtime/Error.h"
#include "platform/store/ProductCatalogue.h"
#include "platform/store/PurchaseConfirmation.h"
#include "platform/store/ReceiptFile.h"
#include "platform/store/ReviewPrompt.h"
#include "platform/store/StoreConfiguration.h"
#include "platform/store/StoreRequest.h"
#include "platform/store/StoreTestControls.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform::store {

class PaymentQueue;

// The local app store: a catalogue of products, the payment queue, the receipt and the review
// prompt of one app container. Its state lives in one folder: the unfinished transactions,
// the non-consumable purchases, the receipt and the review prompt's record, all owner-only.
// Main thread; every callback arrives on the main loop.
class Store {
  public:
    using Clock = ReviewPrompt::Clock;

    // `folder` holds the state (Library/Store of the container in the app). The clock tells
    // purchase and receipt times and spaces the review prompts.
    Store(
        StoreConfiguration configuration, std::filesystem::path folder,
        Clock clock = [] { return WallClock::now(); });
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The store of the current app container, set up from the main bundle's store
    // configuration; one per container, kept for the process's life.
    static Store& shared();

    const StoreConfiguration& configuration() const { return configuration_; }
    const ProductCatalogue& catalogue() const { return catalogue_; }
    PaymentQueue& paymentQueue() { return *queue_; }
    PurchaseConfirmation& purchaseConfirmation() { return confirmation_; }
    ReviewPrompt& reviewPrompt() { return reviewPrompt_; }

    // Where the receipt is; the file is missing until a purchase or a refresh makes it.
    const std::filesystem::path& receiptPath() const { return receipt_.path(); }

    std::shared_ptr<ProductsRequest> makeProductsRequest(std::set<std::string> identifiers);
    std::shared_ptr<ReceiptRefreshRequest> makeReceiptRefreshRequest();

    // Controls set here win; without them they are read from the environment at each use.
    void setTestControls(std::optional<StoreTestControls> controls);
    StoreTestControls testControls() const;

    WallClock::time_point now() const { return clock_(); }
    // Writes the receipt naming every purchase held now, or (with the receiptMissing control)
    // removes it. Answers nothing on success.
    std::optional<Error> updateReceipt();
    // Expires with the store; tasks it posts check it before they touch the store.
    std::weak_ptr<const bool> lifetime() const { return lifetime_; }

  private:
    StoreConfiguration configuration_;
    ProductCatalogue catalogue_;
    Clock clock_;
    ReceiptFile receipt_;
    PurchaseConfirmation confirmation_;
    ReviewPrompt reviewPrompt_;
    std::optional<StoreTestControls> testControls_;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
    std::unique_ptr<PaymentQueue> queue_;  // last: it writes the receipt when it loads
};

}  // namespace platform::store
