#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform::store {

// How the store misbehaves on purpose, for tests and the demo. In a process the tests start,
// the environment variable STORE_TEST_CONTROLS holds them as a JSON object:
//   {"payment": "purchase" | "fail" | "cancel" | "defer", "failureCode": 0,
//    "omitTransactionIdentifier": true, "receiptMissing": true, "refreshFailureCode": 16,
//    "productsRequestFailureCode": 7, "restoreFailureCode": 7}
// Every member may be left out; the defaults are a store that works.
struct StoreTestControls {
    static constexpr const char* environmentVariable = "STORE_TEST_CONTROLS";

    // What a confirmed payment turns into.
    enum class PaymentOutcome {
        purchase,  // purchased
        fail,      // failed with failureCode
        cancel,    // failed as cancelled by the user
        defer,     // deferred, until PaymentQueue::resolveDeferredPayments
    };

    PaymentOutcome payment = PaymentOutcome::purchase;
    long failureCode = 0;
    // Purchased transactions come without a transaction identifier.
    bool omitTransactionIdentifier = false;
    // The store keeps no receipt file: purchases and refreshes leave it absent.
    bool receiptMissing = false;
    // Receipt refreshes, products requests and restores fail with this code.
    std::optional<long> refreshFailureCode = std::nullopt;
    std::optional<long> productsRequestFailureCode = std::nullopt;
    std::optional<long> restoreFailureCode = std::nullopt;

    // Nothing, and `problem` set, for anything but an object of the members above.
    static std::optional<StoreTestControls> fromJson(const nlohmann::json& controls,
                                                     std::string& problem);
    // From the environment variable; the defaults when it is unset, and also (with one line on
    // stderr) when it does not parse.
    static StoreTestControls fromEnvironment();
};

}  // namespace platform::store
