// The partner entries over the stored user, with the partner services recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SDKManager.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;

class PartnerFeaturesTest : public ::testing::Test {
  protected:
    PartnerFeatures& partners() { return harness.manager().partnerFeatures(); }
    const CoreStringTable& strings = SDKConfig::shared().strings();
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
};

TEST_F(PartnerFeaturesTest, ThePartnerFlagsAreTheStoredUsersAndFalseWithoutOne) {
    EXPECT_FALSE(partners().isFacebookBound());
    EXPECT_FALSE(partners().isVKBound());
    for (bool facebook : {false, true}) {
        for (bool vk : {false, true}) {
            UserAccount user;
            user.userId = "42";
            user.facebookBound = facebook;
            user.vkBound = vk;
            harness.sessions().saveCurrentUser(user);
            EXPECT_EQ(partners().isFacebookBound(), facebook);
            EXPECT_EQ(partners().isVKBound(), vk);
        }
    }
}

TEST_F(PartnerFeaturesTest, TheRewardedAdCarriesTheStoredUsersIdAndTheGamesData) {
    testing::RecordingUI ui;
    UserAccount user;
    user.userId = "42";
    harness.sessions().saveCurrentUser(user);
    std::vector<bool> answers;
    partners().showRewardedAd("chest", [&](bool rewarded) { answers.push_back(rewarded); });
    partners().showRewardedAd(std::nullopt, [&](bool rewarded) { answers.push_back(rewarded); });
    const json withData{{strings.rewardedAdUserIdKey.value_or(""), "42"},
                        {strings.rewardedAdCustomDataKey.value_or(""), "chest"}};
    const json withoutData{{strings.rewardedAdUserIdKey.value_or(""), "42"},
                           {strings.rewardedAdCustomDataKey.value_or(""), ""}};
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"rewarded ad " + withData.dump(),
                                                    "rewarded ad " + withoutData.dump()}));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(PartnerFeaturesTest, WithoutPartnerServicesTrackingDoesNothingAndNoAdIsRewarded) {
    PartnerServices::install({});
    PartnerFeatures::trackEvent(PartnerServices::Tracker::firebase, "level_10", nullptr);
    std::vector<bool> answers;
    partners().showRewardedAd("chest", [&](bool rewarded) { answers.push_back(rewarded); });
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(PartnerFeaturesTest, PagesSharingAndTheFriendFinderGoToThePartnerWithTheServersIds) {
    testing::RecordingUI ui;
    FeatureSwitches switches;
    ContactInfo contact;
    contact.facebookPageId = "page-9";
    contact.vkCommunityId = "club-7";
    switches.contactInfo = contact;
    SDKConfig::shared().setFeatureSwitches(switches);

    partners().openFacebookPage();
    partners().openVKCommunityPage();
    PartnerFeatures::facebookShareLink("https://game.test/invite");
    PartnerFeatures::facebookShareImageURL("https://game.test/a.png");
    partners().openFacebookFriendFinder();
    ui.partners->friendFinderError = "no friends here";
    partners().openFacebookFriendFinder();

    const std::string title = SDKConfig::shared().dialogTexts().alertTitle.value_or("");
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{"social page page-9", "community page club-7",
                                        "share link https://game.test/invite",
                                        "share image https://game.test/a.png", "friend finder",
                                        "friend finder", "alert " + title + ": no friends here"}));
}

}  // namespace
}  // namespace sdk
