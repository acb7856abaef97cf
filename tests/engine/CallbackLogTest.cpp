#include "engine/CallbackLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TextLines.h"

namespace {

using testsupport::linesOf;

TEST(CallbackLogTest, WritesOneJsonLinePerResultAsItArrives) {
    testsupport::TempDir folder;
    const auto path = folder.path() / "callbacks.jsonl";
    std::ofstream(path) << "left over from before\n";
    engine::CallbackLog log;
    ASSERT_TRUE(log.openJournal(path, nullptr));

    log.initResult(true);
    EXPECT_EQ(linesOf(path),
              (std::vector<std::string>{R"({"callback":"initResult","value":true})"}));
    log.loginResult(R"({"uid":"1","name":"Ann"})");
    log.logoutResult("");
    log.record({"hostBundleValue", nullptr});

    EXPECT_EQ(linesOf(path),
              (std::vector<std::string>{
                  R"({"callback":"initResult","value":true})",
                  R"({"callback":"login","value":"{\"uid\":\"1\",\"name\":\"Ann\"}"})",
                  R"({"callback":"logoutResult","value":""})",
                  R"({"callback":"hostBundleValue","value":null})",
              }));
    EXPECT_EQ(log.count("login"), 1u);
    EXPECT_EQ(log.count("payResult"), 0u);
}

TEST(CallbackLogTest, ALoginTokenIsMaskedAndJournalledOnlyAsItsDigest) {
    testsupport::TempDir folder;
    const auto path = folder.path() / "callbacks.jsonl";
    engine::CallbackLog log;
    ASSERT_TRUE(log.openJournal(path, nullptr));
    std::vector<std::string> shown;
    log.addListener([&](const engine::CallbackRecord& record) { shown.push_back(record.value); });

    log.loginResult(R"({"uid":"1","name":"Ann","token":"tok-secret-1"})");
    // SHA-256 of "tok-secret-1", computed apart.
    const std::string digest = "755b2046dd8bb3da36b9fcd5a7ac5e1f363cd6aa530710454154d09d1441ea6e";
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].tokenDigest, digest);
    EXPECT_EQ(shown, std::vector<std::string>{R"({"name":"Ann","token":"***","uid":"1"})"});
    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("tok-secret-1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::string(R"("token_sha256":")") + digest + "\""), std::string::npos)
        << lines[0];
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(CallbackLogTest, AnUnwritableJournalIsAnError) {
    testsupport::TempDir folder;
    engine::CallbackLog log;
    platform::Error error;
    EXPECT_FALSE(log.openJournal(folder.path(), &error));
    EXPECT_NE(error.message.find(folder.path().string()), std::string::npos);
    EXPECT_FALSE(log.openJournal(folder.path() / "no" / "such" / "folder.jsonl", &error));
    log.initResult(false);  // still kept in memory
    EXPECT_EQ(log.count("initResult"), 1u);
}

// A listener that records again or adds a listener must not disturb the delivery in progress.
TEST(CallbackLogTest, ListenersMayRecordAndListenDuringDelivery) {
    engine::CallbackLog log;
    std::vector<std::string> heard;
    log.addListener([&](const engine::CallbackRecord& record) {
        heard.push_back("first " + record.name);
        if (record.name == "login") {
            for (int i = 0; i < 64; ++i) {
                log.addListener([](const engine::CallbackRecord&) {});
            }
            log.logoutResult("");
        }
    });
    log.addListener([&](const engine::CallbackRecord& record) {
        heard.push_back("second " + record.name + " " + record.value.dump());
    });
    log.loginResult(R"({"uid":"1"})");

    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_EQ(log.records()[0].name, "login");
    EXPECT_EQ(log.records()[1].name, "logoutResult");
    EXPECT_EQ(heard, (std::vector<std::string>{"first login", "first logoutResult",
                                               "second logoutResult \"\"",
                                               R"(second login "{\"uid\":\"1\"}")"}));
}

}  // namespace
