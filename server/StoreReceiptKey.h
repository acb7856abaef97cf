#pragma once

#include <filesystem>
#include <string>

namespace server {

// The key the local store signs its receipts with: "receiptKey" of the store's configuration
// file, the same file the app bundle carries. A missing or broken file, or one without the key,
// gives the empty key (every receipt is then refused) and one log line saying so.
std::string storeReceiptKey(const std::filesystem::path& storeConfiguration);

}  // namespace server
