#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "foundation/logging/ConsoleLogDestination.h"
#include "foundation/logging/FileLogDestination.h"

namespace sdk {

// Installs the SDK's two log destinations at start and keeps them for the process: the console
// (steps only, minimum 31) and the scrambled day files (every level, seven days kept).
class LogSetup {
  public:
    // Removes every installed destination, adds the two, and purges old day files on the file
    // destination's queue. The day files go to the container's caches; those an older version
    // left in Documents are read and purged too.
    static void setupLogging(std::shared_ptr<const LogTexts> texts = LogTexts::shared());
    // The same with the day files in `folder`, and an older version's in `olderFolder`.
    static void setupLogging(std::shared_ptr<const LogTexts> texts, std::filesystem::path folder,
                             std::optional<std::filesystem::path> olderFolder = std::nullopt);

    // The destinations the last setup created; nothing before the first.
    static std::shared_ptr<ConsoleLogDestination> consoleDestination();
    static std::shared_ptr<FileLogDestination> fileDestination();
};

}  // namespace sdk
