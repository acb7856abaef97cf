// Throughput of the data encodings beside memcpy and OpenSSL's own MD5 on the same buffers.
#include "foundation/encoding/Base64.h"
#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "foundation/encoding/Hex.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "platform/runtime/SecureRandom.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Request-body-like text: JSON keys and values drawn from a small vocabulary, so gzip has
// realistic work to do.
Bytes sampleBody(std::size_t size) {
    static const char* const kWords[] = {"\"uid\":",   "\"token\":", "\"order\":",  "\"price\":",
                                         "\"9.99\",",  "\"role\":",  "\"server\":", "12345,",
                                         "\"abcdef\"", "{",          "}",           "[1,2,3],"};
    // The fixed seed gives the same bytes at each call for a given size, so the benchmarks work on
    // equal input and runs of one build can be compared.
    std::mt19937 random(42);
    // Both bounds are inclusive: 12 words give indexes 0 to 11, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    Bytes bytes;
    while (bytes.size() < size) {
        const char* word = kWords[pick(random)];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    // The loop stops at or just past the size. The longest word has 9 characters, so a request for
    // 1024 ends with at most 1032 bytes, and the surplus is cut here, perhaps in mid-word.
    bytes.resize(size);
    return bytes;
}

// Call it after the timing loop, when the iteration count is final: 1000 iterations over 1024
// bytes report 1,024,000 bytes. Callers pass the plain size, not the encoded one, so that the
// rates of the different encodings can be set side by side.
void setThroughput(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

// The baseline: a bare copy into a buffer allocated before the loop, so neither allocation nor the
// making of the input is timed.
void BM_Memcpy(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    Bytes output(input.size());
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), input.size());
        // Exposing the pointer and then clobbering memory makes the compiler assume the copied
        // bytes are read. Without the pair it could drop the memcpy as having no effect.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    setThroughput(state, input.size());
}

void BM_OpenSslMd5(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    // Large enough for the longest digest OpenSSL makes; MD5 fills 16 bytes of it.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    setThroughput(state, input.size());
}

// Times the SDK's call whole, including the making of its returned value, on the same input as
// BM_OpenSslMd5, so the difference between the two is the cost of going through Digest.
void BM_Md5(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Digest::md5Hex(input));
    }
    setThroughput(state, input.size());
}

void BM_Gzip(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Gzip::gzipped(input));
    }
    setThroughput(state, input.size());
}

void BM_Gunzip(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    // Packed once, outside the timing. value() throws if the compression gave no result, so the
    // loop does not start without valid input.
    const Bytes packed = sdk::Gzip::gzipped(input).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Gzip::gunzipped(packed));
    }
    setThroughput(state, input.size());  // counted in plain bytes produced
}

void BM_XorEncode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::KeyPrefixedXor::encoded(input));
    }
    setThroughput(state, input.size());
}

// The same into a buffer the caller keeps, as memcpy writes into one: the key draw and the
// masking without the allocation.
void BM_XorEncodeInto(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    // The encoded form is longer than the input by the key, so the buffer has room for both. It is
    // reused by each iteration.
    Bytes output(sdk::KeyPrefixedXor::kKeyLength + input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::KeyPrefixedXor::encodeInto(input, output));
        benchmark::ClobberMemory();
    }
    // Counts the input without the key, as BM_XorEncode does, so the two rates differ by the
    // allocation and not by the way of counting.
    setThroughput(state, input.size());
}

// The fresh key every encoding draws; at small sizes it dominates the encoding's cost.
void BM_SecureRandomKey(benchmark::State& state) {
    std::uint8_t key[sdk::KeyPrefixedXor::kKeyLength];
    for (auto _ : state) {
        // Draws one key per iteration. No throughput is set, so the figure to read is the time per
        // key, to be held against the time per iteration of the Xor encoders.
        benchmark::DoNotOptimize(platform::fillSecureRandom(key, sizeof key));
    }
}

void BM_XorDecode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    // Encoded once before the loop, so the key draw is not part of the decoding time.
    const Bytes encoded = sdk::KeyPrefixedXor::encoded(input).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::KeyPrefixedXor::decoded(encoded));
    }
    setThroughput(state, input.size());
}

void BM_Base64Encode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Base64::encoded(input));
    }
    setThroughput(state, input.size());
}

void BM_Base64Decode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    const std::string text = sdk::Base64::encoded(input);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Base64::decoded(text));
    }
    // Counts decoded bytes, not characters read: in padded Base64, 1024 bytes make 1368
    // characters, but 1024 is what is reported, as for encoding.
    setThroughput(state, input.size());
}

void BM_HexEncode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Hex::encoded(input));
    }
    setThroughput(state, input.size());
}

void BM_HexDecode(benchmark::State& state) {
    const Bytes input = sampleBody(static_cast<std::size_t>(state.range(0)));
    const std::string text = sdk::Hex::encoded(input);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk::Hex::decoded(text));
    }
    // Plain bytes again: the text read is twice as long, 2048 characters for 1024 bytes.
    setThroughput(state, input.size());
}

// Each benchmark this is applied to runs once per size. At 1 KiB the fixed cost of a call weighs
// most, while at 64 KiB the cost per byte shows.
void bufferSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1024)->Arg(64 * 1024);
}

BENCHMARK(BM_Memcpy)->Apply(bufferSizes);
BENCHMARK(BM_OpenSslMd5)->Apply(bufferSizes);
BENCHMARK(BM_Md5)->Apply(bufferSizes);
BENCHMARK(BM_Gzip)->Apply(bufferSizes);
BENCHMARK(BM_Gunzip)->Apply(bufferSizes);
BENCHMARK(BM_XorEncode)->Apply(bufferSizes);
BENCHMARK(BM_XorEncodeInto)->Apply(bufferSizes);
// Registered without sizes, as it does not read state.range(0). The others do, and need
// bufferSizes applied.
BENCHMARK(BM_SecureRandomKey);
BENCHMARK(BM_XorDecode)->Apply(bufferSizes);
BENCHMARK(BM_Base64Encode)->Apply(bufferSizes);
BENCHMARK(BM_Base64Decode)->Apply(bufferSizes);
BENCHMARK(BM_HexEncode)->Apply(bufferSizes);
BENCHMARK(BM_HexDecode)->Apply(bufferSizes);

}  // namespace

// Supplies main(), which runs the benchmarks that the static registrations above have already
// listed by then.
BENCHMARK_MAIN();
