#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace platform {
class Bundle;
}

namespace platform::store {

// What a store is set up with. In the app it comes from the bundle's store configuration file,
// `StoreConfiguration.json` at the top of the bundle:
//   {"catalogue": "StoreCatalogue.json", "receiptKey": "<shared secret>",
//    "reviewPromptIntervalSeconds": 10368000}
// "catalogue" is a file name inside the bundle (this one by default); "receiptKey" is the key
// receipts are signed with, the same one the publisher server is configured to check them
// with; the review prompt shows at most once per "reviewPromptIntervalSeconds" (default 120
// days).
struct StoreConfiguration {
    static constexpr const char* fileName = "StoreConfiguration.json";
    static constexpr const char* defaultCatalogueName = "StoreCatalogue.json";
    static constexpr std::chrono::seconds defaultReviewPromptInterval{120L * 24 * 3600};

    std::filesystem::path catalogueFile;
    std::string receiptKey;
    std::chrono::seconds reviewPromptInterval = defaultReviewPromptInterval;
    // Named in every receipt.
    std::string bundleIdentifier;

    // A missing or broken file, or a missing key, leaves the defaults (and no key: the store
    // then issues no receipts) with one line on stderr.
    static StoreConfiguration fromBundle(const Bundle& bundle);
};

}  // namespace platform::store
