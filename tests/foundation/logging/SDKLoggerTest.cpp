/*
 * Drives the process-wide logger through a destination that records what it is sent, then checks
 * filtering, line layout, message building, order and threading. The logger's destination set
 * outlives a test, so tests attach their own destinations and the fixture clears the set
 * afterwards. Lines are delivered on a queue unless a destination is made synchronous, so the
 * recording accessors drain before they read. Only the count used for the synchronous case skips
 * that wait.
 */
#include "foundation/logging/SDKLogger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "LogTestTexts.h"
#include "foundation/logging/LogSite.h"
#include "platform/runtime/MainLoop.h"

namespace {

using sdk::LogLevel;
using namespace sdk::LogLevels;

// What a destination was sent.
struct Seen {
    std::string message;
    std::string thread;
    std::string file;
    std::string function;
};

// Keeps what it is sent, with the thread it ran on.
class RecordingDestination final : public sdk::LogDestination {
  public:
    explicit RecordingDestination(ConstructionKey key)
        : LogDestination(key, logtest::shippedTexts()) {}

    std::string send(const sdk::LogRecord& record) override {
        // The base class builds the line before the lock is taken, so the mutex covers only the
        // three appends that keep the vectors in step.
        std::string line = LogDestination::send(record);
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        records_.push_back(Seen{record.message(), record.thread, record.file, record.function});
        // True when this runs on a thread other than the one that built the destination, so a test
        // using it must build and log on the same thread.
        onQueue_.push_back(std::this_thread::get_id() != caller_);
        return line;
    }
    std::vector<std::string> lines() {
        // Draining comes before locking: a pending send needs the same mutex, so waiting for it
        // with the lock held would never end.
        drain();
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<Seen> records() {
        drain();
        std::lock_guard lock(mutex_);
        return records_;
    }
    // Leaves out the drain on purpose, so it counts just what has been written by the time of the
    // call.
    std::size_t countWithoutWaiting() {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    std::vector<bool> ranOffCaller() {
        drain();
        std::lock_guard lock(mutex_);
        return onQueue_;
    }

  private:
    std::thread::id caller_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<Seen> records_;
    std::vector<bool> onQueue_;
};

class SDKLoggerTest : public testing::Test {
  protected:
    // The loop's thread is the main thread.
    void SetUp() override { platform::MainLoop::shared(); }
    // Without this, a destination from one test would stay attached and go on receiving the lines
    // of later tests.
    void TearDown() override { logger().removeAllDestinations(); }
    static sdk::SDKLogger& logger() { return sdk::SDKLogger::shared(); }
    // Logs from a fixed place. The message travels as the argument of "%@", so a percent sign in
    // it is not read as a format.
    static void log(LogLevel level, const char* message) {
        sdk::SDKLogger::log(level, "dir/File.cpp", "run(int)", 42, nullptr, "%@", message);
    }
};

// A level equal to the minimum is taken, and a minimum of 0 lets the tested levels through. The
// order is not plain severity: kError is dropped at a minimum of kWarning, while kAll passes a
// minimum of kInfo.
TEST_F(SDKLoggerTest, MessageReachesDestinationsWhoseMinimumItMeets) {
    struct Case {
        LogLevel level;
        LogLevel minimum;
        bool taken;
    };
    const std::vector<Case> cases = {
        {kDebug, 0, true},          {kDebug, kInfo, false},    {kInfo, 0, true},
        {kInfo, kInfo, true},       {kError, kWarning, false}, {kVerbose, kDebug, true},
        {kAll, kInfo, true},        {kInfo, kAll, false},      {kAll, kAll, true},
        {kWarning, kWarning, true},
    };
    for (const Case& c : cases) {
        auto destination = sdk::LogDestination::make<RecordingDestination>();
        destination->setMinimumLevel(c.minimum);
        ASSERT_TRUE(logger().addDestination(destination));
        log(c.level, "hello");
        EXPECT_EQ(destination->lines().size(), c.taken ? 1u : 0u)
            << "level " << c.level << " minimum " << c.minimum;
        logger().removeAllDestinations();
    }
}

TEST_F(SDKLoggerTest, LineCarriesMarkerTimeFunctionLineAndMessage) {
    const auto texts = logtest::shippedTexts();
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    logger().addDestination(destination);
    sdk::SDKLogger::log(kInfo, "dir/File.cpp", "run(int)", 42, nullptr, "sent %@ in %d ms", "init",
                        17);
    // A level outside the named ones is still delivered, because it meets the minimum of 0.
    sdk::SDKLogger::log(12345, "dir/File.cpp", "plain", 7, nullptr, "odd level");

    const auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string& marker = texts->levelMarker(kInfo);
    ASSERT_FALSE(marker.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind(marker + " ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("[run():42] sent init in 17 ms"), std::string::npos) << lines[0];
    // A level that is none of the six has no marker: the line starts with the separator.
    EXPECT_EQ(lines[1].rfind(" ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("[plain():7] odd level"), std::string::npos) << lines[1];
    EXPECT_EQ(destination->nameForLevel(kAll), texts->levelName(kAll));
    EXPECT_EQ(destination->markerForLevel(99), "");
}

TEST_F(SDKLoggerTest, MessagesOfEverySizeAreBuiltWhole) {
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    logger().addDestination(destination);
    // Small ones, and ones whose format and arguments outgrow what a record holds in itself.
    const std::string longFormat = std::string(500, 'f') + " %@";
    const std::string longText(2000, 't');
    sdk::SDKLogger::log(kInfo, "F.cpp", "f", 1, nullptr, "none");
    sdk::SDKLogger::log(kInfo, "F.cpp", "f", 1, nullptr, longFormat, "end");
    // Twelve arguments of mixed types, one of them 2000 characters long. Each "%@" takes the next
    // argument whatever its type: true becomes "1" and 3.5 stays "3.5".
    sdk::SDKLogger::log(kInfo, "F.cpp", "f", 1, nullptr, "%@|%@|%@|%@|%@|%@|%@|%@|%@|%@|%@|%@", 1,
                        "two", 3.5, true, longText, std::string("six"), -7, 8u, "nine", 10, "11",
                        "12");
    // A short message after the large ones would show leftovers if anything of them were carried
    // over.
    sdk::SDKLogger::log(kInfo, "F.cpp", "f", 1, nullptr, "after %@", "all");

    const auto records = destination->records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].message, "none");
    EXPECT_EQ(records[1].message, std::string(500, 'f') + " end");
    EXPECT_EQ(records[2].message, "1|two|3.5|1|" + longText + "|six|-7|8|nine|10|11|12");
    EXPECT_EQ(records[3].message, "after all");
}

// The name is cut at its first parenthesis and "()" is appended. Cutting at the last opening one
// would leave "bar(std::function<void" in the third case. A return type stays, and an empty name
// gives "()".
TEST_F(SDKLoggerTest, ShortFunctionNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"run", "run()"},
        {"run(int, char)", "run()"},
        {"void sdk::Foo::bar(std::function<void(int)>)", "void sdk::Foo::bar()"},
        {"", "()"},
    };
    for (const auto& [function, expected] : cases) {
        EXPECT_EQ(sdk::SDKLogger::shortFunctionName(function), expected) << function;
    }
}

TEST_F(SDKLoggerTest, DestinationSetRefusesDuplicatesAndReportsRemoval) {
    auto a = sdk::LogDestination::make<RecordingDestination>();
    auto b = sdk::LogDestination::make<RecordingDestination>();
    EXPECT_TRUE(logger().addDestination(a));
    EXPECT_FALSE(logger().addDestination(a));
    EXPECT_TRUE(logger().addDestination(b));
    EXPECT_EQ(logger().destinationCount(), 2u);
    EXPECT_TRUE(logger().removeDestination(a));
    EXPECT_FALSE(logger().removeDestination(a));
    EXPECT_EQ(logger().destinationCount(), 1u);
    logger().removeAllDestinations();
    EXPECT_EQ(logger().destinationCount(), 0u);
    log(kAll, "nobody listens");  // formats and writes nothing
    EXPECT_TRUE(a->lines().empty());
    EXPECT_TRUE(b->lines().empty());
}

// An empty optional and a null pointer both count as no format. The level is kAll and the minimum
// 0, so the level filter cannot be what drops the calls.
TEST_F(SDKLoggerTest, AbsentFormatLogsNothing) {
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    logger().addDestination(destination);
    sdk::SDKLogger::log(kAll, __FILE__, __func__, __LINE__, nullptr, std::optional<std::string>());
    sdk::SDKLogger::log(kAll, __FILE__, __func__, __LINE__, nullptr,
                        static_cast<const char*>(nullptr));
    EXPECT_TRUE(destination->lines().empty());
}

TEST_F(SDKLoggerTest, AsynchronousLinesKeepCallOrderAndRunOnTheQueue) {
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    logger().addDestination(destination);
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        SDK_LOG(kDebug, "n=%d", i);
    }
    // All 2000 lines may still be queued here; records() waits for them, and the index of each
    // must then match its number.
    const auto records = destination->records();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(records[static_cast<std::size_t>(i)].message, "n=" + std::to_string(i));
    }
    // GoogleTest puts the body of a test in a method called TestBody, which is the function name
    // the macro picks up.
    EXPECT_EQ(records[0].function, "TestBody");
    EXPECT_EQ(records[0].file, __FILE__);
    for (const bool offCaller : destination->ranOffCaller()) {
        ASSERT_TRUE(offCaller);
    }
}

// A logging helper of the kind that takes its caller's place as a default argument.
void logFromHelper(const char* message, sdk::LogSite where = sdk::LogSite::here()) {
    // The default argument is evaluated where the helper is called, so the site is the caller's. A
    // wrapper around this helper has to pass its own caller's site on, or its own line is logged.
    sdk::SDKLogger::logMessage(kInfo, where.file, where.function, where.line, nullptr, message);
}

TEST_F(SDKLoggerTest, HelperWithDefaultSiteLogsItsCallersPlace) {
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    logger().addDestination(destination);
    // Names the line directly below, so the call must stay on the very next line.
    const unsigned callLine = __LINE__ + 1;
    logFromHelper("from the test");

    const auto records = destination->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].function, "TestBody");
    EXPECT_EQ(records[0].file, __FILE__);
    const auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[TestBody():" + std::to_string(callLine) + "] from the test"),
              std::string::npos)
        << lines[0];
}

