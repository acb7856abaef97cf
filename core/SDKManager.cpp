/*
 * Assembles the parts into one manager and then passes calls on to them. create() builds the
 * object in two steps: the constructor wires the parts to each other, and the delegates are set
 * once a shared_ptr owns it. Control runs from bootstrap() into init_, whose callback comes back
 * through login(), where the channel platform may take over before login_ does. Login responses
 * from accounts_, partners_ and channel_ meet in login_.handleLoginSuccess(). The parts share
 * services_, which carries the host, the delegates, the action runner and the push manager. The
 * constructor asserts the main thread.
 */
#include "core/SDKManager.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/Corvantis.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "foundation/device/NetworkMonitor.h"
#include "platform/net/CurlLibrary.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/TextLayout.h"

namespace sdk {

// The first call builds the manager, so it has to come from the main thread, which the constructor
// asserts. Later calls return the same object.
SDKManager& SDKManager::shared() {
    // Never destroyed: screens, timers and request blocks may reach it until the process ends.
    static const auto* const manager = new std::shared_ptr<SDKManager>(
        create(SDKConfig::shared(), SessionStore::shared(), APIClient::shared()));
    return **manager;
}

// The constructor is private, so std::make_shared cannot reach it and a plain new is wrapped
// instead.
std::shared_ptr<SDKManager> SDKManager::create(SDKConfig& config, SessionStore& sessions,
                                               APIClient& api) {
    std::shared_ptr<SDKManager> manager(new SDKManager(config, sessions, api));
    // The delegates are set here and not in the constructor, because no shared_ptr owns the object
    // while its constructor runs and it could not hand out a pointer to itself yet.
    manager->services_.screenDelegate = manager;
    manager->services_.purchaseDelegate = manager;
    manager->push_.setScreenDelegate(manager);
    return manager;
}

// Members are built in the order of their declaration in the class. The lambdas capture this and
// name parts that may not exist yet, so a part must store its callback and not call it while it is
// being constructed. The callback of init_ goes to login() and not to login_.login(), so that a
// login after init also gets the channel check.
SDKManager::SDKManager(SDKConfig& config, SessionStore& sessions, APIClient& api)
    : config_(config),
      sessions_(sessions),
      api_(api),
      push_(config, api),
      services_(config),
      init_(config, api, services_, [this] { login(); }),
      login_(config, sessions, api, services_, [this] { return init_.retrying(); }),
      accounts_(config, sessions, api, services_,
                [this](const nlohmann::json& response) { login_.handleLoginSuccess(response); }),
      purchases_(config, services_),
      links_(config, services_),
      partners_(config, sessions, api, services_,
                [this](const nlohmann::json& response) { login_.handleLoginSuccess(response); }),
      channel_(config, api, services_,
               [this](const nlohmann::json& response) { login_.handleLoginSuccess(response); }),
      actions_(config, services_, links_) {
    platform::assertMainThread();
    // Set in the body, after the parts are built: a part finds no action runner in services_
    // during its own construction. The runner takes the notices out of the response and gives them
    // to actions_ with the caller's completion.
    services_.runActions = [this](const nlohmann::json& response,
                                  std::function<void()> completion) {
        actions_.runActions(ServerActionHandler::noticesOfResponse(response), 0, completion);
    };
    // The raw pointer stays good because the manager can be neither copied nor moved, and push_ is
    // declared before services_ and so outlives it.
    services_.push = &push_;
    push_.setLinkOpener([this](const std::string& url) { links_.openLink(url); });
    push_.setTerminator(&ServerActionHandler::endProcess);
}

// Members go in reverse order of declaration: actions_ first, then the other parts, and services_
// and push_ after the parts that use them.
SDKManager::~SDKManager() = default;

// Start and init.

void SDKManager::bootstrap() {
    // Runs before shared(), so the tag is recorded before the manager and its parts exist.
    Corvantis::load();
    shared().start(NetworkMonitor::shared(), [](std::function<void()> done) {
        AppInfo::prepareWithCompletion(std::move(done));
    });
}

// The network monitor and the device preparation are parameters, so a manager made with create()
// can be started with others than the process's own.
void SDKManager::start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo) {
    init_.start(network, std::move(prepareDeviceInfo));
}

