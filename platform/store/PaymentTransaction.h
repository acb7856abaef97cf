#pragma once

#include "platform/runtime/Error.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace platform::store {

struct Product;

// A request to buy a product.
struct Payment {
    std::string productIdentifier;
    int quantity = 1;
    // Free text the app attaches to the payment (such as the order it pays); it comes back
    // with the transaction, across restarts, and is named in the receipt.
    std::optional<std::string> applicationUsername;

    static Payment forProduct(const Product& product);

    friend bool operator==(const Payment&, const Payment&) = default;
};

enum class TransactionState {
    purchasing = 0,  // added to the queue; the user has not decided yet
    purchased = 1,   // paid; in the receipt; waits for finishTransaction
    failed = 2,      // not paid (error says why); waits for finishTransaction
    restored = 3,    // an earlier purchase brought back by a restore
    deferred = 4,    // waits for someone else's approval
};

using WallClock = std::chrono::system_clock;

// One payment's progress through the payment queue. A transaction is an immutable snapshot:
// each change of state gives a new object that stands for the same transaction, so what an
// observer is handed never changes under it.
class PaymentTransaction {
  public:
    struct Fields {
        std::string queueKey;  // names the transaction inside the queue, with or without an id
        Payment payment;
        TransactionState state = TransactionState::purchasing;
        std::optional<std::string> transactionIdentifier;
        std::optional<WallClock::time_point> transactionDate;
        std::optional<Error> error;
        // A restored transaction: the identifier of the purchase it brings back.
        std::optional<std::string> originalTransactionIdentifier;
    };

    explicit PaymentTransaction(Fields fields) : fields_(std::move(fields)) {}

    const Payment& payment() const { return fields_.payment; }
    TransactionState transactionState() const { return fields_.state; }
    // Set from Purchased on; a test control can leave it out.
    const std::optional<std::string>& transactionIdentifier() const {
        return fields_.transactionIdentifier;
    }
    const std::optional<WallClock::time_point>& transactionDate() const {
        return fields_.transactionDate;
    }
    // Set when Failed.
    const std::optional<Error>& error() const { return fields_.error; }
    const std::optional<std::string>& originalTransactionIdentifier() const {
        return fields_.originalTransactionIdentifier;
    }
    const std::string& queueKey() const { return fields_.queueKey; }
    const Fields& fields() const { return fields_; }

    // The stored form, and back; nothing (and `problem` set) for a malformed one.
    nlohmann::json toJson() const;
    static std::shared_ptr<const PaymentTransaction> fromJson(const nlohmann::json& stored,
                                                              std::string& problem);

  private:
    Fields fields_;
};

using TransactionRef = std::shared_ptr<const PaymentTransaction>;

const char* transactionStateName(TransactionState state);

}  // namespace platform::store
