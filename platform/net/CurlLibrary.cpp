#include "platform/net/CurlLibrary.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <system_error>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SecureRandom.h"
#include "platform/runtime/SystemLibrary.h"

namespace platform {
namespace {

CurlFunctions load() {
    SystemLibrary library("libcurl.so.4");
    CurlFunctions functions{};
    library.resolve("curl_easy_init", functions.easyInit);
    library.resolve("curl_easy_cleanup", functions.easyCleanup);
    library.resolve("curl_easy_reset", functions.easyReset);
    library.resolve("curl_easy_setopt", functions.easySetopt);
    library.resolve("curl_easy_perform", functions.easyPerform);
    library.resolve("curl_easy_getinfo", functions.easyGetinfo);
    library.resolve("curl_easy_strerror", functions.easyStrerror);
    library.resolve("curl_slist_append", functions.slistAppend);
    library.resolve("curl_slist_free_all", functions.slistFreeAll);
    library.resolve("curl_multi_init", functions.multiInit);
    library.resolve("curl_multi_cleanup", functions.multiCleanup);
    library.resolve("curl_multi_setopt", functions.multiSetopt);
    library.resolve("curl_multi_add_handle", functions.multiAddHandle);
    library.resolve("curl_multi_remove_handle", functions.multiRemoveHandle);
    library.resolve("curl_multi_socket_action", functions.multiSocketAction);
    library.resolve("curl_multi_info_read", functions.multiInfoRead);
    decltype(&::curl_global_init) globalInit = nullptr;
    library.resolve("curl_global_init", globalInit);
    // libcurl's set-up sets OpenSSL up unless it is already: done first the one way the SDK
    // does it, which also drops the state loading OpenSSL's configuration leaves this thread.
    prepareSecureRandom();
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        library.fail("libcurl could not be set up");
    }
    return functions;
}

class Loader;
Loader& loader();

class Loader {
  public:
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = !started_;
    }

    void start(std::launch policy) {
        {
            std::lock_guard lock(mutex_);
            if (started_) {
                return;
            }
            startLocked(policy);
        }
        released_.notify_all();
        if (policy == std::launch::async) {
            // A process that ends during the load would tear OpenSSL and the heap down under it.
            std::atexit([] { loader().waitForBackgroundLoad(); });
        }
    }

    void waitForBackgroundLoad() {
        std::shared_future<CurlFunctions> loading;
        {
            std::lock_guard lock(mutex_);
            loading = loading_;
        }
        loading.wait();
    }

    const CurlFunctions& functions() {
        if (const CurlFunctions* functions = loaded_.load(std::memory_order_acquire)) {
            return *functions;
        }
        std::shared_future<CurlFunctions> loading;
        {
            std::unique_lock lock(mutex_);
            if (held_ && !MainLoop::shared().isMainThread()) {
                released_.wait(lock, [this] { return !held_; });
            }
            if (!started_) {
                startLocked(std::launch::deferred);
            }
            loading = loading_;
        }
        released_.notify_all();
        const CurlFunctions& functions = loading.get();
        loaded_.store(&functions, std::memory_order_release);
        return functions;
    }

  private:
    void startLocked(std::launch policy) {
        loading_ = std::async(policy, load).share();
        started_ = true;
        held_ = false;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool started_ = false;
    std::shared_future<CurlFunctions> loading_;
    // Set after the first wait, so that later calls take no lock.
    std::atomic<const CurlFunctions*> loaded_{nullptr};
};

Loader& loader() {
    // Never destroyed: a load still under way at exit has nothing to wait for.
    static Loader* instance = new Loader();
    return *instance;
}

}  // namespace

void CurlLibrary::holdLoading() {
    loader().hold();
}

void CurlLibrary::loadInBackground() {
    try {
        loader().start(std::launch::async);
    } catch (const std::system_error&) {
        // No thread to spare: the first use loads it instead.
        loader().start(std::launch::deferred);
    }
}

const CurlFunctions& CurlLibrary::functions() {
    return loader().functions();
}

}  // namespace platform