// Static down to InitController, so this call does not itself build the shared manager.
void SDKManager::warmUpConfig() {
    InitController::warmUpConfig();
}

void SDKManager::requestSDKInit() {
    init_.requestSDKInit();
}

void SDKManager::handleInitFailure(const platform::Error& error) {
    init_.handleInitFailure(error);
}

void SDKManager::didFinishLaunching(const nlohmann::json& launchOptions,
                                    const nlohmann::json& connectionOptions) {
    links_.didFinishLaunching(launchOptions, connectionOptions);
    // The threads of the launch have started. While the engine opens its window, the fonts are
    // set up for the SDK's screens, which lay text out from the first frame on (the loading HUD
    // of an early login), and libcurl loads. Fonts first: a load under way holds up the start of
    // a thread.
    platform::ui::TextLayout::prepareInBackground();
    platform::CurlLibrary::loadInBackground();
}

bool SDKManager::handleOpenURL(const std::string& url, const nlohmann::json& options,
                               const nlohmann::json& urlContexts) {
    return links_.handleOpenURL(url, options, urlContexts);
}

// The host is held weakly. Its owner must keep it alive, and code that wants to answer it has to
// test hostDelegate() for null at that moment.
void SDKManager::setHostDelegate(std::weak_ptr<HostBridgeDelegate> delegate) {
    services_.host = std::move(delegate);
}

// Login and account flows.

void SDKManager::login() {
    // Once init has named the login methods, a channel platform may take the login over.
    if (config_.initState() == InitState::done && channel_.startChannelLoginIfNeeded()) {
        // The channel has taken the login over; going on to login_ would start a second one beside
        // it.
        return;
    }
    // Also reached while init is not done: the state is tested first, so the channel is not asked
    // before then and LoginFlow gets the call.
    login_.login();
}

// Both parts are told, the SDK's own login first. No channel test is needed here, since channel_
// decides for itself whether there is something to do.
void SDKManager::logout() {
    login_.logout();
    channel_.logoutChannelPlatformIfNeeded();
}

void SDKManager::submitRoleInfo(const RoleInfo& role) {
    login_.submitRoleInfo(role);
    channel_.submitChannelRoleInfoIfNeeded(role);
}

// Goes straight to login_, without the channel check that login() makes.
void SDKManager::autoLogin() {
    login_.autoLogin();
}

// The same entry that accounts_, partners_ and channel_ were given in the constructor, so a change
// to what follows a login belongs in LoginFlow.
void SDKManager::handleLoginSuccess(const nlohmann::json& response) {
    login_.handleLoginSuccess(response);
}

// Screen openers.

void SDKManager::closeTopScreen() {
    // Without an installed presenter there is no screen to close and the call does nothing.
    if (auto screens = ManagerServices::screens()) {
        screens->closeTopScreen();
    }
}

void SDKManager::showChangePasswordScreen(ScreenParameter parameter) {
    services_.showScreen(ScreenType::changePassword, std::move(parameter));
}

void SDKManager::showBindPhoneScreen(const nlohmann::json& first,
                                     const std::optional<nlohmann::json>& second) {
    services_.showBindPhoneScreen(first, second);
}

void SDKManager::showWebPage(const std::string& url) {
    services_.showWebPage(url);
}

void SDKManager::showPayMethodScreen(ScreenParameter order,
                                     std::weak_ptr<PanelScreenDelegate> delegate) {
    // The presenter is called directly because the caller names the delegate, while
    // services_.showScreen() is given only a type and a parameter. Without a presenter the order
    // and the delegate are dropped.
    if (auto screens = ManagerServices::screens()) {
        screens->showScreen(ScreenType::payMethod, std::move(order), std::move(delegate));
    }
}

