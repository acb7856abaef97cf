/*
 * Registers a table of named operations that unpack JSON arguments and pass them to the
 * attribution client. Set-up hands over the keys and starts the client once, guarded by a flag the
 * closure shares; the other operations do not check that flag. Events with only a user id are
 * built on the client's worker, the rest at once.
 */
#include "adapters/AttributionAdapter.h"

#include <utility>

#include "adapters/AdapterValues.h"
#include "platform/partners/AttributionClient.h"

namespace sdk {
namespace {

using json = nlohmann::json;
using namespace adapterValues;
using Client = platform::partners::AttributionClient;

// Used for the events that carry just the id; events with caller parameters put it under the other
// key below.
constexpr const char* kUserIdKey = "af_customer_user_id";
constexpr const char* kCustomUserIdKey = "uid";

// Logs the event with the customer's id, its values made on the client's worker.
void logWithCustomer(Client& client, std::string name, const json& userId) {
    // Copies the id as text before returning, since the worker may run after the argument is gone.
    // An id that is not text gives an event with an empty object.
    client.logEventDeferred(std::move(name), [userId = optionalText(userId)]() mutable {
        return objectWithText(kUserIdKey, std::move(userId));
    });
}

}  // namespace

void AttributionAdapter::registerAs(const std::string& className, std::shared_ptr<Client> client,
                                    platform::ClassRegistry& registry) {
    // Lives as long as the registered closure and belongs to this registration; the client is not
    // asked whether it runs.
    auto started = std::make_shared<bool>(false);
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(Client::kVersion); }},
         {"setUpWithDevKey:appId:value:",
          [client, started](const json& devKey, const json& appId, const json& startValue) {
              // The flag is set before the client is touched, so a set-up call made from within
              // this one also returns here.
              if (*started) {
                  return;
              }
              *started = true;
              client->setDevKey(text(devKey));
              client->setAppId(text(appId));
              // A strong pointer in a callback that the client stores would make the client own
              // itself and never be freed.
              std::weak_ptr<Client> weak = client;
              client->start([weak, startValue](std::optional<json> conversion) {
                  auto live = weak.lock();
                  // The start event needs both a conversion that is not null and a text to name
                  // it. A set-up that passed null as its value starts the client but logs nothing
                  // here.
                  if (live && conversion && !conversion->is_null() && startValue.is_string()) {
                      live->logEvent(text(startValue), json::object());
                  }
              });
          }},
         {"appsFlyerUID", [client] { return client->deviceId(); }},
         {"logLoginWithUserId:",
          [client](const json& userId) { logWithCustomer(*client, "af_login", userId); }},
         {"logRegisterWithUserId:",
          [client](const json& userId) {
              logWithCustomer(*client, "af_complete_registration", userId);
          }},
         {"logEvent:userId:",
          [client](const json& name, const json& userId) {
              logWithCustomer(*client, text(name), userId);
          }},
         {"logPurchaseEvent:order:currency:price:",
          [client](const json& name, const json& order, const json& currency, const json& amount) {
              json values = json::object();
              // Leaves the revenue key out when there is no number, where price would otherwise
              // put null.
              if (amount.is_number()) {
                  values["af_revenue"] = price(amount);
              }
              putText(values, "af_currency", currency);
              putText(values, "af_content_id", order);
              values["af_content_type"] = "vedEzad";
              client->logEvent(text(name), std::move(values));
          }},
         {"logEvent:params:userId:",
          [client](const json& name, const json& params, const json& userId) {
              client->logEvent(text(name), withUserId(kCustomUserIdKey, userId, params));
          }}});
}

}  // namespace sdk
