/*
 * Keeps each URL that passed the base class's checks and finishes with the preset result.
 */
#include "platform/device/RecordingURLOpener.h"

namespace platform {

void RecordingURLOpener::openChecked(const std::string& url, Completion completion) {
    opened_.push_back(url);
    finish(std::move(completion), result_);
}

}  // namespace platform
