#include "ui/web/WebEngineNotice.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/web/WebViewError.h"
#include "ui/AlertView.h"
#include "ui/ThemeFactory.h"

namespace sdk {

bool WebEngineNotice::showIfUnavailable(const platform::LoadFailure& failure) {
    if (failure.error.domain != platform::WebViewError::domain ||
        failure.error.code != platform::WebViewError::engineUnavailable) {
        return false;
    }
    SDK_LOG(LogLevels::kError, ThemeFactory::style().webEngineUnavailableLogText, failure.url,
            failure.error.message);
    AlertView::showWithTitle("", entryText(ThemeFactory::texts().webEngineUnavailableText), {});
    return true;
}

}  // namespace sdk
