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
    if (const char* setting = std::getenv(answerEnvironmentVariable)) {
        answer(std::string_view(setting) == "confirm");
    } else if (sheet_) {
        try {
            sheet_(product, payment, answer);
        } catch (const std::exception& exception) {
            std::cerr << "PurchaseConfirmation: the purchase sheet failed (" << exception.what()
                      << "); the purchase of " << product.productIdentifier << " is cancelled\n";
            answer(false);
        }
    } else {
        std::cerr << "PurchaseConfirmation: no purchase sheet and no " << answerEnvironmentVariable
                  << " setting; the purchase of " << product.productIdentifier << " is cancelled\n";
        answer(false);
    }
}

}  // namespace platform::store
