#pragma once

#include "platform/runtime/Error.h"
#include "platform/store/Product.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::store {

class Store;
class StoreRequest;

// Hears how a store request ends, on the main loop. The delegate outlives the request or
// cancels it first.
class RequestDelegate {
  public:
    virtual ~RequestDelegate() = default;
    virtual void requestDidFinish(StoreRequest& request) { (void)request; }
    virtual void requestDidFail(StoreRequest& request, const Error& error) {
        (void)request;
        (void)error;
    }
};

// An asynchronous question to the store. start() runs it once; its results come later, on the
// main loop, and the request keeps itself alive until they have been delivered. cancel() stops
// any result from being delivered. Main thread.
class StoreRequest : public std::enable_shared_from_this<StoreRequest> {
  public:
    virtual ~StoreRequest() = default;
    StoreRequest(const StoreRequest&) = delete;
    StoreRequest& operator=(const StoreRequest&) = delete;

    void start();
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

  protected:
    explicit StoreRequest(Store& store) : store_(store) {}
    // Runs on the main loop after start(), unless cancelled.
    virtual void perform() = 0;
    // Calls into the delegate, keeping an exception from leaving the main loop's task.
    template <class Call>
    void tell(RequestDelegate* delegate, Call call);

    Store& store_;

  private:
    bool started_ = false;
    bool cancelled_ = false;
};

struct ProductsResponse {
    std::vector<Product> products;                // in the order the catalogue lists them
    std::vector<std::string> invalidIdentifiers;  // asked for, but not in the catalogue
};

class ProductsRequest;

class ProductsRequestDelegate : public RequestDelegate {
  public:
    virtual void productsRequestDidReceiveResponse(ProductsRequest& request,
                                                   const ProductsResponse& response) = 0;
};

// Looks products up in the catalogue: the delegate hears the response and then
// requestDidFinish, or requestDidFail (a test control) and nothing else.
class ProductsRequest : public StoreRequest {
  public:
    ProductsRequest(Store& store, std::set<std::string> productIdentifiers);

    void setDelegate(ProductsRequestDelegate* delegate) { delegate_ = delegate; }
    const std::set<std::string>& productIdentifiers() const { return identifiers_; }

  private:
    void perform() override;

    std::set<std::string> identifiers_;
    ProductsRequestDelegate* delegate_ = nullptr;
};

// Makes the receipt file again from what the app holds: requestDidFinish once it is written
// (or, with the receiptMissing control, left absent), requestDidFail (code 16 when the user
// dismisses the sign-in; any code by a test control) otherwise.
class ReceiptRefreshRequest : public StoreRequest {
  public:
    explicit ReceiptRefreshRequest(Store& store) : StoreRequest(store) {}

    void setDelegate(RequestDelegate* delegate) { delegate_ = delegate; }

  private:
    void perform() override;

    RequestDelegate* delegate_ = nullptr;
};

}  // namespace platform::store
