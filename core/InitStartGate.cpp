#include "core/InitStartGate.h"

#include <utility>

#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

InitStartGate::InitStartGate(NetworkMonitor& network, Preparation prepare)
    : network_(network), prepare_(std::move(prepare)) {
    platform::assertMainThread();
}

void InitStartGate::start(std::function<void()> ready) {
    platform::assertMainThread();
    if (started_) {
        return;
    }
    started_ = true;
    ready_ = std::move(ready);
    NetworkMonitor& network = network_;
    // Every report is logged, also one that comes after the gate is gone.
    network_.startMonitoring([this, gate = lifetime_.probe(), &network](bool reachable) {
        SDK_LOG(LogLevels::kInfo, SDKConfig::shared().strings().bootstrapLogText,
                network.networkType());
        if (!gate.ownerAlive() || !reachable || networkReady_) {
            return;
        }
        networkReady_ = true;
        openIfComplete();
    });
    prepare_(lifetime_.guard([this] {
        if (deviceInfoReady_) {
            return;
        }
        deviceInfoReady_ = true;
        openIfComplete();
    }));
}

void InitStartGate::openIfComplete() {
    if (!networkReady_ || !deviceInfoReady_ || !ready_) {
        return;
    }
    platform::MainLoop::shared().post(lifetime_.guard([this] {
        if (ready_) {
            auto ready = std::move(ready_);
            ready_ = nullptr;
            ready();
        }
    }));
}

}  // namespace sdk
