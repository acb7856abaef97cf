#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"
#include "foundation/config/StringModel.h"

namespace sdk {

// The main string table: API keys, header names and values, status values, formats, web-bridge
// action names, user-defaults keys, adapter class names, log tags and texts, and the key maps of
// the models filled from server dictionaries (JSON objects from property name to key path).
// Filled once from the main configuration file; read through SDKConfig::shared().strings().
struct CoreStringTable : StringModel {
    // Server, request envelope and response dispatch.
    std::optional<std::string> defaultBaseURL;
    std::optional<std::string> hostRotationDefaultsKey;
    std::optional<std::string> initialHostURL;
    std::optional<std::string> hostURLFormat;
    // The address of a call after init: the host followed by the call's path.
    std::optional<std::string> apiURLFormat;
    std::optional<std::string> timestampKey;
    std::optional<std::string> signatureQueryFormat;
    std::optional<std::string> firstHeaderValue;
    std::optional<std::string> firstHeaderName;
    std::optional<std::string> secondHeaderValue;
    std::optional<std::string> secondHeaderName;
    std::optional<std::string> httpMethod;
    std::optional<std::string> statusKey;
    std::optional<std::string> statusRedirect;
    std::optional<std::string> statusError;
    std::optional<std::string> statusSuccess;
    std::optional<std::string> jsActionLogout;
    std::optional<std::string> apiErrorDomain;
    // The texts of the errors found on this side of the wire, one per code (APIError).
    std::optional<std::string> unknownStatusErrorText;
    std::optional<std::string> tooManyRedirectsErrorText;
    std::optional<std::string> encodingFailedErrorText;
    std::optional<std::string> invalidLoginAnswerErrorText;
    std::optional<std::string> sessionExpiredErrorText;
    std::optional<std::string> messageKey;
    std::optional<std::string> alertMessageKey;
    std::optional<std::string> retryErrorCode;
    std::optional<std::string> errorMessageFormat;
    std::optional<std::string> responseDataKey;

    // Request parameters and response keys of the API calls.
    std::optional<std::string> deviceKey;
    std::optional<std::string> initDeviceValueKey;
    std::optional<std::string> initEndpointsKey;
    std::optional<std::string> initResponseValueKey;
    std::optional<std::string> idKey;
    std::optional<std::string> initFeatureSwitchesKey;
    std::optional<std::string> initServerStringsKey;
    std::optional<std::string> initExtraInfoKey;
    std::optional<std::string> actionListKey;
    std::optional<std::string> userKey;
    std::optional<std::string> tokenKey;
    std::optional<std::string> urlKey;
    std::optional<std::string> accountNameKey;
    std::optional<std::string> nameKey;
    std::optional<std::string> passwordKey;
    std::optional<std::string> smsTypeKey;
    // The SMS code of the phone login, password reset and phone binding calls.
    std::optional<std::string> smsCodeKey;
    std::optional<std::string> areaCodeKey;
    std::optional<std::string> newPasswordKey;
    std::optional<std::string> oldPasswordKey;
    std::optional<std::string> orderStatusKey;
    std::optional<std::string> orderQueryExtraKey;
    std::optional<std::string> loginNoticeURLKey;
    std::optional<std::string> typeKey;
    std::optional<std::string> reportValueKey;
    std::optional<std::string> reportResultListKey;
    std::optional<std::string> isNewUserKey;
    std::optional<std::string> attributionValueKey;
    std::optional<std::string> typedQueryKey1;
    std::optional<std::string> typedQueryKey2;
    std::optional<std::string> typedQueryKey3;
    std::optional<std::string> thirdPartyLoginKey;
    std::optional<std::string> loginPlatformKey;
    std::optional<std::string> authTokenKey;
    std::optional<std::string> nonceKey;
    std::optional<std::string> loginPlatformFacebook;
    std::optional<std::string> loginPlatformVK;
    std::optional<std::string> loginPlatformChannel;

    // Payment, rewarded ads and links.
    std::optional<std::string> currencyCode;
    std::optional<std::string> payTypeAppStoreMarker;
    std::optional<std::string> payTypeWebMarker;
    std::optional<std::string> payTypeChannelMarker;
    std::optional<std::string> rewardedAdUserIdKey;
    std::optional<std::string> rewardedAdCustomDataKey;
    std::optional<std::string> linkPageFormat;

