#include "server/DeviceEndpoints.h"

#include <cctype>
#include <vector>

#include "server/RandomText.h"
#include "server/ServerLog.h"

namespace server {
namespace {

// A fresh device id in the usual 8-4-4-4-12 upper-case form.
std::string newDeviceId() {
    std::string hex = RandomText::hex(16);
    for (char& c : hex) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace

void DeviceEndpoints::registerIn(EndpointTable& table, const std::string& initPath) {
    using S = EndpointTable::Session;
    table.add(
        initPath, S::optional, [this](ApiCall& call) { return init(call); }, true);
    table.add(context_.config.endpointPath("attributionValuePath"), S::optional,
              [this](ApiCall& call) { return attribution(call); });
    table.add(context_.config.endpointPath("pushConnectionInfoPath"), S::optional,
              [this](ApiCall& call) { return pushConnection(call); });
}

std::string DeviceEndpoints::deviceId(const ApiCall& call) const {
    return call.text(context_.config.field("commonParametersKeyMap", "deviceIdentifier"));
}

nlohmann::json DeviceEndpoints::init(ApiCall& call) {
    std::string device = deviceId(call);
    if (device.empty()) {
        device = newDeviceId();
    }
    const auto& deviceSection = call.params.value(key("deviceKey"), nlohmann::json::object());
    const auto info = deviceSection.is_object()
                          ? deviceSection.value(key("initDeviceValueKey"), nlohmann::json::object())
                          : nlohmann::json::object();
    context_.state.reports.rememberDevice(device, info, call.now);

    nlohmann::json answer = context_.templates.initAnswer();
    answer[key("sdkSchemePrefix")][key("initResponseValueKey")] = context_.issuedSalt();
    answer[key("deviceKey")][key("idKey")] = device;
    ServerLog::line("init from device " + device);
    return context_.replies.success(std::move(answer));
}

nlohmann::json DeviceEndpoints::attribution(ApiCall& call) {
    std::optional<std::int64_t> userId;
    if (call.user) {
        userId = call.user->id;
    }
    context_.state.reports.addAttribution(deviceId(call), userId,
                                          call.text(key("attributionValueKey")), call.now);
    return context_.replies.success();
}

nlohmann::json DeviceEndpoints::pushConnection(ApiCall& call) {
    auto field = [this](const char* property) {
        return context_.config.field("pushConnectionInfoKeyMap", property);
    };
    auto topic = [this](const std::string& name, const std::string& kind) {
        return nlohmann::json{{key("pushTopicNameKey"), name},
                              {key("pushTopicQosKey"), 1},
                              {key("pushTopicTypeKey"), kind}};
    };
    const std::string user = call.user ? std::to_string(call.user->id) : std::string("guest");
    std::vector<std::string> names{"publisher/broadcast"};
    nlohmann::json topics = nlohmann::json::array({topic(names.back(), key("pushOtherKind"))});
    if (call.user) {
        names.push_back("publisher/user/" + user);
        topics.push_back(topic(names.back(), key("pushForegroundKind")));
    }
    const auto password = context_.brokerAccounts.passwordFor(user, names);
    if (!password) {
        return context_.replies.error("the push service is not available");
    }
    nlohmann::json info{
        {field("user"), user},
        {field("password"), *password},
        {field("clientId"), "sdk-" + user + "-" + RandomText::hex(4)},
        {field("topics"), topics},
    };
    info.merge_patch(context_.templates.pushConnection());
    return context_.replies.success({{key("pushConnectionInfoKey"), info}});
}

}  // namespace server