void SDKManager::showPanelWebPage(const std::string& url) {
    services_.showPanelWebPage(url);
}

void SDKManager::showPanelWebPageInDetachedWindow(const std::string& url) {
    services_.showPanelWebPageInDetachedWindow(url);
}

void SDKManager::showAccountCreatedScreen(ScreenParameter parameter) {
    services_.showScreen(ScreenType::accountCreated, std::move(parameter));
}

// What the account screens ask.

bool SDKManager::supports(Operation operation) const {
    // The two partner logins are answered here because partners_ carries them out and not
    // accounts_. The answer is true without asking whether a partner library is installed. Another
    // operation served by partners_ needs its own case, or the answer comes from
    // AccountOperations.
    switch (operation) {
        case Operation::facebookLogin:
        case Operation::vkLogin:
            return true;
        default:
            return AccountOperations::supports(operation);
    }
}

// Facebook is Partner::social and VK, below, is Partner::community; swapping the two would still
// compile.
void SDKManager::facebookLogin(Completion completion) {
    partners_.partnerLogin(PartnerServices::Partner::social, std::move(completion));
}

void SDKManager::vkLogin(Completion completion) {
    partners_.partnerLogin(PartnerServices::Partner::community, std::move(completion));
}

void SDKManager::openURLString(const std::string& url) {
    links_.openLink(url);
}

// This and the account calls below only move the completion on. A login response reaches login_
// through the callback accounts_ got in the constructor, not by way of this method.
void SDKManager::guestLogin(Completion completion) {
    accounts_.guestLogin(std::move(completion));
}

void SDKManager::loginWithSavedAccount(const std::string& accountName, Completion completion) {
    accounts_.loginWithSavedAccount(accountName, std::move(completion));
}

void SDKManager::removeSavedAccount(const std::string& accountName, Completion completion) {
    accounts_.removeSavedAccount(accountName, std::move(completion));
}

void SDKManager::registerAccount(const std::string& account, const std::string& password,
                                 Completion completion) {
    accounts_.registerAccount(account, password, std::move(completion));
}

void SDKManager::loginWithAccount(const std::string& account, const std::string& password,
                                  Completion completion) {
    accounts_.loginWithAccount(account, password, std::move(completion));
}

void SDKManager::sendCode(const std::string& codeType, const std::string& phone,
                          const std::string& areaCode, Completion completion) {
    accounts_.sendCode(codeType, phone, areaCode, std::move(completion));
}

void SDKManager::loginWithPhone(const std::string& phone, const std::string& code,
                                const std::string& areaCode, Completion completion) {
    accounts_.loginWithPhone(phone, code, areaCode, std::move(completion));
}

void SDKManager::resetPassword(const std::string& phone, const std::string& code,
                               const std::string& areaCode, const std::string& password,
                               Completion completion) {
    accounts_.resetPassword(phone, code, areaCode, password, std::move(completion));
}

void SDKManager::changePassword(const std::string& oldPassword, const std::string& newPassword,
                                Completion completion) {
    accounts_.changePassword(oldPassword, newPassword, std::move(completion));
}

void SDKManager::bindPhone(const std::string& phone, const std::string& code,
                           const std::string& areaCode, Completion completion) {
    accounts_.bindPhone(phone, code, areaCode, std::move(completion));
}

void SDKManager::handleWebViewAction(platform::WebView& webView, const std::string& action,
                                     const nlohmann::json& parameters) {
    AccountOperations::handleWebViewAction(webView, action, parameters);
}

// Takes no completion, so the caller gets no answer through this call.
void SDKManager::loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                            const nlohmann::json& account) {
    accounts_.loginWithPhoneAccountModel(model, account);
}

void SDKManager::resetLoginStateIfNotLoggedIn() {
    login_.resetLoginStateIfNotLoggedIn();
}

// Pay, links and partner entries.

void SDKManager::pay(const PayRequest& request, bool fromWebPage) {
    purchases_.pay(request, fromWebPage);
}

