#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/push/MqttTypes.h"

namespace platform {

// Received messages waiting for their delivery, bounded in count and in payload bytes.
class MqttInboundQueue {
  public:
    enum class Admission { accepted, tooLarge, full };

    MqttInboundQueue(std::size_t maxMessages, std::size_t maxBytes);

    // TooLarge: the payload alone is above the byte bound. Full: the message would take the
    // queue past one of its bounds. Only an accepted message is kept.
    Admission push(MqttMessage message);
    std::optional<MqttMessage> pop();
    void clear();

    std::size_t size() const { return messages_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t maxBytes() const { return maxBytes_; }

  private:
    std::size_t maxMessages_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::deque<MqttMessage> messages_;
};

}  // namespace platform
