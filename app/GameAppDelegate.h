#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/velmora/HostAppController.h"

namespace sdk {

// The application delegate: where the game's requests enter the SDK and its results leave it.
class GameAppDelegate : public velmora::HostAppController {
  public:
    nlohmann::json hostBundleValue() override;
    void gameInitRequest() override;
    void gameLogoutRequest(const std::string& value) override;
    unsigned supportedInterfaceOrientationsForWindow(const platform::ui::Window* window) override;
};

}  // namespace sdk
