#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/PhoneAccountModel.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AlertView.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/account/AccountScreens.h"

namespace sdk::accounttest {

using Operation = PanelScreenDelegate::Operation;

// Records every call of the screens and answers each completion with what the test scripted.
class RecordingDelegate : public PanelScreenDelegate {
  public:
    explicit RecordingDelegate(std::set<Operation> offered = allOperations())
        : offered_(std::move(offered)) {}

    static std::set<Operation> allOperations() {
        std::set<Operation> all;
        for (int i = 0; i <= static_cast<int>(Operation::resetLoginStateIfNotLoggedIn); ++i) {
            all.insert(static_cast<Operation>(i));
        }
        return all;
    }

    bool supports(Operation operation) const override { return offered_.count(operation) > 0; }

    void guestLogin(Completion done) override { record("guestLogin", {}, done); }
    void facebookLogin(Completion done) override { record("facebookLogin", {}, done); }
    void vkLogin(Completion done) override { record("vkLogin", {}, done); }
    void reservedLogin(Completion done) override { record("reservedLogin", {}, done); }
    void loginWithSavedAccount(const std::string& name, Completion done) override {
        record("loginWithSavedAccount", {name}, done);
    }
    void removeSavedAccount(const std::string& name, Completion done) override {
        record("removeSavedAccount", {name}, done);
    }
    void registerAccount(const std::string& a, const std::string& p, Completion done) override {
        record("registerAccount", {a, p}, done);
    }
    void loginWithAccount(const std::string& a, const std::string& p, Completion done) override {
        record("loginWithAccount", {a, p}, done);
    }
    void sendCode(const std::string& type, const std::string& phone, const std::string& area,
                  Completion done) override {
        record("sendCode", {type, phone, area}, done);
    }
    void loginWithPhone(const std::string& phone, const std::string& code, const std::string& area,
                        Completion done) override {
        record("loginWithPhone", {phone, code, area}, done);
    }
    void resetPassword(const std::string& phone, const std::string& code, const std::string& area,
                       const std::string& password, Completion done) override {
        record("resetPassword", {phone, code, area, password}, done);
    }
    void changePassword(const std::string& o, const std::string& n, Completion done) override {
        record("changePassword", {o, n}, done);
    }
    void bindPhone(const std::string& phone, const std::string& code, const std::string& area,
                   Completion done) override {
        record("bindPhone", {phone, code, area}, done);
    }
    void accountChooserDidCancel() override { record("accountChooserDidCancel", {}, {}); }
    void loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                    const nlohmann::json& account) override {
        record("loginWithPhoneAccountModel", {model.phone, account.dump()}, {});
    }

    struct Call {
        std::string name;
        std::vector<std::string> arguments;
    };
    std::vector<Call> calls;
    // What each completion gets, by operation name; null when not scripted.
    std::map<std::string, nlohmann::json> answers;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& call : calls) {
            out.push_back(call.name);
        }
        return out;
    }

  private:
    void record(std::string name, std::vector<std::string> arguments, const Completion& done) {
        calls.push_back({name, std::move(arguments)});
        if (done) {
            const auto answer = answers.find(name);
            done(answer == answers.end() ? nlohmann::json() : answer->second);
        }
    }

    std::set<Operation> offered_;
};

// The alert on top, if any.
inline AlertView* topAlert() {
    const auto& windows = platform::ui::Screen::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::vector<platform::ui::View*> stack{*it};
        while (!stack.empty()) {
            platform::ui::View* view = stack.back();
            stack.pop_back();
            if (auto* alert = dynamic_cast<AlertView*>(view)) {
                return alert;
            }
            for (const auto& sub : view->subviews()) {
                stack.push_back(sub.get());
            }
        }
    }
    return nullptr;
}

inline std::string topAlertMessage() {
    AlertView* alert = topAlert();
    return alert && alert->messageLabel() ? alert->messageLabel()->text() : std::string();
}

// The account screens registered for the test, removed afterwards.
class AccountScreenUiTest : public uitest::UiTest {
  protected:
    AccountScreenUiTest() { AccountScreens::registerWithRouter(); }
    ~AccountScreenUiTest() override {
        for (unsigned type = 0; type <= 8; ++type) {
            ScreenRouter::registerScreen(static_cast<ScreenType>(type), {});
        }
    }

    // Opens the screen type and answers its top screen.
    template <class Screen>
    Screen* open(ScreenType type, ScreenParameter parameter = {}) {
        ScreenRouter::showScreenWithType(type, std::move(parameter), delegate);
        settle();
        return top<Screen>();
    }

    template <class Screen>
    Screen* top() {
        platform::ui::Window* window = UIManager::shared().topWindow();
        if (!window) {
            return nullptr;
        }
        auto* navigation =
            dynamic_cast<platform::ui::NavigationController*>(window->rootViewController().get());
        return navigation ? dynamic_cast<Screen*>(navigation->topViewController()) : nullptr;
    }

    // Lets animations end and lays the screen out, as a person sees it after a moment.
    void settle() {
        driver.runUntilIdle();
        driver.advance(std::chrono::seconds(1));
        platform::ui::Screen::shared().layoutIfNeeded();
    }

    // Taps the alert button with that title.
    bool tapAlertButton(std::size_t index) {
        AlertView* alert = topAlert();
        if (!alert || index >= alert->buttonStackView().arrangedSubviews().size()) {
            return false;
        }
        driver.tap(*alert->buttonStackView().arrangedSubviews()[index]);
        settle();
        return true;
    }

    // Dismisses the alert on top, answering whether there was one with that message.
    bool dismissAlert(const std::optional<std::string>& message) {
        const bool matches = topAlertMessage() == entryText(message);
        return tapAlertButton(0) && matches;
    }

    static const UITexts& texts() { return ThemeFactory::texts(); }
    static const UIStyleConfig& style() { return ThemeFactory::style(); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

}  // namespace sdk::accounttest
