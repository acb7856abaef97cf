/*
 * Checks the journal of partner calls through its two outputs, the entries held in memory and the
 * JSON lines in its file. Each test builds its journals under the fixture's temporary container,
 * records calls and compares what comes back. The file's contents are read through fileEntries,
 * which flushes first, because a writer brings the file up to date and may lag behind record().
 */
#include "platform/partners/PartnerJournal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>
#include <vector>

#include "tests/support/ScopedContainer.h"
#include "tests/support/TextLines.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The journal's file once its writer has caught up.
std::vector<json> fileEntries(const PartnerJournal& journal) {
    journal.flush();
    std::vector<json> entries;
    for (const auto& line : testsupport::linesOf(journal.file())) {
        // A line that is not complete JSON makes parse throw, so a torn or mixed-up line fails the
        // test instead of being skipped.
        entries.push_back(json::parse(line));
    }
    return entries;
}

class PartnerJournalTest : public ::testing::Test {
  protected:
    // Part of the fixture, so it exists before a test body makes its journals and goes away after
    // they do.
    testsupport::ScopedContainer container;
};

TEST_F(PartnerJournalTest, EachCallIsOneMaskedLineInAnOwnerOnlyFileOfTheContainer) {
    PartnerJournal journal(PartnerJournal::defaultFile("social"));
    EXPECT_EQ(journal.file(), container.path() / "Library/Partners/social.jsonl");
    journal.record("login", {{"nonce", "n0123456789abcdef"}, {"permissions", {"public_profile"}}});
    journal.record("event",
                   {{"name", "level_up"}, {"parameters", {{"auth_token", "secret-value-1234"}}}});

    const auto lines = fileEntries(journal);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "login");
    // The first four characters stay and the rest, whatever its length, becomes three stars:
    // n0123456789abcdef turns into n012***.
    EXPECT_EQ(lines[0]["arguments"]["nonce"], "n012***");
    EXPECT_EQ(lines[1]["arguments"]["parameters"]["auth_token"], "secr***");
    EXPECT_TRUE(lines[1]["time"].is_number_integer());
    EXPECT_EQ(journal.entries(), lines);  // memory and file agree

    struct stat info {};
    ASSERT_EQ(::stat(journal.file().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(journal.file().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PartnerJournalTest, MemoryKeepsTheLatestEntriesAndAFullFileMovesAside) {
    PartnerJournal journal(PartnerJournal::defaultFile("ads"));
    const std::string padding(2000, 'x');
    // The padding alone has to exceed the file limit so that at least one move aside happens. With
    // a limit of 1,000,000 bytes, for example, this gives 510 calls carrying 1,020,000 bytes of
    // padding.
    const std::size_t calls = PartnerJournal::kMaxFileBytes / padding.size() + 10;
    for (std::size_t i = 0; i < calls; ++i) {
        journal.record("event", {{"index", i}, {"padding", padding}});
    }
    const auto kept = journal.entries();
    ASSERT_EQ(kept.size(), PartnerJournal::kMaxEntries);
    EXPECT_EQ(kept.back()["arguments"]["index"], calls - 1);

    // Appending with += keeps the name whole and gives ads.jsonl.1 in the same directory; /= would
    // name a child of the file.
    fs::path aside = journal.file();
    aside += ".1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_LE(fs::file_size(journal.file()), PartnerJournal::kMaxFileBytes);
    EXPECT_LE(fs::file_size(aside), PartnerJournal::kMaxFileBytes);
    // Nothing is lost across the two files' last entries: the newest file ends with the last call.
    EXPECT_EQ(fileEntries(journal).back()["arguments"]["index"], calls - 1);
}

TEST_F(PartnerJournalTest, OversizedArgumentsAreKeptOnlyAsTheirSize) {
    PartnerJournal journal(PartnerJournal::defaultFile("analytics"));
    // The name alone fills the limit, so the keys and quotes around it push the arguments over.
    // That is why the reported size must be strictly greater.
    journal.record("event", {{"name", std::string(PartnerJournal::kMaxEntryBytes, 'x')}});
    const auto lines = fileEntries(journal);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["call"], "event");
    EXPECT_GT(lines[0]["arguments"]["omitted_bytes"], PartnerJournal::kMaxEntryBytes);
}

TEST_F(PartnerJournalTest, TextThatIsNotUtf8IsKeptReadableInsteadOfThrowing) {
    PartnerJournal journal(PartnerJournal::defaultFile("analytics"));
    // The bytes ff and fe never occur in UTF-8, and the JSON library's dump throws on them by
    // default. The test leaves open what replaces them and asks only that the readable part
    // survives.
    journal.record("event", {{"name", std::string("bad \xff\xfe byte")}});
    const auto lines = fileEntries(journal);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0]["arguments"]["name"].get<std::string>().find("bad"), std::string::npos);
}

TEST_F(PartnerJournalTest, CallsFromSeveralThreadsIntoSeveralJournalsAreAllWrittenInTheirOrder) {
    PartnerJournal attribution(PartnerJournal::defaultFile("attribution"));
    PartnerJournal analytics(PartnerJournal::defaultFile("analytics"));
    constexpr int kThreads = 4;
    constexpr int kCalls = 200;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop changes it while threads are
        // starting. The journals are captured by reference and outlive the joins below.
        threads.emplace_back([&, thread] {
            // Even indexes go to attribution and odd ones to analytics, so each journal gets 100
            // calls from each of 4 threads, 400 in all.
            for (int index = 0; index < kCalls; ++index) {
                (index % 2 ? analytics : attribution)
                    .record("event", {{"thread", thread}, {"index", index}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const PartnerJournal* journal : {&attribution, &analytics}) {
        const auto lines = fileEntries(*journal);
        EXPECT_EQ(lines.size(), std::size_t{kThreads * kCalls / 2}) << journal->file();
        // Starting at -1 lets index 0 pass. The strict comparison catches both a swapped and a
        // repeated call of one thread; the order between threads is not fixed and so not checked.
        std::vector<int> lastIndex(kThreads, -1);
        for (const auto& line : lines) {
            const int thread = line["arguments"]["thread"];
            const int index = line["arguments"]["index"];
            EXPECT_GT(index, lastIndex[thread]) << "thread " << thread << " in " << journal->file();
            lastIndex[thread] = index;
        }
        // Equality needs the 400 entries to fit both kMaxEntries and a single file, so raising the
        // number of calls can break this line without a fault in the journal.
        EXPECT_EQ(journal->entries(), lines);
    }

    // A call after the writer caught up and went idle is written as well.
    attribution.record("after", {{"index", kCalls}});
    const auto lines = fileEntries(attribution);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["call"], "after");
}

}  // namespace
}  // namespace platform::partners
