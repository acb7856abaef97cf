#pragma once

#include <string>

namespace velmora {

class HostResultReceiver;

// How results reach the game: the application controller calls these, and the game's receiver
// (set by the engine) hears them. Without a receiver a result is dropped with a line on stderr.
// Main thread.
class HostResultBridge {
  public:
    static void login(const std::string& json);
    static void logoutResult(const std::string& text);
    static void initResult(bool succeeded);
    static void payResult(bool paid);

    // Not owned; the receiver clears itself (nullptr) before it goes away.
    static void setReceiver(HostResultReceiver* receiver);
    static HostResultReceiver* receiver();
};

}  // namespace velmora
