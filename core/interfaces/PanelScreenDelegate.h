#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {
class WebView;
}

namespace sdk {

struct PayChannel;
struct PhoneAccountModel;

// The operations the SDK's panel screens ask of the object that does their work: the SDK
// manager for the account and web screens, the purchase flow for the pay-method chooser. Every
// operation is optional: a screen asks supports() first and skips an operation its delegate
// lacks. Completions run on the main thread with one value (null, a boolean or a text, as each
// operation says).
class PanelScreenDelegate {
  public:
    using Completion = std::function<void(const nlohmann::json& result)>;

    enum class Operation {
        openURLString,
        guestLogin,
        facebookLogin,
        vkLogin,
        reservedLogin,
        loginWithSavedAccount,
        removeSavedAccount,
        registerAccount,
        loginWithAccount,
        sendCode,
        loginWithPhone,
        resetPassword,
        changePassword,
        bindPhone,
        handleWebViewAction,
        payWithChannel,
        cancelPayment,
        accountChooserDidCancel,
        loginWithPhoneAccountModel,
        resetLoginStateIfNotLoggedIn,
    };

    virtual ~PanelScreenDelegate() = default;

    virtual bool supports(Operation operation) const = 0;

    virtual void openURLString(const std::string&) {}
    virtual void guestLogin(Completion) {}
    virtual void facebookLogin(Completion) {}
    virtual void vkLogin(Completion) {}
    virtual void reservedLogin(Completion) {}
    virtual void loginWithSavedAccount(const std::string& /*accountName*/, Completion) {}
    virtual void removeSavedAccount(const std::string& /*accountName*/, Completion) {}
    virtual void registerAccount(const std::string& /*account*/, const std::string& /*password*/,
                                 Completion) {}
    virtual void loginWithAccount(const std::string& /*account*/, const std::string& /*password*/,
                                  Completion) {}
    // The completion gets true when the code was sent.
    virtual void sendCode(const std::string& /*codeType*/, const std::string& /*phone*/,
                          const std::string& /*areaCode*/, Completion) {}
    virtual void loginWithPhone(const std::string& /*phone*/, const std::string& /*code*/,
                                const std::string& /*areaCode*/, Completion) {}
    // The completion gets the account name on success, null after a failure.
    virtual void resetPassword(const std::string& /*phone*/, const std::string& /*code*/,
                               const std::string& /*areaCode*/, const std::string& /*password*/,
                               Completion) {}
    // The completion gets true or false.
    virtual void changePassword(const std::string& /*oldPassword*/,
                                const std::string& /*newPassword*/, Completion) {}
    // The completion gets true or false.
    virtual void bindPhone(const std::string& /*phone*/, const std::string& /*code*/,
                           const std::string& /*areaCode*/, Completion) {}
    virtual void handleWebViewAction(platform::WebView&, const std::string& /*action*/,
                                     const nlohmann::json& /*parameters*/) {}
    virtual void payWithChannel(const PayChannel&) {}
    virtual void cancelPayment() {}
    virtual void accountChooserDidCancel() {}
    virtual void loginWithPhoneAccountModel(const PhoneAccountModel&,
                                            const nlohmann::json& /*account*/) {}
    // A panel closed: a login that has not finished is forgotten, so the game may ask again.
    virtual void resetLoginStateIfNotLoggedIn() {}
};

}  // namespace sdk
