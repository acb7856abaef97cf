/*
 * Turns each result from the SDK into a CallbackRecord and passes it through record(), which keeps
 * it, writes it to the journal if one is open, and then tells the listeners. loginResult() swaps a
 * text token for a mask and its digest before that, so none of these three sees the token itself.
 * A journal that fails is closed, while memory and listeners carry on.
 */
#include "engine/CallbackLog.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/velmora/HostJSONCodec.h"

namespace engine {
namespace {

constexpr const char* kMask = "***";

// Writes each byte as two digits, high half first: 0xa7 gives 10 and 7, so "a7". The 32 bytes of a
// SHA-256 become 64 characters; a failed digest gives empty text.
std::string sha256Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace

bool CallbackLog::openJournal(const std::filesystem::path& path, platform::Error* error) {
    // Created owner-only before the stream opens it, and held open until the stream has it: a
    // reader of a pipe in its place would otherwise see the end of the data in between.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The mode given to open() applies only to a file it creates; an existing file has to be
    // narrowed here.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
    }
    journal_ = std::ofstream(path, std::ios::out | std::ios::trunc);
    if (fd >= 0) {
        ::close(fd);
    }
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
        // Pushes the line out now, so that a write error shows in the check below and not at some
        // later record.
        journal_.flush();
        if (!journal_) {
            std::fprintf(stderr, "engine: writing %s failed; later callbacks are not written\n",
                         journalPath_.c_str());
            // From here on is_open() is false, so later records skip the journal and the message
            // is printed once.
            journal_.close();
        }
    }
    // A listener added during this loop first hears the next record. If a listener records again,
    // that inner record reaches all listeners before the outer one reaches the rest.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
        listener(kept);
    }
}

std::size_t CallbackLog::count(const std::string& name, std::size_t from) const {
    // Also keeps the start iterator within the vector. With five records, a start of 3 looks at
    // indexes 3 and 4, and a start of 5 gives 0.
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
    auto login = velmora::HostJSONCodec::dictionaryFromJSONString(json);
    if (login && login->is_object()) {
        const auto token = login->find("token");
        if (token != login->end() && token->is_string()) {
            // Taken before the mask is written, because the iterator points into the same object
            // that is then recorded.
            std::string digest = sha256Hex(token->get<std::string>());
            *token = kMask;
            record({"login", velmora::HostJSONCodec::JSONStringFromDictionary(*login),
                    std::move(digest)});
            return;
        }
    }
    record({"login", json});
}

void CallbackLog::logoutResult(const std::string& text) {
    record({"logoutResult", text});
}

void CallbackLog::initResult(bool succeeded) {
    // Kept as a JSON boolean, not as text, so readers of the record must test it as one.
    record({"initResult", succeeded});
}

void CallbackLog::payResult(bool paid) {
    record({"payResult", paid});
}

}  // namespace engine
