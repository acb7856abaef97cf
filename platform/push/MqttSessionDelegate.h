#pragma once

#include "platform/push/MqttTypes.h"
#include "platform/runtime/Error.h"

namespace platform {

class MqttSessionManager;

// What a session manager tells its owner. Every call comes on the main thread, never from
// inside the MQTT library, so the delegate may call back into the manager (subscribe, connect,
// disconnect); from the message and reconnect callbacks it may also destroy it. An exception a
// call throws is caught and reported as a problem.
class MqttSessionDelegate {
  public:
    virtual ~MqttSessionDelegate() = default;

    virtual void sessionManagerDidReceiveMessage(MqttSessionManager& manager,
                                                 const MqttMessage& message) = 0;
    // The reconnect delay has passed; right after this call the manager connects again with
    // the connection data it holds, unless the delegate has connected it with new data or
    // disconnected it meanwhile. New data given later (connect()) replaces the attempt.
    virtual void sessionManagerWillReconnect(MqttSessionManager&) {}
    // A failure or a dropped message, in MqttSessionError's domain. By default one line on
    // standard error.
    virtual void sessionManagerReportedProblem(MqttSessionManager& manager, const Error& problem);
};

}  // namespace platform
