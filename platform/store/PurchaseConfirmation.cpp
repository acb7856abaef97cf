#include "platform/store/PurchaseConfirmation.h"

#include "platform/runtime/MainLoop.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

namespace platform::store {

void PurchaseConfirmation::ask(const Product& product, const Payment& payment,
                               Answer completion) const {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    Answer answer = [answered, completion = std::move(completion)](bool confirmed) {
        if (!answered->exchange(true)) {
            MainLoop::shared().post([completion, confirmed] { completion(confirmed); });
        }
    };
    if (sheet_) {
        sheet_(product, payment, std::move(answer));
        return;
    }
    const char* setting = std::getenv(answerEnvironmentVariable);
    if (!setting) {
        std::cerr << "PurchaseConfirmation: no purchase sheet and no " << answerEnvironmentVariable
                  << " setting; the purchase of " << product.productIdentifier << " is cancelled\n";
    }
    answer(setting && std::string_view(setting) == "confirm");
}

}  // namespace platform::store
