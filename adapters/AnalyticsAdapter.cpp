/*
 * Registers a table of named operations that unpack JSON arguments and pass them to the analytics
 * client. Each closure that uses the client holds a shared pointer to it, so the registration
 * keeps the client alive. Events that carry only a user id are built later on the client's worker;
 * purchases and events with parameters are built at once.
 */
#include "adapters/AnalyticsAdapter.h"

#include <utility>

#include "adapters/AdapterValues.h"
#include "platform/partners/AnalyticsClient.h"

namespace sdk {
namespace {

using json = nlohmann::json;
using namespace adapterValues;
using Client = platform::partners::AnalyticsClient;

constexpr const char* kUserIdKey = "uid";

// Logs the event with the user's id, its parameters made on the client's worker.
void logWithUser(Client& client, std::string name, const json& userId) {
    // The id is copied out now, because the referenced JSON may be gone when the worker runs. The
    // closure then moves its copy away, so it is good for one run.
    client.logEventDeferred(std::move(name), [userId = optionalText(userId)]() mutable {
        return objectWithText(kUserIdKey, std::move(userId));
    });
}

}  // namespace

void AnalyticsAdapter::registerAs(const std::string& className, std::shared_ptr<Client> client,
                                  platform::ClassRegistry& registry) {
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(Client::kVersion); }},
         {"handleApplication:launchOptions:",
          [client](const json&, const json&) {
              // The client itself remembers that it is configured, so a repeated launch call
              // changes neither its set-up nor its log level.
              if (client->isConfigured()) {
                  return;
              }
              client->configure();
              client->setLogLevel(Client::LogLevel::error);
          }},
         {"measureConversionWithPhoneNumber:",
          [client](const json& phone) { client->measureConversion(text(phone)); }},
         {"appInstanceId", [client] { return client->appInstanceId(); }},
         {"logEventNamed:",
          [client](const json& name) { client->logEvent(text(name), json::object()); }},
         {"logLoginWithUserId:",
          [client](const json& userId) { logWithUser(*client, "login", userId); }},
         {"logRegisterWithUserId:",
          [client](const json& userId) { logWithUser(*client, "sign_up", userId); }},
         {"logEvent:userId:",
          [client](const json& name, const json& userId) {
              logWithUser(*client, text(name), userId);
          }},
         {"logPurchaseEvent:order:currency:price:",
          [client](const json& name, const json& order, const json& currency, const json& amount) {
              json parameters = json::object();
              // Without this check a missing price would be written as null, since price gives
              // null for anything but a number. A price of 5 is sent as 5.0.
              if (amount.is_number()) {
                  parameters["value"] = price(amount);
              }
              putText(parameters, "transaction_id", order);
              putText(parameters, "currency", currency);
              client->logEvent(text(name), std::move(parameters));
          }},
         {"logEvent:params:userId:",
          [client](const json& name, const json& params, const json& userId) {
              // The caller's own "uid" entry replaces the user id: params {"uid": "b"} with user
              // id "a" logs "b".
              client->logEvent(text(name), withUserId(kUserIdKey, userId, params));
          }}});
}

}  // namespace sdk
