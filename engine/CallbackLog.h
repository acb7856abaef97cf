#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/velmora/HostResultReceiver.h"
#include "platform/runtime/Error.h"

namespace engine {

// One result the game received: "initResult" (a boolean), "login" (the JSON text, its token
// masked), "logoutResult" (the text), "payResult" (a boolean: paid or not) or "hostBundleValue"
// (the value).
struct CallbackRecord {
    CallbackRecord(std::string name, nlohmann::json value,
                   std::optional<std::string> tokenDigest = std::nullopt)
        : name(std::move(name)), value(std::move(value)), tokenDigest(std::move(tokenDigest)) {}

    std::string name;
    nlohmann::json value;
    // The lower-case hex SHA-256 of the masked login token: tells which token arrived without
    // the token being shown or written.
    std::optional<std::string> tokenDigest;

    nlohmann::json toJson() const {
        nlohmann::json json = {{"callback", name}, {"value", value}};
        if (tokenDigest) {
            json["token_sha256"] = *tokenDigest;
        }
        return json;
    }
};

// Everything the game hears back, in order: kept in memory, told to listeners (the screen shows
// them), and, once a journal is open, written to it as one owner-only JSON line per result
// (flushed at once, so the lines survive the process being killed). The session token of a
// login is kept only as its digest. Main thread.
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
    void payResult(bool paid) override;

  private:
    std::vector<CallbackRecord> records_;
    std::vector<Listener> listeners_;
    std::ofstream journal_;
    std::filesystem::path journalPath_;
};

}  // namespace engine
