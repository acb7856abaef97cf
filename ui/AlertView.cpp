/*
 * Shows a message box over a dimmed screen and reports which button was tapped. A showWithTitle
 * call builds the alert, hands it to UIManager to be put in a window and fades it in. The
 * constructor makes just the labels that have text and at least one button, and layoutSubviews
 * stacks them and centres the box. A tap fades the alert out, closes its window and then runs the
 * completion with the button's index.
 */
#include "ui/AlertView.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;

namespace {

constexpr double kSideInset = 16;
// Used above the first text and again between the last text and the buttons.
constexpr double kTopGap = 20;
constexpr double kMessageGap = 10;
constexpr double kFadeDuration = 0.25;

std::shared_ptr<Label> boxLabel(const std::string& text, const Font& font) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setTextColor(Color::white());
    label->setFont(font);
    label->setTextAlignment(platform::ui::TextAlignment::center);
    // Zero sets no limit on the lines, so long text wraps and layoutSubviews can ask for its full
    // height.
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

std::shared_ptr<AlertView> AlertView::showWithTitle(const std::string& title,
                                                    const std::string& message,
                                                    std::vector<std::string> buttonTitles,
                                                    Completion completion) {
    auto alert =
        std::make_shared<AlertView>(platform::ui::Screen::shared().bounds(), title, message,
                                    std::move(buttonTitles), std::move(completion));
    // The manager gets the alert before the fade starts, so the view is already in place when it
    // is animated.
    UIManager::shared().showAlertView(alert);
    alert->setAlpha(0);
    // The block takes the local pointer by reference, so it relies on run() calling it before it
    // returns.
    platform::ui::Animation::run(kFadeDuration, [&alert] { alert->setAlpha(1); });
    return alert;
}

std::shared_ptr<AlertView> AlertView::showWithTitle(const std::string& title,
                                                    const std::string& message,
                                                    Completion completion) {
    // With one button the completion can only receive index 0.
    return showWithTitle(title, message, {entryText(ThemeFactory::texts().okButtonTitle)},
                         std::move(completion));
}

AlertView::AlertView(const Rect& frame, const std::string& title, const std::string& message,
                     std::vector<std::string> buttonTitles, Completion completion)
    : View(frame), completion_(std::move(completion)) {
    setBackgroundColor(Color::black().withAlpha(0.5));
    setAutoresizingMask(platform::ui::flexibleSize);

    box_ = std::make_shared<View>();
    box_->setBackgroundColor(ThemeFactory::mainColor());
    box_->setCornerRadius(8);
    box_->setClipsToBounds(true);
    addSubview(box_);

    // An empty title or message gets no label and its pointer stays null, which layoutSubviews
    // skips, so no gap is left for it.
    if (!isEmptyText(title)) {
        title_ = boxLabel(title, Font::boldSystem(18));
        box_->addSubview(title_);
    }
    if (!isEmptyText(message)) {
        message_ = boxLabel(message, Font::system(15));
        box_->addSubview(message_);
    }

    // An alert without a button could not be closed, so an empty list gets the OK button. The
    // count is thus at least one, which the height sum in layoutSubviews depends on.
    if (buttonTitles.empty()) {
        buttonTitles.push_back(entryText(ThemeFactory::texts().okButtonTitle));
    }
    // Exactly two buttons sit side by side; any other number is stacked. layoutSubviews repeats
    // this rule for the height, so the two must change together.
    buttons_ = std::make_shared<platform::ui::StackView>(buttonTitles.size() == 2
                                                             ? platform::ui::StackAxis::horizontal
                                                             : platform::ui::StackAxis::vertical);
    // The gap lets the box's main colour show as a line between the white buttons, and
    // layoutSubviews counts it in the height.
    buttons_->setSpacing(1);
    buttons_->setDistribution(platform::ui::StackDistribution::fillEqually);
    for (std::size_t index = 0; index < buttonTitles.size(); ++index) {
        auto button = std::make_shared<Button>();
        button->setTitle(buttonTitles[index]);
        button->setTitleFont(Font::system(17));
        button->setTitleColor(ThemeFactory::mainColor());
        button->setTitleColor(Color::lightGray(), platform::ui::stateHighlighted);
        button->setBackgroundColor(Color::white());
        // The tag carries the position in buttonTitles through to the completion.
        button->setTag(static_cast<int>(index));
        button->setAccessibilityId("alert.button." + std::to_string(index));
        // A plain this is enough, as the alert owns its buttons through the box. A shared pointer
        // here would form a cycle and the alert would never be freed.
        button->addAction(platform::ui::ControlEvent::touchUpInside,
                          [this](platform::ui::Control& control) {
                              buttonTapped(static_cast<const Button&>(control));
                          });
        buttons_->addArrangedSubview(std::move(button));
    }
    box_->addSubview(buttons_);
}

// The height follows from the text. With a title 22 high and a message 40 high, the title sits at
// 20 and ends at 42, the message runs from 52 to 92, and the buttons start at 112. Without any
// text they start at 20.
void AlertView::layoutSubviews() {
    View::layoutSubviews();
    const double textWidth = boxWidth - 2 * kSideInset;
    double y = 0;
    double gap = kTopGap;
    for (Label* label : {title_.get(), message_.get()}) {
        if (!label) {
            continue;
        }
        const double height = label->sizeThatFits({textWidth, 0}).height;
        label->setFrame({kSideInset, y + gap, textWidth, height});
        y += gap + height;
        gap = kMessageGap;
    }
    y += kTopGap;
    const std::size_t count = buttons_->arrangedSubviews().size();
    const bool row = count == 2;
    // A row is one button high. A stack adds the gaps of 1 between buttons, so three take three
    // heights plus 2.
    const double stackHeight =
        row ? buttonHeight
            : static_cast<double>(count) * buttonHeight + static_cast<double>(count - 1) * 1;
    buttons_->setFrame({0, y, boxWidth, stackHeight});
    const double boxHeight = y + stackHeight;
    const Rect area = bounds();
    box_->setFrame({area.midX() - boxWidth / 2, area.midY() - boxHeight / 2, boxWidth, boxHeight});
}

// Needs an alert owned by a shared pointer, as showWithTitle makes it, since shared_from_this()
// depends on that.
void AlertView::buttonTapped(const Button& button) {
    const int index = button.tag();
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    platform::ui::Animation::run(
        kFadeDuration, [&self] { self->setAlpha(0); },
        [self, index](bool) {
            UIManager::shared().closeWindowContaining(*self);
            if (self->completion_) {
                self->completion_(index);
            }
        });
}

}  // namespace sdk
