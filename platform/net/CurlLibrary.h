#pragma once

#include <curl/curl.h>

namespace platform {

// The libcurl functions the SDK calls, resolved from the library once it is loaded.
struct CurlFunctions {
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_reset) easyReset;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_perform) easyPerform;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_setopt) multiSetopt;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_socket_action) multiSocketAction;
    decltype(&::curl_multi_info_read) multiInfoRead;
};

// libcurl, loaded when it is first needed instead of with the executable: it brings two dozen
// libraries of its own (TLS, Kerberos, LDAP, SSH...), and loading and relocating them at process
// start would hold up the game's first frame. Loading also sets libcurl up for the process.
//
// While a library loads, the dynamic loader keeps every other thread of the process from
// starting a thread. The SDK's start-up starts many, so it holds loading back until the app has
// launched, then loads in the background while the engine opens its window.
class CurlLibrary {
  public:
    // Until loadInBackground(), a first use on another thread than the main one waits for it
    // rather than loading. Does nothing once loading has begun.
    static void holdLoading();
    // Starts loading on a thread of its own, so that the first use finds it ready, and lets
    // held-back uses go on. Any thread; later calls do nothing.
    static void loadInBackground();
    // The functions, once libcurl is loaded and set up. The first call loads it on the calling
    // thread unless a background load is under way, which it waits for. Any thread. A process
    // that cannot load libcurl ends, as it would have had the executable needed it.
    static const CurlFunctions& functions();
};

// CurlLibrary::functions(), for short.
inline const CurlFunctions& libcurl() {
    return CurlLibrary::functions();
}

}  // namespace platform
