#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/encoding/Base64.h"
#include "tests/server/PublisherServerFixture.h"
#include "tests/support/RawHttpConnection.h"

namespace {

using namespace servertest;
using namespace std::chrono_literals;
using testsupport::RawHttpConnection;

// Bytes from outside, each followed by a normal request that must still be answered.
class HostileInputTest : public PublisherServerTest {
  protected:
    void expectServing(const std::string& after) {
        const json answer = call(path("guestLoginPath"), {{"device_id", "device-ok"}});
        EXPECT_EQ(status(answer), text("statusSuccess")) << "after " << after << ": " << answer;
    }

    std::string signedPath(const std::string& endpoint, const std::string& bytes) const {
        return endpoint + "?sign=" + sdk::Digest::md5HexWithSalt(bytesOf(bytes), salt_);
    }

    std::string hostHeader() const { return "Host: 127.0.0.1:" + std::to_string(server_.port()); }
    std::string tokenHeader() const { return "X-Control-Token: " + server_.controlToken(); }

    std::optional<RawHttpConnection::Answer> raw(const std::string& request) const {
        RawHttpConnection connection(server_.port());
        connection.send(request);
        return connection.readAnswer();
    }

    // A masked gzip stream of `size` zero bytes whose size trailer says `claimed`.
    static std::string zerosClaiming(std::size_t size, std::uint32_t claimed) {
        std::string stream = compressed(std::string(size, '\0'));
        for (int i = 0; i < 4; ++i) {
            stream[stream.size() - 4 + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
        }
        return stream;
    }
};

TEST_F(HostileInputTest, EnvelopesThatCannotBeReadAreRefusedWithWhatIsWrong) {
    const std::string guest = path("guestLoginPath");
    const std::string deep =
        R"({"device_id": "d", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* name;
        std::string body;
        std::string signature;  // empty: the body's right signature
        std::string message;
    };
    const std::vector<Case> cases{
        {"JSON nested 100,000 deep", compressed(deep), "", "nests deeper than 256 levels"},
        {"invalid UTF-8 in the body", compressed("{\"device_id\": \"\xFF\xFE\"}"), "", "not JSON"},
        {"a trailer that hides 64 MiB", zerosClaiming(64 << 20, 100), "", "size trailer is false"},
        {"a trailer that admits 16 MiB", zerosClaiming(16 << 20, 16 << 20), "",
         "inflates beyond the 8 MiB"},
        {"plain JSON", R"({"device_id": "device-1", "ts": "1"})", "", "plain JSON"},
        {"invalid UTF-8 in the query", body({{"device_id", "d"}}), "%FF%FE",
         "signature does not match"},
    };
    for (const auto& c : cases) {
        const std::string signature =
            c.signature.empty() ? sdk::Digest::md5HexWithSalt(bytesOf(c.body), salt_) : c.signature;
        ASSERT_LT(c.body.size(), 256u * 1024) << c.name;
        const HttpReply reply = post(guest, c.body, signature);
        EXPECT_EQ(reply.status, 200) << c.name << ": " << reply.errorText;
        const json answer = decoded(reply);
        EXPECT_EQ(status(answer), text("statusError")) << c.name;
        EXPECT_NE(answer.value(text("messageKey"), "").find(c.message), std::string::npos)
            << c.name << ": " << answer;
        expectServing(c.name);
    }
    for (const json& entry : server_.received(guest)) {
        EXPECT_EQ(entry["outcome"], "accepted") << "refused requests are not journaled";
    }
}

TEST_F(HostileInputTest, TheHttpLayerRefusesWhatItMustNotTakeAndAnswersJson) {
    const std::string host = hostHeader();
    const std::string guest = path("guestLoginPath");
    std::string overChunked = "POST " + guest + " HTTP/1.1\r\n" + host +
                              "\r\nContent-Type: application/octet-stream\r\n"
                              "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 300; ++i) {
        overChunked += "400\r\n" + std::string(1024, 'a') + "\r\n";
    }
    overChunked += "0\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
        std::string message;
    };
    const std::vector<Case> cases{
        {"GET of a path that decodes to invalid UTF-8", "GET /%FF HTTP/1.1\r\n" + host + "\r\n\r\n",
         404, "no such path"},
        {"PUT of such a path", "PUT /%FF%FE HTTP/1.1\r\n" + host + "\r\nContent-Length: 0\r\n\r\n",
         404, "no such path"},
        {"POST of such a path", "POST /a%C0 HTTP/1.1\r\n" + host + "\r\nContent-Length: 0\r\n\r\n",
         404, "no such path"},
        {"raw invalid UTF-8 in the path", "GET /\xFF\xFE HTTP/1.1\r\n" + host + "\r\n\r\n", 404,
         "no such path"},
        {"invalid UTF-8 in a control query",
         "GET /_control/sms?phone=%FF HTTP/1.1\r\n" + host + "\r\n" + tokenHeader() + "\r\n\r\n",
         404, "no SMS code was sent"},
        {"invalid UTF-8 in the Host header",
         "GET /_control/health HTTP/1.1\r\nHost: \xFF\xFE\r\n" + tokenHeader() + "\r\n\r\n", 403,
         "127.0.0.1:"},
        {"Content-Encoding: br",
         "POST " + guest + " HTTP/1.1\r\n" + host +
             "\r\nContent-Encoding: br\r\nContent-Length: 4\r\n\r\nabcd",
         415, "Content-Encoding"},
        {"Content-Encoding: gzip",
         "POST " + guest + " HTTP/1.1\r\n" + host +
             "\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd",
         415, "Content-Encoding"},
        {"a transfer encoding other than chunked",
         "POST " + guest + " HTTP/1.1\r\n" + host + "\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         501, "chunked"},
        {"chunks past the body limit", overChunked, 413, "256 KiB"},
        {"chunks for a path without a handler",
         "POST /_control/nothing HTTP/1.1\r\n" + host + "\r\n" + tokenHeader() +
             "\r\nContent-Type: application/json\r\n" +
             overChunked.substr(overChunked.find("Transfer-Encoding")),
         404, "no such path"},
        {"a 100 MB body announced",
         "POST " + guest + " HTTP/1.1\r\n" + host + "\r\nContent-Length: 104857600\r\n\r\n", 413,
         "256 KiB"},
        {"a length past 64 bits",
         "POST " + guest + " HTTP/1.1\r\n" + host +
             "\r\nContent-Length: 999999999999999999999999\r\n\r\n",
         413, "256 KiB"},
        {"a length that is no number",
         "POST " + guest + " HTTP/1.1\r\n" + host + "\r\nContent-Length: 12abc\r\n\r\n", 400,
         "Content-Length"},
        {"a GET with a body",
         "GET /_control/health HTTP/1.1\r\n" + host + "\r\nContent-Length: 5\r\n\r\nabcde", 400,
         "carry no body"},
    };
    for (const auto& c : cases) {
        const auto answer = raw(c.request);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name << ": " << answer->body;
        const json body = json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.name << ": " << answer->body;
        EXPECT_NE(body.value(text("messageKey"), body.value("error", "")).find(c.message),
                  std::string::npos)
            << c.name << ": " << answer->body;
        expectServing(c.name);
    }
}

