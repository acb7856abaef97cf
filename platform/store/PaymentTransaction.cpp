#include "platform/store/PaymentTransaction.h"

#include "platform/runtime/JsonLookup.h"
#include "platform/store/Product.h"

#include <array>

namespace platform::store {
namespace {

constexpr std::array<const char*, 5> stateNames = {"purchasing", "purchased", "failed", "restored",
                                                   "deferred"};

std::optional<TransactionState> stateNamed(const std::string& name) {
    for (std::size_t i = 0; i < stateNames.size(); ++i) {
        if (name == stateNames[i]) {
            return static_cast<TransactionState>(i);
        }
    }
    return std::nullopt;
}

std::int64_t millisecondsOf(WallClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

Payment Payment::forProduct(const Product& product) {
    return Payment{product.productIdentifier, 1, std::nullopt};
}

const char* transactionStateName(TransactionState state) {
    return stateNames.at(static_cast<std::size_t>(state));
}

nlohmann::json PaymentTransaction::toJson() const {
    nlohmann::json stored = {{"key", fields_.queueKey},
                             {"product", fields_.payment.productIdentifier},
                             {"quantity", fields_.payment.quantity},
                             {"state", transactionStateName(fields_.state)}};
    if (fields_.payment.applicationUsername) {
        stored["applicationUsername"] = *fields_.payment.applicationUsername;
    }
    if (fields_.transactionIdentifier) {
        stored["id"] = *fields_.transactionIdentifier;
    }
    if (fields_.transactionDate) {
        stored["dateMs"] = millisecondsOf(*fields_.transactionDate);
    }
    if (fields_.error) {
        stored["error"] = {{"domain", fields_.error->domain},
                           {"code", fields_.error->code},
                           {"message", fields_.error->message}};
    }
    if (fields_.originalTransactionIdentifier) {
        stored["originalId"] = *fields_.originalTransactionIdentifier;
    }
    return stored;
}

TransactionRef PaymentTransaction::fromJson(const nlohmann::json& stored, std::string& problem) {
    Fields fields;
    const auto key = textAt(stored, "key");
    const auto product = textAt(stored, "product");
    const auto state = textAt(stored, "state");
    const nlohmann::json& quantity = valueAt(stored, "quantity");
    if (!key || key->empty() || !product || !state || !stateNamed(*state) ||
        !quantity.is_number_integer() || quantity.get<std::int64_t>() < 1 ||
        quantity.get<std::int64_t>() > 10) {
        problem = "needs a key, a product, a known state and a quantity of 1 to 10";
        return nullptr;
    }
    fields.queueKey = *key;
    fields.payment = {*product, quantity.get<int>(), textAt(stored, "applicationUsername")};
    fields.state = *stateNamed(*state);
    fields.transactionIdentifier = textAt(stored, "id");
    fields.originalTransactionIdentifier = textAt(stored, "originalId");
    if (const nlohmann::json& date = valueAt(stored, "dateMs"); date.is_number_integer()) {
        fields.transactionDate =
            WallClock::time_point(std::chrono::milliseconds(date.get<std::int64_t>()));
    }
    if (const nlohmann::json& error = valueAt(stored, "error"); error.is_object()) {
        const nlohmann::json& code = valueAt(error, "code");
        fields.error = Error{textAt(error, "domain").value_or(""),
                             code.is_number_integer() ? code.get<long>() : 0,
                             textAt(error, "message").value_or("")};
    }
    return std::make_shared<const PaymentTransaction>(std::move(fields));
}

}  // namespace platform::store
