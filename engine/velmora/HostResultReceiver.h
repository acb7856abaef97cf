#pragma once

#include <string>

namespace velmora {

// The game's side of the result bridge: what the game hears back from its requests.
// Called on the main thread.
class HostResultReceiver {
  public:
    virtual ~HostResultReceiver() = default;

    virtual void loginResult(const std::string& json) = 0;
    virtual void logoutResult(const std::string& text) = 0;
    virtual void initResult(bool succeeded) = 0;
    // A pay request of the game ended: paid or not.
    virtual void payResult(bool paid) = 0;
};

}  // namespace velmora
