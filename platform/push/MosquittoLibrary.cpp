/*
 * Fills a table of libmosquitto function pointers by name at first use and sets the library up
 * before anyone gets the table. Callers reach it through libmosquitto(), which builds it once.
 */
#include "platform/push/MosquittoLibrary.h"

#include "platform/runtime/SystemLibrary.h"

namespace platform {
namespace {

MosquittoFunctions load() {
    SystemLibrary library("libmosquitto.so.1");
    // Starts with every pointer null; each field takes its type from mosquitto.h, so the
    // signatures follow the header. A new function needs both a field there and a line here.
    MosquittoFunctions functions{};
    library.resolve("mosquitto_new", functions.create);
    library.resolve("mosquitto_destroy", functions.destroy);
    library.resolve("mosquitto_int_option", functions.intOption);
    library.resolve("mosquitto_max_inflight_messages_set", functions.maxInflightMessagesSet);
    library.resolve("mosquitto_username_pw_set", functions.usernamePwSet);
    library.resolve("mosquitto_connect_callback_set", functions.connectCallbackSet);
    library.resolve("mosquitto_disconnect_callback_set", functions.disconnectCallbackSet);
    library.resolve("mosquitto_subscribe_callback_set", functions.subscribeCallbackSet);
    library.resolve("mosquitto_message_callback_set", functions.messageCallbackSet);
    library.resolve("mosquitto_connect_async", functions.connectAsync);
    library.resolve("mosquitto_disconnect", functions.disconnect);
    library.resolve("mosquitto_subscribe", functions.subscribe);
    library.resolve("mosquitto_unsubscribe", functions.unsubscribe);
    library.resolve("mosquitto_socket", functions.socket);
    library.resolve("mosquitto_want_write", functions.wantWrite);
    library.resolve("mosquitto_loop_read", functions.loopRead);
    library.resolve("mosquitto_loop_write", functions.loopWrite);
    library.resolve("mosquitto_loop_misc", functions.loopMisc);
    library.resolve("mosquitto_sub_topic_check", functions.subTopicCheck);
    library.resolve("mosquitto_strerror", functions.strerror);
    library.resolve("mosquitto_connack_string", functions.connackString);
    // Kept out of the table because it is called just once. decltype only reads the declaration,
    // so naming the function here does not link the library in.
    decltype(&::mosquitto_lib_init) libInit = nullptr;
    library.resolve("mosquitto_lib_init", libInit);
    // libmosquitto requires this call before its other functions, so it comes before the table is
    // returned.
    if (libInit() != MOSQ_ERR_SUCCESS) {
        library.fail("libmosquitto could not be set up");
    }
    return functions;
}

}  // namespace

const MosquittoFunctions& libmosquitto() {
    // The language runs this initialiser once even when several threads arrive together; the
    // others wait for it.
    static const MosquittoFunctions functions = load();
    return functions;
}

}  // namespace platform
