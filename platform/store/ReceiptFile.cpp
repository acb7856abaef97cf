#include "platform/store/ReceiptFile.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/store/StoreError.h"

#include <iostream>

namespace platform::store {
namespace {

std::int64_t secondsOf(WallClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

ReceiptEntry ReceiptEntry::of(const PaymentTransaction& transaction) {
    return ReceiptEntry{transaction.transactionIdentifier(),
                        transaction.payment().productIdentifier,
                        transaction.payment().applicationUsername,
                        transaction.transactionDate().value_or(WallClock::time_point()),
                        transaction.payment().quantity};
}

nlohmann::json ReceiptEntry::toJson() const {
    nlohmann::json entry = {{"product_id", productIdentifier},
                            {"purchase_date", secondsOf(purchaseDate)},
                            {"quantity", quantity}};
    if (transactionIdentifier) {
        entry["transaction_id"] = *transactionIdentifier;
    }
    if (applicationUsername) {
        entry["application_username"] = *applicationUsername;
    }
    return entry;
}

std::optional<ReceiptEntry> ReceiptEntry::fromJson(const nlohmann::json& entry) {
    const auto product = textAt(entry, "product_id");
    const nlohmann::json& date = valueAt(entry, "purchase_date");
    const nlohmann::json& quantity = valueAt(entry, "quantity");
    if (!product || !date.is_number_integer() || !quantity.is_number_integer() ||
        quantity.get<std::int64_t>() < 1 || quantity.get<std::int64_t>() > 10) {
        return std::nullopt;
    }
    return ReceiptEntry{
        textAt(entry, "transaction_id"), *product, textAt(entry, "application_username"),
        WallClock::time_point(std::chrono::seconds(date.get<std::int64_t>())), quantity.get<int>()};
}

ReceiptFile::ReceiptFile(std::filesystem::path file, std::string key, std::string bundleIdentifier)
    : file_(std::move(file)),
      signature_(std::move(key)),
      bundleIdentifier_(std::move(bundleIdentifier)) {}

std::optional<Error> ReceiptFile::write(const std::vector<ReceiptEntry>& purchases,
                                        WallClock::time_point now) const {
    nlohmann::json entries = nlohmann::json::array();
    for (const ReceiptEntry& purchase : purchases) {
        entries.push_back(purchase.toJson());
    }
    const std::optional<std::string> receipt =
        signature_.signDocument({{"bundle_id", bundleIdentifier_},
                                 {"receipt_creation_date", secondsOf(now)},
                                 {"in_app", std::move(entries)}});
    if (!receipt) {
        return storeError(StoreErrorCode::unknown, "the store has no key to sign receipts with");
    }
    return AtomicFile::write(file_, *receipt, AtomicFile::Mode::secret);
}

void ReceiptFile::remove() const {
    if (const auto error = AtomicFile::remove(file_)) {
        std::cerr << "ReceiptFile: " << error->message << "\n";
    }
}

std::optional<std::string> ReceiptFile::read() const {
    return AtomicFile::read(file_);
}

}  // namespace platform::store
