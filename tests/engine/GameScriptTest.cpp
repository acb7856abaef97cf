#include "engine/GameScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using engine::GameScript;
using engine::ScriptStep;

TEST(GameScriptTest, ReadsEveryKindOfStep) {
    const auto script = GameScript::fromJson(nlohmann::json::parse(R"([
        {"call": "init"},
        {"wait": "initResult"},
        {"call": "pay", "json": {"ZoneID": 1}, "orderNumber": "o-1", "productId": "p", "amount": 6},
        {"call": "roleReport", "type": 3, "json": "not json"},
        {"wait": "login", "timeout_ms": 2500},
        {"screenshot": "after-login_1.step"},
        {"pause_ms": 1500},
        {"tap": "loginButton"},
        {"tap": "Agree", "timeout_ms": 300},
        {"type_text": "13800000000"},
        {"type_file": "/tmp/code", "timeout_ms": 700}
    ])"),
                                             nullptr);
    ASSERT_TRUE(script.has_value());
    const auto& steps = script->steps();
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::call);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::wait);
    EXPECT_EQ(steps[1].timeout, GameScript::defaultWaitTimeout);
    EXPECT_EQ(steps[2].name, "pay");
    EXPECT_EQ(steps[4].timeout, platform::Duration(2500));
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::screenshot);
    EXPECT_EQ(steps[5].name, "after-login_1.step");
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::pause);
    EXPECT_EQ(steps[6].timeout, platform::Duration(1500));
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::tap);
    EXPECT_EQ(steps[7].name, "loginButton");
    EXPECT_EQ(steps[7].timeout, GameScript::defaultWaitTimeout);
    EXPECT_EQ(steps[8].timeout, platform::Duration(300));
    EXPECT_EQ(steps[9].kind, ScriptStep::Kind::type);
    EXPECT_EQ(steps[9].name, "13800000000");
    EXPECT_EQ(steps[10].kind, ScriptStep::Kind::typeFile);
    EXPECT_EQ(steps[10].name, "/tmp/code");
    EXPECT_EQ(steps[10].timeout, platform::Duration(700));
}

TEST(GameScriptTest, RefusesBadScriptsNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"call": "init"})", "a script is a JSON array of steps"},
        {R"([1])", "step 1: a step must be an object"},
        {R"([{}])", "step 1: a step has exactly one of"},
        {R"([{"call": "init", "wait": "login"}])", "step 1: a step has exactly one of"},
        {R"([{"call": 5}])", "step 1: \"call\" must be text"},
        {R"([{"call": "init"}, {"call": "dance"}])", "step 2: unknown call \"dance\""},
        {R"([{"call": "pay", "orderNumber": "o", "amount": 6}])", "pay needs \"productId\""},
        {R"([{"call": "pay", "orderNumber": "o", "productId": "p", "amount": "6"}])",
         "\"amount\" must be a number"},
        {R"([{"call": "roleReport", "type": 4, "json": {}}])", "\"type\" must be 1, 2 or 3"},
        {R"([{"call": "roleReport", "type": 1.5, "json": {}}])", "\"type\" must be an integer"},
        {R"([{"call": "roleReport", "type": 1}])", "roleReport needs \"json\""},
        {R"([{"call": "login", "value": 3}])", "\"value\" must be text"},
        {R"([{"call": "openURL"}])", "openURL needs \"url\""},
        {R"([{"wait": "purchase"}])", "no callback is named \"purchase\""},
        {R"([{"wait": "login", "timeout_ms": 0}])", "\"timeout_ms\" must be a positive integer"},
        {R"([{"wait": "login", "timeout_ms": "5"}])", "\"timeout_ms\" must be a positive integer"},
        {R"([{"pause_ms": 0}])", "\"pause_ms\" must be a positive integer"},
        {R"([{"pause_ms": "100"}])", "\"pause_ms\" must be a positive integer"},
        {R"([{"pause_ms": 100, "screenshot": "x"}])", "step 1: a step has exactly one of"},
        // A screenshot name is a file name of its own, never a path.
        {R"([{"screenshot": "../escape"}])", "screenshot name"},
        {R"([{"screenshot": "a/b"}])", "screenshot name"},
        {R"([{"screenshot": ".hidden"}])", "screenshot name"},
        {R"([{"screenshot": ""}])", "screenshot name"},
        {R"([{"tap": ""}])", "\"tap\" must be text"},
        {R"([{"tap": 3}])", "\"tap\" must be text"},
        {R"([{"tap": "a", "type_text": "b"}])", "step 1: a step has exactly one of"},
        {R"([{"tap": "a", "timeout_ms": -1}])", "\"timeout_ms\" must be a positive integer"},
        {R"([{"type_text": ["x"]}])", "\"type_text\" must be text"},
        {R"([{"type_file": "", "timeout_ms": 5}])", "\"type_file\" must be text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        platform::Error error;
        EXPECT_FALSE(GameScript::fromJson(nlohmann::json::parse(c.script), &error).has_value());
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(GameScriptTest, FileErrorsNameTheFile) {
    testsupport::TempDir folder;
    const auto broken = folder.path() / "broken.json";
    std::ofstream(broken) << "[{\"call\": \"init\"},";
    const auto wrong = folder.path() / "wrong.json";
    std::ofstream(wrong) << R"([{"call": "init"}, {"wait": "never"}])";
    const auto deep = folder.path() / "deep.json";
    std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');

    for (const auto& [path, message] : std::vector<std::pair<std::filesystem::path, std::string>>{
             {folder.path() / "missing.json", "cannot read the script"},
             {broken, "is not valid JSON"},
             {deep, "nests deeper than 256 levels"},
             {wrong, "wrong.json: step 2: no callback is named"}}) {
        platform::Error error;
        EXPECT_FALSE(GameScript::fromFile(path, &error).has_value());
        EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(path.filename().string()), std::string::npos);
    }
}

}  // namespace
