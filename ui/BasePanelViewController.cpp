#include "ui/BasePanelViewController.h"

#include "foundation/config/ConfigEntry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/WindowClassName.h"

namespace sdk {

using platform::ui::Button;
using platform::ui::Rect;

namespace {

std::shared_ptr<Button> navigationButton(const std::optional<std::string>& title) {
    auto button = std::make_shared<Button>();
    button->setTitle(entryText(title));
    button->setTitleColor(ThemeFactory::navigationButtonColor());
    button->setTitleFont(platform::ui::Font::system(24));
    return button;
}

}  // namespace

BasePanelViewController::BasePanelViewController() = default;

BasePanelViewController::~BasePanelViewController() {
    endEditing();
}

Button& BasePanelViewController::backButton() {
    if (!backButton_) {
        backButton_ = navigationButton(ThemeFactory::style().backButtonTitle);
        backButton_->onTap([this] { backButtonTapped(); });
    }
    return *backButton_;
}

Button& BasePanelViewController::closeButton() {
    if (!closeButton_) {
        closeButton_ = navigationButton(ThemeFactory::style().closeButtonTitle);
        closeButton_->onTap([this] { closeButtonTapped(); });
        closeButton_->setHidden(ThemeFactory::hidesCloseButton());
    }
    return *closeButton_;
}

void BasePanelViewController::viewDidLoad() {
    SDKBaseViewController::viewDidLoad();
    const auto& panel = view();
    panel->setCornerRadius(2.0);
    panel->setBackgroundColor(ThemeFactory::panelBackgroundColor());
    panel->setFrame({{}, ThemeFactory::panelSize()});

    const double side = ThemeFactory::style().navigationButtonSize;
    const double spacing = ThemeFactory::style().itemSpacing;
    backButton().setFrame({spacing, spacing, side, side});
    closeButton().setFrame({panel->size().width - spacing - side, spacing, side, side});
    closeButton().setAutoresizingMask(platform::ui::flexibleLeftMargin);
    panel->addSubview(backButton_);
    panel->addSubview(closeButton_);

    auto& center = platform::NotificationCenter::shared();
    keyboardShowToken_ =
        center.addObserver(platform::ui::keyboardWillShowNotification,
                           [this](const nlohmann::json& info) { keyboardWillShow(info); });
    keyboardHideToken_ =
        center.addObserver(platform::ui::keyboardWillHideNotification,
                           [this](const nlohmann::json& info) { keyboardWillHide(info); });
}

void BasePanelViewController::viewWillAppear(bool animated) {
    SDKBaseViewController::viewWillAppear(animated);
    const auto& panel = view();
    const platform::ui::Size size = ThemeFactory::panelSize();
    // A pushed screen is about to go into its container, which it is not in yet.
    platform::ui::View* holder = panel->superview();
    if (!holder && navigationController()) {
        holder = navigationController()->view().get();
    }
    if (holder) {
        const Rect area = holder->bounds();
        panel->setFrame(
            {area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height});
    }
    panel->setAutoresizingMask(platform::ui::flexibleLeftMargin |
                               platform::ui::flexibleRightMargin | platform::ui::flexibleTopMargin |
                               platform::ui::flexibleBottomMargin);
}

void BasePanelViewController::backButtonTapped() {
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() < 2) {
        closeButtonTapped();
        return;
    }
    endEditing();
    navigation->pop(false);
}

void BasePanelViewController::closeButtonTapped() {
    // Looked up first: closing the window may release this screen.
    auto delegate = delegateFor(PanelScreenDelegate::Operation::resetLoginStateIfNotLoggedIn);
    UIManager::shared().closeWindowContaining(*view());
    // The login state is the core's to change.
    if (delegate) {
        delegate->resetLoginStateIfNotLoggedIn();
    }
}

void BasePanelViewController::touchOutsidePanel(const platform::ui::Touch&) {
    endEditing();
}

void BasePanelViewController::touchesBegan(const platform::ui::Touch&) {
    endEditing();
}

std::shared_ptr<PanelScreenDelegate> BasePanelViewController::delegateFor(
    PanelScreenDelegate::Operation operation) const {
    auto delegate = delegate_.lock();
    return delegate && delegate->supports(operation) ? delegate : nullptr;
}

void BasePanelViewController::endEditing() {
    if (const auto& panel = viewIfLoaded()) {
        panel->endEditing();
    }
}

void BasePanelViewController::keyboardWillShow(const nlohmann::json& info) {
    const double keyboardTop = platform::ui::Keyboard::endFrame(info).y();
    platform::ui::Window* key = UIManager::shared().keyWindow();
    if (!key || windowClassName(*key) == ThemeFactory::style().keyboardIgnoredWindowClassName) {
        return;
    }
    auto* field = dynamic_cast<platform::ui::TextField*>(key->firstResponder());
    // Only the panel that holds the field moves; panels in other windows stay put.
    if (!field || !field->isDescendantOf(viewIfLoaded().get())) {
        return;
    }
    const double fieldBottom = field->convertRectTo(field->bounds(), nullptr).maxY();
    if (fieldBottom <= keyboardTop) {
        return;
    }
    platform::ui::NavigationController* navigation = navigationController();
    std::shared_ptr<platform::ui::View> moved = navigation ? navigation->view() : view();
    const double lift = fieldBottom - keyboardTop + 10;
    platform::ui::Animation::run(platform::ui::Keyboard::duration(info), [moved, lift] {
        moved->setTransform(platform::ui::Transform::translation(0, -lift));
    });
}

void BasePanelViewController::keyboardWillHide(const nlohmann::json& info) {
    platform::ui::NavigationController* navigation = navigationController();
    std::shared_ptr<platform::ui::View> moved = navigation ? navigation->view() : viewIfLoaded();
    if (!moved) {
        return;
    }
    platform::ui::Animation::run(platform::ui::Keyboard::duration(info), [moved] {
        moved->setTransform(platform::ui::Transform::identity());
    });
}

}  // namespace sdk
