#include "platform/store/Store.h"

#include "platform/runtime/AppContainer.h"
#include "platform/runtime/Bundle.h"
#include "platform/store/PaymentQueue.h"

#include <iostream>
#include <map>
#include <system_error>

namespace platform::store {

Store::Store(StoreConfiguration configuration, std::filesystem::path folder, Clock clock)
    : configuration_(std::move(configuration)),
      catalogue_(ProductCatalogue::load(configuration_.catalogueFile)),
      clock_(std::move(clock)),
      receipt_(folder / "receipt", configuration_.receiptKey, configuration_.bundleIdentifier),
      reviewPrompt_(folder / "review.json", configuration_.reviewPromptInterval, clock_),
      queue_(std::make_unique<PaymentQueue>(*this, folder)) {
    // A kill between keeping a change of the queue and writing the receipt leaves the receipt
    // behind; write it again from what the queue kept.
    std::error_code ignored;
    if ((std::filesystem::exists(receiptPath(), ignored) || !queue_->heldPurchases().empty()) &&
        !testControls().receiptMissing) {
        if (const auto error = updateReceipt()) {
            std::cerr << "Store: cannot write the receipt: " << error->message << "\n";
        }
    }
}

Store::~Store() = default;

Store& Store::shared() {
    static std::map<std::filesystem::path, std::unique_ptr<Store>> stores;
    const AppContainer container = AppContainer::current();
    std::unique_ptr<Store>& store = stores[container.root()];
    if (!store) {
        store = std::make_unique<Store>(StoreConfiguration::fromBundle(Bundle::main()),
                                        container.store());
    }
    return *store;
}

std::shared_ptr<ProductsRequest> Store::makeProductsRequest(std::set<std::string> identifiers) {
    return std::make_shared<ProductsRequest>(*this, std::move(identifiers));
}

std::shared_ptr<ReceiptRefreshRequest> Store::makeReceiptRefreshRequest() {
    return std::make_shared<ReceiptRefreshRequest>(*this);
}

void Store::setTestControls(std::optional<StoreTestControls> controls) {
    testControls_ = std::move(controls);
}

StoreTestControls Store::testControls() const {
    return testControls_ ? *testControls_ : StoreTestControls::fromEnvironment();
}

std::optional<Error> Store::updateReceipt() {
    if (testControls().receiptMissing) {
        receipt_.remove();
        return std::nullopt;
    }
    return receipt_.write(queue_->heldPurchases(), now());
}

}  // namespace platform::store
