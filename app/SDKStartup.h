#pragma once

namespace sdk {

// Starts the SDK in the app, once, before the run loop runs: installs the UI layer's side of
// the core's interfaces, then runs the SDK manager's bootstrap (SDK tag, configuration, logging,
// init once the network and the device information are ready), and lets the API client's
// server alerts show through the UI layer. An explicit call from main rather than a static
// initializer: the order of static initialization across libraries is not defined, and the
// bootstrap needs the configuration and the main loop.
class SDKStartup {
  public:
    SDKStartup() = delete;

    // Names the SDK's configuration and reads it, and sets up the secure random generator's
    // library, which start() would do first, so that a thread can do it while the main thread
    // loads the engine. Before start(), on any thread, once the main loop has been made on the
    // main thread.
    static void warmUp();
    static void start();
};

}  // namespace sdk
