/*
 * Builds and recognises the errors of the purchase side from configured texts, and holds the
 * switch and sink of the purchase log. An error is identified by domain and code together, and
 * both come from the same config for building and for checking. The log state is one object per
 * process, shared by the static PurchaseLog functions.
 */
#include "payments/PurchaseError.h"

#include <array>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/LogTexts.h"

namespace sdk {
namespace {

constexpr long kFirstCode = 40001;
constexpr long kLastCode = 40009;

struct PurchaseLogState {
    bool enabled = true;
    PurchaseLog::Sink sink;
};

// Never destroyed: objects of static storage may still log while the process exits.
PurchaseLogState& logState() {
    static PurchaseLogState* const state = new PurchaseLogState;
    return *state;
}

}  // namespace

platform::Error purchaseError(const SDKConfig& config, long code) {
    const DialogTexts& texts = config.dialogTexts();
    // Ordered by code, since the position is the code minus kFirstCode: 40001 reads entry 0 and
    // 40009 entry 8. A new code needs kLastCode raised and its text added in the same place.
    const std::array<const std::optional<std::string>*, kLastCode - kFirstCode + 1> descriptions{
        &texts.purchaseError40001Text, &texts.purchaseError40002Text, &texts.purchaseError40003Text,
        &texts.purchaseError40004Text, &texts.purchaseError40005Text, &texts.purchaseError40006Text,
        &texts.purchaseError40007Text, &texts.purchaseError40008Text, &texts.purchaseError40009Text,
    };
    std::string description;
    // The range check keeps the index inside the table. 40010 skips the lookup and yields an error
    // with that code and an empty text.
    if (code >= kFirstCode && code <= kLastCode) {
        description = entryText(*descriptions[std::size_t(code - kFirstCode)]);
    }
    return platform::Error{entryText(config.strings().purchaseErrorDomain), code,
                           std::move(description)};
}

platform::Error purchaseError(const SDKConfig& config, PurchaseErrorCode code) {
    return purchaseError(config, static_cast<long>(code));
}

bool isPurchaseError(const SDKConfig& config, const platform::Error& error,
                     PurchaseErrorCode code) {
    return error.code == static_cast<long>(code) &&
           error.domain == entryText(config.strings().purchaseErrorDomain);
}

bool PurchaseLog::logEnabled() {
    return logState().enabled;
}

void PurchaseLog::setLogEnabled(bool enabled) {
    logState().enabled = enabled;
}

void PurchaseLog::setSink(Sink sink) {
    logState().sink = std::move(sink);
}

void PurchaseLog::log(const std::string& line) {
    const PurchaseLogState& state = logState();
    // An empty sink would throw when called, so lines are dropped until one is installed.
    if (state.enabled && state.sink) {
        std::string tagged = "[IAP]:";
        tagged += line;
        state.sink(tagged);
    }
}

std::string maskedForLog(const std::string& secret) {
    // An empty text is returned as it is, so a log line still shows that the value was missing.
    return secret.empty() ? secret : LogTexts::shared()->maskText;
}

}  // namespace sdk
