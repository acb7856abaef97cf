#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::ui {
class Window;
}

namespace velmora {

// Bits of the interface orientations a window may take.
enum InterfaceOrientationMask : unsigned {
    interfaceOrientationMaskPortrait = 1u << 1,
    interfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    interfaceOrientationMaskLandscapeRight = 1u << 3,
    interfaceOrientationMaskLandscapeLeft = 1u << 4,
    interfaceOrientationMaskAll = 0x1eu,
};

// The engine's application controller. The engine creates one per process (the subclass the app
// registered, else this class), delivers the life-cycle calls and passes the game's requests to
// it, mostly as JSON text. The base class answers every request with nothing. The engine keeps
// the instance in a shared pointer for the life of the process, so the app may hand out weak
// references to it. Main thread.
class HostAppController : public std::enable_shared_from_this<HostAppController> {
  public:
    using Factory = std::function<std::shared_ptr<HostAppController>()>;

    HostAppController() = default;
    virtual ~HostAppController() = default;
    HostAppController(const HostAppController&) = delete;
    HostAppController& operator=(const HostAppController&) = delete;

    // Life cycle. The launch options may carry "url" (the URL the app was opened with).
    virtual bool didFinishLaunchingWithOptions(const nlohmann::json& launchOptions);
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}
    virtual bool openURL(const std::string& url, const nlohmann::json& options);
    virtual unsigned supportedInterfaceOrientationsForWindow(const platform::ui::Window* window);

    // The game's requests.
    virtual nlohmann::json hostBundleValue() { return nullptr; }
    virtual void gameInitRequest() {}
    virtual void gameLoginRequest(const std::string& /*value*/) {}
    virtual void gameLogoutRequest(const std::string& /*value*/) {}
    virtual void gamePayRequest(const std::string& /*json*/, const std::string& /*orderNumber*/,
                                const std::string& /*productId*/, double /*amount*/) {}
    virtual void gameSubmitRoleType1(const std::string& /*json*/) {}
    virtual void gameSubmitRoleType2(const std::string& /*json*/) {}
    virtual void gameSubmitRoleType3(const std::string& /*json*/) {}
    virtual void gameIgnoredRequest(const std::string& /*value*/) {}
    virtual void gameReservedRequest(const std::string& /*json*/) {}

    // The app's subclass, registered once at load time (see HostAppControllerSubclass). A second
    // registration under another name is refused with a line on stderr.
    static bool registerSubclass(const std::string& name, Factory factory);
    // Empty when no subclass is registered.
    static std::string registeredSubclassName();
    // An instance of the registered subclass, or of this class when none is.
    static std::shared_ptr<HostAppController> createRegistered();
};

}  // namespace velmora
