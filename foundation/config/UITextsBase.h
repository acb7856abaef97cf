#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The texts that screens and payments share. Filled from the localized texts file in the
// language chosen once per process; a text the file lacks in that language stays absent.
struct UITextsBase {
    // Alerts.
    std::optional<std::string> alertTitle;
    std::optional<std::string> okButtonTitle;
    std::optional<std::string> cancelButtonTitle;

    // Descriptions of the purchase errors 40001 to 40009.
    std::optional<std::string> purchaseError40001Text;
    std::optional<std::string> purchaseError40002Text;
    std::optional<std::string> purchaseError40003Text;
    std::optional<std::string> purchaseError40004Text;
    std::optional<std::string> purchaseError40005Text;
    std::optional<std::string> purchaseError40006Text;
    std::optional<std::string> purchaseError40007Text;
    std::optional<std::string> purchaseError40008Text;
    std::optional<std::string> purchaseError40009Text;

    // Loading texts of the purchase states 1 to 4.
    std::optional<std::string> purchaseStateText1;
    std::optional<std::string> purchaseStateText2;
    std::optional<std::string> purchaseStateText3;
    std::optional<std::string> purchaseStateText4;

    static const FieldTable<UITextsBase>& fields();
};

}  // namespace sdk
