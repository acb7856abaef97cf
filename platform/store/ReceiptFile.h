#pragma once

#include "platform/runtime/Error.h"
#include "platform/store/PaymentTransaction.h"
#include "platform/store/receipt/ReceiptSignature.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::store {

// One purchase as the receipt names it.
struct ReceiptEntry {
    std::optional<std::string> transactionIdentifier;
    std::string productIdentifier;
    std::optional<std::string> applicationUsername;
    WallClock::time_point purchaseDate;
    int quantity = 1;

    static ReceiptEntry of(const PaymentTransaction& transaction);
    // {"transaction_id", "product_id", "application_username", "purchase_date" (seconds since
    // 1970), "quantity"}; the optional members are left out when absent.
    nlohmann::json toJson() const;
    static std::optional<ReceiptEntry> fromJson(const nlohmann::json& entry);

    friend bool operator==(const ReceiptEntry&, const ReceiptEntry&) = default;
};

// The app's receipt file: the signed document (ReceiptSignature) of
//   {"bundle_id": ..., "receipt_creation_date": <seconds since 1970>, "in_app": [<entries>]}
// naming every purchase the app holds. The Base64 of its bytes is the receipt the app sends
// for verification. Written crash-safe and owner-only.
class ReceiptFile {
  public:
    ReceiptFile(std::filesystem::path file, std::string key, std::string bundleIdentifier);

    const std::filesystem::path& path() const { return file_; }
    // Answers nothing on success, else why the receipt could not be made or written.
    std::optional<Error> write(const std::vector<ReceiptEntry>& purchases,
                               WallClock::time_point now) const;
    void remove() const;
    // The file's bytes; nothing when there is no receipt.
    std::optional<std::string> read() const;

  private:
    std::filesystem::path file_;
    ReceiptSignature signature_;
    std::string bundleIdentifier_;
};

}  // namespace platform::store
