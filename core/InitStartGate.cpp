#include "core/InitStartGate.h"

#include <utility>

#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

InitStartGate::InitStartGate(NetworkMonitor& network, Preparation prepare)
    : network_(network), prepare_(std::move(prepare)) {}

void InitStartGate::start(std::function<void()> ready) {
    if (state_) {
        return;
    }
    state_ = std::make_shared<State>();
    state_->ready = std::move(ready);
    std::weak_ptr<State> weak = state_;
    NetworkMonitor& network = network_;
    network_.startMonitoring([weak, &network](bool reachable) {
        SDK_LOG(LogLevels::kInfo, SDKConfig::shared().strings().bootstrapLogText,
                network.networkType());
        auto state = weak.lock();
        if (!state || !reachable || state->networkReady) {
            return;
        }
        state->networkReady = true;
        openIfComplete(state);
    });
    prepare_([weak] {
        auto state = weak.lock();
        if (!state || state->deviceInfoReady) {
            return;
        }
        state->deviceInfoReady = true;
        openIfComplete(state);
    });
}

void InitStartGate::openIfComplete(const std::shared_ptr<State>& state) {
    if (!state->networkReady || !state->deviceInfoReady || !state->ready) {
        return;
    }
    std::weak_ptr<State> weak = state;
    platform::MainLoop::shared().post([weak] {
        auto alive = weak.lock();
        if (alive && alive->ready) {
            auto ready = std::move(alive->ready);
            alive->ready = nullptr;
            ready();
        }
    });
}

}  // namespace sdk
