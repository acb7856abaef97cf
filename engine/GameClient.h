#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velmora {
class HostAppController;
}

namespace engine {

class CallbackLog;

// The game's requests to the application controller, as the game code makes them. JSON
// arguments given as a string are passed as they are (so a game may send broken text); any
// other value is sent as its JSON text. Main thread.
class GameClient {
  public:
    GameClient(velmora::HostAppController& controller, CallbackLog& callbacks);

    void init();
    void login(const std::string& value = {});
    void logout(const std::string& value = {});
    void pay(const nlohmann::json& json, const std::string& orderNumber,
             const std::string& productId, double amount);
    // type 1, 2 or 3; other types are refused with a line on stderr.
    void roleReport(int type, const nlohmann::json& json);
    void eventReport(const std::string& eventName, const std::string& eventValue);
    void reserved(const nlohmann::json& json);
    void ignored(const std::string& value);
    bool openURL(const std::string& url, const nlohmann::json& options);
    // Recorded in the callback log as "hostBundleValue".
    nlohmann::json hostBundleValue();

    static std::string jsonText(const nlohmann::json& json);

  private:
    velmora::HostAppController& controller_;
    CallbackLog& callbacks_;
};

}  // namespace engine
