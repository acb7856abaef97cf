// The late-bound partner bridges: absent answers, adapters that arrive later, the one-time
// lookup log, and values that reach an adapter unchanged. The lookup log is once per process,
// so the cases that count its lines expect a process of their own, as ctest runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "adapters/PartnerBridges.h"
#include "adapters/ReplyNotification.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using json = nlohmann::json;

const CoreStringTable& strings() {
    return SDKConfig::shared().strings();
}

class PartnerBridgesTest : public ::testing::Test {
  protected:
    void SetUp() override { SDKLogger::shared().addDestination(log_); }
    void TearDown() override {
        SDKLogger::shared().removeDestination(log_);
        for (const auto& name : registered_) {
            platform::ClassRegistry::shared().unregisterClass(name);
        }
    }

    void registerClass(const std::optional<std::string>& entry,
                       platform::ClassRegistry::Methods methods) {
        registered_.push_back(entryText(entry));
        platform::ClassRegistry::shared().registerClass(entryText(entry), std::move(methods));
    }

    long logged(const std::optional<std::string>& text) {
        const auto messages = log_->messagesAt(LogLevels::kDebug);
        return std::count(messages.begin(), messages.end(), entryText(text));
    }

    std::shared_ptr<testsupport::RecordingLogDestination> log_ =
        LogDestination::make<testsupport::RecordingLogDestination>();
    std::vector<std::string> registered_;
};

TEST_F(PartnerBridgesTest, WithoutAdaptersEveryOperationGivesItsAbsentAnswer) {
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "");
    EXPECT_EQ(FirebaseBridge::appInstanceId(), "");
    EXPECT_FALSE(FacebookBridge::handleApplicationOpenURL("game://x", json::object()));
    EXPECT_FALSE(VKBridge::handleApplicationOpenURL("game://x", json::object()));
    std::optional<bool> rewarded;
    RewardedAdBridge::showRewardedAdWithCustomData("{}", [&](bool r) { rewarded = r; });
    EXPECT_EQ(rewarded, false) << "the completion hears no at once";
    bool loggedOut = false;
    ChannelPlatformBridge::setLogoutHandler([&] { loggedOut = true; });
    ExtraAttributionBridge::setUpWithToken("token", std::nullopt, [](const json&) {});
    FirebaseBridge::logPurchaseEvent("purchase", "A1", "USD", 4.99);
    OptionalModuleBridge::startModule();
    EXPECT_FALSE(loggedOut);
    std::optional<SocialLogin> social;
    FacebookBridge::loginFromViewController([&](const SocialLogin& r) { social = r; });
    ASSERT_TRUE(social.has_value()) << "the social sign-in answers at once";
    EXPECT_TRUE(social->cancelled);
    EXPECT_FALSE(social->error || social->userId || social->token || social->nonce);
    std::optional<CommunityLogin> community;
    VKBridge::loginFromViewController([&](const CommunityLogin& r) { community = r; });
    ASSERT_TRUE(community.has_value());
    EXPECT_FALSE(community->cancelled);
    EXPECT_EQ(community->userId + community->token, "");
    EXPECT_EQ(community->error, entryText(SDKConfig::shared().dialogTexts().notLoggedInMessage));
    EXPECT_FALSE(community->error.empty());
    bool finderCalled = false;
    FacebookBridge::openFriendFinderWithHandler([&](bool, const auto&) { finderCalled = true; });
    EXPECT_FALSE(finderCalled);
    EXPECT_EQ(ReplyNotification::pendingCount(), 0u) << "nothing waits for an absent adapter";
}

TEST_F(PartnerBridgesTest, AnAdapterRegisteredLaterIsUsedButNotAnnouncedAfterTheNotFoundLine) {
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "");
    registerClass(
        strings().appsFlyerAdapterClassName,
        {{"sdkVersion", [] { return "1.0"; }}, {"appsFlyerUID", [] { return "device-7"; }}});

    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "device-7");
    EXPECT_EQ(logged(strings().adapterNotFoundLogText), 1);
    const auto messages = log_->messagesAt(LogLevels::kDebug);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("Adapter found") == 0; }),
              0);
}

TEST_F(PartnerBridgesTest, TwoThreadsLookingUpAtOnceLogOneLine) {
    std::thread first([] { FirebaseBridge::appInstanceId(); });
    std::thread second([] { FirebaseBridge::appInstanceId(); });
    first.join();
    second.join();
    FirebaseBridge::appInstanceId();
    EXPECT_EQ(logged(strings().adapterNotFoundLogText), 1);
}

