/*
 * Calls methods by class name and method name through DynamicInvocation and checks both the JSON
 * result and the log lines. The fixture registers a partner class whose numbered methods return
 * their arguments as an array, so a result shows exactly what arrived. A recording destination on
 * the shared logger sorts messages by level: in these tests level 7 gets one line per call and
 * level 1 gets the failures. Registry and logger are shared by the whole process, so each test's
 * class and destination are taken out again afterwards.
 */
#include "foundation/DynamicInvocation.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"

using nlohmann::json;
using sdk::DynamicInvocation;

namespace {

// Keeps the messages the logger hands it, with their levels.
class RecordingDestination final : public sdk::LogDestination {
  public:
    RecordingDestination() : LogDestination(std::make_shared<const sdk::LogTexts>()) {
        // Low enough for both levels the tests read, 1 and 7, to get through.
        setMinimumLevel(0);
    }
    // Messages still on their way end in send, which uses mutex_ and seen_. Draining in the
    // destructor's body finishes them while those members still exist.
    ~RecordingDestination() override { drain(); }

    std::string send(const sdk::LogRecord& record) override {
        std::lock_guard lock(mutex_);
        seen_.emplace_back(record.level, record.message());
        return record.message();
    }
    std::vector<std::string> messagesAt(sdk::LogLevel level) {
        // Has to come before the lock. send takes the same mutex, so draining while holding it
        // could wait forever. Without the drain, a message logged just before might be missing
        // from the result.
        drain();
        std::lock_guard lock(mutex_);
        std::vector<std::string> messages;
        for (const auto& [seenLevel, message] : seen_) {
            if (seenLevel == level) {
                messages.push_back(message);
            }
        }
        // In order of arrival, which the tests rely on when they index the failures.
        return messages;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<sdk::LogLevel, std::string>> seen_;
};

// Registers a class for one test in the shared registry and reads back the log lines.
class DynamicInvocationTest : public testing::Test {
  protected:
    static constexpr const char* className = "DynamicInvocationTestPartner";

    void SetUp() override {
        // nlohmann::json turns a list into an object if every element is a two-item array that
        // starts with a string. The arguments used in these tests don't have that form, so the
        // result is an array.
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

    // Counts the runs of "nothing". Its null result looks the same as a failed call, so only this
    // count shows that the method ran.
    int calls = 0;

  private:
    std::shared_ptr<RecordingDestination> log_ = std::make_shared<RecordingDestination>();
};

}  // namespace

TEST_F(DynamicInvocationTest, PassesZeroToSixArgumentsWithAbsentOnesAsNull) {
    const std::optional<std::string> absent;
    const std::optional<std::string> present = "p";
    EXPECT_EQ(DynamicInvocation::perform(className, "none"), json("none"));
    // An absent argument still counts as one: the method gets a null and returns an array holding
    // it, where a failed call would give a bare null.
    EXPECT_EQ(DynamicInvocation::perform(className, "one", std::nullopt), json({nullptr}));
    EXPECT_EQ(DynamicInvocation::perform(className, "two", absent, present), json({nullptr, "p"}));
    EXPECT_EQ(DynamicInvocation::perform(className, "three", 1, "b", nullptr),
              json({1, "b", nullptr}));
    EXPECT_EQ(DynamicInvocation::perform(className, "four", 1, 2.5, true, json{{"k", 1}}),
              json({1, 2.5, true, {{"k", 1}}}));
    EXPECT_EQ(DynamicInvocation::perform(className, "five", 1, 2, 3, 4, std::string("e")),
              json({1, 2, 3, 4, "e"}));
    EXPECT_EQ(DynamicInvocation::perform(className, "six", 1, 2, 3, 4, 5, std::optional<int>(6)),
              json({1, 2, 3, 4, 5, 6}));
    // Seven calls above, so seven trace lines.
    EXPECT_EQ(linesAt(7).size(), 7u);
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
    // The two names are not counted, so this gives one argument where the method takes two. The
    // next call goes through the list form with one too many.
    EXPECT_EQ(DynamicInvocation::perform(className, "two", "only"), json(nullptr));
    EXPECT_EQ(DynamicInvocation::performWithArguments(className, "two", {1, 2, 3}), json(nullptr));
    const auto failures = linesAt(1);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("expected 2, given 1"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("expected 2, given 3"), std::string::npos) << failures[1];
    // Calls with a wrong argument count are traced as well, in addition to their failure line.
    EXPECT_EQ(linesAt(7).size(), 2u);
}

TEST_F(DynamicInvocationTest, MissingMethodOrClassAnswersNullAfterTwoFailureLines) {
    struct Case {
        // Hides the fixture's constant inside this struct only; the list of cases below still
        // reads the fixture's className.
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
    const auto failures = linesAt(1);
    // Two lines for each failed call: 0 and 1 belong to the missing method, 2 and 3 to the missing
    // class.
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[0].find("notImplemented"), std::string::npos) << failures[0];
    EXPECT_NE(failures[2].find("DynamicInvocationTestMissingClass"), std::string::npos)
        << failures[2];
    const auto traces = linesAt(7);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find(className), std::string::npos) << traces[0];
}

TEST_F(DynamicInvocationTest, AMethodThatFailsAnswersNullAndLogs) {
    // The method looks up "missing" with at(), which throws on an empty object. The exception must
    // not reach the caller, who gets null as for other failures.
    EXPECT_EQ(DynamicInvocation::perform(className, "throws", json::object()), json(nullptr));
    ASSERT_EQ(linesAt(1).size(), 1u);
    EXPECT_NE(linesAt(1)[0].find("throws"), std::string::npos);
}
