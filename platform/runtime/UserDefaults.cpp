/*
 * Keeps a settings object in memory and mirrors it to one JSON file. The constructor reads the
 * file once; after that the getters work on the copy in memory, through value(), and never touch
 * the disk. The setters and remove() all go through change(), which builds the new object beside
 * the old one, writes it out and only then puts it in place. One mutex per instance covers both
 * paths, so a reader sees the settings either before or after a change.
 */
#include "platform/runtime/UserDefaults.h"

#include "platform/runtime/AppContainer.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The stored object, or nothing when the file exists but does not hold one.
std::optional<nlohmann::json> load(const fs::path& file) {
    const std::optional<std::string> text = AtomicFile::read(file);
    if (!text) {
        std::error_code error;
        // Only a file known to be absent counts as a fresh start. One that exists but cannot be
        // read, or whose presence cannot be determined, answers nothing, which makes the
        // constructor set keepBrokenFile_.
        if (!fs::exists(file, error) && !error) {
            return nlohmann::json::object();
        }
        std::cerr << "UserDefaults: cannot read " << file.string() << "; starting empty\n";
        return std::nullopt;
    }
    // Bounded like any outside JSON: a file nested too deep reads as broken.
    auto parsed = BoundedJson::parse(*text);
    auto* values = std::get_if<nlohmann::json>(&parsed);
    if (values == nullptr || !values->is_object()) {
        std::cerr << "UserDefaults: " << file.string() << " does not hold a JSON object; "
                  << "starting empty\n";
        return std::nullopt;
    }
    return std::move(*values);
}

}  // namespace

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
    std::optional<nlohmann::json> stored = load(file_);
    // Taken before stored is moved from. The file itself is left alone here, so merely reading
    // settings never renames anything.
    keepBrokenFile_ = !stored;
    values_ = stored ? std::move(*stored) : nlohmann::json::object();
}

UserDefaults& UserDefaults::standard() {
    static std::mutex mutex;
    // Entries are never erased and each instance sits behind its own pointer, so a returned
    // reference stays good while others are added.
    static std::map<fs::path, std::unique_ptr<UserDefaults>> instances;
    const fs::path file =
        AppContainer::current().preferences() / (AppContainer::applicationIdentifier() + ".json");
    std::lock_guard lock(mutex);
    // For a path not seen before, operator[] inserts an empty pointer, which the test below then
    // fills.
    std::unique_ptr<UserDefaults>& instance = instances[file];
    if (!instance) {
        instance = std::make_unique<UserDefaults>(file);
    }
    return *instance;
}

std::optional<nlohmann::json> UserDefaults::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    // A copy, because the lock ends with this call and another thread may then replace values_.
    return *found;
}

std::optional<std::string> UserDefaults::getString(const std::string& key) const {
    std::optional<nlohmann::json> found = value(key);
    return found && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

std::optional<bool> UserDefaults::getBool(const std::string& key) const {
    std::optional<nlohmann::json> found = value(key);
    return found && found->is_boolean() ? std::optional(found->get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> UserDefaults::getInteger(const std::string& key) const {
    std::optional<nlohmann::json> found = value(key);
    // The library counts unsigned values as integers too, so without this test one above the
    // signed range would be converted to a wrong number. 9223372036854775807 is returned,
    // 9223372036854775808 reads as absent, and so does 3.0, which is stored as a floating-point
    // number.
    if (found && found->is_number_unsigned() &&
        found->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return found && found->is_number_integer() ? std::optional(found->get<std::int64_t>())
                                               : std::nullopt;
}

std::optional<double> UserDefaults::getDouble(const std::string& key) const {
    std::optional<nlohmann::json> found = value(key);
    return found && found->is_number() ? std::optional(found->get<double>()) : std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::getJson(const std::string& key) const {
    return value(key);
}

bool UserDefaults::contains(const std::string& key) const {
    return value(key).has_value();
}

bool UserDefaults::setString(const std::string& key, const std::string& value) {
    const nlohmann::json boxed = value;
    return change(key, &boxed);
}

bool UserDefaults::setBool(const std::string& key, bool value) {
    const nlohmann::json boxed = value;
    return change(key, &boxed);
}

bool UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    const nlohmann::json boxed = value;
    return change(key, &boxed);
}

bool UserDefaults::setDouble(const std::string& key, double value) {
    // The library writes NaN and infinities as null, so such a setting would come back as absent
    // after a restart.
    if (!std::isfinite(value)) {
        std::cerr << "UserDefaults: not storing \"" << key << "\": " << value
                  << " is not a finite number\n";
        return false;
    }
    const nlohmann::json boxed = value;
    return change(key, &boxed);
}

bool UserDefaults::setJson(const std::string& key, const nlohmann::json& value) {
    return change(key, &value);
}

bool UserDefaults::remove(const std::string& key) {
    return change(key, nullptr);
}

// A null pointer means removal, while a pointer to a JSON null stores that null, so contains()
// then answers true. Removing a key that is not there still writes the file and answers true.
bool UserDefaults::change(const std::string& key, const nlohmann::json* value) {
    std::lock_guard lock(mutex_);
    // Edited as a copy, so each early return below leaves values_ as it was.
    nlohmann::json changed = values_;
    if (value != nullptr) {
        changed[key] = *value;
    } else {
        changed.erase(key);
    }
    // Turned into text before any file is touched: a value that cannot be written must not cause
    // the old file to be moved.
    std::string text;
    try {
        text = changed.dump(2);
    } catch (const nlohmann::json::exception& error) {
        // Text that is not UTF-8 (in the key or the value) has no JSON form.
        std::cerr << "UserDefaults: not storing a value in " << file_.string() << ": "
                  << error.what() << "\n";
        return false;
    }
    // The write below would replace the unreadable file, so it is moved away first. ENOENT means
    // it has gone in the meantime and nothing is left to keep. After any other failure the flag
    // stays set, and the next change tries the move again.
    if (keepBrokenFile_) {
        const fs::path aside = file_.string() + ".broken";
        if (std::rename(file_.c_str(), aside.c_str()) == 0) {
            std::cerr << "UserDefaults: kept the unreadable " << file_.string() << " as "
                      << aside.string() << "\n";
        } else if (errno != ENOENT) {
            std::cerr << "UserDefaults: cannot move the unreadable " << file_.string()
                      << " aside: " << std::generic_category().message(errno) << "\n";
            return false;
        }
        keepBrokenFile_ = false;
    }
    if (std::optional<Error> error =
            AtomicFile::write(file_, text + "\n", AtomicFile::Mode::secret)) {
        std::cerr << "UserDefaults: " << error->message << "\n";
        return false;
    }
    // Last, so memory never holds a change that the file did not take.
    values_ = std::move(changed);
    return true;
}

}  // namespace platform
