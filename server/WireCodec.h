#pragma once

#include <cstdint>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "server/ProtocolConfig.h"

namespace server {

// The request and answer bodies on the wire: JSON, gzip-compressed, the gzip header's fixed
// bytes replaced by noise; requests signed in the URL with MD5(MD5-hex(body) + salt).
class WireCodec {
  public:
    static constexpr std::size_t kLargestInflatedBody = 8 * 1024 * 1024;
    // Bodies decoded at once: each may take kLargestInflatedBody and more while its buffer
    // grows, so this bounds the memory decoding takes however many clients send.
    static constexpr std::ptrdiff_t kConcurrentDecodes = 4;

    WireCodec(const ProtocolConfig& config, long timestampWindowSeconds);

    // The request's parameters (a JSON object), or why the body is not a request.
    std::variant<nlohmann::json, std::string> decode(std::string_view body) const;
    static bool signatureMatches(std::string_view body, std::string_view signature,
                                 std::string_view salt);
    // Why the time stamp is missing, malformed or outside the window (then in words for the
    // player, who must set the device clock); nothing when it is good.
    std::optional<std::string> timestampProblem(const nlohmann::json& params,
                                                std::int64_t now) const;
    static std::string encode(const nlohmann::json& answer);
    static std::string encodeText(std::string_view text);

  private:
    // Why a body that did not inflate is refused, in the words its sender needs.
    static std::string whyNotInflated(std::string_view body);
    // What a player whose clock is off by that many seconds is told.
    static std::string clockMessage(std::int64_t deviceAhead);

    std::string timestampKey_;
    long windowSeconds_;
    mutable std::counting_semaphore<kConcurrentDecodes> decodes_{kConcurrentDecodes};
};

}  // namespace server
