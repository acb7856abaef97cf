#pragma once

#include <mosquitto.h>

namespace platform {

// The libmosquitto functions the SDK calls, resolved from the library once it is loaded.
struct MosquittoFunctions {
    decltype(&::mosquitto_new) create;
    decltype(&::mosquitto_destroy) destroy;
    decltype(&::mosquitto_int_option) intOption;
    decltype(&::mosquitto_max_inflight_messages_set) maxInflightMessagesSet;
    decltype(&::mosquitto_username_pw_set) usernamePwSet;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet;
    decltype(&::mosquitto_disconnect_callback_set) disconnectCallbackSet;
    decltype(&::mosquitto_subscribe_callback_set) subscribeCallbackSet;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet;
    decltype(&::mosquitto_connect_async) connectAsync;
    decltype(&::mosquitto_disconnect) disconnect;
    decltype(&::mosquitto_subscribe) subscribe;
    decltype(&::mosquitto_unsubscribe) unsubscribe;
    decltype(&::mosquitto_socket) socket;
    decltype(&::mosquitto_want_write) wantWrite;
    decltype(&::mosquitto_loop_read) loopRead;
    decltype(&::mosquitto_loop_write) loopWrite;
    decltype(&::mosquitto_loop_misc) loopMisc;
    decltype(&::mosquitto_sub_topic_check) subTopicCheck;
    decltype(&::mosquitto_strerror) strerror;
    decltype(&::mosquitto_connack_string) connackString;
};

// libmosquitto, loaded and set up at its first use instead of with the executable: linked in,
// it and the TLS library it brings lengthened every symbol lookup of the engine's load before
// the first frame, for a connection made only once a player is logged in. Any thread. A process
// that cannot load it ends, as it would have had the executable needed it.
const MosquittoFunctions& libmosquitto();

}  // namespace platform
