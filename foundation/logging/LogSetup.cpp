#include "foundation/logging/LogSetup.h"

#include <mutex>

#include "foundation/logging/SDKLogger.h"

namespace sdk {
namespace {

struct InstalledDestinations {
    std::mutex mutex;
    std::shared_ptr<ConsoleLogDestination> console;
    std::shared_ptr<FileLogDestination> file;
};

InstalledDestinations& installed() {
    static InstalledDestinations destinations;
    return destinations;
}

}  // namespace

void LogSetup::setupLogging(std::shared_ptr<const LogTexts> texts) {
    setupLogging(std::move(texts), FileLogDestination::defaultFolder(),
                 FileLogDestination::olderDefaultFolder());
}

void LogSetup::setupLogging(std::shared_ptr<const LogTexts> texts, std::filesystem::path folder,
                            std::optional<std::filesystem::path> olderFolder) {
    SDKLogger& logger = SDKLogger::shared();
    logger.removeAllDestinations();

    auto console = LogDestination::make<ConsoleLogDestination>(texts);
    console->setMinimumLevel(LogLevels::kInfo);
    logger.addDestination(console);

    auto file = LogDestination::make<FileLogDestination>(std::move(folder), texts);
    file->setMinimumLevel(0);
    file->setKeepDays(7);
    file->setScramblesLines(true);
    if (olderFolder) {
        file->setOlderFolder(std::move(*olderFolder));
    }
    logger.addDestination(file);
    file->schedulePurge();

    std::lock_guard lock(installed().mutex);
    installed().console = std::move(console);
    installed().file = std::move(file);
}

std::shared_ptr<ConsoleLogDestination> LogSetup::consoleDestination() {
    std::lock_guard lock(installed().mutex);
    return installed().console;
}

std::shared_ptr<FileLogDestination> LogSetup::fileDestination() {
    std::lock_guard lock(installed().mutex);
    return installed().file;
}

}  // namespace sdk
