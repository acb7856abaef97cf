#pragma once

#include <functional>
#include <string>

namespace platform::partners {

// How partner clients reach other apps: whether an address can be opened (so whether the app
// behind its scheme is installed) and opening it. The device layer's URL opener is wired in
// behind this by the app; tests give one of their own.
class PartnerUrlOpener {
  public:
    virtual ~PartnerUrlOpener() = default;
    virtual bool canOpen(const std::string& url) const = 0;
    // The completion runs on the main loop with whether the address was opened.
    virtual void open(const std::string& url, std::function<void(bool opened)> completion) = 0;
};

}  // namespace platform::partners
