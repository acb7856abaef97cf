/*
 * Runs an MQTT 3.1.1 connection on the main loop, without a thread of libmosquitto's own. An
 * attempt goes from startAttempt() through the host lookup to connectToAddress(); after that
 * socketReady() and keepAlive() drive the library. Its callbacks only fill events_ and inbound_,
 * and settle(), run after the library calls, acts on the events and then delivers the messages.
 * Failures pass through fail(), which closes the connection, sets the reconnect timer and reports.
 * Code that calls the delegate holds its own copy of alive_ to learn whether the manager still
 * exists afterwards.
 */
#include "platform/push/MqttSessionManager.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <utility>

#include "platform/push/GracefulClose.h"
#include "platform/push/MosquittoLibrary.h"
#include "platform/push/MqttSubscriptionDiff.h"

namespace platform {
namespace {

// How often the library gets to do its timed work; the keep-alive interval agreed with the broker
// is a separate value, passed to connectAsync.
constexpr Duration kKeepAliveTick{1000};
// How long a closed connection waits for the broker to read the DISCONNECT and close its end.
constexpr Duration kGoodbyeLimit{2000};

// libmosquitto's text for a result code, with the system's for MOSQ_ERR_ERRNO.
std::string describe(int code) {
    // errno holds the reason only until another call changes it, so this is to be called right
    // after the failure.
    if (code == MOSQ_ERR_ERRNO) {
        return std::strerror(errno);
    }
    return libmosquitto().strerror(code);
}

Error problem(MqttSessionError::Code code, std::string message) {
    return Error{MqttSessionError::domain, code, std::move(message)};
}

std::string address(const MqttConnectionData& data) {
    return data.host + ":" + std::to_string(data.port);
}

void writeToStandardError(const Error& problem) {
    std::cerr << "MqttSessionManager: " << problem.message << "\n";
}

}  // namespace

void MqttSessionDelegate::sessionManagerReportedProblem(MqttSessionManager&, const Error& problem) {
    writeToStandardError(problem);
}

// Owns one libmosquitto client and destroys it with itself; a copy would destroy it twice. Each
// connection attempt gets a new Handle, and settle() compares its address to notice that the
// connection was replaced.
struct MqttSessionManager::Handle {
    explicit Handle(mosquitto* client) : client(client) {}
    ~Handle() { libmosquitto().destroy(client); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    mosquitto* client;
};

MqttSessionManager::MqttSessionManager(MqttSessionLimits limits)
    : limits_(limits),
      backoff_(limits.firstReconnectDelay, limits.maxReconnectDelay),
      inbound_(limits.maxMessages, limits.maxBytes) {}

// The flag is cleared first: calls further up the stack that hold a copy of alive_ read it to see
// that they must not touch the manager any more. A goodbye is said only on an established
// connection.
MqttSessionManager::~MqttSessionManager() {
    *alive_ = false;
    closeHandle(state_ == MqttSessionState::connected);
}

// Keeps the valid part of the wanted set even while there is no connection; connected() sends it
// later. Of "a/b" and "a/#/c" the first is kept and the second reported, since "#" may stand only
// at the end of a filter.
void MqttSessionManager::setSubscriptions(const MqttSubscriptions& wanted) {
    MqttSubscriptions valid;
    for (const auto& [topic, qos] : wanted) {
        // libmosquitto lets the empty filter pass; the protocol does not.
        if (!topic.empty() && libmosquitto().subTopicCheck(topic.c_str()) == MOSQ_ERR_SUCCESS) {
            valid.emplace(topic, qos);
        } else {
            report(problem(MqttSessionError::invalidTopic,
                           "not subscribing to \"" + topic + "\": not a valid topic filter"));
        }
    }
    wanted_ = std::move(valid);
    if (state_ == MqttSessionState::connected) {
        subscribeDifference(wanted_);
        // A write that failed has closed the connection.
        settle();
    }
}

void MqttSessionManager::connect(const MqttConnectionData& data) {
    const bool underWay =
        state_ == MqttSessionState::connecting || state_ == MqttSessionState::connected;
    // Repeating the same data leaves a running attempt or connection alone. In the error state the
    // same data does start a new attempt, without waiting for the reconnect timer.
    if (underWay && data == data_) {
        return;
    }
    data_ = data;
    // The pending reconnect is dropped so that it cannot start a second attempt. The backoff is
    // not reset here: if this attempt fails too, the delays go on growing from where they were.
    reconnectTimer_.cancel();
    closeHandle(state_ == MqttSessionState::connected);
    startAttempt();
}

void MqttSessionManager::disconnect() {
    reconnectTimer_.cancel();
    closeHandle(state_ == MqttSessionState::connected);
    // A disconnect the owner asked for starts the delays afresh. The closed state also keeps
    // reconnect() from starting an attempt.
    backoff_.reset();
    state_ = MqttSessionState::closed;
}

void MqttSessionManager::startAttempt() {
    // A bad port takes the same path as other failures, so the delegate hears of it and the
    // reconnect timer is set.
    if (!data_.hasValidPort()) {
        fail(problem(MqttSessionError::invalidPort,
                     "not connecting to " + address(data_) + ": the port is not in 1..65535"));
        return;
    }
    // Set before resolve(), because a numeric host completes inside that call and may already have
    // moved the state on to error.
    state_ = MqttSessionState::connecting;
    // Capturing this is enough: closeHandle() cancels the lookup, and the destructor calls it.
    resolver_.resolve(
        data_.host, [this](std::vector<std::string> addresses, const std::string& failure) {
            guarded("the host lookup", [&] {
                if (addresses.empty()) {
                    fail(problem(MqttSessionError::connectFailed,
                                 "cannot resolve \"" + data_.host + "\": " + failure));
                    return;
                }
                // All addresses are kept, so that lose() can go on to the next one when one does
                // not answer.
                addresses_ = std::move(addresses);
                addressIndex_ = 0;
                connectToAddress();
            });
        });
}

void MqttSessionManager::connectToAddress() {
    // With a null id libmosquitto makes up a random one, which it permits only together with a
    // clean session, the true below. The last argument comes back to the callbacks as self.
    const char* clientId = data_.clientId.empty() ? nullptr : data_.clientId.c_str();
    mosquitto* client = libmosquitto().create(clientId, true, this);
    if (client == nullptr) {
        fail(problem(MqttSessionError::connectFailed,
                     "cannot create an MQTT client: " + std::string(std::strerror(errno))));
        return;
    }
    // Stored before anything else can fail, so that closeHandle() will destroy the client.
    handle_ = std::make_unique<Handle>(client);
    // The protocol version, the credentials and the callbacks are all in place before
    // connectAsync, as the connection's first packet depends on them.
    libmosquitto().intOption(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    libmosquitto().maxInflightMessagesSet(client, limits_.windowSize);
    // Without a user name no credentials are sent, even if a password is set.
    if (!data_.user.empty()) {
        libmosquitto().usernamePwSet(client, data_.user.c_str(), data_.password.c_str());
    }
    libmosquitto().connectCallbackSet(client, &MqttSessionManager::onConnect);
    libmosquitto().disconnectCallbackSet(client, &MqttSessionManager::onDisconnect);
    libmosquitto().subscribeCallbackSet(client, &MqttSessionManager::onSubscribe);
    libmosquitto().messageCallbackSet(client, &MqttSessionManager::onMessage);

    // Success means only that the connection has been started; whether the broker accepts it comes
    // later through onConnect().
    const int code = libmosquitto().connectAsync(client, addresses_[addressIndex_].c_str(),
                                                 data_.port, data_.effectiveKeepAlive());
    if (code != MOSQ_ERR_SUCCESS) {
        // Often a refusal on the loopback interface, which comes at once.
        lose(" (" + addresses_[addressIndex_] + "): " + describe(code));
        // lose() may already have put another client in place of this one, so nothing more may be
        // done with it here.
        return;
    }
    keepAliveTimer_ = MainLoop::shared().scheduleRepeating(
        kKeepAliveTick, [this] { guarded("keep-alive", [this] { keepAlive(); }); });
    // Starts watching the new socket; without this nothing would be read from it before the first
    // keep-alive tick.
    settle();
}

// --- libmosquitto callbacks: they run inside its calls, so they only take notes.

void MqttSessionManager::onConnect(mosquitto*, void* self, int code) noexcept {
    // The callbacks are called from C code, which an exception must not pass through, so whatever
    // recording throws stops here.
    try {
        static_cast<MqttSessionManager*>(self)->events_.emplace_back(ConnectResult{code});
    } catch (...) {
    }
}

void MqttSessionManager::onDisconnect(mosquitto*, void* self, int code) noexcept {
    try {
        static_cast<MqttSessionManager*>(self)->events_.emplace_back(DisconnectResult{code});
    } catch (...) {
    }
}

void MqttSessionManager::onSubscribe(mosquitto*, void* self, int messageId, int count,
                                     const int* granted) noexcept {
    // The granted codes are copied, because the array belongs to the library and is good only
    // during the call.
    try {
        static_cast<MqttSessionManager*>(self)->events_.emplace_back(
            SubscribeResult{messageId, std::vector<int>(granted, granted + count)});
    } catch (...) {
    }
}

void MqttSessionManager::onMessage(mosquitto*, void* self,
                                   const mosquitto_message* message) noexcept {
    try {
        static_cast<MqttSessionManager*>(self)->admit(*message);
    } catch (...) {
    }
}

// Runs inside loopRead, so a refused message becomes an event that settle() reports later instead
// of calling the delegate from here.
void MqttSessionManager::admit(const mosquitto_message& message) {
    const std::string topic = message.topic != nullptr ? message.topic : "";
    const auto size = static_cast<std::size_t>(message.payloadlen);
    // Checked before the payload is copied.
    if (size > limits_.maxBytes) {
        events_.emplace_back(problem(MqttSessionError::payloadTooLarge,
                                     "dropped a message of " + std::to_string(size) +
                                         " bytes on \"" + topic + "\": larger than the limit of " +
                                         std::to_string(limits_.maxBytes) + " bytes"));
        return;
    }
    MqttMessage received;
    received.topic = topic;
    // Copied by length rather than as a C string, as a payload may contain zero bytes, and
    // libmosquitto frees the message after the callback.
    received.payload.assign(static_cast<const char*>(message.payload), size);
    received.qos = mqttQosFromNumber(message.qos).value_or(MqttQos::atMostOnce);
    received.retained = message.retain;
    // The queue has the same byte limit as the check above, so a refusal here can only mean that
    // it is full.
    if (inbound_.push(std::move(received)) != MqttInboundQueue::Admission::accepted) {
        events_.emplace_back(problem(MqttSessionError::queueFull,
                                     "dropped a message of " + std::to_string(size) +
                                         " bytes on \"" + topic +
                                         "\": too many messages are waiting for delivery"));
    }
}

// --- main-loop side

void MqttSessionManager::socketReady(unsigned events) {
    // The results of the read and write are not looked at: a broken connection shows itself in
    // settle(), as a disconnect event or as a missing socket.
    if (handle_ && (events & FdWatch::Readable)) {
        libmosquitto().loopRead(handle_->client, 1);
    }
    if (handle_ && (events & FdWatch::Writable)) {
        libmosquitto().loopWrite(handle_->client, 1);
    }
    settle();
}

void MqttSessionManager::keepAlive() {
    if (handle_) {
        // Lets libmosquitto send its pings and notice a broker that no longer answers them.
        libmosquitto().loopMisc(handle_->client);
    }
    settle();
}

// Acts on what the last libmosquitto calls recorded, then hands the received messages on.
void MqttSessionManager::settle() {
    const auto alive = alive_;
    const Handle* handle = handle_.get();
    // Taken out as a whole, because handling an event may clear events_ by closing the connection,
    // or add to it by subscribing.
    auto events = std::exchange(events_, {});
    for (auto& event : events) {
        // A failure, or a delegate that connected anew, leaves the rest to a closed connection.
        if (handle_.get() != handle) {
            break;
        }
        if (auto* result = std::get_if<ConnectResult>(&event)) {
            // Zero is the broker's acceptance; any other code is a refusal. A refusal goes
            // straight to fail(), without trying further addresses, since a broker did answer.
            if (result->code == 0) {
                connected();
            } else {
                fail(problem(MqttSessionError::refused,
                             "the broker at " + address(data_) + " refused the connection: " +
                                 libmosquitto().connackString(result->code)));
            }
        } else if (auto* result = std::get_if<DisconnectResult>(&event)) {
            lose(": " + describe(result->code));
        } else if (auto* result = std::get_if<SubscribeResult>(&event)) {
            // The message id leads back to the topic that subscribeDifference() noted for it; an
            // id not in the map is ignored.
            const auto topic = awaitingSubscribe_.find(result->messageId);
            if (topic == awaitingSubscribe_.end()) {
                continue;
            }
            // 0x80 is the failure code of a 3.1.1 SUBACK.
            if (!result->granted.empty() && result->granted.front() == 0x80) {
                held_.erase(topic->second);
                report(problem(MqttSessionError::subscriptionFailed,
                               "the broker refused the subscription to \"" + topic->second + "\""));
            }
            awaitingSubscribe_.erase(topic);
        } else {
            report(std::get<Error>(std::move(event)));
        }
        // Read through the local copy, since a delegate call may have destroyed the manager and
        // its members with it.
        if (!*alive) {
            return;
        }
    }
    // libmosquitto closes its socket itself when the connection breaks; a read or write that
    // fails without telling its callback leaves no socket.
    if (handle_ && libmosquitto().socket(handle_->client) < 0) {
        lose("");
        if (!*alive) {
            return;
        }
    }
    // The socket watch comes before delivery because a message callback may destroy the manager,
    // after which no member may be used.
    watchSocket();
    deliverMessages();
}

void MqttSessionManager::connected() {
    state_ = MqttSessionState::connected;
    lastError_.reset();
    // Reset only once the broker has accepted, so a broker that is reachable but keeps refusing is
    // asked less and less often.
    backoff_.reset();
    // A clean session begins without subscriptions at the broker, so nothing counts as held and
    // the whole wanted set is sent again.
    held_.clear();
    awaitingSubscribe_.clear();
    subscribeDifference(wanted_);
}

// Sends only what changes: holding a and b and wanting b and c, it unsubscribes a and subscribes
// c. The difference is worked out first, so held_ can be updated as each request goes out.
void MqttSessionManager::subscribeDifference(const MqttSubscriptions& wanted) {
    const auto diff = MqttSubscriptionDiff::between(held_, wanted);
    for (const auto& topic : diff.unsubscribe) {
        held_.erase(topic);
        const int code = libmosquitto().unsubscribe(handle_->client, nullptr, topic.c_str());
        if (code != MOSQ_ERR_SUCCESS) {
            report(problem(MqttSessionError::subscriptionFailed,
                           "cannot unsubscribe from \"" + topic + "\": " + describe(code)));
        }
    }
    for (const auto& [topic, qos] : diff.subscribe) {
        int messageId = 0;
        const int code = libmosquitto().subscribe(handle_->client, &messageId, topic.c_str(),
                                                  static_cast<int>(qos));
        if (code != MOSQ_ERR_SUCCESS) {
            report(problem(MqttSessionError::subscriptionFailed,
                           "cannot subscribe to \"" + topic + "\": " + describe(code)));
            continue;
        }
        // Counted as held as soon as the request is accepted for sending, so a further change does
        // not ask twice. If the broker refuses it later, settle() takes it out again.
        held_[topic] = qos;
        awaitingSubscribe_[messageId] = topic;
    }
}

// Decides between the next address and giving up. With three addresses, failures at index 0 and 1
// move on, and at index 2 the test 3 < 3 ends the attempt. An established connection that breaks
// does not move on; its reconnect begins with a new lookup.
void MqttSessionManager::lose(const std::string& detail) {
    if (state_ == MqttSessionState::connecting && addressIndex_ + 1 < addresses_.size()) {
        // The name has more addresses: try the next one at once.
        closeHandle(false);
        ++addressIndex_;
        connectToAddress();
        return;
    }
    if (state_ == MqttSessionState::connected) {
        fail(problem(MqttSessionError::connectionLost,
                     "lost the connection to " + address(data_) + detail));
    } else {
        fail(problem(MqttSessionError::connectFailed,
                     "could not connect to " + address(data_) + detail));
    }
}

// The report comes last, when the state and the timer are set: a delegate that calls connect() or
// disconnect() from it cancels that timer, and its own choice stands.
void MqttSessionManager::fail(Error error) {
    closeHandle(false);
    state_ = MqttSessionState::error;
    lastError_ = error;
    scheduleReconnect();
    report(std::move(error));
}

void MqttSessionManager::scheduleReconnect() {
    // Each failure in a row takes the next delay from the backoff, within the limits given at
    // construction.
    reconnectTimer_ = MainLoop::shared().schedule(
        backoff_.next(), [this] { guarded("reconnect", [this] { reconnect(); }); });
}

void MqttSessionManager::reconnect() {
    const auto alive = alive_;
    // False means the callback destroyed the manager, so nothing is left to reconnect. A callback
    // that merely threw has been reported, and the attempt goes on.
    if (delegate_ != nullptr && !guarded("the reconnect callback", [this] {
            delegate_->sessionManagerWillReconnect(*this);
        })) {
        return;
    }
    // Starts an attempt only if the delegate changed nothing. After its connect() the state is
    // connecting, and after disconnect() closed. If its connect() failed at once, the state is
    // error again but a new timer is running, and that one takes over.
    if (*alive && state_ == MqttSessionState::error && !reconnectTimer_.isActive()) {
        startAttempt();
    }
}

// Ends whatever is under way, lookup or connection, and empties all that belonged to it, including
// messages not yet delivered. The caller sets the new state and, where one is wanted, the timer.
void MqttSessionManager::closeHandle(bool sayGoodbye) {
    resolver_.cancel();
    // The watch goes before the client does, as destroying the client closes the socket being
    // watched.
    socketWatch_.cancel();
    // Forgotten as well, because the next socket may get the same number and watchSocket() would
    // take it for the one already watched.
    watchedSocket_ = -1;
    keepAliveTimer_.cancel();
    int goodbyeSocket = -1;
    if (handle_ && sayGoodbye) {
        // libmosquitto closes its socket as soon as the DISCONNECT is written (at once, outside
        // its callbacks and without a thread), which would cut the broker off if any of its
        // input were still unread here. A duplicate keeps the socket open until the broker has
        // read the DISCONNECT and closed its end.
        const int socket = libmosquitto().socket(handle_->client);
        goodbyeSocket = socket >= 0 ? fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
        libmosquitto().disconnect(handle_->client);
    }
    handle_.reset();
    // Does nothing for -1, which is what remains when no goodbye was said or the socket could not
    // be duplicated.
    closeGracefully(goodbyeSocket, kGoodbyeLimit);
    // Cleared after the client is gone: disconnect() can still call onDisconnect(), and that event
    // must not be taken for the loss of the next connection.
    events_.clear();
    inbound_.clear();
    held_.clear();
    awaitingSubscribe_.clear();
}

void MqttSessionManager::watchSocket() {
    const int socket = handle_ ? libmosquitto().socket(handle_->client) : -1;
    // The library may open or close its socket during its own calls, so the descriptor is compared
    // each time and the watch rebuilt only when it differs.
    if (socket != watchedSocket_) {
        socketWatch_.cancel();
        watchedSocket_ = socket;
        if (socket >= 0) {
            socketWatch_ =
                MainLoop::shared().watch(socket, FdWatch::Readable, [this](unsigned ready) {
                    guarded("the socket", [this, ready] { socketReady(ready); });
                });
        }
    }
    if (socket >= 0) {
        // Writability is watched only while output is waiting. A socket with room to send is
        // writable nearly all the time and would keep waking the main loop for nothing.
        const bool pending = libmosquitto().wantWrite(handle_->client);
        socketWatch_.setEvents(FdWatch::Readable | (pending ? FdWatch::Writable : 0u));
    }
}

void MqttSessionManager::deliverMessages() {
    // A delegate that subscribes or connects from its message callback comes back here; the
    // outer loop keeps delivering, in order.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // The message is moved out of the queue first, so it stays valid if the callback closes the
    // connection, which empties the queue and so ends the loop.
    while (auto message = inbound_.pop()) {
        // Without a delegate the messages are still taken out, and dropped, so they do not fill
        // the queue.
        if (delegate_ == nullptr) {
            continue;
        }
        if (!guarded("the message callback", [this, &message] {
                delegate_->sessionManagerDidReceiveMessage(*this, *message);
            })) {
            // The manager is gone here, so delivering_ must not be written either.
            return;
        }
    }
    delivering_ = false;
}

// What the delegate throws goes to standard error instead of being reported again, which could go
// round without end. The problem is held by value, so it outlasts changes the delegate makes to
// the manager.
void MqttSessionManager::report(Error problem) {
    try {
        if (delegate_ != nullptr) {
            delegate_->sessionManagerReportedProblem(*this, problem);
        } else {
            writeToStandardError(problem);
        }
    } catch (const std::exception& exception) {
        std::cerr << "MqttSessionManager: the problem callback threw (" << exception.what()
                  << ") on: " << problem.message << "\n";
    } catch (...) {
        std::cerr << "MqttSessionManager: the problem callback threw on: " << problem.message
                  << "\n";
    }
}

// Wraps the calls that come from the main loop and the delegate callbacks for messages and
// reconnecting, turning an exception into a reported problem. The result tells whether the manager
// still exists, not whether the handler succeeded: a handler that throws but leaves the manager
// alive gives true.
template <typename Handler>
bool MqttSessionManager::guarded(const char* what, Handler&& handler) {
    const auto alive = alive_;
    try {
        handler();
    } catch (const std::exception& exception) {
        // A handler may destroy the manager and then throw; in that case there is nobody left to
        // report through.
        if (*alive) {
            report(problem(MqttSessionError::callbackFailed,
                           std::string(what) + " threw: " + exception.what()));
        }
    } catch (...) {
        if (*alive) {
            report(problem(MqttSessionError::callbackFailed, std::string(what) + " threw"));
        }
    }
    return *alive;
}

}  // namespace platform
