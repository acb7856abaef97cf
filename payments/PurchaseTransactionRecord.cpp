#include "payments/PurchaseTransactionRecord.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "payments/PurchaseError.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"

namespace sdk {
namespace {

constexpr auto kSameRecordWindow = std::chrono::seconds(60);
constexpr unsigned kHighestStatus = static_cast<unsigned>(PurchaseRecordStatus::verified);

std::optional<std::string> memberText(const nlohmann::json& object, const std::string& key) {
    return platform::textAt(object, key);
}

}  // namespace

PurchaseTransactionRecord PurchaseTransactionRecord::withProduct(
    const SDKConfig& config, std::string productId, std::optional<std::string> applicationUsername,
    Clock::time_point now) {
    PurchaseTransactionRecord record;
    record.productIdentifier = std::move(productId);
    record.createdAt = now;
    record.setApplicationUsername(config, std::move(applicationUsername));
    return record;
}

void PurchaseTransactionRecord::setApplicationUsername(const SDKConfig& config,
                                                       std::optional<std::string> text) {
    applicationUsername_ = std::move(text);
    if (!applicationUsername_) {
        return;
    }
    auto parsed = platform::BoundedJson::parse(*applicationUsername_);
    const auto* object = std::get_if<nlohmann::json>(&parsed);
    if (!object || !object->is_object()) {
        return;
    }
    const auto& strings = config.strings();
    price = memberText(*object, entryText(strings.paymentUsernameKey1));
    orderNumber = memberText(*object, entryText(strings.paymentUsernameKey2));
    userId = memberText(*object, entryText(strings.paymentUsernameKey3));
    currency = memberText(*object, entryText(strings.paymentUsernameKey4));
}

nlohmann::json PurchaseTransactionRecord::dictionaryRepresentation(const SDKConfig& config) const {
    const auto& strings = config.strings();
    nlohmann::json stored = nlohmann::json::object();
    stored[entryText(strings.recordProductIdKey)] = productIdentifier;
    if (applicationUsername_) {
        stored[entryText(strings.recordOrderKey)] = *applicationUsername_;
    }
    stored[entryText(strings.recordStatusKey)] = static_cast<unsigned>(status);
    if (createdAt) {
        stored[entryText(strings.recordDateKey)] =
            std::chrono::duration<double>(createdAt->time_since_epoch()).count();
    }
    // Kept so that a purchase resent after a restart finds its own transaction, and so that the
    // resend's limit for cancelled purchases is reached.
    if (transactionIdentifier) {
        stored[entryText(strings.recordTransactionIdKey)] = *transactionIdentifier;
    }
    stored[entryText(strings.recordRetryCountKey)] = retryCount;
    return stored;
}

std::optional<PurchaseTransactionRecord> PurchaseTransactionRecord::fromDictionary(
    const SDKConfig& config, const nlohmann::json& stored) {
    const auto& strings = config.strings();
    const auto product = platform::textAt(stored, entryText(strings.recordProductIdKey));
    if (!product) {
        return std::nullopt;
    }
    PurchaseTransactionRecord record;
    record.productIdentifier = *product;
    record.setApplicationUsername(config,
                                  platform::textAt(stored, entryText(strings.recordOrderKey)));
    const nlohmann::json& status = platform::valueAt(stored, entryText(strings.recordStatusKey));
    if (status.is_number_unsigned() && status.get<unsigned>() <= kHighestStatus) {
        record.status = static_cast<PurchaseRecordStatus>(status.get<unsigned>());
    }
    const nlohmann::json& date = platform::valueAt(stored, entryText(strings.recordDateKey));
    if (date.is_number()) {
        record.createdAt = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(date.get<double>())));
    }
    record.transactionIdentifier =
        platform::textAt(stored, entryText(strings.recordTransactionIdKey));
    const nlohmann::json& retries =
        platform::valueAt(stored, entryText(strings.recordRetryCountKey));
    if (retries.is_number_integer() && retries.get<long>() >= 0 && retries.get<long>() < 1000) {
        record.retryCount = retries.get<int>();
    }
    return record;
}

nlohmann::json PurchaseTransactionRecord::logForm(const SDKConfig& config) const {
    nlohmann::json form = dictionaryRepresentation(config);
    const std::string usernameKey = entryText(config.strings().recordOrderKey);
    if (form.contains(usernameKey)) {
        form[usernameKey] = maskedForLog(*applicationUsername_);
    }
    return form;
}

bool PurchaseTransactionRecord::isSameRecord(const PurchaseTransactionRecord& other) const {
    if (productIdentifier != other.productIdentifier) {
        return false;
    }
    if (transactionIdentifier && other.transactionIdentifier) {
        return *transactionIdentifier == *other.transactionIdentifier;
    }
    if (applicationUsername_ && other.applicationUsername_) {
        return *applicationUsername_ == *other.applicationUsername_;
    }
    if (orderNumber && other.orderNumber) {
        return *orderNumber == *other.orderNumber;
    }
    if (createdAt && other.createdAt) {
        const auto apart = *createdAt > *other.createdAt ? *createdAt - *other.createdAt
                                                         : *other.createdAt - *createdAt;
        return apart < kSameRecordWindow;
    }
    return false;
}

}  // namespace sdk
