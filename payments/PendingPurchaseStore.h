#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payments/PurchaseTransactionRecord.h"
#include "platform/keychain/Keychain.h"

namespace sdk {

class SDKConfig;

// Verifies one record with the server now; the purchase manager.
class PendingPurchaseStoreDelegate {
  public:
    virtual ~PendingPurchaseStoreDelegate() = default;
    virtual void verifyRecord(const PurchaseTransactionRecord& record) = 0;
};

// The store purchases the server has not decided on, kept as one keychain item (a JSON array
// of their stored forms, oldest first) that survives restarts and kills, and the queue that
// admits one verification at a time. Main thread.
class PendingPurchaseStore {
  public:
    // Items larger than this, or holding more records, are not read back whole.
    static constexpr std::size_t kMaxItemSize = 1024 * 1024;
    static constexpr std::size_t kMaxRecords = 500;

    // Without a service or account, the main bundle's identifier followed by ".service" and
    // ".account".
    PendingPurchaseStore(const SDKConfig& config, const platform::Keychain& keychain,
                         std::optional<std::string> service = std::nullopt,
                         std::optional<std::string> account = std::nullopt);

    const std::string& service() const { return service_; }
    const std::string& account() const { return account_; }
    void setDelegate(PendingPurchaseStoreDelegate* delegate) { delegate_ = delegate; }
    bool isVerifying() const { return isVerifying_; }

    // Empty when the item is missing or not an array of records.
    std::vector<PurchaseTransactionRecord> allRecords() const;
    void saveRecords(const std::vector<PurchaseTransactionRecord>& records) const;
    // Appended unless the same record is stored.
    void addRecord(const PurchaseTransactionRecord& record) const;
    // The last stored record that is the same takes the status (and the error, when set).
    void updateStatus(const PurchaseTransactionRecord& record) const;
    void updateRetryCount(const PurchaseTransactionRecord& record) const;
    void removeRecord(const PurchaseTransactionRecord& record) const;
    void removeAllRecords() const;

    // Matches the record to its stored one (by user name text, else by product), marks it
    // purchased and queues it; the first in line goes to the delegate when none is running.
    // A record already queued under the same transaction id is not queued again.
    void verifyRecord(const PurchaseTransactionRecord& record);
    // Takes the record out of the queue and hands the next one in line to the delegate.
    void verificationFinished(const PurchaseTransactionRecord& record);

  private:
    void startVerification(const PurchaseTransactionRecord& record);

    const SDKConfig& config_;
    const platform::Keychain& keychain_;
    std::string service_;
    std::string account_;
    std::vector<PurchaseTransactionRecord> verifyQueue_;
    bool isVerifying_ = false;
    PendingPurchaseStoreDelegate* delegate_ = nullptr;
};

}  // namespace sdk