    // Common parameters, device information and small models.
    std::optional<std::string> sdkVersionValue;
    std::optional<std::string> commonParameterFixedValue1;
    std::optional<std::string> commonParameterFixedValue2;
    std::optional<std::string> deviceInfoFixedValue;
    std::optional<std::string> deviceInfoStoredKey;
    std::optional<std::string> deviceInfoChoiceValue1;
    std::optional<std::string> deviceInfoChoiceValue2;
    std::optional<std::string> noticeFieldKey1;
    std::optional<std::string> noticeFieldKey2;
    std::optional<std::string> noticeFieldKey3;
    std::optional<std::string> noticeFieldKey4;
    std::optional<std::string> noticeFieldKey5;
    std::optional<std::string> noticeFieldKey6;
    std::optional<std::string> noticeFieldKey7;
    std::optional<std::string> noticeFieldKey8;
    std::optional<std::string> linkItemURLFormat;
    std::optional<std::string> urlQuerySeparator;
    std::optional<std::string> urlQueryStart;
    std::optional<std::string> fixedNameValue1;
    std::optional<std::string> fixedNameValue2;

    // User-defaults keys.
    std::optional<std::string> savedAccountsDefaultsKey;
    std::optional<std::string> currentUserDefaultsKey;

    // Push channel.
    std::optional<std::string> pushConnectionInfoKey;
    std::optional<std::string> pushTopicTypeKey;
    std::optional<std::string> pushTopicNameKey;
    std::optional<std::string> pushTopicQosKey;
    std::optional<std::string> pushForegroundKind;
    std::optional<std::string> pushMessageTypeKey;
    std::optional<std::string> pushTypeBallBadge;
    std::optional<std::string> pushTypeMarquee;
    std::optional<std::string> pushTypeAlert;
    std::optional<std::string> pushTypeWebPopup;
    std::optional<std::string> pushTypeOpenLink;
    std::optional<std::string> pushTypeDisconnect;
    std::optional<std::string> pushTypeStoreReview;
    std::optional<std::string> pushAlertButtonTitleKey;
    std::optional<std::string> pushLinkModeWebPage;
    std::optional<std::string> pushMessageDataKey;
    std::optional<std::string> pushMessageDataKindKey;
    std::optional<std::string> pushOtherKind;
    std::optional<std::string> pushMessageDataValueKey;
    // The alert button kinds that end the app and that open a link, and the keys of a button's
    // action. The topic kind left out in the background is pushForegroundKind.
    std::optional<std::string> pushExitValue;
    std::optional<std::string> pushLinkButtonValue;
    std::optional<std::string> pushButtonActionKey;
    std::optional<std::string> pushButtonActionTypeKey;
    std::optional<std::string> pushButtonActionURLKey;
    // What the push channel ignores or cannot do, one line each.
    std::optional<std::string> pushPayloadNotJsonLogText;
    std::optional<std::string> pushPayloadNotObjectLogText;
    std::optional<std::string> pushTopicIgnoredLogText;
    std::optional<std::string> pushKeepAliveLogText;
    std::optional<std::string> pushPortLogText;
    std::optional<std::string> pushConnectionMissingLogText;
    std::optional<std::string> pushFetchFailedLogText;
    std::optional<std::string> pushButtonIgnoredLogText;
    std::optional<std::string> pushTapOutOfRangeLogText;
    std::optional<std::string> pushRepeatCapLogText;
    std::optional<std::string> pushSessionProblemLogText;
    std::optional<std::string> marqueeColourLogText;

    // Web bridge.
    std::optional<std::string> openModeKey;
    std::optional<std::string> openModePopup;
    std::optional<std::string> imageURLKey;
    std::optional<std::string> jsActionOpenLink;
    std::optional<std::string> jsActionChangePassword;
    std::optional<std::string> jsActionBindPhone;
    std::optional<std::string> jsActionDeleteAccount;
    std::optional<std::string> jsActionOpenWebPage;
    std::optional<std::string> jsActionCloseAll;
    std::optional<std::string> jsActionCleanPendingPurchases;
    std::optional<std::string> jsActionGetUserInfo;
    std::optional<std::string> jsUserIdKey;
    std::optional<std::string> jsUserNameKey;
    std::optional<std::string> jsUserTokenKey;
    std::optional<std::string> jsUserThirdPartyIdKey;
    std::optional<std::string> jsUserThirdPartyTokenKey;
    std::optional<std::string> jsUserThirdPartyAuthTokenKey;
    std::optional<std::string> jsUserThirdPartyNonceKey;
    std::optional<std::string> jsUserInfoKey;
    std::optional<std::string> jsActionClose;
    std::optional<std::string> jsActionDismiss;
    std::optional<std::string> jsActionShowLinkPage;
    std::optional<std::string> jsActionRequestAccountDeletion;
    std::optional<std::string> jsActionGetPortalURL;
    std::optional<std::string> jsActionGetToken;
    std::optional<std::string> jsActionFacebookShare;
    std::optional<std::string> jsActionOpenFacebookPage;
    std::optional<std::string> jsActionBindFacebook;
    std::optional<std::string> jsActionFacebookFriendFinder;
    std::optional<std::string> jsActionOpenPage;
    std::optional<std::string> jsActionPay;
    std::optional<std::string> jsActionSaveScreenshot;
    std::optional<std::string> jsUserInfoCallbackFormat;
    std::optional<std::string> jsTokenCallbackFormat;
    std::optional<std::string> jsPortalURLCallbackFormat;
    std::optional<std::string> jsSaveImageCallbackFormat;

