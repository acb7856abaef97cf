#include "platform/net/CurlMulti.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/runtime/MainLoop.h"

namespace platform {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

struct CurlMulti::TransferState {
    std::weak_ptr<Impl> owner;
    CURL* easy = nullptr;
    Completion completion;
    bool active = true;
    bool added = false;  // in the multi handle
};

struct CurlMulti::Impl : std::enable_shared_from_this<Impl> {
    // libcurl's one timer. Its deadline is read when the loop prepares to wait, rather than set
    // with g_source_set_ready_time, which wakes the loop with a system call on every change;
    // libcurl changes it several times per transfer, always from the loop's own thread.
    struct TimerSource {
        GSource base;
        Impl* impl;
    };
    static constexpr gint64 kNoDeadline = -1;

    CURLM* multi = nullptr;
    GSource* timer = nullptr;
    gint64 deadline = kNoDeadline;  // monotonic microseconds, as g_get_monotonic_time
    std::map<curl_socket_t, FdWatch> watches;
    std::unordered_map<CURL*, TransferState*> running;

    Impl() {
        initialiseCurlOnce();
        multi = curl_multi_init();
        if (multi == nullptr) {
            throw std::runtime_error("libcurl could not create a multi handle");
        }
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);

        // A source of our own, not a MainLoop timer: libcurl's deadlines are on the real clock.
        static GSourceFuncs funcs = {&Impl::prepareTimer,
                                     &Impl::checkTimer,
                                     &Impl::dispatchTimer,
                                     nullptr,
                                     nullptr,
                                     nullptr};
        timer = g_source_new(&funcs, sizeof(TimerSource));
        reinterpret_cast<TimerSource*>(timer)->impl = this;
        g_source_set_name(timer, "libcurl timer");
        // A completion may run a nested loop; transfers must keep moving there.
        g_source_set_can_recurse(timer, TRUE);
        g_source_attach(timer, g_main_context_default());
    }

    void shutDown() {
        if (multi == nullptr) {
            return;
        }
        for (auto& [easy, state] : running) {
            state->added = false;
            state->active = false;
            state->completion = nullptr;
            curl_multi_remove_handle(multi, easy);
        }
        running.clear();
        curl_multi_cleanup(multi);
        multi = nullptr;
        watches.clear();
        g_source_destroy(timer);
        g_source_unref(timer);
        timer = nullptr;
    }

    bool add(const std::shared_ptr<TransferState>& state) {
        if (curl_multi_add_handle(multi, state->easy) != CURLM_OK) {
            return false;
        }
        state->added = true;
        running.emplace(state->easy, state.get());
        return true;
    }

    void remove(TransferState& state) {
        if (multi != nullptr) {
            running.erase(state.easy);
            curl_multi_remove_handle(multi, state.easy);
        }
        state.added = false;
    }

    static int onSocket(CURL*, curl_socket_t socket, int what, void* data, void*) {
        auto* impl = static_cast<Impl*>(data);
        if (what == CURL_POLL_REMOVE) {
            impl->watches.erase(socket);
            return 0;
        }
        const unsigned events = ((what & CURL_POLL_IN) ? FdWatch::Readable : 0u) |
                                ((what & CURL_POLL_OUT) ? FdWatch::Writable : 0u);
        auto found = impl->watches.find(socket);
        if (found != impl->watches.end()) {
            found->second.setEvents(events);
        } else {
            impl->watches.emplace(
                socket, MainLoop::shared().watch(socket, events, [impl, socket](unsigned ready) {
                    impl->act(socket, ((ready & FdWatch::Readable) ? CURL_CSELECT_IN : 0) |
                                          ((ready & FdWatch::Writable) ? CURL_CSELECT_OUT : 0));
                }));
        }
        return 0;
    }

    static int onTimer(CURLM*, long timeoutMs, void* data) {
        static_cast<Impl*>(data)->deadline =
            timeoutMs < 0 ? kNoDeadline : g_get_monotonic_time() + gint64{timeoutMs} * 1000;
        return 0;
    }

