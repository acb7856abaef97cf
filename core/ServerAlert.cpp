#include "core/ServerAlert.h"

#include "core/interfaces/AlertPresenter.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {

void ServerAlert::show(const std::string& text) {
    if (auto presenter = AlertPresenter::installed()) {
        presenter->showAlert(entryText(SDKConfig::shared().dialogTexts().alertTitle), text);
    }
}

}  // namespace sdk
