#pragma once

// A digest computed by OpenSSL directly, in lower-case hex: for tests that check the SDK's own
// digests against an independent computation.

#include <openssl/evp.h>

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

inline std::string opensslHexDigest(std::string_view bytes, const EVP_MD* algorithm) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, algorithm, nullptr),
              1);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace testsupport
