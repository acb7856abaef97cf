#pragma once

#include <string>
#include <string_view>

namespace server {

// Stored form of a password: the client sends the MD5 digest of what was typed; the server keeps
// only a PBKDF2-HMAC-SHA256 hash of that digest with a per-account random salt.
class PasswordHasher {
  public:
    struct Stored {
        std::string salt;
        std::string hash;
    };
    static Stored hash(std::string_view clientDigest);
    static bool matches(std::string_view clientDigest, const Stored& stored);
    // The client's digest form: 32 lower-case hex digits.
    static bool isClientDigest(std::string_view text);

  private:
    static std::string derive(std::string_view clientDigest, std::string_view salt);
};

}  // namespace server
