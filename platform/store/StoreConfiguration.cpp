#include "platform/store/StoreConfiguration.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/JsonLookup.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace platform::store {

StoreConfiguration StoreConfiguration::fromBundle(const Bundle& bundle) {
    StoreConfiguration configuration;
    configuration.bundleIdentifier = bundle.bundleIdentifier();
    configuration.catalogueFile = bundle.path() / defaultCatalogueName;
    const std::filesystem::path file = bundle.path() / fileName;
    const std::optional<std::string> text = AtomicFile::read(file);
    std::string problem = "is missing or unreadable";
    const std::optional<nlohmann::json> parsed =
        text ? BoundedJson::parseObject(*text, problem) : std::nullopt;
    if (!parsed) {
        std::cerr << "StoreConfiguration: " << file.string() << " " << problem
                  << "; the store issues no receipts\n";
        return configuration;
    }
    const nlohmann::json& document = *parsed;
    if (const auto catalogue = textAt(document, "catalogue");
        catalogue && !catalogue->empty() &&
        std::filesystem::path(*catalogue).filename() == *catalogue) {
        configuration.catalogueFile = bundle.path() / *catalogue;
    }
    const nlohmann::json& interval = valueAt(document, "reviewPromptIntervalSeconds");
    constexpr std::uint64_t century = 100ULL * 366 * 24 * 3600;
    if (interval.is_number_unsigned() && interval.get<std::uint64_t>() <= century) {
        configuration.reviewPromptInterval =
            std::chrono::seconds(std::int64_t(interval.get<std::uint64_t>()));
    }
    configuration.receiptKey = textAt(document, "receiptKey").value_or("");
    if (configuration.receiptKey.empty()) {
        std::cerr << "StoreConfiguration: " << file.string()
                  << " names no \"receiptKey\"; the store issues no receipts\n";
    }
    return configuration;
}

}  // namespace platform::store
