#include "platform/net/CurlMulti.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/runtime/MainLoop.h"

namespace platform {

struct CurlMulti::TransferState {
    std::weak_ptr<Impl> owner;
    CURL* easy = nullptr;
    Completion completion;
    bool active = true;
    bool added = false;  // in the multi handle
};

// Every socket libcurl asks for and its timer live in one GLib source of our own. It may be
// dispatched again from a nested loop, so GLib never blocks it while it runs: blocking and
// unblocking a source with descriptors wakes the loop with a system call each time, twice per
// dispatch. Its deadline is read when the loop prepares to wait rather than set as a ready time,
// for the same reason. libcurl's deadlines are on the real clock, so the test clock leaves them be.
struct CurlMulti::Impl : std::enable_shared_from_this<Impl> {
    struct LoopSource {
        GSource base;
        Impl* impl;
    };
    struct SocketWatch {
        gpointer tag;
        int what;  // CURL_POLL_IN, _OUT or _INOUT
    };
    static constexpr gint64 kNoDeadline = -1;

    CURLM* multi = nullptr;
    GSource* source = nullptr;
    gint64 deadline = kNoDeadline;  // monotonic microseconds, as g_get_monotonic_time
    std::map<curl_socket_t, SocketWatch> watches;
    std::unordered_map<CURL*, TransferState*> running;

    Impl() {
        multi = libcurl().multiInit();
        if (multi == nullptr) {
            throw std::runtime_error("libcurl could not create a multi handle");
        }
        libcurl().multiSetopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
        libcurl().multiSetopt(multi, CURLMOPT_SOCKETDATA, this);
        libcurl().multiSetopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
        libcurl().multiSetopt(multi, CURLMOPT_TIMERDATA, this);

        static GSourceFuncs funcs = {&Impl::prepare, &Impl::check, &Impl::dispatch,
                                     nullptr,        nullptr,      nullptr};
        source = g_source_new(&funcs, sizeof(LoopSource));
        reinterpret_cast<LoopSource*>(source)->impl = this;
        g_source_set_name(source, "libcurl sockets and timer");
        g_source_set_can_recurse(source, TRUE);
        g_source_attach(source, g_main_context_default());
    }

    void shutDown() {
        if (multi == nullptr) {
            return;
        }
        for (auto& [easy, state] : running) {
            state->added = false;
            state->active = false;
            state->completion = nullptr;
            libcurl().multiRemoveHandle(multi, easy);
        }
        running.clear();
        libcurl().multiCleanup(multi);
        multi = nullptr;
        watches.clear();
        g_source_destroy(source);
        g_source_unref(source);
        source = nullptr;
    }

    bool add(const std::shared_ptr<TransferState>& state) {
        if (libcurl().multiAddHandle(multi, state->easy) != CURLM_OK) {
            return false;
        }
        state->added = true;
        running.emplace(state->easy, state.get());
        return true;
    }

    void remove(TransferState& state) {
        if (multi != nullptr) {
            running.erase(state.easy);
            libcurl().multiRemoveHandle(multi, state.easy);
        }
        state.added = false;
    }

    void forget(curl_socket_t socket, gpointer tag) {
        auto found = watches.find(socket);
        if (multi != nullptr && found != watches.end() && found->second.tag == tag) {
            g_source_remove_unix_fd(source, tag);
            watches.erase(found);
        }
    }

    static GIOCondition conditionFor(int what) {
        unsigned condition = G_IO_ERR | G_IO_HUP;
        if (what & CURL_POLL_IN) {
            condition |= G_IO_IN | G_IO_PRI;
        }
        if (what & CURL_POLL_OUT) {
            condition |= G_IO_OUT;
        }
        return static_cast<GIOCondition>(condition);
    }