TEST_F(SDKLoggerTest, SynchronousDestinationHasWrittenWhenTheCallReturns) {
    auto destination = sdk::LogDestination::make<RecordingDestination>();
    destination->setMinimumLevel(0);
    destination->setAsynchronous(false);
    logger().addDestination(destination);
    log(kInfo, "one");
    log(kInfo, "two");
    // lines() would drain first and hide a write that came late, so the count is taken without
    // waiting.
    EXPECT_EQ(destination->countWithoutWaiting(), 2u);
}

// Four threads log without pause while 200 destinations are added and removed, so a send can
// overlap the removal of its destination. How many lines the kept destination gets depends on
// timing, so only their content is checked.
TEST_F(SDKLoggerTest, DestinationsChangeWhileOtherThreadsLog) {
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t) {
        loggers.emplace_back([&] {
            while (!stop.load()) {
                log(kInfo, "busy");
                logged.fetch_add(1);
            }
        });
    }
    auto kept = sdk::LogDestination::make<RecordingDestination>();
    kept->setMinimumLevel(0);
    logger().addDestination(kept);
    for (int round = 0; round < 200; ++round) {
        auto passing = sdk::LogDestination::make<RecordingDestination>();
        logger().addDestination(passing);
        logger().removeDestination(passing);  // freed here or by the last logging thread
    }
    // The total is counted over all four threads, so they keep logging after the last removal if
    // they have not reached 1000 yet.
    while (logged.load() < 1000) {
        std::this_thread::yield();
    }
    // The flag has to be set before joining, since the threads loop until they see it.
    stop = true;
    for (auto& thread : loggers) {
        thread.join();
    }
    EXPECT_FALSE(kept->lines().empty());
    for (const auto& record : kept->records()) {
        ASSERT_EQ(record.message, "busy");
        ASSERT_FALSE(record.thread.empty());  // logged off the main thread
    }
    // The workers have been joined, so the last record is this one. A record made on the main
    // thread has an empty thread text.
    log(kInfo, "from main");
    EXPECT_EQ(kept->records().back().thread, "");
}

}  // namespace
