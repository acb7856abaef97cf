#pragma once

#include <memory>
#include <string>

#include "platform/runtime/ClassRegistry.h"

namespace platform::partners {
class PartnerUrlOpener;
class SocialClient;
class CommunityClient;
}  // namespace platform::partners

namespace sdk {

// The social bridge's operations over the social client, registered under the configured
// adapter class name: launch and address hand-over, sign-in with the public profile from a
// signed-out state, app events and purchases, link sharing, the page and the friend finder.
// A handler argument is the name of the notification the answer is posted on. Main thread.
class SocialAdapter {
  public:
    static void registerAs(const std::string& className,
                           std::shared_ptr<platform::partners::SocialClient> client,
                           std::shared_ptr<platform::partners::PartnerUrlOpener> opener,
                           platform::ClassRegistry& registry = platform::ClassRegistry::shared());
};

// The community bridge's operations over the community client: set-up, sign-in, address
// hand-over (always answered yes) and the community page. Main thread.
class CommunityAdapter {
  public:
    static void registerAs(const std::string& className,
                           std::shared_ptr<platform::partners::CommunityClient> client,
                           std::shared_ptr<platform::partners::PartnerUrlOpener> opener,
                           platform::ClassRegistry& registry = platform::ClassRegistry::shared());
};

// Opens the app's own address when the app behind it is there, else the web address.
void openAppOrWebAddress(platform::partners::PartnerUrlOpener& opener,
                         const std::string& appAddress, const std::string& webAddress);

}  // namespace sdk
