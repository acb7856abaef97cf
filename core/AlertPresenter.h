#pragma once

#include <memory>
#include <string>

namespace sdk {

// Shows a one-button alert over the game. The UI layer installs the presenter; until it does,
// alerts the core asks for are not shown. Main thread.
class AlertPresenter {
  public:
    virtual ~AlertPresenter() = default;
    virtual void showAlert(const std::string& title, const std::string& message) = 0;

    // Held weakly: the presenter's owner decides how long it lives.
    static void install(std::weak_ptr<AlertPresenter> presenter);
    static std::shared_ptr<AlertPresenter> installed();
};

}  // namespace sdk
