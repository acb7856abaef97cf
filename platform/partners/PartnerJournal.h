#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerArguments.h"

namespace platform::partners {

// What one partner client received: each call with its arguments, secrets masked, kept in
// memory (the latest entries) and appended as one JSON line to a file of the app container
// (owner-only). A file past its size limit moves aside to NAME.1 and a new one starts.
// Recording costs the caller no I/O: masking, formatting and the append run on one writer
// thread that every journal shares, in the order of the calls.
class PartnerJournal {
  public:
    static constexpr std::size_t kMaxEntries = 500;
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    // Larger arguments are kept only as their size.
    static constexpr std::size_t kMaxEntryBytes = 16 * 1024;

    // The file of a partner in the running app's container: Library/Partners/NAME.jsonl.
    static std::filesystem::path defaultFile(const std::string& partner);

    explicit PartnerJournal(std::filesystem::path file);
    // Waits until its entries are written.
    ~PartnerJournal();
    PartnerJournal(const PartnerJournal&) = delete;
    PartnerJournal& operator=(const PartnerJournal&) = delete;

    // Any thread. Each entry is {"time": milliseconds since 1970 (to the system clock's coarse
    // tick), "call", "arguments"}.
    void record(std::string call, nlohmann::json arguments);
    // The same for arguments the caller also hands elsewhere (they are not copied).
    void record(std::string call, std::shared_ptr<const nlohmann::json> arguments);
    // The same for arguments that may not be made yet (the writer makes them).
    void record(std::string call, std::shared_ptr<const PartnerArguments> arguments);
    // Every entry recorded before the call (the latest kMaxEntries), once the writer has them.
    std::vector<nlohmann::json> entries() const;
    // Waits until the entries recorded so far are in the file.
    void flush() const;
    const std::filesystem::path& file() const;

  private:
    struct State;
    // Shared with the writer's pending work, which may outlive a moment of the journal's.
    std::shared_ptr<State> state_;
};

}  // namespace platform::partners
