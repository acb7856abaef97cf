/*
 * Holds back the loading of libcurl, shows that a worker's first use blocks until the load is let
 * go, then uses the loaded function table on a real easy handle.
 */
#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/runtime/MainLoop.h"

namespace {

using namespace std::chrono_literals;

// One test: the library loads once per process.
TEST(CurlLibraryTest, AHeldBackLoadKeepsOtherThreadsWaitingUntilItIsLetGo) {
    platform::MainLoop::shared();  // this thread is the main one
    platform::CurlLibrary::holdLoading();
    std::atomic<bool> workerHasIt{false};
    std::thread worker([&] {
        platform::libcurl();
        workerHasIt = true;
    });
    // Gives the worker time to slip through if the hold did not work; on a slow machine the check
    // can pass too easily but cannot fail wrongly.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(workerHasIt);

    platform::CurlLibrary::loadInBackground();
    worker.join();
    EXPECT_TRUE(workerHasIt);
    const platform::CurlFunctions& curl = platform::libcurl();
    CURL* easy = curl.easyInit();
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(curl.easySetopt(easy, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    curl.easyCleanup(easy);
}

}  // namespace
