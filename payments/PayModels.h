#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// One way to pay an order, as the server's create-order answer lists it.
struct PayChannel {
    // Selecting the channel shows the two-row header of the chooser.
    bool showsHeader = false;
    std::optional<std::string> name;
    std::optional<std::string> iconURL;
    // Pay-type code, searched for the store and web markers.
    std::optional<std::string> type;
    // The page opened for a web payment.
    std::optional<std::string> payURL;
    // Shown under the name; may mark a part to highlight.
    std::optional<std::string> tagText;
    std::optional<std::string> detailText;
    // Shown on the pay button while the channel is selected.
    std::optional<std::string> price;
    std::optional<std::string> noteText;

    static const FieldTable<PayChannel>& fields();
    // The configured key map, CoreStringTable::payChannelKeyMap.
    static const nlohmann::json& keyMapping();
};

// The server's answer to a create-order call.
struct PayOrder {
    // A single-channel order opens the chooser when the channel has a tag or the order a note.
    bool showsChooser = false;
    std::optional<std::string> currency;
    std::optional<std::string> serverOrderNumber;
    // In display order.
    std::vector<PayChannel> channels;
    // The pay button's fallback when price is absent.
    std::optional<std::string> amount;
    std::optional<std::string> price;
    std::optional<std::string> detailText;
    std::optional<std::string> noteText;

    static const FieldTable<PayOrder>& fields();
    static const nlohmann::json& keyMapping();
};

// The body of a receipt verification call.
struct PurchaseReceiptInfo {
    std::optional<std::string> orderNumber;
    // Base64 store receipt.
    std::optional<std::string> receipt;
    std::optional<std::string> productIdentifier;
    std::optional<std::string> transactionIdentifier;
    std::optional<std::string> currency;
    // The purchase's price text.
    std::optional<std::string> amount;

    static const FieldTable<PurchaseReceiptInfo>& fields();
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
