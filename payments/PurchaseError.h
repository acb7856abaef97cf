#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Error.h"

namespace sdk {

class SDKConfig;

// The store side's own failures, each with the configured text of its code.
enum class PurchaseErrorCode : long {
    busy = 40001,
    missingValue = 40002,  // a buy without product id, order number or user
    unused40003 = 40003,
    productNotFound = 40004,
    unused40005 = 40005,
    verificationFailed = 40006,
    productRequestFailed = 40007,
    notSetUp = 40008,
    unfinishedPurchase = 40009,
};

// The error of a code: the configured purchase domain, the code and its text; a code outside
// 40001 to 40009 gets an empty text.
platform::Error purchaseError(const SDKConfig& config, long code);
platform::Error purchaseError(const SDKConfig& config, PurchaseErrorCode code);
bool isPurchaseError(const SDKConfig& config, const platform::Error& error, PurchaseErrorCode code);

// A small log channel for purchase lines: "[IAP]:" and the line go to the sink the purchase
// manager's delegate installs, while enabled. Main thread.
class PurchaseLog {
  public:
    using Sink = std::function<void(const std::string& line)>;

    PurchaseLog() = delete;

    static bool logEnabled();
    static void setLogEnabled(bool enabled);
    static void setSink(Sink sink);
    static void log(const std::string& line);
};

// What a log line shows of a secret text (a receipt, a payment's user name): the configured
// mask text, never the text itself.
std::string maskedForLog(const std::string& secret);

}  // namespace sdk
