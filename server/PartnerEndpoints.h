#pragma once

#include <httplib.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerContext.h"

namespace server {

// One endpoint per partner service, each under the path its configuration entry names. A
// partner client posts a JSON object {"call": NAME, "arguments": {...}}; the endpoint keeps what
// arrived and answers as the partner would (sign-in identities, ad data, a conversion record, or
// {"ok": true}). Faults queued for a partner path apply here too (delay, drop, status, empty,
// non_json, error). What arrived is read through the control API:
//   GET    /_control/partners?partner=NAME   {"calls": [...]} oldest first (all without NAME)
//   DELETE /_control/partners                forget them
class PartnerEndpoints {
  public:
    // The partners and the configuration entries that name their paths.
    struct Partner {
        const char* name;
        const char* pathEntry;
    };
    static const std::vector<Partner>& partners();
    // Older records go first past this many.
    static constexpr std::size_t kMaxRecords = 2000;

    explicit PartnerEndpoints(ServerContext& context);
    void registerIn(httplib::Server& server);

  private:
    struct Record {
        std::string partner;
        std::string call;
        nlohmann::json body;
        std::string outcome;
        std::int64_t time = 0;
    };

    void handle(const std::string& partner, const httplib::Request& request,
                const std::string& text, httplib::Response& response);
    // True when the fault wrote the whole answer (or dropped the connection).
    bool applyFault(const std::string& partner, const httplib::Request& request,
                    const nlohmann::json& body, httplib::Response& response);
    nlohmann::json answerFor(const std::string& partner, const std::string& call,
                             const nlohmann::json& body) const;
    void record(Record record);
    nlohmann::json recordsOf(const std::string& partner) const;

    ServerContext& context_;
    std::vector<std::pair<std::string, std::string>> paths_;  // partner name, path
    mutable std::mutex mutex_;
    std::deque<Record> records_;
};

}  // namespace server
