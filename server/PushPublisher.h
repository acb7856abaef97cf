#pragma once

#include <optional>
#include <string>

namespace server {

struct ServerOptions;

// Publishes push messages to the broker the options name (--mqtt-host, --mqtt-port), as the
// publisher's account (--mqtt-user, --mqtt-password; anonymous without a user). Each publish
// opens its own short connection and waits for the broker's acknowledgement, so it may be
// called from any worker thread.
class PushPublisher {
  public:
    explicit PushPublisher(const ServerOptions& options);

    // Nothing once the broker has the message (QoS 1 and 2: acknowledged; QoS 0: sent), else
    // why it failed.
    std::optional<std::string> publish(const std::string& topic, const std::string& payload,
                                       int qos) const;

  private:
    const ServerOptions& options_;
};

}  // namespace server
