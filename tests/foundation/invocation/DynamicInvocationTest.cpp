#include "foundation/invocation/DynamicInvocation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/SharedBundle.h"

using nlohmann::json;
using sdk::DynamicInvocation;

namespace {

// The configured texts an invocation logs.
const sdk::CoreStringTable& texts() {
    return sdk::SDKConfig::shared().strings();
}

std::string filled(const std::optional<std::string>& entry,
                   std::initializer_list<sdk::FormatArgument> arguments = {}) {
    EXPECT_TRUE(entry && !entry->empty()) << "the configuration lacks a log text";
    return sdk::ConfigFormat::format(entry.value_or(""), arguments);
}

// Registers a class for one test in the shared registry and reads back the log lines.
class DynamicInvocationTest : public testing::Test {
  protected:
    static constexpr const char* className = "DynamicInvocationTestPartner";

    void SetUp() override {
        const auto collect = [](std::initializer_list<json> parts) { return json(parts); };
        platform::ClassRegistry::shared().registerClass(
            className, {
                           {"none", [] { return "none"; }},
                           {"nothing", [this] { ++calls; }},
                           {"flag", [] { return true; }},
                           {"one", [collect](const json& a) { return collect({a}); }},
                           {"two",
                            [collect](const json& a, const json& b) {
                                return collect({a, b});
                            }},
                           {"three",
                            [collect](const json& a, const json& b, const json& c) {
                                return collect({a, b, c});
                            }},
                           {"four",
                            [collect](const json& a, const json& b, const json& c, const json& d) {
                                return collect({a, b, c, d});
                            }},
                           {"five",
                            [collect](const json& a, const json& b, const json& c, const json& d,
                                      const json& e) {
                                return collect({a, b, c, d, e});
                            }},
                           {"six",
                            [collect](const json& a, const json& b, const json& c, const json& d,
                                      const json& e, const json& f) {
                                return collect({a, b, c, d, e, f});
                            }},
                           {"throws", [](const json& a) { return a.at("missing"); }},
                       });
        sdk::SDKLogger::shared().addDestination(log_);
    }

    void TearDown() override {
        sdk::SDKLogger::shared().removeDestination(log_);
        platform::ClassRegistry::shared().unregisterClass(className);
    }

    // The logged messages of one level.
    std::vector<std::string> linesAt(int level) {
        return log_->messagesAt(static_cast<sdk::LogLevel>(level));
    }

    int calls = 0;

  private:
    std::shared_ptr<testsupport::RecordingLogDestination> log_ =
        sdk::LogDestination::make<testsupport::RecordingLogDestination>();
};

}  // namespace

TEST_F(DynamicInvocationTest, PassesZeroToSixArgumentsWithAbsentOnesAsNull) {
    const std::optional<std::string> absent;
    const std::optional<std::string> present = "p";
    EXPECT_EQ(DynamicInvocation::perform(className, "none"), json("none"));
    EXPECT_EQ(DynamicInvocation::perform(className, "one", std::nullopt), json::array({nullptr}));
    EXPECT_EQ(DynamicInvocation::perform(className, "two", absent, present), json({nullptr, "p"}));
    EXPECT_EQ(DynamicInvocation::perform(className, "three", 1, "b", nullptr),
              json({1, "b", nullptr}));
    EXPECT_EQ(DynamicInvocation::perform(className, "four", 1, 2.5, true, json{{"k", 1}}),
              json({1, 2.5, true, {{"k", 1}}}));
    EXPECT_EQ(DynamicInvocation::perform(className, "five", 1, 2, 3, 4, std::string("e")),
              json({1, 2, 3, 4, "e"}));
    EXPECT_EQ(DynamicInvocation::perform(className, "six", 1, 2, 3, 4, 5, std::optional<int>(6)),
              json({1, 2, 3, 4, 5, 6}));
    const auto traces = linesAt(7);
    ASSERT_EQ(traces.size(), 7u);
    EXPECT_EQ(traces[0], filled(texts().performSelectorLogText1, {className, "none"}));
    EXPECT_EQ(traces[6], filled(texts().performSelectorLogText1, {className, "six"}));
    EXPECT_TRUE(linesAt(1).empty());
}

TEST_F(DynamicInvocationTest, BoxesResultsAndAnswersNullForNothing) {
    const json flag = DynamicInvocation::perform(className, "flag");
    EXPECT_TRUE(flag.is_boolean());
    EXPECT_EQ(flag, json(true));
    EXPECT_EQ(DynamicInvocation::perform(className, "nothing"), json(nullptr));
    EXPECT_EQ(calls, 1);
}

TEST_F(DynamicInvocationTest, WrongArgumentCountAnswersNullAndLogsOnce) {
    EXPECT_EQ(DynamicInvocation::perform(className, "two", "only"), json(nullptr));
    EXPECT_EQ(DynamicInvocation::performWithArguments(className, "two", {1, 2, 3}), json(nullptr));
    const auto failures = linesAt(1);
    const std::vector<std::string> expected{filled(texts().performSelectorLogText4, {2u, 1u}),
                                            filled(texts().performSelectorLogText4, {2u, 3u})};
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(linesAt(7).size(), 2u);
}

TEST_F(DynamicInvocationTest, MissingMethodOrClassAnswersNullAfterTwoFailureLines) {
    struct Case {
        std::string className;
        std::string methodName;
    };
    const std::vector<Case> cases{
        {className, "notImplemented"},
        {"DynamicInvocationTestMissingClass", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DynamicInvocation::perform(c.className, c.methodName, 1), json(nullptr));
    }
    const std::string noClassMethod = filled(texts().performSelectorLogText2);
    const std::string noMethod = filled(texts().performSelectorLogText3);
    EXPECT_EQ(linesAt(1),
              (std::vector<std::string>{noClassMethod, noMethod, noClassMethod, noMethod}));
    std::vector<std::string> traces;
    for (const auto& c : cases) {
        traces.push_back(filled(texts().performSelectorLogText1, {c.className, c.methodName}));
    }
    EXPECT_EQ(linesAt(7), traces);
}

TEST_F(DynamicInvocationTest, AMethodThatFailsAnswersNullAndLogs) {
    std::string reason;
    try {
        static_cast<void>(json::object().at("missing"));
    } catch (const std::exception& error) {
        reason = error.what();
    }
    EXPECT_EQ(DynamicInvocation::perform(className, "throws", json::object()), json(nullptr));
    EXPECT_EQ(linesAt(1), (std::vector<std::string>{filled(texts().performSelectorFailureLogText,
                                                           {className, "throws", reason})}));
}
