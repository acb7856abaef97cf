#include "platform/partners/PartnerJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerSecrets.h"
#include "platform/runtime/AppContainer.h"
#include "platform/runtime/FileDescriptorIO.h"

namespace platform::partners {
namespace fs = std::filesystem;

namespace {

std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

fs::path PartnerJournal::defaultFile(const std::string& partner) {
    return AppContainer::current().root() / "Library" / "Partners" / (partner + ".jsonl");
}

PartnerJournal::PartnerJournal(fs::path file) : file_(std::move(file)) {}

void PartnerJournal::record(const std::string& call, const nlohmann::json& arguments) {
    nlohmann::json entry{{"time", millisecondsNow()},
                         {"call", call},
                         {"arguments", PartnerSecrets::masked(arguments)}};
    // Replaces text that is not UTF-8 rather than throwing on it.
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (line.size() > kMaxEntryBytes) {
        entry["arguments"] = {{"omitted_bytes", line.size()}};
        line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    while (entries_.size() > kMaxEntries) {
        entries_.pop_front();
    }
    append(line);
}

std::vector<nlohmann::json> PartnerJournal::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void PartnerJournal::append(const std::string& line) {
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    fs::permissions(file_.parent_path(), fs::perms::owner_all, fs::perm_options::replace, error);
    const auto size = fs::file_size(file_, error);
    if (!error && size + line.size() > kMaxFileBytes) {
        fs::path aside = file_;
        aside += ".1";
        fs::rename(file_, aside, error);
    }
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeAll(fd, line);
    const int failure = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written && !reportedFileFailure_) {
        // Once: a full disk would otherwise repeat this on every call.
        reportedFileFailure_ = true;
        PartnerLog::line(file_.stem().string(), "cannot append to the journal " + file_.string() +
                                                    ": " + std::strerror(failure));
    }
}

}  // namespace platform::partners
