#include "platform/runtime/SystemLibrary.h"

#include <gtest/gtest.h>

#include "tests/support/ResidentLibrary.h"

using platform::SystemLibrary;
using testing::ExitedWithCode;
using testsupport::isResident;

// The functions it resolved stay callable once the object that loaded them is gone.
TEST(SystemLibraryTest, FindsTheLibrarysFunctionsAndKeepsThemLoaded) {
    ASSERT_FALSE(isResident(FIXTURE_LIBRARY_PATH));
    int (*add)(int, int) = nullptr;
    SystemLibrary(FIXTURE_LIBRARY_PATH).resolve("fixtureAdd", add);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(isResident(FIXTURE_LIBRARY_PATH));
    EXPECT_EQ(add(2, 3), 5);
}

TEST(SystemLibraryTest, WhatCannotBeLoadedEndsTheProcessAsTheLoaderWouldSayingWhy) {
    EXPECT_EXIT(SystemLibrary("libnot-a-library.so.7"), ExitedWithCode(127),
                "cannot load libnot-a-library.so.7: .*libnot-a-library.so.7");
    EXPECT_EXIT(
        {
            SystemLibrary library("libm.so.6");
            void (*missing)() = nullptr;
            library.resolve("no_such_function", missing);
        },
        ExitedWithCode(127), "cannot load libm.so.6: .*no_such_function");
    EXPECT_EXIT(SystemLibrary("libm.so.6").fail("it could not be set up"), ExitedWithCode(127),
                "cannot load libm.so.6: it could not be set up");
}
