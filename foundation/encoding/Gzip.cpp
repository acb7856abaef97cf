#include "foundation/encoding/Gzip.h"

#include "platform/runtime/SecureRandom.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace sdk {
namespace {

constexpr int kGzipWindowBits = 31;        // 15 + 16: gzip wrapper
constexpr int kAutoDetectWindowBits = 47;  // 15 + 32: gzip or zlib header, detected
constexpr int kMemoryLevel = 8;
constexpr std::size_t kHeaderLength = 8;
constexpr std::array<std::uint8_t, kHeaderLength> kPlainHeader{0x1F, 0x8B, 0x08, 0x00,
                                                               0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::size_t, 7> kMaskedOffsets{0, 1, 2, 4, 5, 6, 7};

int zlibLevel(float level) {
    if (level < 0) {
        return Z_DEFAULT_COMPRESSION;
    }
    const float scaled = std::round(level * 9.0f);
    // NaN and anything beyond 9 are left for deflateInit2 to refuse.
    return scaled <= 9.0f ? static_cast<int>(scaled) : 100;
}

// Runs a zlib stream over the whole input into a growing output buffer. zlib counts in uInt, so
// larger buffers are fed in pieces. `step` makes one deflate or inflate call with the given
// "no more input" flag and answers the zlib status; the run succeeds on Z_STREAM_END only, and
// fails once the output would grow past `outputLimit`.
template <typename Step>
std::optional<std::vector<std::uint8_t>> runStream(z_stream& stream,
                                                   std::span<const std::uint8_t> input,
                                                   std::size_t initialCapacity,
                                                   std::size_t outputLimit, Step step) {
    std::vector<std::uint8_t> out(std::min(std::max<std::size_t>(initialCapacity, 64),
                                           std::max<std::size_t>(outputLimit, 1)));
    std::size_t consumed = 0;
    std::size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= outputLimit) {
                return std::nullopt;
            }
            out.resize(std::min(out.size() * 2, outputLimit));
        }
        const std::size_t inputLeft = input.size() - consumed;
        stream.next_in = const_cast<Bytef*>(input.data() + consumed);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(inputLeft, UINT_MAX));
        stream.next_out = out.data() + produced;
        stream.avail_out =
            static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT_MAX));
        const uInt inputGiven = stream.avail_in;
        const uInt outputGiven = stream.avail_out;
        const int status = step(inputGiven == inputLeft);
        consumed += inputGiven - stream.avail_in;
        produced += outputGiven - stream.avail_out;
        if (status == Z_STREAM_END) {
            out.resize(produced);
            return out;
        }
        // Z_BUF_ERROR with free output means the input ran out early (a truncated stream).
        if (status != Z_OK) {
            return std::nullopt;
        }
    }
}

// A deflate stream kept per thread and reset between bodies. Setting one up allocates a few
// hundred kilobytes, which costs more than compressing a typical request body.
class ReusableDeflater {
  public:
    ReusableDeflater() = default;
    ReusableDeflater(const ReusableDeflater&) = delete;
    ReusableDeflater& operator=(const ReusableDeflater&) = delete;
    ~ReusableDeflater() { release(); }

    // A stream ready for a new body at the level, or null when zlib refuses the level.
    z_stream* acquire(int level) {
        if (ready_ && level_ == level && deflateReset(&stream_) == Z_OK) {
            return &stream_;
        }
        release();
        stream_ = z_stream{};
        if (deflateInit2(&stream_, level, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            return nullptr;
        }
        ready_ = true;
        level_ = level;
        return &stream_;
    }

  private:
    void release() {
        if (ready_) {
            deflateEnd(&stream_);
            ready_ = false;
        }
    }

    z_stream stream_{};
    bool ready_ = false;
    int level_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Gzip::gzipped(std::span<const std::uint8_t> bytes,
                                                       float level) {
    if (bytes.empty() || isGzipped(bytes)) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    thread_local ReusableDeflater deflater;
    z_stream* stream = deflater.acquire(zlibLevel(level));
    if (stream == nullptr) {
        return std::nullopt;
    }
    // The bound fits the whole stream, so normally one call does all the work.
    const std::size_t bound = deflateBound(stream, static_cast<uLong>(bytes.size()));
    return runStream(*stream, bytes, bound, SIZE_MAX, [stream](bool lastInput) {
        return deflate(stream, lastInput ? Z_FINISH : Z_NO_FLUSH);
    });
}

std::optional<std::vector<std::uint8_t>> Gzip::gzipped(std::span<const std::uint8_t> bytes) {
    return gzipped(bytes, -1.0f);
}

std::optional<std::vector<std::uint8_t>> Gzip::gunzipped(std::span<const std::uint8_t> bytes,
                                                         std::size_t outputLimit) {
    if (!isGzipped(bytes)) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        return std::nullopt;
    }
    auto result = runStream(stream, bytes, bytes.size() * 2, outputLimit,
                            [&stream](bool) { return inflate(&stream, Z_NO_FLUSH); });
    if (inflateEnd(&stream) != Z_OK) {
        return std::nullopt;
    }
    return result;
}

bool Gzip::isGzipped(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 1 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::optional<std::vector<std::uint8_t>> Gzip::headerMasked(std::span<const std::uint8_t> bytes) {
    auto stream = gzipped(bytes);
    if (!stream || stream->size() <= kHeaderLength) {
        return stream;
    }
    std::array<std::uint8_t, kMaskedOffsets.size()> noise{};
    if (!platform::fillSecureRandom(noise.data(), noise.size())) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kMaskedOffsets.size(); ++i) {
        (*stream)[kMaskedOffsets[i]] = noise[i];
    }
    return stream;
}

std::optional<std::vector<std::uint8_t>> Gzip::headerRestored(std::span<const std::uint8_t> bytes,
                                                              std::size_t outputLimit) {
    if (bytes.size() <= kHeaderLength) {
        return gunzipped(bytes, outputLimit);
    }
    std::vector<std::uint8_t> restored(bytes.begin(), bytes.end());
    std::copy(kPlainHeader.begin(), kPlainHeader.end(), restored.begin());
    return gunzipped(restored, outputLimit);
}

}  // namespace sdk
