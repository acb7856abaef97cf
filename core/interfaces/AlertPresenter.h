#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/interfaces/InstalledInterface.h"

namespace sdk {

// Shows alerts over the game. The UI layer installs the presenter; until it does, alerts the
// core asks for are not shown. Main thread.
class AlertPresenter : public InstalledInterface<AlertPresenter> {
  public:
    // Gets the index of the tapped button.
    using Completion = std::function<void(int index)>;

    virtual ~AlertPresenter() = default;
    // One button.
    virtual void showAlert(const std::string& title, const std::string& message) = 0;
    // The buttons in order (one OK button when the list is empty); the completion runs once,
    // when a button is tapped.
    virtual void showAlert(const std::string& title, const std::string& message,
                           std::vector<std::string> buttonTitles, Completion completion) = 0;
};

}  // namespace sdk
