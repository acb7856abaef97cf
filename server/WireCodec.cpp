#include "server/WireCodec.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "platform/runtime/BoundedJson.h"

namespace server {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A gzip stream ends with the input size modulo 2^32, little-endian: what the sender claims.
std::uint32_t declaredInflatedSize(std::string_view body) {
    const auto* tail = reinterpret_cast<const unsigned char*>(body.data() + body.size() - 4);
    return static_cast<std::uint32_t>(tail[0]) | static_cast<std::uint32_t>(tail[1]) << 8 |
           static_cast<std::uint32_t>(tail[2]) << 16 | static_cast<std::uint32_t>(tail[3]) << 24;
}

}  // namespace

WireCodec::WireCodec(const ProtocolConfig& config, long timestampWindowSeconds)
    : timestampKey_(config.text("timestampKey")), windowSeconds_(timestampWindowSeconds) {}

std::variant<nlohmann::json, std::string> WireCodec::decode(std::string_view body) const {
    constexpr std::size_t kSmallestGzipStream = 18;  // 10-byte header, empty block, 8-byte trailer
    if (body.size() < kSmallestGzipStream) {
        return std::string("the body is too short to be a compressed request");
    }
    decodes_.acquire();
    struct Release {
        std::counting_semaphore<kConcurrentDecodes>& decodes;
        ~Release() { decodes.release(); }
    } release{decodes_};
    // The limit holds while inflating: the trailer is the sender's word, not a bound.
    auto inflated = sdk::Gzip::headerRestored(bytesOf(body), kLargestInflatedBody);
    if (!inflated) {
        return whyNotInflated(body);
    }
    const std::string_view text(reinterpret_cast<const char*>(inflated->data()), inflated->size());
    auto params = platform::BoundedJson::parse(text);
    if (auto* fault = std::get_if<platform::BoundedJson::Fault>(&params)) {
        if (*fault == platform::BoundedJson::Fault::tooDeep) {
            return std::string("the inflated body nests deeper than ") +
                   std::to_string(platform::BoundedJson::kDepthLimit) + " levels";
        }
        return std::string("the inflated body is not JSON");
    }
    if (!std::get<nlohmann::json>(params).is_object()) {
        return std::string("the inflated body is not a JSON object");
    }
    return std::get<nlohmann::json>(std::move(params));
}

std::string WireCodec::whyNotInflated(std::string_view body) {
    // JSON first: its last bytes read as a huge size trailer.
    if (std::holds_alternative<nlohmann::json>(platform::BoundedJson::parse(body))) {
        return std::string(
            "the body is plain JSON; requests are gzip-compressed with a masked header");
    }
    if (declaredInflatedSize(body) > kLargestInflatedBody) {
        return std::string("the body inflates beyond the ") +
               std::to_string(kLargestInflatedBody >> 20) + " MiB the server accepts";
    }
    return std::string(
        "the body is not a gzip stream with a masked header: it is corrupt, truncated, or its "
        "size trailer is false");
}

bool WireCodec::signatureMatches(std::string_view body, std::string_view signature,
                                 std::string_view salt) {
    const std::string expected = sdk::Digest::md5HexWithSalt(bytesOf(body), salt);
    return signature.size() == expected.size() &&
           CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) == 0;
}

std::optional<std::string> WireCodec::timestampProblem(const nlohmann::json& params,
                                                       std::int64_t now) const {
    auto found = params.find(timestampKey_);
    if (found == params.end() || !found->is_string()) {
        return "the time stamp \"" + timestampKey_ + "\" is missing or not a text";
    }
    const std::string text = found->get<std::string>();
    std::int64_t stamp = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), stamp);
    if (status != std::errc() || end != text.data() + text.size()) {
        return "the time stamp is not a whole number of seconds: " + text;
    }
    if (windowSeconds_ > 0 && std::llabs(now - stamp) > windowSeconds_) {
        return clockMessage(stamp - now);
    }
    return std::nullopt;
}

std::string WireCodec::clockMessage(std::int64_t deviceAhead) {
    // The nearest whole minute: the request took a moment to arrive, so an hour off must not
    // read as 61 minutes.
    const std::int64_t minutes = std::max<std::int64_t>(1, (std::llabs(deviceAhead) + 30) / 60);
    return std::string("The device clock is ") + std::to_string(minutes) +
           (minutes == 1 ? " minute " : " minutes ") + (deviceAhead > 0 ? "ahead of" : "behind") +
           " the server's time. Set the date and time automatically, then try again.";
}

std::string WireCodec::encode(const nlohmann::json& answer) {
    return encodeText(platform::BoundedJson::text(answer));
}

std::string WireCodec::encodeText(std::string_view text) {
    auto masked = sdk::Gzip::headerMasked(bytesOf(text));
    if (!masked) {
        throw std::runtime_error("compressing the answer failed");
    }
    return std::string(masked->begin(), masked->end());
}

}  // namespace server
