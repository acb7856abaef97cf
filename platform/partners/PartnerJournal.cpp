#include "platform/partners/PartnerJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerSecrets.h"
#include "platform/runtime/AppContainer.h"
#include "platform/runtime/FileDescriptorIO.h"
#include "platform/runtime/SerialQueue.h"

namespace platform::partners {
namespace fs = std::filesystem;

namespace {

// The coarse clock: the caller pays no full clock read per entry, and its tick (a few
// milliseconds) is all the stamp's precision a journal needs.
std::int64_t millisecondsNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

struct PartnerJournal::State {
    struct Recorded {
        std::int64_t time;
        std::string call;
        std::shared_ptr<const PartnerArguments> arguments;
    };
    class Writer;

    explicit State(fs::path path) : file(std::move(path)) {}

    // On the writer.
    void write(const Recorded& recorded);
    void append(const std::string& line);

    const fs::path file;
    mutable std::mutex mutex;
    std::deque<nlohmann::json> entries;
    bool reportedFileFailure = false;  // writer only
};

// The one writer thread every journal shares, with what was recorded and not yet written, in
// the order of the calls. Only a record made while the writer is idle wakes it: it writes until
// nothing is left, so a burst of calls costs each caller a lock and an append to a buffer that
// keeps its capacity. Never destroyed, so a journal that goes late in the process still finds
// it; what is pending at exit is written before the process ends.
class PartnerJournal::State::Writer {
  public:
    static Writer& shared() {
        static Writer* writer = [] {
            auto* made = new Writer();
            std::atexit([] { shared().drain(); });
            return made;
        }();
        return *writer;
    }

    void add(const std::shared_ptr<State>& state, std::string call,
             std::shared_ptr<const PartnerArguments> arguments) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back({state, {millisecondsNow(), std::move(call), std::move(arguments)}});
            wake = !std::exchange(scheduled_, true);
        }
        if (wake) {
            queue_.async([this] { writePending(); });
        }
    }
    void drain() { queue_.drain(); }

  private:
    struct Job {
        std::shared_ptr<State> state;
        Recorded recorded;
    };

    Writer() : queue_("partner.journal") {}

    void writePending() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) {
                    scheduled_ = false;
                    return;
                }
                writing_.swap(pending_);
            }
            for (const auto& job : writing_) {
                job.state->write(job.recorded);
            }
            writing_.clear();  // keeps its capacity for the next swap
        }
    }

    std::mutex mutex_;
    std::vector<Job> pending_;
    bool scheduled_ = false;
    std::vector<Job> writing_;  // writer only
    SerialQueue queue_;
};

fs::path PartnerJournal::defaultFile(const std::string& partner) {
    return AppContainer::current().root() / "Library" / "Partners" / (partner + ".jsonl");
}

PartnerJournal::PartnerJournal(fs::path file) : state_(std::make_shared<State>(std::move(file))) {}

PartnerJournal::~PartnerJournal() {
    flush();
}

void PartnerJournal::record(std::string call, nlohmann::json arguments) {
    record(std::move(call), PartnerArguments::of(std::move(arguments)));
}

void PartnerJournal::record(std::string call, std::shared_ptr<const nlohmann::json> arguments) {
    record(std::move(call), PartnerArguments::deferred([arguments] { return *arguments; }));
}

void PartnerJournal::record(std::string call, std::shared_ptr<const PartnerArguments> arguments) {
    State::Writer::shared().add(state_, std::move(call), std::move(arguments));
}

std::vector<nlohmann::json> PartnerJournal::entries() const {
    flush();
    std::lock_guard lock(state_->mutex);
    return {state_->entries.begin(), state_->entries.end()};
}

void PartnerJournal::flush() const {
    State::Writer::shared().drain();
}

const fs::path& PartnerJournal::file() const {
    return state_->file;
}

void PartnerJournal::State::write(const Recorded& recorded) {
    nlohmann::json entry{{"time", recorded.time},
                         {"call", recorded.call},
                         {"arguments", PartnerSecrets::masked(recorded.arguments->value())}};
    // Replaces text that is not UTF-8 rather than throwing on it.
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (line.size() > kMaxEntryBytes) {
        entry["arguments"] = {{"omitted_bytes", line.size()}};
        line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '\n';
    {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
        while (entries.size() > kMaxEntries) {
            entries.pop_front();
        }
    }
    append(line);
}

void PartnerJournal::State::append(const std::string& line) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace, error);
    const auto size = fs::file_size(file, error);
    if (!error && size + line.size() > kMaxFileBytes) {
        fs::path aside = file;
        aside += ".1";
        fs::rename(file, aside, error);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeAll(fd, line);
    const int failure = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written && !reportedFileFailure) {
        // Once: a full disk would otherwise repeat this on every call.
        reportedFileFailure = true;
        PartnerLog::line(file.stem().string(), "cannot append to the journal " + file.string() +
                                                   ": " + std::strerror(failure));
    }
}

}  // namespace platform::partners
