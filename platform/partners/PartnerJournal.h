#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::partners {

// What one partner client received: each call with its arguments, secrets masked, kept in
// memory (the latest entries) and appended as one JSON line to a file of the app container
// (owner-only). A file past its size limit moves aside to NAME.1 and a new one starts.
class PartnerJournal {
  public:
    static constexpr std::size_t kMaxEntries = 500;
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    // Larger arguments are kept only as their size.
    static constexpr std::size_t kMaxEntryBytes = 16 * 1024;

    // The file of a partner in the running app's container: Library/Partners/NAME.jsonl.
    static std::filesystem::path defaultFile(const std::string& partner);

    explicit PartnerJournal(std::filesystem::path file);

    // Any thread. Each entry is {"time": milliseconds since 1970, "call", "arguments"}.
    void record(const std::string& call, const nlohmann::json& arguments);
    std::vector<nlohmann::json> entries() const;
    const std::filesystem::path& file() const { return file_; }

  private:
    void append(const std::string& line);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::deque<nlohmann::json> entries_;
    bool reportedFileFailure_ = false;
};

}  // namespace platform::partners
