#include "platform/store/RatingSheet.h"

#include "platform/runtime/Bundle.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSheet.h"
#include "platform/ui/Label.h"

namespace platform::store {

std::string mainBundleAppName() {
    const nlohmann::json& info = Bundle::main().infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const auto name = textAt(info, key); name && !name->empty()) {
            return *name;
        }
    }
    return "this app";
}

void installRatingSheet(Store& store, const std::string& appName) {
    store.reviewPrompt().setPresenter([appName](ReviewPrompt::Done done) {
        auto sheet = std::make_shared<StoreSheet>();
        std::string title = "Enjoying ";
        title += appName;
        title += '?';
        sheet->addText(title, ui::Font::boldSystem(17), "store.review.title");
        sheet->addText("Tap a star to rate it.", ui::Font::system(13), "store.review.message");
        std::vector<StoreSheet::ButtonSpec> stars;
        for (int rating = 1; rating <= 5; ++rating) {
            stars.push_back({"\u2605", "store.review.star" + std::to_string(rating),
                             [done, rating] { done(rating); }});
        }
        sheet->addButtonRow(std::move(stars));
        sheet->addButtonRow({{"Not Now", "store.review.notNow", [done] { done(std::nullopt); }}});
        sheet->show();
    });
}

}  // namespace platform::store
