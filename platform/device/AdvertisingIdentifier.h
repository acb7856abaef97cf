#pragma once

#include <string>

namespace platform {

// The identifier advertisers may see: a UUID kept for the install once the
// user has authorised tracking, all zeros until then (and whenever it cannot
// be had).
class AdvertisingIdentifier {
  public:
    static constexpr const char* zero = "00000000-0000-0000-0000-000000000000";

    static std::string current();
};

}  // namespace platform
