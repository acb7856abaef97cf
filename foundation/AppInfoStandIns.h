#pragma once

// STAND-IN until the core string table and the logger exist: the texts that
// AppInfo and TrackingPreparation log, copied from config/sdk-config.json under
// the same keys. Replace text() with the string table's lookup.

#include "foundation/logging/SDKLogger.h"

#include <map>
#include <source_location>
#include <string>
#include <string_view>

namespace sdk::standin {

inline std::string text(std::string_view key) {
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"trackingPrepareLogText1", "Tracking preparation already running"},
        {"trackingPrepareLogText2", "Preparing device information"},
        {"trackingPrepareLogText3", "Tracking authorisation status: %@ (%ld)"},
        {"trackingPrepareLogText4", "Tracking is restricted"},
        {"trackingPrepareLogText5", "Tracking is denied"},
        {"trackingPrepareLogText6", "Tracking is authorised"},
        {"trackingPrepareLogText7",
         "Tracking status not determined; asking when the app is active"},
        {"trackingPrepareLogText8", "Device information ready"},
        {"trackingWaitLogText1", "Waiting for the app to become active"},
        {"trackingWaitLogText2", "App became active; asking for tracking in %ld seconds"},
        {"trackingWaitLogText3", "Tracking prompt scheduled"},
        {"trackingWaitLogText4", "Application state: %@"},
        {"trackingWaitLogText5", "App is active; asking for tracking now"},
        {"trackingWaitLogText6", "App is not active yet"},
        {"trackingWaitLogText7", "Waiting for the next activation"},
        {"trackingWaitLogText8", "App became active again"},
        {"trackingWaitLogText9", "Asking for tracking without a further delay"},
        {"trackingRequestLogText1", "Showing the tracking prompt"},
        {"trackingRequestLogText2", "Tracking prompt answered"},
        {"trackingRequestLogText3", "Reported tracking status: %@ (%ld)"},
        {"trackingRequestLogText4", "Current tracking status: %@ (%ld)"},
        {"trackingRequestLogText5", "Tracking authorised by the player"},
        {"trackingRequestLogText6", "Tracking status still not determined; polling"},
        {"trackingRequestLogText7", "Tracking prompt finished"},
        {"trackingRetryLogText01", "Tracking status check %ld of %ld: %@"},
        {"trackingRetryLogText02", "Checking the tracking status again in one second (check %ld)"},
        {"trackingRetryLogText03", "Tracking status still open after %ld checks"},
        {"trackingRetryLogText04", "Giving up with tracking status %@"},
        {"trackingRetryLogText05", "Tracking status settled: %@"},
        {"trackingRetryLogText06", "Tracking is restricted"},
        {"trackingRetryLogText07", "Tracking is denied"},
        {"trackingRetryLogText08", "Tracking is authorised"},
        {"trackingRetryLogText09", "Tracking status checks finished"},
        {"trackingStatusNotDeterminedName", "not determined"},
        {"trackingStatusRestrictedName", "restricted"},
        {"trackingStatusDeniedName", "denied"},
        {"trackingStatusAuthorizedName", "authorised"},
        {"trackingStatusOtherFormat", "unknown (%ld)"},
        {"appStateActiveName", "active"},
        {"appStateInactiveName", "inactive"},
        {"appStateBackgroundName", "background"},
        {"appStateOtherFormat", "unknown (%ld)"},
    };
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::string(key);
}

inline void debugLog(const std::string& line,
                     std::source_location where = std::source_location::current()) {
    SDKLogger::logMessage(LogLevels::kDetail, where.file_name(), where.function_name(),
                          static_cast<unsigned>(where.line()), nullptr, line);
}

}  // namespace sdk::standin
