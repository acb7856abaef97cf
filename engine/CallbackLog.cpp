#include "engine/CallbackLog.h"

#include <algorithm>
#include <cstdio>

#include "engine/velmora/HostJSONCodec.h"

namespace engine {

bool CallbackLog::openJournal(const std::filesystem::path& path, platform::Error* error) {
    journal_ = std::ofstream(path, std::ios::out | std::ios::trunc);
    if (!journal_) {
        if (error != nullptr) {
            *error = {"engine.callbacks", 1, "cannot write the callbacks file " + path.string()};
        }
        return false;
    }
    journalPath_ = path;
    return true;
}

void CallbackLog::record(CallbackRecord record) {
    records_.push_back(std::move(record));
    // Copies: a listener may record again or add a listener, which moves both vectors.
    const CallbackRecord kept = records_.back();
    if (journal_.is_open()) {
        journal_ << velmora::HostJSONCodec::JSONStringFromDictionary(kept.toJson()) << '\n';
        journal_.flush();
        if (!journal_) {
            std::fprintf(stderr, "engine: writing %s failed; later callbacks are not written\n",
                         journalPath_.c_str());
            journal_.close();
        }
    }
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
        listener(kept);
    }
}

std::size_t CallbackLog::count(const std::string& name, std::size_t from) const {
    if (from >= records_.size()) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(records_.begin() + static_cast<std::ptrdiff_t>(from), records_.end(),
                      [&](const CallbackRecord& r) { return r.name == name; }));
}

void CallbackLog::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void CallbackLog::loginResult(const std::string& json) {
    record({"login", json});
}

void CallbackLog::logoutResult(const std::string& text) {
    record({"logoutResult", text});
}

void CallbackLog::initResult(bool succeeded) {
    record({"initResult", succeeded});
}

}  // namespace engine
