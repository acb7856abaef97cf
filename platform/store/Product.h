#pragma once

#include "platform/store/Decimal.h"

#include <string>

namespace platform::store {

enum class ProductType {
    consumable = 0,     // bought again and again; leaves the receipt once finished
    nonConsumable = 1,  // bought once, stays in the receipt and comes back by a restore
};

// The currency a product is priced in.
struct PriceLocale {
    std::string currencyCode;    // ISO 4217, such as "USD"
    std::string currencySymbol;  // such as "$"; the code when the catalogue names none

    friend bool operator==(const PriceLocale&, const PriceLocale&) = default;
};

// One product of the store's catalogue.
struct Product {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    Decimal price;
    PriceLocale priceLocale;
    ProductType type = ProductType::consumable;

    friend bool operator==(const Product&, const Product&) = default;
};

}  // namespace platform::store
