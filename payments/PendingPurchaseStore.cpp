/*
 * Keeps pending purchases in a single keychain item and feeds them one at a time to a delegate for
 * verification. The record list is not cached: adding, updating or removing one record reads the
 * item with allRecords, edits that copy and writes it back whole through saveRecords. The
 * verification queue, by contrast, lives only in memory. verifyRecord stores the purchased state
 * before it queues a copy, and verificationFinished has to follow before the next one can start.
 * Finishing touches the queue alone, so the stored record stays until it is removed separately.
 */
#include "payments/PendingPurchaseStore.h"

#include <algorithm>

#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

// Both references are kept, not copied, so the config and keychain must outlive the store. Only an
// absent service or account selects the default; an empty string passed in is used as it is.
PendingPurchaseStore::PendingPurchaseStore(const SDKConfig& config,
                                           const platform::Keychain& keychain,
                                           std::optional<std::string> service,
                                           std::optional<std::string> account)
    : config_(config), keychain_(keychain) {
    const std::string bundle = platform::Bundle::main().bundleIdentifier();
    service_ = service ? *service : bundle + ".service";
    account_ = account ? *account : bundle + ".account";
}

std::vector<PurchaseTransactionRecord> PendingPurchaseStore::allRecords() const {
    std::vector<PurchaseTransactionRecord> records;
    const std::optional<std::string> item = keychain_.get(service_, account_);
    if (!item) {
        return records;
    }
    // Checked before parsing, so an oversized item costs no parse. Exactly 1024 * 1024 bytes still
    // passes.
    if (item->size() > kMaxItemSize) {
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().pendingPurchasesTooLargeLogText);
        return records;
    }
    auto parsed = platform::BoundedJson::parse(*item);
    const auto* array = std::get_if<nlohmann::json>(&parsed);
    if (!array || !array->is_array()) {
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().pendingPurchasesNotAListLogText);
        return records;
    }
    for (const nlohmann::json& stored : *array) {
        // Counts the records read so far, so malformed entries that were skipped do not use up the
        // limit.
        if (records.size() == kMaxRecords) {
            break;
        }
        // One malformed entry does not spoil the list: it is logged and left out, and the rest are
        // still returned.
        if (auto record = PurchaseTransactionRecord::fromDictionary(config_, stored)) {
            records.push_back(std::move(*record));
        } else {
            SDK_LOG(LogLevels::kError,
                    SDKConfig::shared().strings().pendingPurchasesMalformedRecordLogText);
        }
    }
    return records;
}

// Replaces the whole item, so callers pass the full list and not just the changed record. An empty
// list is stored as an empty array; only removeAllRecords deletes the item. A failed write is
// logged and not reported to the caller.
void PendingPurchaseStore::saveRecords(
    const std::vector<PurchaseTransactionRecord>& records) const {
    nlohmann::json stored = nlohmann::json::array();
    for (const PurchaseTransactionRecord& record : records) {
        stored.push_back(record.dictionaryRepresentation(config_));
    }
    if (const auto error = keychain_.set(service_, account_, platform::BoundedJson::text(stored))) {
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().pendingPurchasesNotSavedLogText,
                error->message);
    }
}

void PendingPurchaseStore::addRecord(const PurchaseTransactionRecord& record) const {
    std::vector<PurchaseTransactionRecord> records = allRecords();
    // A duplicate leaves the stored record untouched, even where the new one carries other field
    // values.
    if (std::any_of(records.begin(), records.end(),
                    [&](const auto& stored) { return stored.isSameRecord(record); })) {
        return;
    }
    records.push_back(record);
    saveRecords(records);
}

void PendingPurchaseStore::updateStatus(const PurchaseTransactionRecord& record) const {
    std::vector<PurchaseTransactionRecord> records = allRecords();
    // Searches from the back, so the newest of several equal records is updated. The iterator
    // points into the local copy, which is why saveRecords must follow.
    auto stored = std::find_if(records.rbegin(), records.rend(),
                               [&](const auto& r) { return r.isSameRecord(record); });
    if (stored == records.rend()) {
        return;
    }
    stored->status = record.status;
    // Error and transaction identifier are overwritten only when set, so an update that brings
    // just a status does not wipe what an earlier one stored.
    if (record.error) {
        stored->error = record.error;
    }
    if (record.transactionIdentifier) {
        stored->transactionIdentifier = record.transactionIdentifier;
    }
    saveRecords(records);
}

