// What publisher-server makes of a request before any endpoint sees it: the headers that decide
// whether its body is read, and the body, a masked gzip stream of a JSON object, decoded to the
// parameters, whose time stamp and signature are checked; and the store receipt a purchase
// check carries. The first input byte picks the part: the rest is the body as sent, or the JSON
// text the body carries (compressed here, so the parameters' reading is reached), or header
// lines, or a receipt. No input faults, and every answer the server gives about it serialises.

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "foundation/encoding/Gzip.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/store/receipt/ReceiptSignature.h"
#include "server/ProtocolConfig.h"
#include "server/Replies.h"
#include "server/RequestIntake.h"
#include "server/WireCodec.h"

namespace {

struct Server {
    server::ProtocolConfig config = server::ProtocolConfig::load(SDK_SOURCE_CONFIG);
    server::WireCodec codec{config, 300};
    server::Replies replies{config};
};

const Server& theServer() {
    static const Server server;
    return server;
}

void decodeBody(std::string_view body) {
    const Server& server = theServer();
    auto decoded = server.codec.decode(body);
    if (const auto* problem = std::get_if<std::string>(&decoded)) {
        platform::BoundedJson::text(server.replies.error(*problem));
        return;
    }
    const auto& params = std::get<nlohmann::json>(decoded);
    fuzzing::require(params.is_object(), "the parameters are an object");
    fuzzing::require(fuzzing::nestingDepth(params) <= platform::BoundedJson::kDepthLimit,
                     "the parameters nest no deeper than the bound");
    // The journal keeps them as text.
    platform::BoundedJson::text(params);
    server::WireCodec::signatureMatches(body, "0123456789abcdef0123456789abcdef", "salt");
    if (const auto problem = server.codec.timestampProblem(params, 1'700'000'000)) {
        platform::BoundedJson::text(server.replies.error(*problem));
    }
}

void checkReceipt(std::string_view receipt) {
    static const platform::store::ReceiptSignature signature("fuzz-receipt-key");
    if (const auto payload = signature.verify(receipt)) {
        platform::BoundedJson::text(*payload);
    }
    signature.verifyDocument(receipt);
}

void readHeaders(std::string_view text) {
    httplib::Request request;
    const std::size_t firstLine = text.find('\n');
    request.method = std::string(text.substr(0, firstLine));
    text = firstLine == std::string_view::npos ? std::string_view() : text.substr(firstLine + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            request.headers.emplace(std::string(line.substr(0, colon)),
                                    std::string(line.substr(colon + 1)));
        }
    }
    if (const auto refusal = server::RequestIntake::headersProblem(request)) {
        fuzzing::require(refusal->status >= 400 && refusal->status < 600,
                         "a refusal is an HTTP error");
        platform::BoundedJson::text(theServer().replies.error(refusal->message));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    theServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest = fuzzing::textOf({data + 1, size - 1});
    switch (data[0] % 4) {
        case 0:
            decodeBody(rest);
            break;
        case 1:
            if (const auto body = sdk::Gzip::headerMasked(fuzzing::bytesOf(rest))) {
                decodeBody(fuzzing::textOf(*body));
            }
            break;
        case 2:
            readHeaders(rest);
            break;
        default:
            checkReceipt(rest);
            break;
    }
    return 0;
}
