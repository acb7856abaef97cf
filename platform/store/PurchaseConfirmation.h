#pragma once

#include "platform/store/PaymentTransaction.h"
#include "platform/store/Product.h"

#include <functional>

namespace platform::store {

// Asks the user whether to buy: a sheet shows the product and its price and answers once. The
// UI layer installs the on-screen sheet (installPurchaseSheet); a test may install its own.
// For runs without a person, the environment variable STORE_PURCHASE_CONFIRMATION answers
// instead of any sheet: "confirm" buys, anything else cancels. With neither, the purchase is
// cancelled: nothing is bought unless someone said yes. Main thread.
class PurchaseConfirmation {
  public:
    static constexpr const char* answerEnvironmentVariable = "STORE_PURCHASE_CONFIRMATION";

    using Answer = std::function<void(bool confirmed)>;
    // Shows the question and calls `answer` once; any thread may call it, and only its first
    // call counts.
    using Sheet =
        std::function<void(const Product& product, const Payment& payment, Answer answer)>;

    void setSheet(Sheet sheet) { sheet_ = std::move(sheet); }
    bool hasSheet() const { return bool(sheet_); }

    // The completion runs once, later, on the main loop.
    void ask(const Product& product, const Payment& payment, Answer completion) const;

  private:
    Sheet sheet_;
};

}  // namespace platform::store
