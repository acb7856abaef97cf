#include "platform/store/PurchaseSheet.h"

#include "platform/store/Store.h"
#include "platform/store/StoreSheet.h"
#include "platform/ui/Label.h"

namespace platform::store {

std::string displayPrice(const Product& product) {
    std::string amount = product.price.stringValue();
    if (product.price.places() == 0) {
        amount += ".00";
    } else if (product.price.places() == 1) {
        amount += '0';
    }
    const PriceLocale& locale = product.priceLocale;
    std::string text = locale.currencySymbol;
    if (locale.currencySymbol == locale.currencyCode) {
        text += ' ';
    }
    text += amount;
    return text;
}

void installPurchaseSheet(Store& store) {
    store.purchaseConfirmation().setSheet([](const Product& product, const Payment&,
                                             PurchaseConfirmation::Answer answer) {
        auto sheet = std::make_shared<StoreSheet>();
        sheet->addText("Confirm Your Purchase", ui::Font::boldSystem(17), "store.purchase.title");
        sheet->addText(product.localizedTitle, ui::Font::system(15, ui::FontWeight::semibold),
                       "store.purchase.product");
        auto description = sheet->addText(product.localizedDescription, ui::Font::system(13),
                                          "store.purchase.description");
        description->setTextColor(ui::Color::gray(0.4));
        sheet->addText(displayPrice(product), ui::Font::system(22, ui::FontWeight::semibold),
                       "store.purchase.price");
        sheet->addButtonRow({{"Cancel", "store.purchase.cancel", [answer] { answer(false); }},
                             {"Buy", "store.purchase.buy", [answer] { answer(true); }}});
        sheet->show();
    });
}

}  // namespace platform::store