    // Adapters.
    std::optional<std::string> facebookAdapterClassName;
    std::optional<std::string> appsFlyerAdapterClassName;
    std::optional<std::string> firebaseAdapterClassName;
    std::optional<std::string> vkAdapterClassName;
    std::optional<std::string> extraAttributionAdapterClassName;
    std::optional<std::string> channelPlatformAdapterClassName;
    std::optional<std::string> rewardedAdAdapterClassName;
    std::optional<std::string> optionalModuleAdapterClassName;
    // The ads client's settings of the social partner's ad network, when the app carries it.
    std::optional<std::string> adNetworkSettingsClassName;
    // The partner clients' endpoint paths on the publisher's server.
    std::optional<std::string> partnerAttributionPath;
    std::optional<std::string> partnerAnalyticsPath;
    std::optional<std::string> partnerAdsPath;
    std::optional<std::string> partnerSocialPath;
    std::optional<std::string> partnerCommunityPath;
    // How the social and community partners' clients name themselves on their sheets, their
    // apps' address schemes, and the social partner's share and friend-finder pages.
    std::optional<std::string> socialPartnerName;
    std::optional<std::string> socialPartnerAppScheme;
    std::optional<std::string> socialPartnerShareAddress;
    std::optional<std::string> socialPartnerFriendFinderAddress;
    std::optional<std::string> communityPartnerName;
    std::optional<std::string> communityPartnerAppScheme;
    // The partner pages: the partner app's address, else the web address, each with the id.
    std::optional<std::string> socialPageAppAddressFormat;
    std::optional<std::string> socialPageWebAddressFormat;
    std::optional<std::string> communityPageAppAddressFormat;
    std::optional<std::string> communityPageWebAddressFormat;
    std::optional<std::string> vkLogTag;
    std::optional<std::string> rewardedAdLogTag;
    std::optional<std::string> channelPlatformLogTag;
    std::optional<std::string> appsFlyerLogTag;
    std::optional<std::string> facebookLogTag;
    std::optional<std::string> firebaseLogTag;
    std::optional<std::string> extraAttributionLogTag;
    std::optional<std::string> adapterFoundLogText;
    std::optional<std::string> adapterNotFoundLogText;
    std::optional<std::string> adapterFoundLogFormat;

    // Key maps of models.
    nlohmann::json commonParametersKeyMap;
    nlohmann::json deviceInfoKeyMap;
    nlohmann::json payRequestKeyMap;
    nlohmann::json purchaseReceiptInfoKeyMap;
    nlohmann::json roleInfoKeyMap;
    nlohmann::json noticeKeyMap;
    nlohmann::json userAccountKeyMap;
    nlohmann::json themeColorsKeyMap;
    nlohmann::json contactInfoKeyMap;
    nlohmann::json linkItemKeyMap;
    nlohmann::json featureSwitchesKeyMap;
    nlohmann::json serverStringsKeyMap;
    nlohmann::json payChannelKeyMap;
    nlohmann::json payOrderKeyMap;
    nlohmann::json pushConnectionInfoKeyMap;
    nlohmann::json pushMessageKeyMap;
    nlohmann::json initConfigExtraInfoKeyMap;
    nlohmann::json endpointPathsKeyMap;
    nlohmann::json loginMethodKeyMap;
    // The nine type texts of the server actions, comma-separated, in code order (0 to 8).
    std::optional<std::string> actionTypeNames;
    nlohmann::json floatingBallKeyMap;

