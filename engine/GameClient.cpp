#include "engine/GameClient.h"

#include <cstdio>

#include "engine/CallbackLog.h"
#include "engine/velmora/HostAppController.h"
#include "engine/velmora/HostJSONCodec.h"

namespace engine {

GameClient::GameClient(velmora::HostAppController& controller, CallbackLog& callbacks)
    : controller_(controller), callbacks_(callbacks) {}

std::string GameClient::jsonText(const nlohmann::json& json) {
    if (json.is_string()) {
        return json.get<std::string>();
    }
    return velmora::HostJSONCodec::JSONStringFromDictionary(json);
}

void GameClient::init() {
    controller_.gameInitRequest();
}

void GameClient::login(const std::string& value) {
    controller_.gameLoginRequest(value);
}

void GameClient::logout(const std::string& value) {
    controller_.gameLogoutRequest(value);
}

void GameClient::pay(const nlohmann::json& json, const std::string& orderNumber,
                     const std::string& productId, double amount) {
    controller_.gamePayRequest(jsonText(json), orderNumber, productId, amount);
}

void GameClient::roleReport(int type, const nlohmann::json& json) {
    const std::string text = jsonText(json);
    switch (type) {
        case 1:
            controller_.gameSubmitRoleType1(text);
            break;
        case 2:
            controller_.gameSubmitRoleType2(text);
            break;
        case 3:
            controller_.gameSubmitRoleType3(text);
            break;
        default:
            std::fprintf(stderr, "engine: no role report of type %d\n", type);
    }
}

void GameClient::eventReport(const std::string& eventName, const std::string& eventValue) {
    reserved({{"type", "eventReport"}, {"eventName", eventName}, {"eventValue", eventValue}});
}

void GameClient::reserved(const nlohmann::json& json) {
    controller_.gameReservedRequest(jsonText(json));
}

void GameClient::ignored(const std::string& value) {
    controller_.gameIgnoredRequest(value);
}

bool GameClient::openURL(const std::string& url, const nlohmann::json& options) {
    return controller_.openURL(url, options);
}

nlohmann::json GameClient::hostBundleValue() {
    nlohmann::json value = controller_.hostBundleValue();
    callbacks_.record({"hostBundleValue", value});
    return value;
}

}  // namespace engine
