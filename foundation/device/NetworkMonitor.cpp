#include "foundation/device/NetworkMonitor.h"

#include "platform/net/NetlinkPathSource.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

namespace {

std::string typeOf(const platform::NetworkPath& path) {
    if (path.usesInterfaceType(platform::InterfaceType::wifi)) {
        return "wifi";
    }
    if (path.usesInterfaceType(platform::InterfaceType::cellular)) {
        return "cellular";
    }
    return "other";
}

}  // namespace

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor monitor;
    return monitor;
}

NetworkMonitor::NetworkMonitor(SourceFactory factory) : factory_(std::move(factory)) {
    if (!factory_) {
        factory_ = [] { return std::make_shared<platform::NetlinkPathSource>(); };
    }
}

NetworkMonitor::~NetworkMonitor() {
    if (current_) {
        current_->cancel();
    }
}

void NetworkMonitor::startMonitoring(Completion completion) {
    platform::assertMainThread();
    if (current_) {
        current_->cancel();
        current_.reset();
    }
    auto source = factory_();
    current_ = source;
    // The handler holds its source weakly: the monitor owns it, and a source
    // that is no longer current must not touch the state.
    source->start([this, weak = std::weak_ptr<platform::PathSource>(source),
                   completion = std::move(completion)](const platform::NetworkPath& path) {
        if (const auto mine = weak.lock()) {
            handlePath(mine, path, completion);
        }
    });
}

void NetworkMonitor::handlePath(const std::shared_ptr<platform::PathSource>& source,
                                const platform::NetworkPath& path, const Completion& completion) {
    if (source != current_) {
        return;
    }
    if (path.status == platform::NetworkPath::Status::satisfied) {
        recordedType_ = typeOf(path);
        source->cancel();
        current_.reset();
    } else {
        recordedType_.reset();
    }
    if (completion) {
        completion(isReachable());
    }
}

}  // namespace sdk
