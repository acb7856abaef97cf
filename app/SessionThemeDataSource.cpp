/*
 * Answers the screens' questions about the session from the session store, read anew at each call,
 * and supplies pictures by URL. A picture request is served from the cache, joined to a fetch
 * already under way, or sent to a serial worker queue that downloads and decodes it. The outcome
 * is posted back to the main loop, where the cache and the waiting lists are used, so they need no
 * lock. Completions run from a posted task, not inside loadImage.
 */
#include "app/SessionThemeDataSource.h"

#include <chrono>
#include <cstdlib>

#include "core/network/CurlConnection.h"
#include "core/network/HTTPRequest.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Image.h"
#include "ui/ThemeFactory.h"

namespace sdk {

using platform::ui::Image;

namespace {

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

double secondsOf(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    // strtod reads a leading number and leaves end at the text's start when it finds none: "12.5x"
    // gives 12.5, while "abc" and an empty text give 0, the same as an absent time.
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    return end && end != text->c_str() ? value : 0;
}

}  // namespace

// The worker's tasks hold only the connection; they reach the rest through a weak reference,
// so that a source dropped while a picture loads is neither reached nor ended on the worker.
struct SessionThemeDataSource::Loading {
    // Shared, so that a task on the worker can finish its request with the connection without
    // holding the rest of this struct.
    std::shared_ptr<CurlConnection> connection = std::make_shared<CurlConnection>(
        CurlConnection::Limits{std::chrono::seconds(10), std::chrono::seconds(30)});
    // Main thread only.
    std::map<std::string, std::shared_ptr<const Image>> cache;
    // A URL has an entry here while its fetch is under way; the entry goes when the answer is
    // delivered.
    std::map<std::string, std::vector<ImageCompletion>> waiting;
    // Last, so that it is ended (finishing its tasks) first.
    platform::SerialQueue queue{"ThemeImages"};
};

SessionThemeDataSource::SessionThemeDataSource() : loading_(std::make_shared<Loading>()) {}

SessionThemeDataSource::~SessionThemeDataSource() = default;

void SessionThemeDataSource::install() {
    static const auto source = std::make_shared<SessionThemeDataSource>();
    ThemeFactory::setDataSource(source);
}

std::optional<std::string> SessionThemeDataSource::currentAccountName() const {
    const auto user = SessionStore::shared().currentUser();
    // No current user and a user without an account name both give an empty optional.
    return user ? user->accountName : std::nullopt;
}

std::optional<std::string> SessionThemeDataSource::currentToken() const {
    const auto user = SessionStore::shared().currentUser();
    return user ? user->token : std::nullopt;
}

std::vector<SavedAccountSummary> SessionThemeDataSource::savedAccounts() const {
    std::vector<SavedAccountSummary> summaries;
    for (const UserAccount& account : SessionStore::shared().savedAccounts()) {
        summaries.push_back(
            {account.accountName, account.loginType, secondsOf(account.lastLoginTime)});
    }
    return summaries;
}

void SessionThemeDataSource::loadImage(const std::string& url, ImageCompletion completion) const {
    Loading& loading = *loading_;
    if (const auto cached = loading.cache.find(url); cached != loading.cache.end()) {
        // The task holds its own reference to the picture and calls back later, so a caller sees
        // the same order of events whether or not the picture was cached.
        platform::MainLoop::shared().post(
            [completion, image = cached->second] { completion(image); });
        return;
    }
    if (!isWebAddress(url)) {
        SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().pictureAddressInvalidLogText, url);
        platform::MainLoop::shared().post([completion] { completion(nullptr); });
        return;
    }
    auto& waiters = loading.waiting[url];
    waiters.push_back(std::move(completion));
    // The first request makes the count 1 and starts the fetch; a second for the same URL makes it
    // 2 and returns, and both are answered by that one fetch.
    if (waiters.size() > 1) {
        return;  // already on its way
    }
    std::weak_ptr<Loading> weakLoading = loading_;
    loading.queue.async([weakLoading, connection = loading.connection, url] {
        HTTPExchange exchange = connection->perform({url, "GET", {}, {}});
        // The string tables may be read off the main thread.
        const CoreStringTable& strings = SDKConfig::shared().strings();
        std::shared_ptr<const Image> image;
        // Another success status, such as 204, also counts as a failure. In each failing branch
        // image stays null, which is what the waiting callers receive.
        if (exchange.resultCode != 0 || exchange.status != 200) {
            SDK_LOG(LogLevels::kDebug, strings.pictureNotLoadedLogText, url, exchange.errorText,
                    exchange.status);
        } else if (exchange.body.size() > maximumImageBytes) {
            // A body of exactly 4,194,304 bytes is still decoded; one byte more is refused.
            SDK_LOG(LogLevels::kDebug, strings.pictureTooLargeLogText, url,
                    static_cast<unsigned long>(exchange.body.size()));
        } else {
            platform::Error error;
            image = Image::fromBytes(
                std::string_view(reinterpret_cast<const char*>(exchange.body.data()),
                                 exchange.body.size()),
                1, &error);
            if (!image) {
                SDK_LOG(LogLevels::kDebug, strings.pictureNotDecodedLogText, url, error.message);
            }
        }
        platform::MainLoop::shared().post([weakLoading, url, image] {
            auto main = weakLoading.lock();
            if (!main) {
                return;
            }
            // Failures are not cached, so a later request for the URL fetches again.
            if (image) {
                main->cache[url] = image;
            }
            // The list is taken out and its entry erased before the callbacks run. A callback may
            // ask for the same URL again: after a failure that must start a new fetch, not join a
            // finished one, and it must not grow the list being walked.
            std::vector<ImageCompletion> completions = std::move(main->waiting[url]);
            main->waiting.erase(url);
            for (const ImageCompletion& done : completions) {
                done(image);
            }
        });
    });
}

}  // namespace sdk
