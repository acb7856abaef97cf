#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logging/LogDestination.h"

namespace testsupport {

// Keeps the messages the logger hands it, with their levels.
class RecordingLogDestination final : public sdk::LogDestination {
  public:
    explicit RecordingLogDestination(ConstructionKey key)
        : LogDestination(key, std::make_shared<const sdk::LogTexts>()) {
        setMinimumLevel(0);
    }

    std::string send(const sdk::LogRecord& record) override {
        std::lock_guard lock(mutex_);
        seen_.emplace_back(record.level, record.message());
        return record.message();
    }
    std::vector<std::string> messagesAt(sdk::LogLevel level) {
        drain();
        std::lock_guard lock(mutex_);
        std::vector<std::string> messages;
        for (const auto& [seenLevel, message] : seen_) {
            if (seenLevel == level) {
                messages.push_back(message);
            }
        }
        return messages;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<sdk::LogLevel, std::string>> seen_;
};

}  // namespace testsupport
