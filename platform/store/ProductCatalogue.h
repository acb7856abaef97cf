#pragma once

#include "platform/store/Product.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

// The products the store sells, read from a JSON file of the app bundle:
//   {"products": [{"id": "gems.60", "title": "60 Gems", "description": "A pouch of gems",
//                  "price": "4.99", "currency": "USD", "currencySymbol": "$",
//                  "type": "consumable"}]}
// "price" is decimal text, so that it stays exact; "currencySymbol" (default: the currency code)
// and "type" ("consumable", the default, or "nonConsumable") may be left out. An entry that
// breaks these rules, or repeats an identifier, is left out with one line on stderr naming it.
class ProductCatalogue {
  public:
    static constexpr std::size_t maxFileSize = 1024 * 1024;

    ProductCatalogue() = default;
    explicit ProductCatalogue(std::vector<Product> products);

    // A missing, oversized or broken file gives an empty catalogue and one line on stderr.
    static ProductCatalogue load(const std::filesystem::path& file);
    // `origin` names the source in the lines written about bad entries.
    static ProductCatalogue fromJson(const nlohmann::json& document, const std::string& origin);

    const std::vector<Product>& products() const { return products_; }
    // Nothing when the catalogue has no such product.
    const Product* product(std::string_view productIdentifier) const;

  private:
    std::vector<Product> products_;
};

}  // namespace platform::store
