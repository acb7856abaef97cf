#include "app/GameAppDelegate.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/SDKFacade.h"
#include "engine/velmora/HostAppControllerSubclass.h"
#include "engine/velmora/HostBundleValue.h"
#include "engine/velmora/HostJSONCodec.h"
#include "engine/velmora/HostResultBridge.h"
#include "foundation/logging/LogPrettyPrinter.h"

namespace sdk {
namespace {

const velmora::HostAppControllerSubclass<GameAppDelegate> registration{"GameAppDelegate"};

void consoleLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The game's JSON text as an object; an empty one when it does not parse (the codec says why).
nlohmann::json dictionaryOf(const std::string& json) {
    return velmora::HostJSONCodec::dictionaryFromJSONString(json).value_or(
        nlohmann::json::object());
}

// The shortest text that reads back as the number; whole numbers without a fraction or an
// exponent.
std::string decimalText(double value) {
    char text[400];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e300) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Secret-bearing values (the token) shown masked.
std::string maskedDescription(const nlohmann::json& value) {
    return LogPrettyPrinter().descriptionOfValue(value);
}

}  // namespace

std::string GameAppDelegate::textForm(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    // A number and a boolean read as their decimal text: true is "1", 30.0 is "30".
    if (found->is_string()) {
        return found->get<std::string>();
    }
    if (found->is_boolean()) {
        return found->get<bool>() ? "1" : "0";
    }
    if (found->is_number_float()) {
        return decimalText(found->get<double>());
    }
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json GameAppDelegate::loginResult(const nlohmann::json& payload) {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [from, to] : {std::pair{"id", "uid"}, {"name", "name"}, {"token", "token"}}) {
        if (payload.is_object() && payload.contains(from) && !payload[from].is_null()) {
            result[to] = payload[from];
        }
    }
    return result;
}

// Life cycle.

bool GameAppDelegate::didFinishLaunchingWithOptions(const nlohmann::json& launchOptions) {
    std::shared_ptr<GameAppDelegate> self =
        std::static_pointer_cast<GameAppDelegate>(weak_from_this().lock());
    SDKFacade::setDelegate(std::weak_ptr<HostBridgeDelegate>(self));
    SDKFacade::didFinishLaunching(launchOptions, nullptr);
    return true;
}

bool GameAppDelegate::openURL(const std::string& url, const nlohmann::json& options) {
    SDKFacade::handleOpenURL(url, options, nullptr);
    return true;
}

unsigned GameAppDelegate::supportedInterfaceOrientationsForWindow(
    const platform::ui::Window* /*window*/) {
    return velmora::interfaceOrientationMaskPortrait;
}

// The game's requests.

nlohmann::json GameAppDelegate::hostBundleValue() {
    return velmora::hostValueForKey("Rozizozerez_eruvado");
}

// The SDK starts itself when the app starts; the game only needs to hear that it may go on.
void GameAppDelegate::gameInitRequest() {
    velmora::HostResultBridge::initResult(true);
}

void GameAppDelegate::gameLoginRequest(const std::string& /*value*/) {
    SDKFacade::login();
}

// The game's own logout is answered at once; the SDK's user stays logged in.
void GameAppDelegate::gameLogoutRequest(const std::string& /*value*/) {
    velmora::HostResultBridge::logoutResult("");
}

void GameAppDelegate::gamePayRequest(const std::string& json, const std::string& orderNumber,
                                     const std::string& productId, double amount) {
    consoleLine("pay:" + json);
    const nlohmann::json pay = dictionaryOf(json);
    char price[64];
    std::snprintf(price, sizeof price, "%.2f", amount);
    PayRequest request;
    request.gameOrderNumber = orderNumber;
    request.productId = productId;
    request.price = price;
    request.productDescription = textForm(pay, "ProductDesc");
    request.serverId = textForm(pay, "ZoneID");
    // The game's order number travels back to it as the pass-through data.
    request.extraData = orderNumber;
    request.roleId = textForm(pay, "RoleID");
    request.roleName = textForm(pay, "RoleName");
    request.roleLevel = textForm(pay, "RoleLevel");
    SDKFacade::payWithRequest(request);
}

void GameAppDelegate::gameSubmitRoleType1(const std::string& json) {
    reportSubmitInfo(json, "1");
}

void GameAppDelegate::gameSubmitRoleType2(const std::string& json) {
    reportSubmitInfo(json, "2");
}

void GameAppDelegate::gameSubmitRoleType3(const std::string& json) {
    reportSubmitInfo(json, "3");
}

void GameAppDelegate::reportSubmitInfo(const std::string& json, const std::string& /*type*/) {
    consoleLine("submit:" + json);
    const nlohmann::json role = dictionaryOf(json);
    SDKFacade::submitRoleInfo(textForm(role, "ZoneID"), textForm(role, "ZoneName"),
                              textForm(role, "RoleID"), textForm(role, "RoleName"),
                              textForm(role, "RoleLevel"), nlohmann::json::object());
}

void GameAppDelegate::gameReservedRequest(const std::string& json) {
    consoleLine(json);
    const nlohmann::json request = dictionaryOf(json);
    const std::string type = textForm(request, "type");
    if (type == "eventReport") {
        const std::string name = textForm(request, "eventName");
        const std::string value = textForm(request, "eventValue");
        consoleLine("eventReport " + name + ", " + value);
        SDKFacade::trackAppsFlyerEvent(name, nullptr);
        SDKFacade::trackFirebaseEvent(value, nullptr);
    } else if (type == "open_advertisement") {
        // The ad gets the custom data the game sent.
        SDKFacade::showRewardedAdWithCustomData(textForm(request, "customData"), [](bool) {});
    }
}

// Results for the game.

void GameAppDelegate::loginDidSucceed(const nlohmann::json& payload) {
    consoleLine("登录回调-登录成功 - " + maskedDescription(payload));
    const nlohmann::json result = loginResult(payload);
    consoleLine("=====sdk_login:success|data=" + maskedDescription(result));
    velmora::HostResultBridge::login(velmora::HostJSONCodec::JSONStringFromDictionary(result));
}

void GameAppDelegate::logoutDidFinish() {
    velmora::HostResultBridge::logoutResult("");
}

void GameAppDelegate::payDidFinish(bool paid) {
    consoleLine("支付回调");
    // The game hears whether it was paid: without the answer it could neither credit the
    // player nor let them try again.
    velmora::HostResultBridge::payResult(paid);
}

void GameAppDelegate::roleReportDidFinish(bool reported) {
    consoleLine(std::string("支付回调 ") + (reported ? "1" : "0"));
}

}  // namespace sdk
