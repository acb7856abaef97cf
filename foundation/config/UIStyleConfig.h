#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"
#include "foundation/config/StringModel.h"

namespace sdk {

// The look and wiring of the SDK screens that players do not read as text: sizes, colours as
// hex text, image and symbol names, web-view scripts and handler names, option keys.
// Filled from the main configuration file, like CoreStringTable.
struct UIStyleConfig : StringModel {
    // Sizes and counts (points, except minInputLength: characters, logViewerTapCount: taps, the two
    // ratios: factors).
    double minInputLength{};
    double logViewerTapCount{};
    double panelCornerRadius{};
    double panelSizeRatioPortrait{};
    double panelSizeRatioLandscape{};
    double payPanelSize{};
    double fullScreenWebDefaultWidth{};
    double navigationButtonSize{};
    double fieldHeight{};
    double buttonHeight{};
    double secondaryButtonHeight{};
    double horizontalMargin{};
    double panelSideMargin{};
    double contentTopMargin{};
    double contentInset{};
    double fieldSpacing{};
    double itemSpacing{};
    double elementGap{};
    double labelSpacing{};
    double lineSpacing{};
    double smallInset{};
    double bottomInset{};
    double documentTopOffset{};
    double titleFontSize{};
    double cellTitleFontSize{};
    double logoHeight{};
    double logoTopOffset{};
    double loginMethodButtonSize{};
    double accountRowHeight{};
    double savedAccountRowHeight{};
    double payChannelRowHeight{};
    double contactRowHeight{};
    double bottomBarHeight{};
    double channelIconSize{};
    double sideImageWidth{};
    double sideImageHeight{};
    double loadingBoxSize{};
    // The most items one marquee push message may add.
    double marqueeMaxRepeatCount{};

    // Panel buttons and keyboard.
    std::optional<std::string> backButtonTitle;
    std::optional<std::string> closeButtonTitle;
    std::optional<std::string> keyboardIgnoredWindowClassName;

    // Colours.
    std::optional<std::string> navigationButtonColorHex;
    std::optional<std::string> mainColorHex;
    std::optional<std::string> panelBackgroundColorHex;
    std::optional<std::string> contactPageBackgroundColorHex;
    std::optional<std::string> contactTitleColorHex;
    std::optional<std::string> contactSubtitleColorHex;

    // Floating ball.
    std::optional<std::string> floatingBallPositionKey;
    std::optional<std::string> badgeStatusKey;
    std::optional<std::string> badgeShowStatus;
    std::optional<std::string> badgeHideStatus;
    std::optional<std::string> badgeClearOnTapStatus;
    std::optional<std::string> badgeTapValueKey;
    // Marquee colours for push messages whose own do not parse.
    std::optional<std::string> marqueeDefaultTextColor;
    std::optional<std::string> marqueeDefaultBackgroundColor;

    // Account created.
    std::optional<std::string> createdAccountKey;
    std::optional<std::string> createdPasswordKey;

    // SMS code types.
    std::optional<std::string> smsCodeTypePhoneLogin;
    std::optional<std::string> smsCodeTypeBindPhone;
    std::optional<std::string> smsCodeTypeResetPassword;

    // Area code.
    std::optional<std::string> dialCodePrefix;

    // Login home.
    std::optional<std::string> loginMethodAction1;
    std::optional<std::string> loginMethodAction2;
    std::optional<std::string> loginMethodAction3;
    std::optional<std::string> loginMethodAction4;
    std::optional<std::string> loginMethodAction5;
    std::optional<std::string> channelLoginAction;

    // Web views.
    std::optional<std::string> injectedUserScript;
    std::optional<std::string> pageLoadScript1;
    std::optional<std::string> pageLoadScript2;
    std::optional<std::string> pageLoadScript3;
    std::optional<std::string> jsPromptDefaultText;
    std::optional<std::string> tokenHeaderName;
    std::optional<std::string> primaryScriptHandlerName;
    std::optional<std::string> secondaryScriptHandlerName;
    std::optional<std::string> webPageDoneHost;

    // Web page options.
    std::optional<std::string> webPageSizeKey;
    std::optional<std::string> webPageWidthKey;
    std::optional<std::string> webPageHeightKey;
    std::optional<std::string> webPageURLKey;
    std::optional<std::string> webPageShowsCloseButtonKey;
    std::optional<std::string> webPageCloseOnTouchKey;
    std::optional<std::string> webPageBackgroundKey;

    // Documents.
    std::optional<std::string> plainTextDocumentExtension;

    // Pay channels.
    std::optional<std::string> tagHighlightStartMarker;
    std::optional<std::string> tagHighlightEndMarker;

    // Customer service.
    std::optional<std::string> contactHeaderSymbolName;
    std::optional<std::string> contactRow1SymbolName;
    std::optional<std::string> contactRow2SymbolName;
    std::optional<std::string> contactRow3SymbolName;
    std::optional<std::string> contactURLFormat1;
    std::optional<std::string> contactURLFormat2;
    std::optional<std::string> sdkVersionLabelFormat;

    // Developer screens.
    std::optional<std::string> jsonBrowserToastText;
    // What a web page outside the trusted origins tried: its address, then the action or link.
    std::optional<std::string> untrustedPageLogText;
    std::optional<std::string> webPageLoadRefusedLogText;
    // A page that could not open because the web engine is unavailable: its address, the reason.
    std::optional<std::string> webEngineUnavailableLogText;
    // The account screens' log lines.
    std::optional<std::string> supportScreenNotShownLogText;
    std::optional<std::string> loginMethodUnknownLogText;
    std::optional<std::string> loginMethodHandlerMissingLogText;
    std::optional<std::string> noAccountToChooseLogText;
    std::optional<std::string> noSavedAccountLogText;
    std::optional<std::string> accountPictureNoUsageTextLogText;
    std::optional<std::string> accountPictureNotSavedLogText;
    std::optional<std::string> infoPlistSectionTitle;
    std::optional<std::string> initExtraInfoSectionTitle;
    std::optional<std::string> commonParametersSectionTitle;
    std::optional<std::string> deviceInfoSectionTitle;
    std::optional<std::string> featureSwitchesSectionTitle;
    std::optional<std::string> serverStringsSectionTitle;

    static const FieldTable<UIStyleConfig>& fields();
};

}  // namespace sdk