TEST_F(HostileInputTest, ARefusedBodyEndsItsConnectionInsteadOfPassingForTheNextRequest) {
    RawHttpConnection connection(server_.port());
    // The refused body holds what would read as a second request.
    const std::string smuggled =
        "GET /_control/health HTTP/1.1\r\n" + hostHeader() + "\r\n" + tokenHeader() + "\r\n\r\n";
    connection.send("POST " + path("guestLoginPath") + " HTTP/1.1\r\n" + hostHeader() +
                    "\r\nContent-Encoding: br\r\nContent-Length: " +
                    std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled);
    const auto refused = connection.readAnswer();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 415);
    EXPECT_TRUE(connection.closedWithin(10s)) << "no answer to the smuggled request";
    expectServing("a refused body");
}

TEST_F(HostileInputTest, AHeaderLineThatNeverEndsIsCutOff) {
    RawHttpConnection connection(server_.port());
    connection.send("GET /_control/health HTTP/1.1\r\n" + hostHeader() + "\r\nX-Long: ");
    const std::string piece(64 * 1024, 'a');
    for (int i = 0; i < 256 && connection.send(piece, 2s); ++i) {
    }
    EXPECT_TRUE(connection.closedWithin(10s));
    // The guard drops the connection first and logs why after, so the line may trail the close.
    bool logged = false;
    for (int i = 0; i < 50 && !logged; ++i) {
        logged = server_.log().find("KiB for one request") != std::string::npos;
        if (!logged) {
            std::this_thread::sleep_for(100ms);
        }
    }
    EXPECT_TRUE(logged) << server_.log();
    expectServing("a header line of megabytes");
}

