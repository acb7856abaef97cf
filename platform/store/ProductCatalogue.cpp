#include "platform/store/ProductCatalogue.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"

#include <iostream>
#include <optional>
#include <set>
#include <system_error>

namespace platform::store {
namespace {

std::optional<Product> productFrom(const nlohmann::json& entry, std::string& problem) {
    Product product;
    const auto id = textAt(entry, "id");
    const auto title = textAt(entry, "title");
    const auto description = textAt(entry, "description");
    const auto price = textAt(entry, "price");
    const auto currency = textAt(entry, "currency");
    if (!id || id->empty() || !title || !description || !price || !currency || currency->empty()) {
        problem = "needs the texts \"id\", \"title\", \"description\", \"price\" and \"currency\"";
        return std::nullopt;
    }
    const std::optional<Decimal> amount = Decimal::parse(*price);
    if (!amount) {
        problem = "\"price\" is not plain decimal text: " + *price;
        return std::nullopt;
    }
    const nlohmann::json& type = valueAt(entry, "type");
    if (type.is_null() || type == "consumable") {
        product.type = ProductType::consumable;
    } else if (type == "nonConsumable") {
        product.type = ProductType::nonConsumable;
    } else {
        problem = "\"type\" is neither \"consumable\" nor \"nonConsumable\"";
        return std::nullopt;
    }
    product.productIdentifier = *id;
    product.localizedTitle = *title;
    product.localizedDescription = *description;
    product.price = *amount;
    product.priceLocale = {*currency, textAt(entry, "currencySymbol").value_or(*currency)};
    return product;
}

}  // namespace

ProductCatalogue::ProductCatalogue(std::vector<Product> products)
    : products_(std::move(products)) {}

ProductCatalogue ProductCatalogue::load(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > maxFileSize) {
        std::cerr << "ProductCatalogue: " << file.string()
                  << (error ? " is missing or unreadable" : " is larger than 1 MiB")
                  << "; the store sells nothing\n";
        return {};
    }
    const std::optional<std::string> text = AtomicFile::read(file);
    auto parsed = text ? BoundedJson::parse(*text)
                       : std::variant<nlohmann::json, BoundedJson::Fault>(nlohmann::json());
    if (const auto* fault = std::get_if<BoundedJson::Fault>(&parsed);
        fault && *fault == BoundedJson::Fault::tooDeep) {
        std::cerr << "ProductCatalogue: " << file.string() << " " << BoundedJson::describe(*fault)
                  << "; the store sells nothing\n";
        return {};
    }
    const auto* document = std::get_if<nlohmann::json>(&parsed);
    if (!document || !document->is_object() || !valueAt(*document, "products").is_array()) {
        std::cerr << "ProductCatalogue: " << file.string()
                  << " is not a JSON object with a \"products\" array; the store sells nothing\n";
        return {};
    }
    return fromJson(*document, file.string());
}

ProductCatalogue ProductCatalogue::fromJson(const nlohmann::json& document,
                                            const std::string& origin) {
    std::vector<Product> products;
    std::set<std::string, std::less<>> seen;
    const nlohmann::json& entries = valueAt(document, "products");
    if (!entries.is_array()) {
        return {};
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string problem;
        std::optional<Product> product = productFrom(entries[i], problem);
        if (product && !seen.insert(product->productIdentifier).second) {
            problem = "repeats the identifier " + product->productIdentifier;
            product.reset();
        }
        if (!product) {
            std::cerr << "ProductCatalogue: " << origin << ": product " << i
                      << " left out: " << problem << "\n";
            continue;
        }
        products.push_back(std::move(*product));
    }
    return ProductCatalogue(std::move(products));
}

const Product* ProductCatalogue::product(std::string_view productIdentifier) const {
    for (const Product& product : products_) {
        if (product.productIdentifier == productIdentifier) {
            return &product;
        }
    }
    return nullptr;
}

}  // namespace platform::store
