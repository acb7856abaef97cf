// Fetching an image to share from a local HTTP server: an image, a missing one, a body that is
// no image, one too large, and a text that is no address.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "adapters/ImageDownload.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Image.h"
#include "tests/support/ScriptedHttpListener.h"

namespace sdk {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Outcome {
    std::shared_ptr<platform::ui::Image> image;
    std::optional<platform::Error> error;
};

Outcome download(const std::string& url, std::size_t maxBytes = ImageDownload::kMaxBytes) {
    std::optional<Outcome> outcome;
    ImageDownload::downloadImageWithURL(
        url,
        [&](std::shared_ptr<platform::ui::Image> image, std::optional<platform::Error> error) {
            outcome = Outcome{std::move(image), std::move(error)};
        },
        maxBytes);
    EXPECT_TRUE(platform::MainLoop::shared().runUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(Outcome{});
}

TEST(ImageDownloadIntegrationTest, EachAnswerOfTheServerEndsAsAnImageOrItsError) {
    const std::string png =
        fileBytes(std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/sdk-alert.png");
    ASSERT_FALSE(png.empty());
    testsupport::ScriptedHttpListener server([&](const auto& request, std::size_t) {
        if (request.target == "/image.png" || request.target == "/big.png") {
            return testsupport::ScriptedHttpListener::Reply(200, png);
        }
        if (request.target == "/text") {
            return testsupport::ScriptedHttpListener::Reply(200, "not an image at all");
        }
        return testsupport::ScriptedHttpListener::Reply(404, "gone");
    });
    struct Row {
        const char* name;
        std::string url;
        std::size_t maxBytes;
        bool image;
        long code;
        std::string message;
    };
    const std::vector<Row> rows{
        {"an image", server.url("/image.png"), ImageDownload::kMaxBytes, true, 0, ""},
        {"missing", server.url("/missing.png"), ImageDownload::kMaxBytes, false, 404, "HTTP 404"},
        {"not an image", server.url("/text"), ImageDownload::kMaxBytes, false,
         ImageDownload::kNotAnImage, "Failed to decode image data"},
        {"too large", server.url("/big.png"), png.size() / 2, false, ImageDownload::kTooLarge,
         "Image too large"},
        {"no address", "not a url", ImageDownload::kMaxBytes, false, ImageDownload::kInvalidURL,
         "Invalid URL"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = download(row.url, row.maxBytes);
        EXPECT_EQ(outcome.image != nullptr, row.image);
        if (row.image) {
            EXPECT_FALSE(outcome.error.has_value());
        } else {
            ASSERT_TRUE(outcome.error.has_value());
            EXPECT_EQ(outcome.error->domain, ImageDownload::kErrorDomain);
            EXPECT_EQ(outcome.error->code, row.code);
            EXPECT_EQ(outcome.error->message, row.message);
        }
    }
    EXPECT_EQ(server.requestCount(), 4u) << "no request for a text that is no address";
}

}  // namespace
}  // namespace sdk