TEST_F(HostileInputTest, TheControlApiAnswersItsOwnHostWithTheTokenAndJsonOnly) {
    const std::string guest = path("guestLoginPath");
    const json before = call(guest, {{"device_id", "device-1"}});
    ASSERT_EQ(status(before), text("statusSuccess"));
    const std::string port = std::to_string(server_.port());
    const std::string token = tokenHeader();
    struct Case {
        const char* name;
        std::string method;
        std::string endpoint;
        std::vector<std::string> headers;
        int status;
    };
    const std::vector<Case> cases{
        {"a foreign Host", "GET", "received", {"Host: attacker.example:" + port, token}, 403},
        {"localhost on another port", "GET", "received", {"Host: localhost:1", token}, 403},
        {"no token", "GET", "received", {}, 403},
        {"a wrong token", "GET", "received", {"X-Control-Token: 0123456789abcdef"}, 403},
        {"a text/plain post", "POST", "reset", {"Content-Type: text/plain", token}, 415},
        {"a form post",
         "POST",
         "reset",
         {"Content-Type: application/x-www-form-urlencoded", token},
         415},
        {"localhost with the token", "GET", "health", {"Host: localhost:" + port, token}, 200},
        {"127.0.0.1 with the token", "GET", "received", {token}, 200},
    };
    for (const auto& c : cases) {
        const HttpReply reply = LoopbackHttpClient::request(
            c.method, server_.baseUrl() + "/_control/" + c.endpoint,
            c.method == "POST" ? std::string("{}") : std::string(), c.headers);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        EXPECT_TRUE(nlohmann::json::parse(reply.body, nullptr, false).is_object()) << c.name;
    }
    // The refused resets changed nothing.
    const json after = call(guest, {{"device_id", "device-1"}});
    EXPECT_EQ(after[text("userKey")]["id"], before[text("userKey")]["id"]);
    EXPECT_EQ(after[text("userKey")]["is_new"], false);
}

TEST_F(HostileInputTest, NamesOfTheGeneratedFormAreNotForRegistration) {
    const std::string digest = sdk::Digest::md5HexOfText("Secret-1");
    struct Case {
        std::string name;
        bool registers;
    };
    const std::vector<Case> cases{
        {"guest100001", false}, {"guest999999", false}, {"phone100001", false},
        {"user100002", false},  {"facebook_7", false},  {"guestbook", true},
        {"guest1000a1", true},  {"Guest100001", true},
    };
    for (const auto& c : cases) {
        const json answer = call(path("registerPath"),
                                 {{text("accountNameKey"), c.name}, {text("passwordKey"), digest}});
        EXPECT_EQ(status(answer), c.registers ? text("statusSuccess") : text("statusError"))
            << c.name << ": " << answer;
    }
    // Guest accounts keep coming, one after another, each with its own generated name.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const json guest =
            call(path("guestLoginPath"), {{"device_id", "squat-" + std::to_string(i)}});
        ASSERT_EQ(status(guest), text("statusSuccess")) << guest;
        names.push_back(guest[text("userKey")]["name"].get<std::string>());
        EXPECT_EQ(names.back().rfind("guest", 0), 0u) << names.back();
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
}

TEST_F(HostileInputTest, GenerationSkipsAGeneratedNameThatIsTakenAlready) {
    // A name of the generated form taken before registration refused them, under an old id.
    ASSERT_EQ(server_.stop(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(server_.databasePath().c_str(), &db), SQLITE_OK);
    const int inserted = sqlite3_exec(
        db, "INSERT INTO users (id, name, login_type, created_at) VALUES (7, 'guest100001', 1, 0)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(inserted, SQLITE_OK);
    server_.start();

    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const json guest =
            call(path("guestLoginPath"), {{"device_id", "after-squat-" + std::to_string(i)}});
        ASSERT_EQ(status(guest), text("statusSuccess")) << guest;
        names.push_back(guest[text("userKey")]["name"].get<std::string>());
        EXPECT_EQ("guest" + guest[text("userKey")]["id"].get<std::string>(), names.back());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"guest100002", "guest100003"}));
}

