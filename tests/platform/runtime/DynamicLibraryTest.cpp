/*
 * Loads a small fixture library, whose path comes from a macro, and checks symbol lookup, error
 * text and unloading. The loader's state belongs to the whole process, so the tests keep their
 * handles in local scopes and leave the fixture unloaded for whichever test runs next. The last
 * test depends on that, because it starts by checking that the fixture is not resident.
 */
#include "platform/runtime/DynamicLibrary.h"

#include "tests/support/ResidentLibrary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::DynamicLibrary;
using testsupport::isResident;

const char* const kFixture = FIXTURE_LIBRARY_PATH;

TEST(DynamicLibrary, LoadsByPathAndFindsFunctionsAndData) {
    DynamicLibrary library(kFixture);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    // The lookup yields an untyped address, so this cast must repeat the fixture's real signature;
    // the compiler cannot notice a mismatch.
    auto* add = reinterpret_cast<int (*)(int, int)>(library.symbol("fixtureAdd"));
    ASSERT_NE(add, nullptr) << library.error();
    EXPECT_EQ(add(2, 3), 5);
    auto* answer = static_cast<int*>(library.symbol("fixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, 42);
    EXPECT_EQ(library.error(), "");
}

TEST(DynamicLibrary, AMissingSymbolIsNamedInTheErrorAndALaterHitClearsIt) {
    DynamicLibrary library(kFixture);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    EXPECT_EQ(library.symbol("noSuchSymbol"), nullptr);
    EXPECT_NE(library.error().find("noSuchSymbol"), std::string::npos) << library.error();
    EXPECT_NE(library.symbol("fixtureAdd"), nullptr);
    EXPECT_EQ(library.error(), "");
}

TEST(DynamicLibrary, FailedLoadsExplainThemselves) {
    testsupport::TempDir dir;
    const auto notElf = dir.path() / "libbroken.so";
    std::ofstream(notElf) << "not a shared library";
    // One path does not exist and the other exists but holds plain text. Both must leave an
    // unloaded object whose error names the path, and a lookup on it must return null.
    for (const std::filesystem::path& path : {dir.path() / "libmissing.so", notElf}) {
        DynamicLibrary library(path);
        EXPECT_FALSE(library.isLoaded());
        EXPECT_NE(library.error().find(path.string()), std::string::npos) << library.error();
        EXPECT_EQ(library.symbol("fixtureAdd"), nullptr);
        EXPECT_FALSE(library.error().empty());
    }
}

TEST(DynamicLibrary, UnloadsWhenTheLastOwnerGoesAway) {
    // If the fixture were already resident, the final check could not tell whether this test's
    // owner released it.
    ASSERT_FALSE(isResident(kFixture));
    {
        DynamicLibrary first(kFixture);
        ASSERT_TRUE(first.isLoaded());
        DynamicLibrary moved(std::move(first));
        EXPECT_FALSE(first.isLoaded());
        EXPECT_TRUE(moved.isLoaded());
        EXPECT_TRUE(isResident(kFixture));
        // Assignment starts from a failed load, so the move has to replace the old error text as
        // well as the handle.
        DynamicLibrary assigned("/nonexistent/libnothing.so");
        assigned = std::move(moved);
        EXPECT_TRUE(assigned.isLoaded());
        EXPECT_EQ(assigned.error(), "");
        EXPECT_NE(assigned.symbol("fixtureAdd"), nullptr);
    }
    EXPECT_FALSE(isResident(kFixture));
}

}  // namespace