// The purchase flow's outcomes arrive here because create() sets this manager as
// services_.purchaseDelegate.
void SDKManager::purchaseDidSucceed(const PayRequest& request) {
    purchases_.purchaseDidSucceed(request);
}

void SDKManager::purchaseDidFail(const std::string& message) {
    purchases_.purchaseDidFail(message);
}

void SDKManager::purchaseDidCancel() {
    purchases_.purchaseDidCancel();
}

void SDKManager::openPayURL(const std::string& url) {
    links_.openLink(url);
}

bool SDKManager::channelPayIfNeeded(const PayRequest& order, const std::string& payType) {
    return channel_.channelPayIfNeeded(order, payType);
}

void SDKManager::openLink(const std::string& url) {
    links_.openLink(url);
}

void SDKManager::showLinkPageWithParameter(const std::string& parameter) {
    links_.showLinkPageWithParameter(parameter);
}

// Pending purchases are cleared before the login ends. The logout is that of login_ alone, so
// channel_ is not called on this path.
void SDKManager::clearPendingPurchasesAndLogout() {
    PurchaseOutcomes::clearPendingPurchases();
    login_.logout();
}

void SDKManager::reportWithType(const std::string& type, const nlohmann::json& value) {
    // The two null callbacks mean that nobody is told how the report went.
    api_.reportWithType(type, value, nullptr, nullptr);
}

void SDKManager::queryWithType(
    const std::string& type, const nlohmann::json& value, const nlohmann::json& item,
    std::function<void(nlohmann::json, std::optional<std::string>)> completion) {
    // Both callbacks hold a copy of the completion, since either may be the one that runs. Neither
    // captures this, so a late answer does not touch the manager.
    api_.queryWithType(
        type, value, item,
        [completion](nlohmann::json list) {
            if (completion) {
                // A list of two results, 7 and 8, gives 7. An empty list or a value that is no
                // array gives JSON null, still with no error text, so a caller tells success from
                // failure by the second argument.
                completion(list.is_array() && !list.empty() ? list.front() : nlohmann::json(),
                           std::nullopt);
            }
        },
        [completion](platform::Error error) {
            if (completion) {
                completion("", errorMessage(error));
            }
        });
}

// The static entries that need partners_ go through shared(), so the first of them to run may
// build the manager.
bool SDKManager::isFacebookBound() {
    return shared().partners_.isFacebookBound();
}

bool SDKManager::isVKBound() {
    return shared().partners_.isVKBound();
}

void SDKManager::trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                            const nlohmann::json& params) {
    // A static of PartnerFeatures, as are the two share calls below; no manager is needed.
    PartnerFeatures::trackEvent(tracker, name, params);
}

void SDKManager::showRewardedAd(const std::optional<std::string>& customData,
                                PartnerServices::AdCompletion completion) {
    shared().partners_.showRewardedAd(customData, std::move(completion));
}

void SDKManager::bindFacebook(PartnerFeatures::BindCompletion completion) {
    shared().partners_.bindFacebook(std::move(completion));
}

void SDKManager::bindVK(PartnerFeatures::BindCompletion completion) {
    shared().partners_.bindVK(std::move(completion));
}

void SDKManager::facebookShareLink(const std::string& link) {
    PartnerFeatures::facebookShareLink(link);
}

void SDKManager::facebookShareImageURL(const std::string& imageURL) {
    PartnerFeatures::facebookShareImageURL(imageURL);
}

void SDKManager::openFacebookPage() {
    shared().partners_.openFacebookPage();
}

void SDKManager::openVKCommunityPage() {
    shared().partners_.openVKCommunityPage();
}

void SDKManager::openFacebookFriendFinder() {
    shared().partners_.openFacebookFriendFinder();
}

std::string SDKManager::errorMessage(const platform::Error& error) {
    // The sdk:: is needed: inside the class the plain name finds this one-argument member and
    // hides the free function. Being static, it reads the shared configuration even for a manager
    // created over another one.
    return sdk::errorMessage(SDKConfig::shared(), error);
}

}  // namespace sdk
