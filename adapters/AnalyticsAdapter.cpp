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

json withUser(const json& userId) {
    return withUserId(kUserIdKey, userId, nullptr);
}

}  // namespace

void AnalyticsAdapter::registerAs(const std::string& className, std::shared_ptr<Client> client,
                                  platform::ClassRegistry& registry) {
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(Client::kVersion); }},
         {"handleApplication:launchOptions:",
          [client](const json&, const json&) {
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
          [client](const json& userId) { client->logEvent("login", withUser(userId)); }},
         {"logRegisterWithUserId:",
          [client](const json& userId) { client->logEvent("sign_up", withUser(userId)); }},
         {"logEvent:userId:",
          [client](const json& name, const json& userId) {
              client->logEvent(text(name), withUser(userId));
          }},
         {"logPurchaseEvent:order:currency:price:",
          [client](const json& name, const json& order, const json& currency, const json& amount) {
              json parameters = json::object();
              if (amount.is_number()) {
                  parameters["value"] = price(amount);
              }
              putText(parameters, "transaction_id", order);
              putText(parameters, "currency", currency);
              client->logEvent(text(name), std::move(parameters));
          }},
         {"logEvent:params:userId:",
          [client](const json& name, const json& params, const json& userId) {
              client->logEvent(text(name), withUserId(kUserIdKey, userId, params));
          }}});
}

}  // namespace sdk
