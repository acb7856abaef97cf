#include "platform/store/ReviewPrompt.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace platform::store {
namespace {

// The kept state; an empty object, as if the prompt never showed, when there is none or the file
// is broken (then said on stderr).
nlohmann::json stateIn(const std::filesystem::path& file) {
    const std::optional<std::string> text = AtomicFile::read(file);
    if (!text) {
        return nlohmann::json::object();
    }
    std::string problem;
    if (auto state = BoundedJson::parseObject(*text, problem)) {
        return std::move(*state);
    }
    std::cerr << "ReviewPrompt: " << file.string() << " " << problem
              << "; taking the prompt as never shown\n";
    return nlohmann::json::object();
}

}  // namespace

ReviewPrompt::ReviewPrompt(std::filesystem::path stateFile, std::chrono::seconds interval,
                           Clock clock)
    : stateFile_(std::move(stateFile)), interval_(interval), clock_(std::move(clock)) {}

std::optional<WallClock::time_point> ReviewPrompt::lastShown() const {
    const nlohmann::json state = stateIn(stateFile_);
    const nlohmann::json& shown = valueAt(state, "lastShownMs");
    if (!shown.is_number_integer()) {
        return std::nullopt;
    }
    return WallClock::time_point(std::chrono::milliseconds(shown.get<std::int64_t>()));
}

std::optional<int> ReviewPrompt::lastRating() const {
    const nlohmann::json state = stateIn(stateFile_);
    const nlohmann::json& rating = valueAt(state, "rating");
    if (!rating.is_number_integer() || rating.get<int>() < 1 || rating.get<int>() > 5) {
        return std::nullopt;
    }
    return rating.get<int>();
}

bool ReviewPrompt::requestReview() {
    const WallClock::time_point now = clock_();
    const std::optional<WallClock::time_point> last = lastShown();
    if (*showing_ || (last && now >= *last && now - *last < interval_)) {
        return false;
    }
    remember(now, lastRating());
    if (!presenter_) {
        std::cerr << "ReviewPrompt: no rating sheet is installed; the request is only counted\n";
        return true;
    }
    *showing_ = true;
    auto answered = std::make_shared<bool>(false);
    Done done = [this, showing = std::weak_ptr<bool>(showing_), answered,
                 now](std::optional<int> rating) {
        if (showing.expired() || *answered) {
            return;
        }
        *answered = true;
        *showing.lock() = false;
        if (rating && *rating >= 1 && *rating <= 5) {
            remember(now, rating);
        }
    };
    try {
        presenter_(done);
    } catch (const std::exception& exception) {
        std::cerr << "ReviewPrompt: the rating sheet failed: " << exception.what() << "\n";
        done(std::nullopt);
        return false;
    }
    return true;
}

void ReviewPrompt::remember(WallClock::time_point shown, std::optional<int> rating) const {
    nlohmann::json state = {
        {"lastShownMs",
         std::chrono::duration_cast<std::chrono::milliseconds>(shown.time_since_epoch()).count()}};
    if (rating) {
        state["rating"] = *rating;
    }
    if (const auto error = AtomicFile::write(stateFile_, state.dump(), AtomicFile::Mode::secret)) {
        std::cerr << "ReviewPrompt: cannot keep when it showed: " << error->message << "\n";
    }
}

}  // namespace platform::store
