#pragma once

// A purchase flow of the test's own over a real store in the test's container, the SDK manager
// as its delegate and publisher-server as the server, with a guest logged in.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "payments/PurchaseFlowController.h"
#include "platform/runtime/Bundle.h"
#include "platform/store/Store.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/SharedBundle.h"

namespace sdk::testing {

inline constexpr const char* kProduct = "com.example.skyharbor.gems60";

inline PayRequest gemsRequest(const std::string& gameOrder = "G-1") {
    PayRequest request;
    request.gameOrderNumber = gameOrder;
    request.productId = kProduct;
    request.price = "6.00";
    request.productDescription = "60 gems";
    request.serverId = "s1";
    request.roleId = "r1";
    return request;
}

class PurchaseFlowFixture : public LoginServerFixture {
  protected:
    void SetUp() override {
        LoginServerFixture::SetUp();
        startManager(false);
        user = guestUser();
        SDKConfig::shared().setLoginState(LoginState::loggedIn);
        openStore();
    }
    void TearDown() override {
        flow.reset();
        purchases.reset();
        store.reset();
        LoginServerFixture::TearDown();
    }

    // The store, manager and flow of a fresh process on the same container.
    void openStore() {
        flow.reset();
        purchases.reset();
        store.reset();
        store = std::make_unique<platform::store::Store>(
            platform::store::StoreConfiguration::fromBundle(platform::Bundle::main()),
            harness->container() / "Library" / "Store");
        store->setTestControls(platform::store::StoreTestControls{});
        store->purchaseConfirmation().setSheet(
            [](const platform::store::Product&, const platform::store::Payment&,
               platform::store::PurchaseConfirmation::Answer answer) { answer(true); });
        purchases = std::make_unique<PurchaseManager>(SDKConfig::shared(), *store, keychain);
        flow = std::make_shared<PurchaseFlowController>(SDKConfig::shared(), harness->api(),
                                                        harness->sessions(), *purchases);
        PurchaseFlow::install(flow);
        flow->setDelegate(harness->managerPointer());
        flow->startStoreObserver();
    }
    std::size_t hostPays() const {
        return std::count_if(ui.journal.begin(), ui.journal.end(), [](const std::string& line) {
            return line.rfind("host pay", 0) == 0;
        });
    }
    // Then runs what the outcome posted, such as the manager's handling of the verdict.
    bool runUntilHostPays(std::size_t count = 1) {
        const bool paid =
            loop.runUntil([&] { return hostPays() >= count; }, std::chrono::seconds(20));
        loop.runUntilIdle();
        return paid;
    }
    std::size_t verifications() const {
        return server.received(serverPath("verifyReceiptPath")).size();
    }
    // Delivery counts of every transaction the server delivered.
    std::vector<int> deliveryCounts() const {
        std::vector<int> counts;
        const nlohmann::json deliveries = server.deliveries();
        for (const auto& delivery : deliveries) {
            counts.push_back(delivery["count"].get<int>());
        }
        return counts;
    }

    UserAccount user;
    // The keychain of the harness's container.
    platform::Keychain keychain;
    std::unique_ptr<platform::store::Store> store;
    std::unique_ptr<PurchaseManager> purchases;
    std::shared_ptr<PurchaseFlowController> flow;
};

}  // namespace sdk::testing
