/*
 * Takes a rewarded ad through idle, loading, ready, showing and back to idle. load() asks the
 * service for an ad and loadEnded() checks the answer; show() opens the view and starts the
 * countdown, tick() grants the reward when it reaches zero, and finishShow() ends the show and
 * drops the loaded ad, so each show needs a new load. Load replies and the view's close handler
 * check a weak reference to alive_ before they touch the object. Delegate callbacks run inside
 * these steps, so state is updated before they are made.
 */
#include "platform/partners/RewardedAd.h"

#include "platform/partners/AdView.h"
#include "platform/partners/PartnerService.h"

namespace platform::partners {
namespace {

constexpr Duration kSecond{1000};

// Needs a text label and a whole-number amount: {"label": "coins", "amount": 5} passes, an amount
// of "5" or 5.0 does not.
std::optional<AdReward> rewardFrom(const nlohmann::json& reward) {
    if (!reward.is_object()) {
        return std::nullopt;
    }
    const auto label = reward.find("label");
    const auto amount = reward.find("amount");
    if (label == reward.end() || !label->is_string() || amount == reward.end() ||
        !amount->is_number_integer()) {
        return std::nullopt;
    }
    return AdReward{label->get<std::string>(), amount->get<long>()};
}

std::string rewardText(const AdReward& reward) {
    return std::to_string(reward.amount) + " " + reward.label;
}

}  // namespace

RewardedAd::RewardedAd(std::string unitId, std::shared_ptr<PartnerService> service,
                       std::function<bool()> initialised)
    : unitId_(std::move(unitId)),
      service_(std::move(service)),
      initialised_(std::move(initialised)) {}

RewardedAd::~RewardedAd() {
    // An open show still owes its caller a completion. The task takes what it needs out of show_,
    // since this object is gone when it runs.
    if (show_ && show_->completion) {
        MainLoop::shared().post(
            [completion = std::move(show_->completion), rewarded = show_->rewarded] {
                completion(
                    {true, rewarded, partnerError(PartnerErrorCode::notReady, "the ad went away")});
            });
    }
}

std::string RewardedAd::countdownText() const {
    return show_ ? show_->view->countdownText() : std::string();
}

void RewardedAd::load() {
    if (state_ != RewardedAdState::idle) {
        return;
    }
    // Lets a late callback find out that the ad was destroyed; it must lock this before using the
    // captured this pointer.
    const std::weak_ptr<bool> alive = alive_;
    if (!initialised_()) {
        MainLoop::shared().post([this, alive] {
            if (alive.lock()) {
                loadEnded({}, partnerError(PartnerErrorCode::notReady,
                                           "the ads client is not initialised"));
            }
        });
        // Stays loading until the posted failure runs, so a second load() in between is ignored
        // and the failure is reported once.
        state_ = RewardedAdState::loading;
        return;
    }
    state_ = RewardedAdState::loading;
    service_->call("load", {{"unit", unitId_}}, [this, alive](PartnerReply reply) {
        if (alive.lock()) {
            loadEnded(reply.body, reply.error);
        }
    });
}

void RewardedAd::loadEnded(const nlohmann::json& answer, const std::optional<Error>& error) {
    std::optional<Error> problem = error;
    if (!problem) {
        const auto ad = answer.find("ad");
        const bool isObject = ad != answer.end() && ad->is_object();
        // Without an ad object, id and countdown are only fillers from answer. The check below
        // tests isObject first, because iterators of different JSON values must not be compared.
        const auto id = isObject ? ad->find("id") : answer.end();
        const auto countdown = isObject ? ad->find("countdown_seconds") : answer.end();
        const auto reward = isObject ? rewardFrom(ad->value("reward", nlohmann::json()))
                                     : std::optional<AdReward>();
        // The order matters: each iterator is compared with end() before it is read. A countdown
        // of 0 is accepted and means the reward comes at once.
        if (!isObject || id == ad->end() || !id->is_string() ||
            id->get_ref<const std::string&>().empty() || countdown == ad->end() ||
            !countdown->is_number_integer() || *countdown < 0 ||
            *countdown > kLongestCountdownSeconds || !reward) {
            problem = partnerError(PartnerErrorCode::malformedAnswer,
                                   "the ad answer lacks an id, a countdown or a reward");
        } else {
            const auto title = ad->find("title");
            // The title is optional: a missing one, or one that is not text, becomes empty instead
            // of failing the load.
            loaded_ = Loaded{id->get<std::string>(),
                             title != ad->end() && title->is_string() ? title->get<std::string>()
                                                                      : std::string(),
                             *reward};
            countdownSeconds_ = countdown->get<int>();
        }
    }
    if (problem) {
        // Idle again before the delegate hears, so it can call load() from inside its callback.
        state_ = RewardedAdState::idle;
        service_->log("no ad for " + unitId_ + ": " + problem->message);
        if (auto listener = delegate()) {
            listener->adDidFailToLoad(*this, *problem);
        }
        return;
    }
    state_ = RewardedAdState::ready;
    if (auto listener = delegate()) {
        listener->adDidLoad(*this);
    }
}

void RewardedAd::failAtOnce(ShowCompletion completion, Error error) {
    // Posted, so the completion never runs inside show(). The task captures nothing of this object
    // and can outlast it.
    MainLoop::shared().post([completion = std::move(completion), error = std::move(error)] {
        completion({false, false, error});
    });
}

void RewardedAd::show(std::optional<std::string> placement, std::string customData,
                      ShowCompletion completion) {
    if (!completion) {
        // finishShow() calls the completion without testing it, so an empty one is replaced by one
        // that does nothing.
        completion = [](AdShowOutcome) {};
    }
    // Tested before the general check below, which would otherwise report a showing ad as "no ad
    // is ready".
    if (state_ == RewardedAdState::showing) {
        failAtOnce(std::move(completion),
                   partnerError(PartnerErrorCode::notReady, "an ad is showing already"));
        return;
    }
    if (state_ != RewardedAdState::ready) {
        failAtOnce(std::move(completion),
                   partnerError(PartnerErrorCode::notReady, "no ad is ready"));
        return;
    }
    state_ = RewardedAdState::showing;
    show_ = std::make_unique<Show>();
    show_->placement = placement.value_or("");
    show_->customData = std::move(customData);
    show_->completion = std::move(completion);
    show_->secondsLeft = countdownSeconds_;
    const std::weak_ptr<bool> alive = alive_;
    show_->view = std::make_unique<AdView>(loaded_->title, [this, alive] {
        if (alive.lock()) {
            close();
        }
    });
    show_->view->showSecondsLeft(show_->secondsLeft);
    show_->view->show();
    service_->call("impression", showArguments());
    if (auto listener = delegate()) {
        listener->adDidDisplay(*this);
    }
    if (!show_) {
        return;  // the delegate closed it
    }
    // With nothing to count down, tick() skips the decrement and grants the reward right away,
    // without a timer.
    if (show_->secondsLeft == 0) {
        tick();
    } else {
        show_->countdown = MainLoop::shared().scheduleRepeating(kSecond, [this] { tick(); });
    }
}

void RewardedAd::tick() {
    // Keeps the reward to one per show and ignores a tick that comes after the close.
    if (!show_ || show_->rewarded) {
        return;
    }
    // With a countdown of 2, the first tick shows 1 and returns below; the second shows 0 and goes
    // on to the reward.
    if (show_->secondsLeft > 0) {
        --show_->secondsLeft;
        show_->view->showSecondsLeft(show_->secondsLeft);
    }
    if (show_->secondsLeft > 0) {
        return;
    }
    show_->countdown.cancel();
    // Set before the service and the delegate hear of the reward, so a close() from here on
    // reports the show as rewarded.
    show_->rewarded = true;
    show_->view->showRewardEarned(rewardText(loaded_->reward));
    service_->call("reward", showArguments());
    if (auto listener = delegate()) {
        listener->adDidRewardUser(*this, loaded_->reward);
    }
}

void RewardedAd::close() {
    if (show_) {
        finishShow();
    }
}

void RewardedAd::finishShow() {
    // Built first, because showArguments() reads show_ and loaded_, which are emptied below; later
    // the ad id, placement and custom data would be blank.
    auto arguments = showArguments();
    arguments["rewarded"] = show_->rewarded;
    // Emptying show_ turns a repeated close() into a no-op. Shared ownership lets the posted task
    // keep the show, and the view in it, until the completion has run.
    std::shared_ptr<Show> ended(std::move(show_));
    ended->countdown.cancel();
    ended->view->hide();
    // Idle with the old ad dropped before adDidHide(), so the delegate can load the next ad from
    // there.
    state_ = RewardedAdState::idle;
    loaded_.reset();
    service_->call("close", arguments);
    if (auto listener = delegate()) {
        listener->adDidHide(*this);
    }
    // The view goes later: the close button that was tapped is in it.
    MainLoop::shared().post([ended] { ended->completion({true, ended->rewarded, std::nullopt}); });
}

nlohmann::json RewardedAd::showArguments() const {
    return {{"unit", unitId_},
            {"ad_id", loaded_ ? loaded_->id : std::string()},
            {"placement", show_ ? show_->placement : std::string()},
            {"custom_data", show_ ? show_->customData : std::string()}};
}

}  // namespace platform::partners
