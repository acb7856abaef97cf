#include "core/push/PushMessageManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/MarqueePresenter.h"
#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/Application.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/store/Store.h"

namespace sdk {

PushMessageManager::PushMessageManager(SDKConfig& config, APIClient& api,
                                       platform::MqttSessionLimits limits)
    : config_(config),
      api_(api),
      limits_(limits),
      requestReview_([] { platform::store::Store::shared().reviewPrompt().requestReview(); }) {
    platform::assertMainThread();
    auto& center = platform::NotificationCenter::shared();
    resignActive_ = center.addObserver(
        platform::Application::willResignActiveNotification, [this](const nlohmann::json&) {
            subscribeForBackground(entryText(config_.strings().pushForegroundKind));
        });
    becomeActive_ = center.addObserver(platform::Application::didBecomeActiveNotification,
                                       [this](const nlohmann::json&) { subscribeAll(); });
}

PushMessageManager::~PushMessageManager() {
    if (session_) {
        session_->setDelegate(nullptr);
    }
}

void PushMessageManager::fetchConnectionInfo() {
    platform::assertMainThread();
    if (fetching_) {
        return;
    }
    fetching_ = true;
    const unsigned generation = fetchGeneration_;
    api_.fetchPushConnectionInfo(
        lifetime_.guard([this, generation](nlohmann::json response) {
            if (generation != fetchGeneration_) {
                return;
            }
            fetching_ = false;
            const auto& value =
                platform::valueAt(response, entryText(config_.strings().pushConnectionInfoKey));
            auto info = value.is_object() ? modelFromJson<PushConnectionInfo>(value) : std::nullopt;
            if (!info) {
                SDK_LOG(LogLevels::kError, config_.strings().pushConnectionMissingLogText);
                return;
            }
            connectionInfo_ = std::move(*info);
            connectWithInfo(*connectionInfo_);
        }),
        lifetime_.guard([this, generation](platform::Error error) {
            if (generation != fetchGeneration_) {
                return;
            }
            fetching_ = false;
            SDK_LOG(LogLevels::kError, config_.strings().pushFetchFailedLogText, error.message);
        }));
}

void PushMessageManager::connectWithInfo(const PushConnectionInfo& info) {
    platform::assertMainThread();
    connectionInfo_ = info;
    topics_ = info.validTopics();
    const auto data = info.connectionData();
    if (!data) {
        return;
    }
    if (!session_) {
        session_ = std::make_unique<platform::MqttSessionManager>(limits_);
        session_->setDelegate(this);
    }
    session_->setSubscriptions(subscriptionsOf(topics_));
    // After a loss the session retries the data it holds on its own, spaced by its backoff;
    // the same data again would only add an attempt.
    if (session_->state() == platform::MqttSessionState::error && *data == session_->data()) {
        return;
    }
    session_->connect(*data);
}

void PushMessageManager::disconnect() {
    platform::assertMainThread();
    ++fetchGeneration_;
    fetching_ = false;
    delayedFetch_.cancel();
    if (session_) {
        session_->disconnect();
    }
}

void PushMessageManager::subscribeForBackground(const std::string& kind) {
    if (session_ && session_->state() == platform::MqttSessionState::connected) {
        session_->setSubscriptions(subscriptionsOf(topics_, kind));
    }
}

void PushMessageManager::subscribeAll() {
    if (session_ && session_->state() == platform::MqttSessionState::connected) {
        session_->setSubscriptions(subscriptionsOf(topics_));
    }
}

void PushMessageManager::sessionManagerWillReconnect(platform::MqttSessionManager&) {
    fetchConnectionInfo();
}

void PushMessageManager::sessionManagerReportedProblem(platform::MqttSessionManager&,
                                                       const platform::Error& problem) {
    SDK_LOG(LogLevels::kError, config_.strings().pushSessionProblemLogText, problem.message);
}

void PushMessageManager::sessionManagerDidReceiveMessage(platform::MqttSessionManager&,
                                                         const platform::MqttMessage& message) {
    const auto& strings = config_.strings();
    auto parsed = platform::BoundedJson::parse(message.payload);
    auto* value = std::get_if<nlohmann::json>(&parsed);
    if (value == nullptr) {
        SDK_LOG(LogLevels::kError, strings.pushPayloadNotJsonLogText, message.topic);
        return;
    }
    if (!value->is_object()) {
        SDK_LOG(LogLevels::kError, strings.pushPayloadNotObjectLogText, message.topic);
        return;
    }
    handleMessage(message.topic, *value);
}

void PushMessageManager::handleMessage(const std::string& topic, const nlohmann::json& message) {
    const auto& strings = config_.strings();
    PushMessageModel model = modelFromJson<PushMessageModel>(message).value_or(PushMessageModel{});
    const std::string type =
        platform::textAt(message, entryText(strings.pushMessageTypeKey)).value_or("");
    SDK_LOG(LogLevels::kDebug, strings.pushMessageLogText, topic, type,
            platform::BoundedJson::text(message));
    const auto is = [&type](const std::optional<std::string>& entry) {
        return entry && !entry->empty() && type == *entry;
    };
    if (is(strings.pushTypeBallBadge)) {
        showBadge(message);
    } else if (is(strings.pushTypeMarquee)) {
        showMarquee(std::move(model));
    } else if (is(strings.pushTypeAlert)) {
        showAlert(model);
    } else if (is(strings.pushTypeWebPopup)) {
        showWebPopup(message);
    } else if (is(strings.pushTypeOpenLink)) {
        openLinkMessage(model);
    } else if (is(strings.pushTypeDisconnect)) {
        disconnectFor(model);
    } else if (is(strings.pushTypeStoreReview)) {
        if (requestReview_) {
            requestReview_();
        }
    }
}

void PushMessageManager::showBadge(const nlohmann::json& message) {
    if (auto ball = FloatingBallPresenter::installed()) {
        ball->setBadgeInfo(message);
    }
}

void PushMessageManager::showMarquee(PushMessageModel model) {
    const auto cap =
        static_cast<long>(BundleResourceLoader::shared().uiStyleConfig().marqueeMaxRepeatCount);
    if (model.repeatCount > cap) {
        SDK_LOG(LogLevels::kError, config_.strings().pushRepeatCapLogText, model.repeatCount, cap);
        model.repeatCount = cap;
    }
    if (auto marquee = MarqueePresenter::installed()) {
        marquee->showMarqueeMessage(model, lifetime_.guard([this](const std::string& link) {
            if (!link.empty()) {
                openLink(link);
            }
        }));
    }
}

std::vector<PushMessageManager::AlertButton> PushMessageManager::alertButtons(
    const nlohmann::json& buttons) const {
    const auto& strings = config_.strings();
    std::vector<AlertButton> valid;
    if (!buttons.is_array()) {
        return valid;
    }
    for (const auto& entry : buttons) {
        const auto title = platform::textAt(entry, entryText(strings.pushAlertButtonTitleKey));
        if (!title || title->empty()) {
            SDK_LOG(LogLevels::kError, strings.pushButtonIgnoredLogText,
                    platform::BoundedJson::text(entry));
            continue;
        }
        const auto& action = platform::valueAt(entry, entryText(strings.pushButtonActionKey));
        valid.push_back(
            {*title,
             platform::textAt(action, entryText(strings.pushButtonActionTypeKey)).value_or(""),
             platform::textAt(action, entryText(strings.pushButtonActionURLKey)).value_or("")});
    }
    return valid;
}

void PushMessageManager::showAlert(const PushMessageModel& model) {
    auto presenter = AlertPresenter::installed();
    if (!presenter) {
        SDK_LOG(LogLevels::kInfo, config_.strings().alertNotShownLogText, entryText(model.text));
        return;
    }
    auto buttons = alertButtons(model.buttons);
    std::vector<std::string> titles;
    for (const auto& button : buttons) {
        titles.push_back(button.title);
    }
    presenter->showAlert(entryText(model.title), entryText(model.text), std::move(titles),
                         lifetime_.guard([this, buttons = std::move(buttons)](int index) {
                             tapAlertButton(buttons, index);
                         }));
}

void PushMessageManager::tapAlertButton(const std::vector<AlertButton>& buttons, int index) {
    if (buttons.empty()) {
        // The presenter's own OK button: it only closes the alert.
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) {
        SDK_LOG(LogLevels::kError, config_.strings().pushTapOutOfRangeLogText, index);
        return;
    }
    const auto& button = buttons[static_cast<std::size_t>(index)];
    const auto& strings = config_.strings();
    if (button.kind == entryText(strings.pushExitValue) && !button.kind.empty()) {
        if (terminate_) {
            terminate_(0);
        }
    } else if (button.kind == entryText(strings.pushLinkButtonValue) && !button.kind.empty()) {
        openLink(button.url);
    }
}

void PushMessageManager::showWebPopup(const nlohmann::json& message) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->showScreen(ScreenType::webPage, message, screenDelegate_);
    } else {
        SDK_LOG(LogLevels::kInfo, config_.strings().screenNotShownLogText,
                screenTypeNumber(ScreenType::webPage));
    }
}

void PushMessageManager::openLinkMessage(const PushMessageModel& model) {
    auto screens = ScreenPresenter::installed();
    if (!screens) {
        return;
    }
    const auto& webPage = config_.strings().pushLinkModeWebPage;
    if (model.action && webPage && *model.action == *webPage) {
        screens->showScreen(ScreenType::fullScreenWeb, entryText(model.url), screenDelegate_);
    } else {
        screens->closeTopScreen();
    }
}

void PushMessageManager::disconnectFor(const PushMessageModel& model) {
    disconnect();
    if (model.reconnectDelay > 0) {
        delayedFetch_ = platform::MainLoop::shared().schedule(
            std::chrono::seconds(model.reconnectDelay),
            lifetime_.guard([this] { fetchConnectionInfo(); }));
    }
}

void PushMessageManager::openLink(const std::string& url) const {
    if (openLink_) {
        openLink_(url);
    }
}

}  // namespace sdk
