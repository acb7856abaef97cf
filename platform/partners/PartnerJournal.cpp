#include "platform/partners/PartnerJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerSecrets.h"
#include "platform/runtime/AppContainer.h"
#include "platform/runtime/FileDescriptorIO.h"
#include "platform/runtime/SerialQueue.h"

namespace platform::partners {
namespace fs = std::filesystem;

namespace {

std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Never destroyed, so a journal that goes late in the process still finds it; what is pending
// at exit is written before the process ends.
SerialQueue& writer() {
    static SerialQueue* queue = [] {
        auto* made = new SerialQueue("partner.journal");
        std::atexit([] { writer().drain(); });
        return made;
    }();
    return *queue;
}

}  // namespace

struct PartnerJournal::State {
    struct Recorded {
        std::int64_t time;
        std::string call;
        std::shared_ptr<const PartnerArguments> arguments;
    };

    explicit State(fs::path path) : file(std::move(path)) {}

    // On the writer: everything recorded since the last time, in order.
    void writePending();
    void write(const Recorded& recorded);
    void append(const std::string& line);

    const fs::path file;
    // Recorded and not yet written. The caller only adds to it; the first addition after the
    // writer took the last batch asks the writer for another.
    std::mutex pendingMutex;
    std::vector<Recorded> pending;
    mutable std::mutex mutex;
    std::deque<nlohmann::json> entries;
    bool reportedFileFailure = false;  // writer only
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
    bool first = false;
    {
        std::lock_guard lock(state_->pendingMutex);
        first = state_->pending.empty();
        state_->pending.push_back({millisecondsNow(), std::move(call), std::move(arguments)});
    }
    if (first) {
        writer().async([state = state_] { state->writePending(); });
    }
}

std::vector<nlohmann::json> PartnerJournal::entries() const {
    flush();
    std::lock_guard lock(state_->mutex);
    return {state_->entries.begin(), state_->entries.end()};
}

void PartnerJournal::flush() const {
    writer().drain();
}

const fs::path& PartnerJournal::file() const {
    return state_->file;
}

void PartnerJournal::State::writePending() {
    std::vector<Recorded> batch;
    {
        std::lock_guard lock(pendingMutex);
        batch.swap(pending);
    }
    for (const auto& recorded : batch) {
        write(recorded);
    }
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
