#include "platform/runtime/SystemLibrary.h"

#include <gtest/gtest.h>

using platform::SystemLibrary;
using testing::ExitedWithCode;

TEST(SystemLibraryTest, FindsTheLibrarysFunctions) {
    SystemLibrary library("libm.so.6");
    double (*cosine)(double) = nullptr;
    library.resolve("cos", cosine);
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0), 1.0);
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
