#pragma once

#include "platform/partners/PartnerUrlOpener.h"

namespace sdk {

// The partner clients' way to other apps over the device's URL opener: an address opens when
// the device would open it, so an app's own scheme counts as an app that is not installed.
class DeviceUrlOpener : public platform::partners::PartnerUrlOpener {
  public:
    bool canOpen(const std::string& url) const override;
    void open(const std::string& url, std::function<void(bool opened)> completion) override;
};

}  // namespace sdk