void PendingPurchaseStore::updateRetryCount(const PurchaseTransactionRecord& record) const {
    std::vector<PurchaseTransactionRecord> records = allRecords();
    auto stored = std::find_if(records.rbegin(), records.rend(),
                               [&](const auto& r) { return r.isSameRecord(record); });
    if (stored != records.rend()) {
        stored->retryCount = record.retryCount;
        saveRecords(records);
    }
}

// Drops all equal records, unlike the updates, which change only the last one. When nothing
// matched, the keychain is not written.
void PendingPurchaseStore::removeRecord(const PurchaseTransactionRecord& record) const {
    std::vector<PurchaseTransactionRecord> records = allRecords();
    const auto removed =
        std::erase_if(records, [&](const auto& stored) { return stored.isSameRecord(record); });
    if (removed > 0) {
        saveRecords(records);
    }
}

void PendingPurchaseStore::removeAllRecords() const {
    if (const auto error = keychain_.remove(service_, account_)) {
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().pendingPurchasesNotRemovedLogText,
                error->message);
    }
}

void PendingPurchaseStore::verifyRecord(const PurchaseTransactionRecord& record) {
    platform::assertMainThread();
    // The identifier must be present for this test: two absent ones compare equal, and a record
    // without one would be taken for another such record in the queue.
    if (record.transactionIdentifier &&
        std::any_of(verifyQueue_.begin(), verifyQueue_.end(), [&](const auto& queued) {
            return queued.transactionIdentifier == record.transactionIdentifier;
        })) {
        return;
    }
    std::vector<PurchaseTransactionRecord> records = allRecords();
    std::optional<PurchaseTransactionRecord> matched;
    for (auto stored = records.rbegin(); stored != records.rend(); ++stored) {
        // A record with a user name is compared by that alone and never falls back to the product.
        // With stored user names A and B for the same product, an incoming B picks the second
        // record.
        const bool same = record.applicationUsername()
                              ? stored->applicationUsername() == record.applicationUsername()
                              : stored->productIdentifier == record.productIdentifier;
        if (!same) {
            continue;
        }
        stored->transactionIdentifier = record.transactionIdentifier;
        stored->status = PurchaseRecordStatus::purchased;
        if (record.receipt) {
            stored->receipt = record.receipt;
        }
        matched = *stored;
        break;
    }
    PurchaseTransactionRecord queued = matched ? *matched : record;
    if (!matched) {
        queued.status = PurchaseRecordStatus::purchased;
        // Kept too, so that a kill before the verdict leaves it to be sent again.
        records.push_back(queued);
    }
    // Saved before the delegate is called: if the delegate removed the record during that call, a
    // later save of this local list would bring it back.
    saveRecords(records);
    verifyQueue_.push_back(queued);
    startVerification(queued);
}

void PendingPurchaseStore::verificationFinished(const PurchaseTransactionRecord& record) {
    auto queued = std::find_if(verifyQueue_.begin(), verifyQueue_.end(), [&](const auto& entry) {
        return entry.transactionIdentifier == record.transactionIdentifier;
    });
    if (queued != verifyQueue_.end()) {
        verifyQueue_.erase(queued);
    }
    // Cleared before the next start, because startVerification does nothing while the flag is set.
    isVerifying_ = false;
    // The next one in line goes now: a resend would find it queued and not hand it in again.
    if (!verifyQueue_.empty()) {
        startVerification(verifyQueue_.front());
    }
}

void PendingPurchaseStore::startVerification(const PurchaseTransactionRecord& record) {
    if (isVerifying_ || !delegate_) {
        return;
    }
    // Set before the call, so that a record handed in from within the delegate waits in the queue
    // instead of starting a second verification.
    isVerifying_ = true;
    delegate_->verifyRecord(record);
}

}  // namespace sdk
