#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerChannel.h"
#include "platform/partners/PartnerJournal.h"

namespace platform::partners {

// What every partner client stands on: its endpoint channel, its journal and its log lines.
// Each call a client receives is journalled, then sent as {"call": NAME, "arguments": {...}};
// a send that fails is logged and dropped (its completion, if any, hears why).
class PartnerService {
  public:
    struct Settings {
        std::string partner;                // names the journal, the log lines and the worker queue
        std::string endpoint;               // the partner endpoint's full address
        std::filesystem::path journalFile;  // empty: PartnerJournal::defaultFile(partner)
        PartnerChannel::Limits limits;
    };

    explicit PartnerService(Settings settings);

    // Journals the call and sends it. Arguments that are no object travel as {"value": ...}.
    void call(const std::string& name, nlohmann::json arguments,
              PartnerChannel::Completion completion = {});
    // The same with the arguments made later, on a worker, by `make` (run once): the caller's
    // thread only hands over the parts.
    template <class Make>
    void callDeferred(const std::string& name, Make make,
                      PartnerChannel::Completion completion = {}) {
        send(name, PartnerArguments::deferred([make = std::move(make)]() mutable {
                 return asObject(make());
             }),
             std::move(completion));
    }
    // An "event" call: its name, and under `valuesKey` the values `makeValues` makes later on the
    // worker (run once), so the caller's thread builds no JSON for them.
    template <class MakeValues>
    void callEventDeferred(std::string name, const char* valuesKey, MakeValues makeValues) {
        callDeferred("event", [name = std::move(name), valuesKey,
                               makeValues = std::move(makeValues)]() mutable {
            return arguments("name", std::move(name), valuesKey, makeValues());
        });
    }
    // An arguments object from key, value pairs; values given as temporaries are moved in, not
    // copied as a braced JSON list would copy them.
    template <class... KeysAndValues>
    static nlohmann::json arguments(KeysAndValues&&... keysAndValues) {
        nlohmann::json made = nlohmann::json::object();
        put(made, std::forward<KeysAndValues>(keysAndValues)...);
        return made;
    }
    // Journals a call that stays on the device.
    void note(const std::string& name, const nlohmann::json& arguments);
    // One log line; the text must hold no secret (pass JSON through PartnerSecrets first).
    void log(std::string_view text) const;

    const std::string& partner() const { return settings_.partner; }
    PartnerJournal& journal() { return journal_; }
    PartnerChannel& channel() { return channel_; }
    // A file of this partner's beside its journal (identifiers it keeps).
    std::filesystem::path fileNamed(const std::string& suffix) const;

  private:
    // Arguments that are no object travel as {"value": ...}.
    static nlohmann::json asObject(nlohmann::json arguments);
    void send(const std::string& name, std::shared_ptr<const PartnerArguments> arguments,
              PartnerChannel::Completion completion);
    static void put(nlohmann::json&) {}
    template <class Value, class... Rest>
    static void put(nlohmann::json& made, const char* key, Value&& value, Rest&&... rest) {
        made.emplace(key, std::forward<Value>(value));
        put(made, std::forward<Rest>(rest)...);
    }

    Settings settings_;
    PartnerJournal journal_;
    PartnerChannel channel_;
};

}  // namespace platform::partners