    // Log texts and status names.
    std::optional<std::string> initRequestLogText1;
    std::optional<std::string> initRequestLogText2;
    std::optional<std::string> initResponseLogText;
    std::optional<std::string> initFailureLogText;
    std::optional<std::string> bootstrapLogText;
    std::optional<std::string> loginLogText1;
    std::optional<std::string> loginLogText2;
    std::optional<std::string> loginLogText3;
    std::optional<std::string> loginLogText4;
    std::optional<std::string> loginLogText5;
    std::optional<std::string> loginLogText6;
    std::optional<std::string> loginResultLogText;
    std::optional<std::string> sessionNotStoredLogText;
    std::optional<std::string> sessionSecretsNotKeptLogText;
    std::optional<std::string> sessionSecretsUnreadableLogText;
    std::optional<std::string> purchaseCleanUpDropLogText;
    std::optional<std::string> pendingPurchasesTooLargeLogText;
    std::optional<std::string> pendingPurchasesNotAListLogText;
    std::optional<std::string> pendingPurchasesMalformedRecordLogText;
    std::optional<std::string> pendingPurchasesNotSavedLogText;
    std::optional<std::string> pendingPurchasesNotRemovedLogText;
    std::optional<std::string> logoutLogText;
    std::optional<std::string> roleInfoLogText;
    std::optional<std::string> roleInfoResultLogText1;
    std::optional<std::string> roleInfoResultLogText2;
    std::optional<std::string> payLogText;
    std::optional<std::string> paySucceededLogText;
    std::optional<std::string> payFailedLogText;
    // The failure text and the flow's message.
    std::optional<std::string> payFailedLogFormat;
    std::optional<std::string> payCancelledLogText;
    std::optional<std::string> initStepLogText1;
    std::optional<std::string> initStepLogText2;
    std::optional<std::string> initStepLogText3;
    std::optional<std::string> serverActionLogText1;
    std::optional<std::string> serverActionLogText2;
    std::optional<std::string> serverActionLogText3;
    std::optional<std::string> serverActionLogText4;
    std::optional<std::string> serverActionLogText5;
    std::optional<std::string> serverActionLogText6;
    std::optional<std::string> trackingPrepareLogText1;
    std::optional<std::string> trackingPrepareLogText2;
    std::optional<std::string> trackingPrepareLogText3;
    std::optional<std::string> trackingPrepareLogText4;
    std::optional<std::string> trackingPrepareLogText5;
    std::optional<std::string> trackingPrepareLogText6;
    std::optional<std::string> trackingPrepareLogText7;
    std::optional<std::string> trackingPrepareLogText8;
    std::optional<std::string> trackingWaitLogText1;
    std::optional<std::string> trackingWaitLogText2;
    std::optional<std::string> trackingWaitLogText3;
    std::optional<std::string> trackingWaitLogText4;
    std::optional<std::string> trackingWaitLogText5;
    std::optional<std::string> trackingWaitLogText6;
    std::optional<std::string> trackingWaitLogText7;
    std::optional<std::string> trackingWaitLogText8;
    std::optional<std::string> trackingWaitLogText9;
    std::optional<std::string> trackingRequestLogText1;
    std::optional<std::string> trackingRequestLogText2;
    std::optional<std::string> trackingRequestLogText3;
    std::optional<std::string> trackingRequestLogText4;
    std::optional<std::string> trackingRequestLogText5;
    std::optional<std::string> trackingRequestLogText6;
    std::optional<std::string> trackingRequestLogText7;
    std::optional<std::string> trackingRetryLogText01;
    std::optional<std::string> trackingRetryLogText02;
    std::optional<std::string> trackingRetryLogText03;
    std::optional<std::string> trackingRetryLogText04;
    std::optional<std::string> trackingRetryLogText05;
    std::optional<std::string> trackingRetryLogText06;
    std::optional<std::string> trackingRetryLogText07;
    std::optional<std::string> trackingRetryLogText08;
    std::optional<std::string> trackingRetryLogText09;
    std::optional<std::string> trackingRetryLogText10;
    std::optional<std::string> trackingStatusNotDeterminedName;
    std::optional<std::string> trackingStatusRestrictedName;
    std::optional<std::string> trackingStatusDeniedName;
    std::optional<std::string> trackingStatusAuthorizedName;
    std::optional<std::string> trackingStatusOtherFormat;
    std::optional<std::string> trackingStatusUnavailableName;
    std::optional<std::string> appStateActiveName;
    std::optional<std::string> appStateInactiveName;
    std::optional<std::string> appStateBackgroundName;
    std::optional<std::string> appStateOtherFormat;
    std::optional<std::string> performSelectorLogText1;
    std::optional<std::string> performSelectorLogText2;
    std::optional<std::string> performSelectorLogText3;
    std::optional<std::string> performSelectorLogText4;
    // The method threw: class, method and what went wrong.
    std::optional<std::string> performSelectorFailureLogText;
    std::optional<std::string> storeKitLogText01;
    std::optional<std::string> storeKitLogText02;
    std::optional<std::string> storeKitLogText03;
    std::optional<std::string> storeProductTitleLogText;
    std::optional<std::string> storeProductDescriptionLogText;
    std::optional<std::string> storeProductPriceLogText;
    std::optional<std::string> storeProductIdLogText;
    std::optional<std::string> storeKitLogText04;
    std::optional<std::string> storeKitLogText05;
    std::optional<std::string> storeKitLogText06;
    std::optional<std::string> storeKitLogText07;
    std::optional<std::string> storeKitLogText08;
    std::optional<std::string> storeKitLogText09;
    std::optional<std::string> storeKitLogText10;
    std::optional<std::string> storeKitLogText11;
    std::optional<std::string> storeKitLogText12;
    std::optional<std::string> storeKitLogText13;
    std::optional<std::string> storeKitLogText14;
    std::optional<std::string> storeKitLogText15;
    std::optional<std::string> storeKitLogText16;
    std::optional<std::string> storeKitLogText17;
    std::optional<std::string> storeKitLogText18;
    std::optional<std::string> storeKitLogText19;
    std::optional<std::string> verifyPurchaseLogText01;
    std::optional<std::string> verifyPurchaseLogText02;
    std::optional<std::string> verifyPurchaseLogText03;
    std::optional<std::string> verifyPurchaseLogText04;
    std::optional<std::string> verifyPurchaseLogText05;
    std::optional<std::string> verifyPurchaseLogText06;
    std::optional<std::string> verifyPurchaseLogText07;
    std::optional<std::string> verifyPurchaseLogText08;
    std::optional<std::string> verifyPurchaseLogText09;
    std::optional<std::string> verifyPurchaseLogText10;
    std::optional<std::string> verifyPurchaseLogText11;
    std::optional<std::string> verifyPurchaseLogText12;
    std::optional<std::string> verifyPurchaseLogText13;
    std::optional<std::string> webBridgeActionLogText;
    std::optional<std::string> outsideBridgeActionLogText;
    std::optional<std::string> pushMessageLogText;
    // Alerts, screens and links the build has no module for.
    std::optional<std::string> alertNotShownLogText;
    std::optional<std::string> screenNotShownLogText;
    std::optional<std::string> linkNotOpenedLogText;
    // The theme's remote pictures.
    std::optional<std::string> pictureAddressInvalidLogText;
    std::optional<std::string> pictureNotLoadedLogText;
    std::optional<std::string> pictureTooLargeLogText;
    std::optional<std::string> pictureNotDecodedLogText;

