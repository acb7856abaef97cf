#include "platform/store/StoreRequest.h"

#include "platform/runtime/MainLoop.h"
#include "platform/store/Store.h"
#include "platform/store/StoreError.h"

#include <iostream>

namespace platform::store {

void StoreRequest::start() {
    if (started_) {
        return;
    }
    started_ = true;
    MainLoop::shared().post([self = shared_from_this(), alive = store_.lifetime()] {
        if (!alive.expired() && !self->cancelled_) {
            self->perform();
        }
    });
}

template <class Call>
void StoreRequest::tell(RequestDelegate* delegate, Call call) {
    if (!delegate || cancelled_) {
        return;
    }
    try {
        call(*delegate);
    } catch (const std::exception& exception) {
        std::cerr << "StoreRequest: a delegate threw: " << exception.what() << "\n";
    } catch (...) {
        std::cerr << "StoreRequest: a delegate threw\n";
    }
}

ProductsRequest::ProductsRequest(Store& store, std::set<std::string> productIdentifiers)
    : StoreRequest(store), identifiers_(std::move(productIdentifiers)) {}

void ProductsRequest::perform() {
    if (const std::optional<long> code = store_.testControls().productsRequestFailureCode) {
        tell(delegate_, [&](RequestDelegate& delegate) {
            delegate.requestDidFail(*this, storeError(*code, "The products request failed."));
        });
        return;
    }
    ProductsResponse response;
    for (const Product& product : store_.catalogue().products()) {
        if (identifiers_.contains(product.productIdentifier)) {
            response.products.push_back(product);
        }
    }
    for (const std::string& identifier : identifiers_) {
        if (!store_.catalogue().product(identifier)) {
            response.invalidIdentifiers.push_back(identifier);
        }
    }
    tell(delegate_,
         [&](RequestDelegate&) { delegate_->productsRequestDidReceiveResponse(*this, response); });
    tell(delegate_, [&](RequestDelegate& delegate) { delegate.requestDidFinish(*this); });
}

void ReceiptRefreshRequest::perform() {
    if (const std::optional<long> code = store_.testControls().refreshFailureCode) {
        tell(delegate_, [&](RequestDelegate& delegate) {
            delegate.requestDidFail(*this, storeError(*code, "The receipt refresh failed."));
        });
        return;
    }
    if (const std::optional<Error> error = store_.updateReceipt()) {
        tell(delegate_, [&](RequestDelegate& delegate) { delegate.requestDidFail(*this, *error); });
        return;
    }
    tell(delegate_, [&](RequestDelegate& delegate) { delegate.requestDidFinish(*this); });
}

}  // namespace platform::store
