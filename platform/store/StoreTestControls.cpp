/*
 * Builds the store's test settings from JSON, all or nothing: one bad member rejects the whole
 * object. `fromEnvironment` parses the variable's text and hands the result to `fromJson`, which
 * checks the member names first and then reads the values through two small helpers. The helpers
 * share a contract: an absent member succeeds and leaves its target alone, while one of the wrong
 * type fills `problem` and returns false.
 */
#include "platform/store/StoreTestControls.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

namespace platform::store {
namespace {

bool readCode(const nlohmann::json& controls, const char* name, std::optional<long>& code,
              std::string& problem) {
    if (!controls.contains(name)) {
        return true;
    }
    // Holds for signed and unsigned integers, but not for 7.0 or "7", so those are refused rather
    // than converted.
    if (!controls[name].is_number_integer()) {
        problem = '"';
        problem += name;
        problem += "\" is not an integer";
        return false;
    }
    code = controls[name].get<long>();
    return true;
}

bool readFlag(const nlohmann::json& controls, const char* name, bool& flag, std::string& problem) {
    if (!controls.contains(name)) {
        return true;
    }
    if (!controls[name].is_boolean()) {
        problem = '"';
        problem += name;
        problem += "\" is not true or false";
        return false;
    }
    flag = controls[name].get<bool>();
    return true;
}

}  // namespace

std::optional<StoreTestControls> StoreTestControls::fromJson(const nlohmann::json& controls,
                                                             std::string& problem) {
    if (!controls.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    static const std::map<std::string, PaymentOutcome> outcomes = {
        {"purchase", PaymentOutcome::purchase},
        {"fail", PaymentOutcome::fail},
        {"cancel", PaymentOutcome::cancel},
        {"defer", PaymentOutcome::defer}};
    // A new member has to be listed here as well as read below; without its entry it is refused as
    // unknown.
    static const std::set<std::string, std::less<>> known = {
        "payment",           "failureCode",        "omitTransactionIdentifier",
        "receiptMissing",    "refreshFailureCode", "productsRequestFailureCode",
        "restoreFailureCode"};
    // Names are checked before any value is read, so a misspelt member is reported instead of
    // silently leaving a default in force.
    for (const auto& [name, value] : controls.items()) {
        if (!known.contains(name)) {
            problem = "unknown member \"";
            problem += name;
            problem += '"';
            return std::nullopt;
        }
    }
    StoreTestControls result;
    if (controls.contains("payment")) {
        // A payment that is not a string takes the same way out as an unknown word, because
        // `get<std::string>()` would throw on it.
        const auto found = controls["payment"].is_string()
                               ? outcomes.find(controls["payment"].get<std::string>())
                               : outcomes.end();
        if (found == outcomes.end()) {
            problem = "\"payment\" is none of \"purchase\", \"fail\", \"cancel\", \"defer\"";
            return std::nullopt;
        }
        result.payment = found->second;
    }
    // `readCode` fills an optional but `result.failureCode` is a plain number, so it goes through
    // this local and becomes 0 when absent.
    std::optional<long> failureCode;
    // The chain stops at the first failure, so `problem` speaks of that one member, and the partly
    // filled result is dropped.
    if (!readCode(controls, "failureCode", failureCode, problem) ||
        !readFlag(controls, "omitTransactionIdentifier", result.omitTransactionIdentifier,
                  problem) ||
        !readFlag(controls, "receiptMissing", result.receiptMissing, problem) ||
        !readCode(controls, "refreshFailureCode", result.refreshFailureCode, problem) ||
        !readCode(controls, "productsRequestFailureCode", result.productsRequestFailureCode,
                  problem) ||
        !readCode(controls, "restoreFailureCode", result.restoreFailureCode, problem)) {
        return std::nullopt;
    }
    result.failureCode = failureCode.value_or(0);
    return result;
}

StoreTestControls StoreTestControls::fromEnvironment() {
    const char* text = std::getenv(environmentVariable);
    if (!text) {
        return {};
    }
    std::string problem;
    // With exceptions turned off, malformed text parses to a discarded value. That is not an
    // object, so `fromJson` refuses it like any other non-object.
    if (auto controls = fromJson(nlohmann::json::parse(text, nullptr, false), problem)) {
        return *controls;
    }
    std::cerr << "StoreTestControls: " << environmentVariable << " ignored: " << problem << "\n";
    return {};
}

}  // namespace platform::store
