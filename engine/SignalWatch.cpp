/*
 * Connects Unix signals to callbacks through GLib sources, one heap-allocated Entry per watch.
 */
#include "engine/SignalWatch.h"

#include <glib-unix.h>

namespace engine {

struct SignalWatch::Entry {
    std::function<void()> callback;
    guint sourceId = 0;

    static gboolean dispatch(gpointer data) {
        static_cast<Entry*>(data)->callback();
        // Keeps the source installed, so the next signal is reported too.
        return G_SOURCE_CONTINUE;
    }
};

SignalWatch::SignalWatch() = default;

SignalWatch::~SignalWatch() {
    for (const auto& entry : entries_) {
        g_source_remove(entry->sourceId);
    }
}

void SignalWatch::watch(int signalNumber, std::function<void()> callback) {
    auto entry = std::make_unique<Entry>();
    entry->callback = std::move(callback);
    // GLib keeps this raw pointer; the Entry stays at its address when entries_ grows.
    entry->sourceId = g_unix_signal_add(signalNumber, &Entry::dispatch, entry.get());
    entries_.push_back(std::move(entry));
}

}  // namespace engine