    static Impl* ownerOf(GSource* source) { return reinterpret_cast<TimerSource*>(source)->impl; }

    static gboolean prepareTimer(GSource* source, gint* timeout) noexcept {
        const gint64 deadline = ownerOf(source)->deadline;
        *timeout = -1;
        if (deadline == kNoDeadline) {
            return FALSE;
        }
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) {
            *timeout = 0;
            return TRUE;
        }
        *timeout = static_cast<gint>(std::min<gint64>((left + 999) / 1000, G_MAXINT));
        return FALSE;
    }

    static gboolean checkTimer(GSource* source) noexcept {
        const gint64 deadline = ownerOf(source)->deadline;
        return deadline != kNoDeadline && deadline <= g_get_monotonic_time();
    }

    static gboolean dispatchTimer(GSource* source, GSourceFunc, gpointer) noexcept {
        Impl* impl = ownerOf(source);
        impl->deadline = kNoDeadline;
        impl->act(CURL_SOCKET_TIMEOUT, 0);
        return G_SOURCE_CONTINUE;
    }

    // Lets libcurl do what the socket (or its timer) allows, then reports the transfers that ended.
    void act(curl_socket_t socket, int readiness) {
        // A completion may destroy the owning CurlMulti; this stays valid until we return.
        auto keep = shared_from_this();
        int stillRunning = 0;
        curl_multi_socket_action(multi, socket, readiness, &stillRunning);
        reportEnded();
    }

    void reportEnded() {
        int queued = 0;
        while (multi != nullptr) {
            CURLMsg* message = curl_multi_info_read(multi, &queued);
            if (message == nullptr) {
                return;
            }
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message is gone once the handle is removed: take what it says first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto found = running.find(easy);
            if (found == running.end()) {
                curl_multi_remove_handle(multi, easy);
                continue;
            }
            TransferState& state = *found->second;
            remove(state);
            state.active = false;
            Completion completion = std::move(state.completion);
            state.completion = nullptr;
            if (completion) {
                completion(result);
            }
        }
    }
};

CurlMulti::Transfer::Transfer(std::shared_ptr<TransferState> state) : state_(std::move(state)) {}
CurlMulti::Transfer::Transfer(Transfer&&) noexcept = default;

CurlMulti::Transfer& CurlMulti::Transfer::operator=(Transfer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

CurlMulti::Transfer::~Transfer() {
    cancel();
}

void CurlMulti::Transfer::cancel() {
    if (!state_) {
        return;
    }
    if (state_->added) {
        if (auto owner = state_->owner.lock()) {
            owner->remove(*state_);
        }
    }
    state_->active = false;
    state_->completion = nullptr;
    state_.reset();
}

bool CurlMulti::Transfer::isActive() const {
    return state_ && state_->active;
}

CurlMulti& CurlMulti::shared() {
    // Never destroyed, like the main loop: transfers owned by other static objects may still be
    // cancelled during exit.
    static CurlMulti* multi = new CurlMulti();
    return *multi;
}

CurlMulti::CurlMulti() : impl_(std::make_shared<Impl>()) {}

CurlMulti::~CurlMulti() {
    impl_->shutDown();
}

CurlMulti::Transfer CurlMulti::start(CURL* easy, Completion completion) {
    assertMainThread();
    auto state = std::make_shared<TransferState>();
    state->owner = impl_;
    state->easy = easy;
    state->completion = std::move(completion);
    if (!impl_->add(state)) {
        MainLoop::shared().post([state] {
            if (state->active) {
                state->active = false;
                Completion refused = std::move(state->completion);
                state->completion = nullptr;
                if (refused) {
                    refused(CURLE_FAILED_INIT);
                }
            }
        });
    }
    return Transfer(std::move(state));
}

std::size_t CurlMulti::activeTransfers() const {
    return impl_->running.size();
}

std::size_t CurlMulti::watchedSockets() const {
    return impl_->watches.size();
}

}  // namespace platform
