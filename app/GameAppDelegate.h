#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/interfaces/HostBridgeDelegate.h"
#include "engine/velmora/HostAppController.h"

namespace sdk {

// The application delegate: where the game's requests enter the SDK (through SDKFacade) and
// its results leave it (through the sibling framework's result bridge). Console lines go to
// stderr, never with a token in clear. Main thread.
class GameAppDelegate : public velmora::HostAppController, public HostBridgeDelegate {
  public:
    // The text form of a value of the game's JSON: a text as itself, a number in its shortest
    // decimal (30.0 is "30"), a boolean as "1" or "0",
    // anything else as its JSON; an absent value is empty text, so the SDK's empty checks refuse
    // it.
    static std::string textForm(const nlohmann::json& object, const char* key);
    // The three-key result the game receives from the login payload; absent values left out.
    static nlohmann::json loginResult(const nlohmann::json& payload);

    bool didFinishLaunchingWithOptions(const nlohmann::json& launchOptions) override;
    bool openURL(const std::string& url, const nlohmann::json& options) override;
    unsigned supportedInterfaceOrientationsForWindow(const platform::ui::Window* window) override;

    nlohmann::json hostBundleValue() override;
    void gameInitRequest() override;
    void gameLoginRequest(const std::string& value) override;
    void gameLogoutRequest(const std::string& value) override;
    void gamePayRequest(const std::string& json, const std::string& orderNumber,
                        const std::string& productId, double amount) override;
    void gameSubmitRoleType1(const std::string& json) override;
    void gameSubmitRoleType2(const std::string& json) override;
    void gameSubmitRoleType3(const std::string& json) override;
    void gameReservedRequest(const std::string& json) override;
    // The role report of every type; the type is not used.
    void reportSubmitInfo(const std::string& json, const std::string& type);

    void loginDidSucceed(const nlohmann::json& payload) override;
    void logoutDidFinish() override;
    void payDidFinish(bool paid) override;
    void roleReportDidFinish(bool reported) override;
};

}  // namespace sdk
