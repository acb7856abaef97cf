#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"

namespace engine {

// One step of a game script.
//   {"call": "init"}                               gameInitRequest
//   {"call": "login", "value": "..."}              gameLoginRequest ("value" optional)
//   {"call": "logout", "value": "..."}             gameLogoutRequest ("value" optional)
//   {"call": "pay", "json": {...}, "orderNumber": "...", "productId": "...", "amount": 6}
//   {"call": "roleReport", "type": 1, "json": {...}}   gameSubmitRoleType1/2/3
//   {"call": "event", "eventName": "...", "eventValue": "..."}   an event report
//   {"call": "reserved", "json": {...}}            gameReservedRequest
//   {"call": "ignored", "value": "..."}            gameIgnoredRequest
//   {"call": "openURL", "url": "...", "options": {...}}
//   {"call": "hostBundleValue"}                    records the answer as a callback
//   {"wait": "login", "timeout_ms": 5000}          the next unseen callback of that name
//   {"screenshot": "name"}                         name.png in the screenshot folder
//   {"pause_ms": 1500}                             lets the game run that long
//   {"tap": "id", "timeout_ms": 5000}              taps the shown view with that accessibility
//                                                  id or button title, once one is shown
//   {"type_text": "text"}                          types into the field being edited
//   {"type_file": "path", "timeout_ms": 5000}      types the file's first line, once it exists
// "json" may be a string, passed as it is. Wait names: initResult, login, logoutResult,
// payResult, hostBundleValue; every timeout defaults to 10 s.
struct ScriptStep {
    enum class Kind { call, wait, screenshot, pause, tap, type, typeFile };

    Kind kind = Kind::call;
    std::string name;
    nlohmann::json arguments;       // the whole step object
    platform::Duration timeout{0};  // of a wait, tap or type_file; the length of a pause
};

// A script of game calls: a JSON array of steps, checked as a whole before anything plays.
class GameScript {
  public:
    static constexpr platform::Duration defaultWaitTimeout{10000};

    static std::optional<GameScript> fromJson(const nlohmann::json& json, platform::Error* error);
    static std::optional<GameScript> fromFile(const std::filesystem::path& path,
                                              platform::Error* error);

    const std::vector<ScriptStep>& steps() const { return steps_; }

  private:
    std::vector<ScriptStep> steps_;
};

}  // namespace engine