TEST_F(PartnerBridgesTest, AFoundAdapterIsAnnouncedOnceWithItsVersion) {
    registerClass(strings().facebookAdapterClassName,
                  {{"sdkVersion", [] { return "17.0.2"; }},
                   {"handleApplication:openURL:options:",
                    [](const json&, const json& url, const json&) { return url == "game://x"; }}});
    EXPECT_TRUE(FacebookBridge::handleApplicationOpenURL("game://x", json::object()));
    EXPECT_FALSE(FacebookBridge::handleApplicationOpenURL("game://y", json::object()));
    const auto messages = log_->messagesAt(LogLevels::kDebug);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Adapter found, version 17.0.2"), 1);
}

TEST_F(PartnerBridgesTest, APriceReachesTheAdapterAsTheSameDouble) {
    std::vector<json> seen;
    registerClass(
        strings().firebaseAdapterClassName,
        {{"logPurchaseEvent:order:currency:price:",
          [&](const json& name, const json& order, const json& currency, const json& price) {
              seen = {name, order, currency, price};
          }}});
    FirebaseBridge::logPurchaseEvent("purchase", "A1", "USD", 4.99);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "purchase");
    EXPECT_EQ(seen[1], "A1");
    EXPECT_EQ(seen[2], "USD");
    ASSERT_TRUE(seen[3].is_number_float());
    EXPECT_EQ(seen[3].get<double>(), 4.99);
}

TEST_F(PartnerBridgesTest, ASharedInstanceAdapterHearsCallsAndASecondSetUpReplacesTheCallback) {
    std::vector<std::string> replies;
    registerClass(strings().extraAttributionAdapterClassName,
                  {{"shared", [] { return "ExtraAttributionInstance"; }}});
    registered_.push_back("ExtraAttributionInstance");
    platform::ClassRegistry::shared().registerClass(
        "ExtraAttributionInstance",
        {{"setUpWithToken:option:callback:", [&](const json&, const json&, const json& callback) {
              replies.push_back(callback.get<std::string>());
          }}});
    std::vector<json> uploaded;
    ExtraAttributionBridge::setUpWithToken("t", "o", [&](const json& v) { uploaded.push_back(v); });
    ExtraAttributionBridge::setUpWithToken("t", "o", [&](const json& v) { uploaded.push_back(v); });
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], replies[1]);
    platform::NotificationCenter::shared().post(replies[0], "attribution-value");
    EXPECT_EQ(uploaded, std::vector<json>{"attribution-value"});
}

// A bridge keeps what it looked up; every change of the registry must still reach it.
TEST_F(PartnerBridgesTest, AReplacedMethodARemovedAdapterAndAReturningOneAreEachSeenAtOnce) {
    const auto withUid = [this](const char* uid) {
        registerClass(strings().appsFlyerAdapterClassName,
                      {{"appsFlyerUID", [uid] { return std::string(uid); }}});
    };
    withUid("first");
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "first");
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "first");
    platform::ClassRegistry::shared().registerMethod(
        entryText(strings().appsFlyerAdapterClassName), "appsFlyerUID",
        platform::ClassMethod([] { return std::string("replaced"); }));
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "replaced");
    platform::ClassRegistry::shared().unregisterClass(
        entryText(strings().appsFlyerAdapterClassName));
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "") << "a removed adapter is off";
    EXPECT_FALSE(AppsFlyerBridge::bridge().isPresent());
    withUid("back");
    EXPECT_EQ(AppsFlyerBridge::appsFlyerUID(), "back");
}

TEST_F(PartnerBridgesTest, AMethodAddedAfterTheAdapterWasFoundIsReached) {
    std::vector<json> seen;
    registerClass(strings().firebaseAdapterClassName, {});
    FirebaseBridge::logEventUserId("pay_start", "42");  // no such method yet: answers null
    platform::ClassRegistry::shared().registerMethod(
        entryText(strings().firebaseAdapterClassName),
        "logEvent:userId:", platform::ClassMethod([&](const json& name, const json& userId) {
            seen = {name, userId};
        }));
    FirebaseBridge::logEventUserId("pay_start", "42");
    EXPECT_EQ(seen, (std::vector<json>{"pay_start", "42"}));
}

TEST_F(PartnerBridgesTest, ARewardedAdCompletionHearsTheAdaptersFirstAnswerOnly) {
    std::string reply;
    registerClass(strings().rewardedAdAdapterClassName,
                  {{"shared", [] { return "RewardedAdInstance"; }}});
    registered_.push_back("RewardedAdInstance");
    platform::ClassRegistry::shared().registerClass(
        "RewardedAdInstance",
        {{"showRewardedAdWithCustomData:completion:",
          [&](const json&, const json& completion) { reply = completion.get<std::string>(); }}});
    std::vector<bool> answers;
    RewardedAdBridge::showRewardedAdWithCustomData("{}", [&](bool r) { answers.push_back(r); });
    platform::NotificationCenter::shared().post(reply, true);
    platform::NotificationCenter::shared().post(reply, false);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ReplyNotification::pendingCount(), 0u);
}

}  // namespace
}  // namespace sdk
