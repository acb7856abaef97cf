/*
 * Looks a host name up through GLib's asynchronous resolver and hands the result to one
 * completion. Each lookup has its own Lookup, shared between the resolver object and the GLib
 * call, so either may let go first. Cancelling empties the completion in that shared object, which
 * is how a call still running finds nobody to tell.
 */
#include "platform/push/HostResolver.h"

#include <gio/gio.h>

#include <iostream>
#include <utility>

namespace platform {

struct HostResolver::Lookup {
    Completion completion;
    GCancellable* cancellable = g_cancellable_new();

    ~Lookup() { g_object_unref(cancellable); }

    // GLib holds one reference through the call; it comes back here when the lookup ends.
    static void finished(GObject* resolver, GAsyncResult* result, gpointer data) {
        // Takes back the heap-held pointer made in resolve(), so it is freed on leaving. Until
        // then it keeps the Lookup alive, even if the completion starts a new lookup or destroys
        // the resolver.
        std::unique_ptr<std::shared_ptr<Lookup>> held(static_cast<std::shared_ptr<Lookup>*>(data));
        GError* error = nullptr;
        GList* found = g_resolver_lookup_by_name_finish(G_RESOLVER(resolver), result, &error);
        std::vector<std::string> addresses;
        for (GList* item = found; item != nullptr; item = item->next) {
            gchar* text = g_inet_address_to_string(G_INET_ADDRESS(item->data));
            addresses.emplace_back(text);
            g_free(text);
        }
        g_resolver_free_addresses(found);
        const std::string failure = error != nullptr ? error->message : "";
        if (error != nullptr) {
            g_error_free(error);
        }
        // Cleared when cancelled, so that a late answer reaches nobody.
        if (auto completion = std::exchange((*held)->completion, nullptr)) {
            try {
                completion(std::move(addresses), failure);
            } catch (...) {
                // An exception must not travel on through GLib's C frames.
                std::cerr << "HostResolver: a completion threw\n";
            }
        }
    }
};

HostResolver::~HostResolver() {
    cancel();
}

void HostResolver::resolve(const std::string& host, Completion completion) {
    cancel();
    if (g_hostname_is_ip_address(host.c_str())) {
        completion({host}, "");
        return;
    }
    lookup_ = std::make_shared<Lookup>();
    lookup_->completion = std::move(completion);
    GResolver* resolver = g_resolver_get_default();
    g_resolver_lookup_by_name_async(resolver, host.c_str(), lookup_->cancellable, &Lookup::finished,
                                    new std::shared_ptr<Lookup>(lookup_));
    g_object_unref(resolver);
}

void HostResolver::cancel() {
    if (lookup_) {
        // Emptied before cancelling, since a cancelled lookup still ends in finished(), with an
        // error. After a lookup that has already ended this changes nothing.
        lookup_->completion = nullptr;
        g_cancellable_cancel(lookup_->cancellable);
        lookup_.reset();
    }
}

}  // namespace platform
