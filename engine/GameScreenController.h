#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace engine {

class CallbackLog;
struct CallbackRecord;
class GameClient;

// The sample game's screen: a button for each of the game's calls (login, logout, pay, the
// three role reports, an event report) with demonstration data, and the callbacks the game has
// received, newest last. Buttons carry accessibility ids "game.<call>". Main thread.
class GameScreenController : public platform::ui::ViewController {
  public:
    static constexpr std::size_t shownCallbacks = 8;

    GameScreenController(GameClient& game, CallbackLog& callbacks);
    ~GameScreenController() override;

    void viewDidLoad() override;

    // The app's display name from its bundle, "Game" without one.
    static std::string gameTitle();

    // What the callbacks panel shows.
    std::string callbacksText() const;

  private:
    struct Action {
        const char* id;
        const char* title;
        void (GameScreenController::*run)();
    };
    static const std::vector<Action>& actions();

    void login();
    void logout();
    void pay();
    void roleReport1();
    void roleReport2();
    void roleReport3();
    void eventReport();
    void roleReport(int type);
    void show(const CallbackRecord& record);
    void layout(platform::ui::View& root);
    void layoutCallbacks();

    GameClient& game_;
    std::vector<std::string> lines_;
    int payCount_ = 0;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::View> callbacksPanel_;
    std::shared_ptr<platform::ui::Label> callbacksLabel_;
    std::vector<std::shared_ptr<platform::ui::View>> buttons_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
