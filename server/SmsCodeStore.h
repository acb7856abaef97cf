#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"

namespace server {

struct SmsCode {
    std::string areaCode;
    std::string phone;
    std::string type;
    std::string code;
    std::int64_t sentAt = 0;
};

// The last code sent to each phone for each purpose; a code is good for ten minutes and is used
// up by the call it unlocks.
class SmsCodeStore {
  public:
    static constexpr std::int64_t kLifetimeSeconds = 600;

    explicit SmsCodeStore(Database& database);
    SmsCode issue(const std::string& areaCode, const std::string& phone, const std::string& type,
                  std::int64_t now);
    bool matches(const std::string& areaCode, const std::string& phone, const std::string& type,
                 const std::string& code, std::int64_t now);
    void consume(const std::string& areaCode, const std::string& phone, const std::string& type);
    // The newest code sent to the phone, for any purpose; with an area code, only to that one.
    std::optional<SmsCode> latest(const std::string& phone, const std::string& areaCode);
    void clear();

  private:
    Database& database_;
};

}  // namespace server