    // Entries no operation reads.
    std::optional<std::string> spareString01;
    std::optional<std::string> spareString02;
    std::optional<std::string> spareString03;
    std::optional<std::string> spareString04;
    std::optional<std::string> spareString05;
    std::optional<std::string> spareString06;
    std::optional<std::string> spareString07;
    std::optional<std::string> spareString08;
    std::optional<std::string> spareString09;
    std::optional<std::string> spareString10;
    std::optional<std::string> spareString11;
    std::optional<std::string> spareString12;
    std::optional<std::string> spareString13;
    std::optional<std::string> spareString14;
    std::optional<std::string> spareString15;
    std::optional<std::string> spareString16;
    std::optional<std::string> spareString17;
    std::optional<std::string> spareString18;
    std::optional<std::string> spareString19;
    std::optional<std::string> spareString20;
    std::optional<std::string> spareString21;
    std::optional<std::string> spareString22;
    std::optional<std::string> spareString23;
    std::optional<std::string> spareString24;
    std::optional<std::string> spareString25;
    std::optional<std::string> spareString26;
    std::optional<std::string> spareString27;
    std::optional<std::string> spareString28;
    std::optional<std::string> spareString29;
    std::optional<std::string> spareString30;
    std::optional<std::string> spareString31;
    std::optional<std::string> spareString32;
    std::optional<std::string> spareString33;
    std::optional<std::string> spareString34;
    std::optional<std::string> spareString35;
    std::optional<std::string> spareString36;
    std::optional<std::string> spareString37;
    std::optional<std::string> spareString38;
    std::optional<std::string> spareString39;
    std::optional<std::string> spareString40;

    static const FieldTable<CoreStringTable>& fields();
};

}  // namespace sdk
