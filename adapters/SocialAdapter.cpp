#include "adapters/SocialAdapter.h"

#include <utility>

#include "adapters/AdapterValues.h"
#include "adapters/ImageDownload.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "platform/device/Application.h"
#include "platform/partners/CommunityClient.h"
#include "platform/partners/PartnerUrlOpener.h"
#include "platform/partners/SocialClient.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {
namespace {

using json = nlohmann::json;
using namespace adapterValues;

void post(const json& reply, const json& answer) {
    const std::string name = text(reply);
    if (!name.empty()) {
        platform::NotificationCenter::shared().post(name, answer);
    }
}

std::string filled(const std::optional<std::string>& format, const std::string& value) {
    return ConfigFormat::format(entryText(format), {value});
}

json socialLoginAnswer(const platform::partners::SocialLoginResult& result) {
    if (result.error || result.cancelled) {
        // Neither identity nor tokens travel with an error or a cancellation.
        return {{"user_id", nullptr},
                {"name", nullptr},
                {"token", nullptr},
                {"auth_token", nullptr},
                {"nonce", nullptr},
                {"error", result.error ? json(result.error->message) : json()},
                {"cancelled", !result.error && result.cancelled}};
    }
    return {{"user_id", result.userId}, {"name", result.name},
            {"token", result.token},    {"auth_token", result.authToken},
            {"nonce", result.nonce},    {"error", nullptr},
            {"cancelled", false}};
}

}  // namespace

void openAppOrWebAddress(platform::partners::PartnerUrlOpener& opener,
                         const std::string& appAddress, const std::string& webAddress) {
    opener.open(opener.canOpen(appAddress) ? appAddress : webAddress, [](bool) {});
}

void SocialAdapter::registerAs(const std::string& className,
                               std::shared_ptr<platform::partners::SocialClient> client,
                               std::shared_ptr<platform::partners::PartnerUrlOpener> opener,
                               platform::ClassRegistry& registry) {
    using Client = platform::partners::SocialClient;
    // Each time the app becomes active the partner's app events hear of it, for as long as the
    // class stays registered: the registered methods hold the observer.
    auto becameActive = std::make_shared<platform::ObserverToken>(
        platform::NotificationCenter::shared().addObserver(
            platform::Application::didBecomeActiveNotification,
            [client](const json&) { client->activateApp(); }));
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(Client::kVersion); }},
         {"activateAppEvents",
          [client, becameActive] {
              (void)becameActive;
              client->activateApp();
          }},
         {"handleApplication:launchOptions:",
          [client](const json&, const json& options) {
              client->setAutoLogAppEvents(true);
              client->setAdvertiserIdCollection(true);
              client->setProfileAutoUpdate(true);
              client->didFinishLaunching(options.is_object() ? options : json::object());
          }},
         {"handleApplication:openURL:options:",
          [client](const json&, const json& url, const json& options) {
              return client->handleOpenUrl(text(url),
                                           options.is_object() ? options : json::object());
          }},
         {"loginFromViewController:handler:",
          [client](const json&, const json& reply) {
              client->logOut();  // every sign-in starts signed out
              client->logIn({"public_profile"},
                            [reply](platform::partners::SocialLoginResult result) {
                                post(reply, socialLoginAnswer(result));
                            });
          }},
         {"openPage:",
          [opener](const json& pageId) {
              const auto& strings = SDKConfig::shared().strings();
              openAppOrWebAddress(*opener, filled(strings.socialPageAppAddressFormat, text(pageId)),
                                  filled(strings.socialPageWebAddressFormat, text(pageId)));
          }},
         {"openFriendFinderWithHandler:",
          [client](const json& reply) {
              client->openFriendFinder([reply](bool opened, std::optional<platform::Error> error) {
                  post(reply,
                       {{"opened", opened}, {"error", error ? json(error->message) : json()}});
              });
          }},
         {"logLoginEvent",
          [client] { client->logEvent("fb_mobile_content_view", json::object()); }},
         {"logRegisterEvent",
          [client] { client->logEvent("fb_mobile_complete_registration", json::object()); }},
         {"logEvent:userId:",
          [client](const json& name, const json& userId) {
              client->logEventDeferred(text(name), [userId = optionalText(userId)]() mutable {
                  return objectWithText("fb_content_id", std::move(userId));
              });
          }},
         {"logPurchaseWithOrder:currency:price:",
          [client](const json& order, const json& currency, const json& amount) {
              json parameters = {{"fb_content_type", "vedEzad"}};
              putText(parameters, "fb_content_id", order);
              putText(parameters, "fb_currency", currency);
              client->logPurchase(amount.is_number() ? amount.get<double>() : 0, text(currency),
                                  std::move(parameters));
          }},
         {"logEvent:userId:params:",
          [client](const json& name, const json& userId, const json& params) {
              client->logEvent(text(name), withUserId("uid", userId, params));
          }},
         {"shareLink:fromViewController:",
          [client](const json& link, const json&) { client->shareLink(text(link), [](bool) {}); }},
         {"shareImageURL:fromViewController:", [client](const json& url, const json&) {
              std::weak_ptr<Client> weak = client;
              // A download that fails ends the share silently.
              ImageDownload::downloadImageWithURL(
                  text(url), [weak](std::shared_ptr<platform::ui::Image> image,
                                    std::optional<platform::Error> error) {
                      auto live = weak.lock();
                      if (live && image && !error) {
                          live->sharePhoto(std::move(image), [](bool) {});
                      }
                  });
          }}});
}

void CommunityAdapter::registerAs(const std::string& className,
                                  std::shared_ptr<platform::partners::CommunityClient> client,
                                  std::shared_ptr<platform::partners::PartnerUrlOpener> opener,
                                  platform::ClassRegistry& registry) {
    using Client = platform::partners::CommunityClient;
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(Client::kVersion); }},
         {"setUpWithClientId:clientSecret:",
          [client](const json& id, const json& secret) {
              client->initialise(text(id), text(secret));
          }},
         {"loginFromViewController:handler:",
          [client](const json&, const json& reply) {
              client->authorize([reply](platform::partners::CommunityLoginResult result) {
                  if (result.cancelled) {
                      post(reply,
                           {{"cancelled", true}, {"user_id", ""}, {"token", ""}, {"error", ""}});
                      return;
                  }
                  post(reply, {{"cancelled", false},
                               {"user_id", result.userId},
                               {"token", result.token},
                               {"error", result.error}});
              });
          }},
         {"handleApplication:openURL:options:",
          [client](const json&, const json& url, const json&) {
              client->handleOpenUrl(text(url));
              return true;
          }},
         {"openCommunityPage:", [opener](const json& communityId) {
              const auto& strings = SDKConfig::shared().strings();
              openAppOrWebAddress(*opener,
                                  filled(strings.communityPageAppAddressFormat, text(communityId)),
                                  filled(strings.communityPageWebAddressFormat, text(communityId)));
          }}});
}

}  // namespace sdk
