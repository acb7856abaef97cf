#include "server/BrokerAccounts.h"

#include <openssl/evp.h>
#include <signal.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "foundation/encoding/Base64.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/SecureRandom.h"
#include "server/RandomText.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"

namespace server {
namespace {

// The broker's own hash form: "$7$" PBKDF2-HMAC-SHA512, its iteration count, a 12-byte salt
// and the 64-byte hash, both in Base64.
constexpr int kHashIterations = 101;
constexpr std::size_t kSaltLength = 12;
constexpr std::size_t kHashLength = 64;

}  // namespace

BrokerAccounts::BrokerAccounts(const ServerOptions& options) : options_(options) {
    if (managed() && !publish()) {
        throw std::runtime_error("cannot write the broker's password file and ACL");
    }
}

bool BrokerAccounts::managed() const {
    return !options_.mqttPasswordFile.empty();
}

std::optional<std::string> BrokerAccounts::passwordFor(
    const std::string& name, const std::vector<std::string>& readableTopics) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(name);
    if (found != accounts_.end() && found->second.topics == readableTopics) {
        return found->second.password;
    }
    const bool isNew = found == accounts_.end();
    if (isNew) {
        const std::string password = RandomText::hex(16);
        found = accounts_.emplace(name, Account{password, passwordLine(name, password), {}}).first;
    }
    std::vector<std::string> previousTopics = std::exchange(found->second.topics, readableTopics);
    if (managed() && !publish()) {
        // As before, so that the next call writes the files again.
        if (isNew) {
            accounts_.erase(found);
        } else {
            found->second.topics = std::move(previousTopics);
        }
        return std::nullopt;
    }
    return found->second.password;
}

bool BrokerAccounts::publish() {
    std::string passwords = passwordLine(options_.mqttUser, options_.mqttPassword);
    std::string acl = "user " + options_.mqttUser + "\ntopic readwrite #\n";
    for (const auto& [name, account] : accounts_) {
        passwords += account.passwordLine;
        acl += "\nuser " + name + "\n";
        for (const auto& topic : account.topics) {
            acl += "topic read " + topic + "\n";
        }
    }
    // The ACL first: a broker that reloads between the two writes then knows no account
    // that may read more than it should.
    for (const auto& [file, text] :
         {std::pair{options_.mqttAclFile, acl}, std::pair{options_.mqttPasswordFile, passwords}}) {
        if (auto error =
                platform::AtomicFile::write(file, text, platform::AtomicFile::Mode::secret)) {
            ServerLog::line("cannot write " + file.string() + ": " + error->message);
            return false;
        }
    }
    signalBroker();
    return true;
}

void BrokerAccounts::signalBroker() const {
    if (options_.mqttPidFile.empty()) {
        return;
    }
    const auto text = platform::AtomicFile::read(options_.mqttPidFile);
    long pid = 0;
    if (text) {
        const auto* end = text->data() + text->size();
        const auto [stop, status] = std::from_chars(text->data(), end, pid);
        if (status != std::errc() || (stop != end && *stop != '\n')) {
            pid = 0;
        }
    }
    if (pid <= 1 || ::kill(static_cast<pid_t>(pid), SIGHUP) != 0) {
        ServerLog::line("the broker's accounts changed but no broker runs under the pid in " +
                        options_.mqttPidFile.string());
    }
}

std::string BrokerAccounts::passwordLine(const std::string& name, const std::string& password) {
    const auto salt = platform::secureRandomBytes(kSaltLength);
    std::array<std::uint8_t, kHashLength> hash{};
    if (!salt || PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt->data(),
                                   static_cast<int>(salt->size()), kHashIterations, EVP_sha512(),
                                   static_cast<int>(hash.size()), hash.data()) != 1) {
        throw std::runtime_error("cannot hash a broker password");
    }
    return name + ":$7$" + std::to_string(kHashIterations) + "$" + sdk::Base64::encoded(*salt) +
           "$" + sdk::Base64::encoded(hash) + "\n";
}

}  // namespace server