TEST_F(HostileInputTest, AReceiptNestedTooDeepIsRefusedAndTheServerServesOn) {
    const json buyer = call(path("guestLoginPath"), {{"device_id", "device-1"}});
    const json order = call(path("createOrderPath"),
                            {{"game_order_no", "G-1"},
                             {"product_id", "gems.100"},
                             {"price", "0.99"},
                             {"product_desc", "100 gems"},
                             {"server_id", "s1"}},
                            session(buyer));
    ASSERT_EQ(status(order), text("statusSuccess")) << order;
    // Checking the signature serialises the payload: nested this deep, that overflowed the stack.
    const std::string document = R"({"payload":{"in_app":)" + std::string(100000, '[') +
                                 std::string(100000, ']') + R"(},"signature":"00"})";
    const json answer = call(path("verifyReceiptPath"),
                             {{"order_no", order[text("responseDataKey")]["order_no"]},
                              {"receipt", sdk::Base64::encoded(bytesOf(document))},
                              {"product_id", "gems.100"},
                              {"transaction_id", "T-1"}},
                             session(buyer));
    EXPECT_EQ(status(answer), text("statusError")) << answer;
    expectServing("a receipt nested too deep");
}

TEST_F(HostileInputTest, TheJournalKeepsAcceptedRequestsCutToItsEntrySize) {
    const std::string guest = path("guestLoginPath");
    const std::string large(61 * 1024, 'x');
    const json answer = call(guest, {{"device_id", "device-1"}, {"padding", large}});
    ASSERT_EQ(status(answer), text("statusSuccess")) << answer;
    const std::string refused = body({{"device_id", "device-1"}, {"padding", large}});
    post(guest, refused, "0000");
    const json journal = server_.received(guest);
    ASSERT_EQ(journal.size(), 1u) << "the refused request is not journaled";
    const json& entry = journal[0];
    EXPECT_NE(entry["outcome"].get<std::string>().find("accepted (parameters cut from"),
              std::string::npos)
        << entry["outcome"];
    ASSERT_TRUE(entry["params"].is_string()) << "the start of the parameters' text";
    EXPECT_LE(entry["params"].get<std::string>().size(), 8u * 1024);
    EXPECT_EQ(entry["params"].get<std::string>().rfind("{", 0), 0u);
}

TEST_F(HostileInputTest, TheJournalKeepsTheLatestThousandRequests) {
    // Logins to an account that does not exist: accepted envelopes the server writes no
    // account state for.
    const std::string login = path("accountLoginPath");
    for (int i = 0; i < 1005; ++i) {
        // Appended rather than "d" + text: GCC 12's -Wrestrict misreads that form in Release.
        std::string device = "d";
        device += std::to_string(i);
        ASSERT_EQ(status(call(login, {{"device_id", device}})), text("statusError"));
    }
    const json journal = server_.received();
    ASSERT_EQ(journal.size(), 1000u);
    EXPECT_EQ(journal.back()["params"]["device_id"], "d1004");
    EXPECT_EQ(journal.front()["params"]["device_id"], "d5") << "the init and d0 to d4 went first";
}

TEST_F(HostileInputTest, SlowClientsAreClosedWhileOthersAreServed) {
    // Forty connections from one client address, each sending a header line a second: past
    // the connections one client may hold, and each request past its deadline.
    std::vector<std::unique_ptr<RawHttpConnection>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawHttpConnection>(server_.port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /_control/health HTTP/1.1\r\n");
    }
    std::size_t open = slow.size();
    for (int second = 0; second < 30 && open > 0; ++second) {
        open = 0;
        for (auto& connection : slow) {
            if (!connection->closedWithin(0ms) &&
                connection->send("X-Line-" + std::to_string(second) + ": 1\r\n", 1s)) {
                ++open;
            }
        }
        if (second == 1) {
            expectServing("forty slow clients");
        }
        std::this_thread::sleep_for(1s);
    }
    EXPECT_EQ(open, 0u) << "every slow request is cut off";
    const std::string log = server_.log();
    EXPECT_NE(log.find("more than 32 connections"), std::string::npos);
    EXPECT_NE(log.find("did not arrive within"), std::string::npos);
    expectServing("the slow clients were closed");
}

TEST_F(HostileInputTest, ClientsThatDoNotReadTheirAnswersHoldNoOneElseUp) {
    // Pipelined requests whose answers are never read fill the connection's buffers, and the
    // server's writes to it stall.
    std::string pipelined;
    for (int i = 0; i < 90; ++i) {
        pipelined +=
            "GET /_control/init HTTP/1.1\r\n" + hostHeader() + "\r\n" + tokenHeader() + "\r\n\r\n";
    }
    std::vector<std::unique_ptr<RawHttpConnection>> readers;
    for (int i = 0; i < 8; ++i) {
        readers.push_back(std::make_unique<RawHttpConnection>(
            server_.port(), "127.0.0." + std::to_string(10 + i), 1024));
        readers.back()->send(pipelined, 1s);
    }
    for (int i = 0; i < 3; ++i) {
        expectServing("clients that do not read");
    }
}

}  // namespace
