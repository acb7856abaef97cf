/*
 * Pins how receipts are signed and refused, in two forms: a JSON document holding payload and
 * signature, and the Base64 text of that document. The shared payload is signed and compared with
 * a receipt made elsewhere, then altered in many ways that must all read back as nullopt. The
 * base64 helper wraps hand-written documents, so the refusals reach verify in the form it expects.
 */
#include "platform/store/receipt/ReceiptSignature.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace {

using platform::store::ReceiptSignature;

// Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock also writes a
// closing NUL. For 4 bytes that is 4 * 2 + 1 = 9 of room; the call returns 8, and the resize drops
// the NUL.
std::string base64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    text.resize(std::size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                            int(bytes.size()))));
    return text;
}

// The extra pair of braces around the inner object makes in_app an array holding one object.
const nlohmann::json payload = {
    {"in_app", {{{"product_id", "gems.60"}, {"transaction_id", "T1"}}}}};

// Made outside this code (Python's hmac and base64), so the form the server checks is pinned.
const std::string knownReceipt =
    "eyJwYXlsb2FkIjp7ImluX2FwcCI6W3sicHJvZHVjdF9pZCI6ImdlbXMuNjAiLCJ0cmFuc2FjdGlvbl9pZCI6IlQxIn1d"
    "fSwic2lnbmF0dXJlIjoiNWU3MmIwYTcyZDAzZTlmYTlmMjg3M2ZmMWE0ZTdjMDc4YTczZmQ4MGFkMzMwYWVjZThhMzhj"
    "NWNjZWI3N2U2NCJ9";

TEST(ReceiptSignature, SignsInTheSharedFormAndReadsItBack) {
    const ReceiptSignature signature("shared-secret");
    // Compared as text, so a change in key order or spacing fails here even if the JSON means the
    // same.
    EXPECT_EQ(signature.sign(payload), knownReceipt);
    const std::optional<std::string> document = signature.signDocument(payload);
    ASSERT_TRUE(document);
    EXPECT_EQ(base64(*document), knownReceipt) << "the receipt is the Base64 of the document";
    EXPECT_EQ(signature.verifyDocument(*document), payload);
    EXPECT_EQ(signature.verify(knownReceipt), payload);
}

TEST(ReceiptSignature, RefusesEverythingItDidNotSign) {
    const ReceiptSignature signature("shared-secret");
    const std::string document = nlohmann::json{{"payload", payload}, {"signature", ""}}.dump();
    std::string altered = base64(document);
    // Differs from the signed payload in one digit, gems.600 for gems.60, and stops inside the
    // signature string so that a case can append the hex and close the object.
    const std::string genuineDocument = R"({"payload":{"in_app":[{"product_id":"gems.600",)"
                                        R"("transaction_id":"T1"}]},"signature":")";
    // Cutting 4 characters removes one whole Base64 group, so the rest still decodes, but to a
    // document missing its last 3 bytes. The nested case closes its 100,000 brackets, so depth is
    // tested on well-formed JSON.
    const struct {
        const char* name;
        std::string receipt;
    } cases[] = {
        {"signed with another key", *ReceiptSignature("other-secret").sign(payload)},
        {"payload changed after signing",
         base64(genuineDocument +
                "5e72b0a72d03e9fa9f2873ff1a4e7c078a73fd80ad330aece8a38c5cceb77e64\"}")},
        {"empty signature", altered},
        {"signature missing", base64(nlohmann::json{{"payload", payload}}.dump())},
        {"payload not an object",
         base64(
             R"({"payload":[1],"signature":"5e72b0a72d03e9fa9f2873ff1a4e7c078a73fd80ad330aece8a38c5cceb77e64"})")},
        {"not JSON", base64("receipt")},
        {"payload nested past the bound",
         base64(
             R"({"payload":{"a":)" + std::string(100000, '[') + std::string(100000, ']') +
             R"(},"signature":"5e72b0a72d03e9fa9f2873ff1a4e7c078a73fd80ad330aece8a38c5cceb77e64"})")},
        {"not Base64", "not base64!"},
        {"a line break inside", knownReceipt.substr(0, 40) + "\n" + knownReceipt.substr(40)},
        {"cut short", knownReceipt.substr(0, knownReceipt.size() - 4)},
        {"empty", ""},
        {"too long", std::string(ReceiptSignature::maxReceiptLength + 4, 'A')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(signature.verify(c.receipt), std::nullopt) << c.name;
    }
    EXPECT_EQ(signature.verifyDocument(
                  genuineDocument +
                  "5e72b0a72d03e9fa9f2873ff1a4e7c078a73fd80ad330aece8a38c5cceb77e64\"}"),
              std::nullopt);
    std::string padded = *signature.signDocument(payload);
    // Trailing spaces are legal JSON, so the signed content is unchanged and the length alone
    // takes it past the bound.
    padded.append(ReceiptSignature::maxDocumentLength, ' ');
    EXPECT_EQ(signature.verifyDocument(padded), std::nullopt) << "too long";
}

TEST(ReceiptSignature, WithoutAKeyNothingIsSignedOrAccepted) {
    const ReceiptSignature keyless("");
    EXPECT_EQ(keyless.sign(payload), std::nullopt);
    EXPECT_EQ(keyless.verify(knownReceipt), std::nullopt);
    // Here the key is fine and the payload is the reason: an array is refused where an object is
    // signed.
    EXPECT_EQ(ReceiptSignature("shared-secret").sign(nlohmann::json::array()), std::nullopt);
}

}  // namespace
