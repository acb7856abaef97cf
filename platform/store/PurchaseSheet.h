#pragma once

#include "platform/store/Product.h"

#include <string>

namespace platform::store {

class Store;

// Shows the on-screen purchase sheet for the store's payments: the product, its description
// and price, and the buttons "Cancel" and "Buy" (accessibility ids "store.purchase.cancel"
// and "store.purchase.buy"; the texts are "store.purchase.title", "store.purchase.product",
// "store.purchase.description" and "store.purchase.price").
void installPurchaseSheet(Store& store);

// The price as the sheet shows it: the currency symbol, then the amount with at least two
// decimal places ("$4.99", "EUR 2.00").
std::string displayPrice(const Product& product);

}  // namespace platform::store
