#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Typed settings kept in one owner-only JSON object file. Every change is
// written through at once, crash-safe; a value of another type than asked for
// reads as absent.
// Safe to use from any thread.
class UserDefaults {
  public:
    // A file that is not a JSON object reads as empty, with one line on stderr;
    // the first change afterwards moves it aside to `<file>.broken`.
    explicit UserDefaults(std::filesystem::path file);

    // The app's defaults: `<container>/Library/Preferences/<app id>.json` of
    // the container current at the call (one instance per file, kept for the
    // process's life).
    static UserDefaults& standard();

    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> getString(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::int64_t> getInteger(const std::string& key) const;
    // Any number.
    std::optional<double> getDouble(const std::string& key) const;
    // Any value, typically an object or array.
    std::optional<nlohmann::json> getJson(const std::string& key) const;
    bool contains(const std::string& key) const;

    // Each answers false, changing nothing, when the value cannot be stored
    // (text that is not UTF-8, a number that is not finite, a failed write).
    bool setString(const std::string& key, const std::string& value);
    bool setBool(const std::string& key, bool value);
    bool setInteger(const std::string& key, std::int64_t value);
    bool setDouble(const std::string& key, double value);
    bool setJson(const std::string& key, const nlohmann::json& value);
    bool remove(const std::string& key);

  private:
    std::optional<nlohmann::json> value(const std::string& key) const;
    bool change(const std::string& key, const nlohmann::json* value);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_;
    bool keepBrokenFile_ = false;
};

}  // namespace platform
