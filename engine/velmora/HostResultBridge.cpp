#include "engine/velmora/HostResultBridge.h"

#include <cstdio>

#include "engine/velmora/HostResultReceiver.h"

namespace velmora {
namespace {

HostResultReceiver* currentReceiver = nullptr;

bool hasReceiver(const char* result) {
    if (currentReceiver == nullptr) {
        std::fprintf(stderr, "HostResultBridge: no game receives %s; dropped\n", result);
        return false;
    }
    return true;
}

}  // namespace

void HostResultBridge::login(const std::string& json) {
    if (hasReceiver("login")) {
        currentReceiver->loginResult(json);
    }
}

void HostResultBridge::logoutResult(const std::string& text) {
    if (hasReceiver("logoutResult")) {
        currentReceiver->logoutResult(text);
    }
}

void HostResultBridge::initResult(bool succeeded) {
    if (hasReceiver("initResult")) {
        currentReceiver->initResult(succeeded);
    }
}

void HostResultBridge::payResult(bool paid) {
    if (hasReceiver("payResult")) {
        currentReceiver->payResult(paid);
    }
}

void HostResultBridge::setReceiver(HostResultReceiver* receiver) {
    currentReceiver = receiver;
}

HostResultReceiver* HostResultBridge::receiver() {
    return currentReceiver;
}

}  // namespace velmora
