#include "server/PushPublisher.h"

#include <mosquitto.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>

#include "server/ServerOptions.h"

namespace server {
namespace {

constexpr auto kPublishTimeout = std::chrono::seconds(5);
constexpr int kKeepAliveSeconds = 30;

// What libmosquitto's callbacks report for one client.
struct Progress {
    int connectResult = -1;
    std::set<int> published;
};

}  // namespace

PushPublisher::PushPublisher(const ServerOptions& options) : options_(options) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });
}

std::optional<std::string> PushPublisher::publish(const std::string& topic,
                                                  const std::string& payload, int qos) const {
    Progress progress;
    std::unique_ptr<mosquitto, void (*)(mosquitto*)> client(mosquitto_new(nullptr, true, &progress),
                                                            &mosquitto_destroy);
    if (!client) {
        return "cannot create an MQTT client";
    }
    mosquitto_int_option(client.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!options_.mqttUser.empty()) {
        mosquitto_username_pw_set(client.get(), options_.mqttUser.c_str(),
                                  options_.mqttPassword.c_str());
    }
    mosquitto_connect_callback_set(client.get(), [](mosquitto*, void* state, int result) {
        static_cast<Progress*>(state)->connectResult = result;
    });
    mosquitto_publish_callback_set(client.get(), [](mosquitto*, void* state, int messageId) {
        static_cast<Progress*>(state)->published.insert(messageId);
    });
    int result = mosquitto_connect(client.get(), options_.mqttHost.c_str(), options_.mqttPort,
                                   kKeepAliveSeconds);
    if (result != MOSQ_ERR_SUCCESS) {
        return std::string("no connection to the broker: ") + mosquitto_strerror(result);
    }
    const auto deadline = std::chrono::steady_clock::now() + kPublishTimeout;
    const auto runUntil = [&](const auto& done) -> std::optional<std::string> {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::string("the broker did not answer in time");
            }
            const int step = mosquitto_loop(client.get(), 100, 1);
            if (step != MOSQ_ERR_SUCCESS) {
                return std::string("the broker connection failed: ") + mosquitto_strerror(step);
            }
        }
        return std::nullopt;
    };
    if (auto failure = runUntil([&] { return progress.connectResult >= 0; })) {
        return failure;
    }
    if (progress.connectResult != 0) {
        return std::string("the broker refused the publisher: ") +
               mosquitto_connack_string(progress.connectResult);
    }
    int messageId = 0;
    result = mosquitto_publish(client.get(), &messageId, topic.c_str(),
                               static_cast<int>(payload.size()), payload.data(), qos, false);
    if (result != MOSQ_ERR_SUCCESS) {
        return std::string("the broker did not take the message: ") + mosquitto_strerror(result);
    }
    auto failure = runUntil([&] { return progress.published.contains(messageId); });
    mosquitto_disconnect(client.get());
    return failure;
}

}  // namespace server
