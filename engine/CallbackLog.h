#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/velmora/HostResultReceiver.h"
#include "platform/runtime/Error.h"

namespace engine {

// One result the game received: "initResult" (a boolean), "login" (the JSON text),
// "logoutResult" (the text) or "hostBundleValue" (the value).
struct CallbackRecord {
    std::string name;
    nlohmann::json value;

    nlohmann::json toJson() const { return {{"callback", name}, {"value", value}}; }
};

// Everything the game hears back, in order: kept in memory, told to listeners, and, once a
// journal is open, written to it as one JSON line per result (flushed at once, so the lines
// survive the process being killed). Main thread.
class CallbackLog : public velmora::HostResultReceiver {
  public:
    using Listener = std::function<void(const CallbackRecord&)>;

    // Truncates the file; false (error set) when it cannot be opened.
    bool openJournal(const std::filesystem::path& path, platform::Error* error);

    void record(CallbackRecord record);
    const std::vector<CallbackRecord>& records() const { return records_; }
    // Records of that name, counting from the record at index `from`.
    std::size_t count(const std::string& name, std::size_t from = 0) const;

    // Listeners are called in the order added, after the record is kept and written.
    void addListener(Listener listener);

    void loginResult(const std::string& json) override;
    void logoutResult(const std::string& text) override;
    void initResult(bool succeeded) override;

  private:
    std::vector<CallbackRecord> records_;
    std::vector<Listener> listeners_;
    std::ofstream journal_;
    std::filesystem::path journalPath_;
};

}  // namespace engine
