/*
 * Keeps messages in arrival order and refuses new ones past either bound, with bytes_ always the
 * sum of the queued payload sizes.
 */
#include "platform/push/MqttInboundQueue.h"

#include <utility>

namespace platform {

MqttInboundQueue::MqttInboundQueue(std::size_t maxMessages, std::size_t maxBytes)
    : maxMessages_(maxMessages), maxBytes_(maxBytes) {}

MqttInboundQueue::Admission MqttInboundQueue::push(MqttMessage message) {
    const std::size_t size = message.payload.size();
    if (size > maxBytes_) {
        return Admission::tooLarge;
    }
    // Subtracting avoids an overflowing sum and cannot go below zero, as bytes_ never passes
    // maxBytes_. With a bound of 100 and 70 held, 40 is full, while 120 was already too large.
    if (messages_.size() >= maxMessages_ || size > maxBytes_ - bytes_) {
        return Admission::full;
    }
    bytes_ += size;
    messages_.push_back(std::move(message));
    return Admission::accepted;
}

std::optional<MqttMessage> MqttInboundQueue::pop() {
    if (messages_.empty()) {
        return std::nullopt;
    }
    MqttMessage message = std::move(messages_.front());
    messages_.pop_front();
    bytes_ -= message.payload.size();
    return message;
}

void MqttInboundQueue::clear() {
    messages_.clear();
    bytes_ = 0;
}

}  // namespace platform