    static int onSocket(CURL*, curl_socket_t socket, int what, void* data, void*) {
        auto* impl = static_cast<Impl*>(data);
        auto found = impl->watches.find(socket);
        if (what == CURL_POLL_REMOVE) {
            if (found != impl->watches.end()) {
                impl->forget(socket, found->second.tag);
            }
        } else if (found == impl->watches.end()) {
            gpointer tag = g_source_add_unix_fd(impl->source, socket, conditionFor(what));
            impl->watches.emplace(socket, SocketWatch{tag, what});
        } else if (found->second.what != what) {
            // Only on a change: every change wakes the loop with a system call.
            g_source_modify_unix_fd(impl->source, found->second.tag, conditionFor(what));
            found->second.what = what;
        }
        return 0;
    }

    static int onTimer(CURLM*, long timeoutMs, void* data) {
        static_cast<Impl*>(data)->deadline =
            timeoutMs < 0 ? kNoDeadline : g_get_monotonic_time() + gint64{timeoutMs} * 1000;
        return 0;
    }

    static Impl* ownerOf(GSource* source) { return reinterpret_cast<LoopSource*>(source)->impl; }

    bool timerDue() const { return deadline != kNoDeadline && deadline <= g_get_monotonic_time(); }

    static gboolean prepare(GSource* source, gint* timeout) noexcept {
        const Impl* impl = ownerOf(source);
        *timeout = -1;
        if (impl->deadline == kNoDeadline) {
            return FALSE;
        }
        const gint64 left = impl->deadline - g_get_monotonic_time();
        if (left <= 0) {
            *timeout = 0;
            return TRUE;
        }
        *timeout = static_cast<gint>(std::min<gint64>((left + 999) / 1000, G_MAXINT));
        return FALSE;
    }

    static gboolean check(GSource* source) noexcept {
        const Impl* impl = ownerOf(source);
        if (impl->timerDue()) {
            return TRUE;
        }
        for (const auto& [socket, watch] : impl->watches) {
            if (g_source_query_unix_fd(source, watch.tag) != 0) {
                return TRUE;
            }
        }
        return FALSE;
    }

    static gboolean dispatch(GSource* source, GSourceFunc, gpointer) noexcept {
        ownerOf(source)->dispatchReady();
        return G_SOURCE_CONTINUE;
    }

    // Lets libcurl do what the ready sockets and a due timer allow, then reports the transfers
    // that ended.
    void dispatchReady() {
        // A completion may destroy the owning CurlMulti; this stays valid until we return.
        auto keep = shared_from_this();
        // libcurl may drop or add sockets while it acts on one: walk a copy, and skip a socket
        // that has gone (or come back as another watch) meanwhile.
        std::vector<std::pair<curl_socket_t, gpointer>> ready;
        for (const auto& [socket, watch] : watches) {
            if (g_source_query_unix_fd(source, watch.tag) != 0) {
                ready.emplace_back(socket, watch.tag);
            }
        }
        int stillRunning = 0;
        for (const auto& [socket, tag] : ready) {
            if (multi == nullptr) {
                return;
            }
            auto found = watches.find(socket);
            if (found == watches.end() || found->second.tag != tag) {
                continue;
            }
            const unsigned condition = g_source_query_unix_fd(source, tag);
            int readiness = 0;
            if (condition & (G_IO_IN | G_IO_PRI)) {
                readiness |= CURL_CSELECT_IN;
            }
            if (condition & G_IO_OUT) {
                readiness |= CURL_CSELECT_OUT;
            }
            if (condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) {
                readiness |= CURL_CSELECT_ERR;
            }
            libcurl().multiSocketAction(multi, socket, readiness, &stillRunning);
            if (condition & G_IO_NVAL) {
                forget(socket, tag);  // closed under us: polling it again would spin
            }
        }
        if (multi != nullptr && timerDue()) {
            deadline = kNoDeadline;
            libcurl().multiSocketAction(multi, CURL_SOCKET_TIMEOUT, 0, &stillRunning);
        }
        reportEnded();
    }

    void reportEnded() {
        int queued = 0;
        while (multi != nullptr) {
            CURLMsg* message = libcurl().multiInfoRead(multi, &queued);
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
                libcurl().multiRemoveHandle(multi, easy);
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
