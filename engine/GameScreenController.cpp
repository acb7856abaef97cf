#include "engine/GameScreenController.h"

#include <algorithm>
#include <chrono>

#include "engine/CallbackLog.h"
#include "engine/GameClient.h"
#include "platform/runtime/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace engine {
namespace {

using platform::ui::Color;
using platform::ui::Rect;

// The player's role in the demonstration data.
const nlohmann::json demoRole = {
    {"ZoneID", 1},      {"ZoneName", "Harbor 1"},
    {"RoleID", 100001}, {"RoleName", "Ann"},
    {"RoleLevel", 12},  {"VIP", 0},
    {"Diamond", 60},    {"CreateTime", 1767225600},
    {"GuildName", ""},  {"roleCapability", 3200},
};

}  // namespace

GameScreenController::GameScreenController(GameClient& game, CallbackLog& callbacks) : game_(game) {
    callbacks.addListener([this, alive = std::weak_ptr<bool>(alive_)](const CallbackRecord& r) {
        if (!alive.expired()) {
            show(r);
        }
    });
}

GameScreenController::~GameScreenController() = default;

std::string GameScreenController::gameTitle() {
    const nlohmann::json& info = platform::Bundle::main().infoDictionary();
    const auto name = info.find("CFBundleDisplayName");
    return name != info.end() && name->is_string() ? name->get<std::string>() : "Game";
}

const std::vector<GameScreenController::Action>& GameScreenController::actions() {
    static const std::vector<Action> all = {
        {"game.login", "Login", &GameScreenController::login},
        {"game.logout", "Logout", &GameScreenController::logout},
        {"game.pay", "Pay 6.00", &GameScreenController::pay},
        {"game.event", "Event report", &GameScreenController::eventReport},
        {"game.role1", "Role: create", &GameScreenController::roleReport1},
        {"game.role2", "Role: enter", &GameScreenController::roleReport2},
        {"game.role3", "Role: level up", &GameScreenController::roleReport3},
    };
    return all;
}

void GameScreenController::viewDidLoad() {
    const auto& root = view();
    root->setBackgroundColor(Color::hex(0x16324f));

    titleLabel_ = std::make_shared<platform::ui::Label>();
    titleLabel_->setText(gameTitle());
    titleLabel_->setFont(platform::ui::Font::boldSystem(24));
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::center);
    root->addSubview(titleLabel_);

    for (const Action& action : actions()) {
        auto button = std::make_shared<platform::ui::Button>();
        button->setTitle(action.title);
        button->setTitleColor(Color::white());
        button->setTitleColor(Color::lightGray(), platform::ui::stateHighlighted);
        button->setBackgroundColor(Color::hex(0x2f6690));
        button->setCornerRadius(8);
        button->setAccessibilityId(action.id);
        button->onTap([this, run = action.run] { (this->*run)(); });
        root->addSubview(button);
        buttons_.push_back(button);
    }

    callbacksPanel_ = std::make_shared<platform::ui::View>();
    callbacksPanel_->setBackgroundColor(Color::hex(0x0b1e30));
    callbacksPanel_->setCornerRadius(8);
    callbacksPanel_->setClipsToBounds(true);
    root->addSubview(callbacksPanel_);

    callbacksLabel_ = std::make_shared<platform::ui::Label>();
    callbacksLabel_->setFont(platform::ui::Font::monospacedSystem(12));
    callbacksLabel_->setTextColor(Color::hex(0xd9dcd6));
    callbacksLabel_->setNumberOfLines(0);
    callbacksLabel_->setLineBreakMode(platform::ui::LineBreakMode::charWrap);
    callbacksLabel_->setAccessibilityId("game.callbacks");
    callbacksLabel_->setText(callbacksText());
    callbacksPanel_->addSubview(callbacksLabel_);

    root->setLayoutHandler([this](platform::ui::View& v) { layout(v); });
}

void GameScreenController::layout(platform::ui::View& root) {
    const auto insets = root.safeAreaInsets();
    const double margin = 16;
    const double width = root.size().width - 2 * margin;
    double y = insets.top + 12;
    titleLabel_->setFrame({margin, y, width, 32});
    y += 48;
    const double columnWidth = (width - 12) / 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const double x = margin + static_cast<double>(i % 2) * (columnWidth + 12);
        buttons_[i]->setFrame({x, y + static_cast<double>(i / 2) * 56, columnWidth, 44});
    }
    y += static_cast<double>((buttons_.size() + 1) / 2) * 56 + 8;
    const double bottom = root.size().height - insets.bottom - margin;
    callbacksPanel_->setFrame({margin, y, width, std::max(0.0, bottom - y)});
    layoutCallbacks();
}

// The lines start at the top of the panel, however few there are.
void GameScreenController::layoutCallbacks() {
    const double padding = 10;
    const double width = std::max(0.0, callbacksPanel_->size().width - 2 * padding);
    const double height = callbacksLabel_->sizeThatFits({width, 0}).height;
    callbacksLabel_->setFrame({padding, padding, width, height});
}

std::string GameScreenController::callbacksText() const {
    if (lines_.empty()) {
        return "No callbacks yet.";
    }
    std::string text;
    for (const std::string& line : lines_) {
        text += line + "\n";
    }
    text.pop_back();
    return text;
}

namespace {

// A login result's token is a secret, and new at every login: the screen (and so every
// screenshot) shows it masked.
std::string shownText(const nlohmann::json& value) {
    if (value.is_string() && value.get<std::string>().empty()) {
        return "\"\"";
    }
    std::string text = GameClient::jsonText(value);
    nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_object() && object.contains("token")) {
        object["token"] = "***";
        text = GameClient::jsonText(object);
    }
    return text;
}

}  // namespace

void GameScreenController::show(const CallbackRecord& record) {
    lines_.push_back(record.name + ": " + shownText(record.value));
    if (lines_.size() > shownCallbacks) {
        lines_.erase(lines_.begin());
    }
    if (callbacksLabel_) {
        callbacksLabel_->setText(callbacksText());
        layoutCallbacks();
    }
}

void GameScreenController::login() {
    game_.login();
}

void GameScreenController::logout() {
    game_.logout();
}

void GameScreenController::pay() {
    nlohmann::json order = demoRole;
    order["ProductName"] = "60 gems";
    order["ProductDesc"] = "A pouch of 60 gems";
    order["Ratio"] = 10;
    // Unique across runs, as the server expects of an order number.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::string orderNumber =
        "demo-" + std::to_string(now.count()) + "-" + std::to_string(++payCount_);
    game_.pay(order, orderNumber, "com.example.skyharbor.gems60", 6);
}

void GameScreenController::roleReport(int type) {
    game_.roleReport(type, demoRole);
}

void GameScreenController::roleReport1() {
    roleReport(1);
}

void GameScreenController::roleReport2() {
    roleReport(2);
}

void GameScreenController::roleReport3() {
    roleReport(3);
}

void GameScreenController::eventReport() {
    game_.eventReport("level_up", "level_12");
}

}  // namespace engine
