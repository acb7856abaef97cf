#include "server/StoreReceiptKey.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/ServerLog.h"

namespace server {
namespace {

constexpr std::streamsize kMaxFileSize = 64 * 1024;

}  // namespace

std::string storeReceiptKey(const std::filesystem::path& storeConfiguration) {
    std::ifstream file(storeConfiguration, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMaxFileSize) + 1, '\0');
    file.read(text.data(), kMaxFileSize + 1);
    text.resize(static_cast<std::size_t>(file.gcount()));
    const nlohmann::json document = text.size() > static_cast<std::size_t>(kMaxFileSize)
                                        ? nlohmann::json(nullptr)
                                        : nlohmann::json::parse(text, nullptr, false);
    if (document.is_object() && document.value("receiptKey", nlohmann::json()).is_string() &&
        !document["receiptKey"].get_ref<const std::string&>().empty()) {
        return document["receiptKey"].get<std::string>();
    }
    ServerLog::line("no receiptKey in " + storeConfiguration.string() +
                    ": every store receipt will be refused");
    return {};
}

}  // namespace server
