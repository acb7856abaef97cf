#include "ui/account/AgreementCheckLabel.h"

#include "foundation/config/ConfigEntry.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/ImageUtilities.h"
#include "ui/ThemeFactory.h"

namespace sdk {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

const Rect kCheckboxBounds{0, -4, 20, 20};

platform::ui::TextAttachment checkboxAttachment(bool ticked) {
    const UIStyleConfig& style = ThemeFactory::style();
    auto image = ImageUtilities::sdkImageNamed(ticked ? style.checkboxCheckedImageName
                                                      : style.checkboxUncheckedImageName);
    if (image) {
        image = image->withTemplateRendering();
    }
    return {image, kCheckboxBounds, ticked ? ThemeFactory::mainColor() : Color::lightGray()};
}

}  // namespace

std::shared_ptr<AgreementCheckLabel> AgreementCheckLabel::defaultAgreementLabel() {
    return agreementLabelWithCheckbox(true);
}

std::shared_ptr<AgreementCheckLabel> AgreementCheckLabel::agreementLabelWithCheckbox(
    bool checkbox) {
    auto label = std::make_shared<AgreementCheckLabel>(checkbox);
    std::weak_ptr<AgreementCheckLabel> weak = label;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer& recognizer) {
            if (auto shown = weak.lock()) {
                shown->handleTap(recognizer.locationIn(shown.get()));
            }
        });
    label->addGestureRecognizer(tap);
    return label;
}

AgreementCheckLabel::AgreementCheckLabel(bool checkbox) : checkbox_(checkbox) {
    setNumberOfLines(0);
    setTextAlignment(platform::ui::TextAlignment::center);
    setTextColor(Color::lightGray());
    setFont(platform::ui::Font::system(12));
    setUserInteractionEnabled(true);

    const UITexts& texts = ThemeFactory::texts();
    const std::string sentence = entryText(texts.agreementLabelPrefix);
    const std::string link = entryText(texts.agreementLinkText);
    platform::ui::AttributedString text;
    if (checkbox_) {
        text.appendAttachment(checkboxAttachment(false));
    }
    const std::size_t sentenceStart = text.string().size();
    text.append(sentence);
    if (const std::size_t at = sentence.find(link); !link.empty() && at != std::string::npos) {
        platform::ui::TextAttributes linkLook;
        linkLook.color = ThemeFactory::mainColor();
        linkLook.underline = true;
        text.addAttributes(sentenceStart + at, link.size(), linkLook);
    }
    setAttributedText(std::move(text));
}

void AgreementCheckLabel::setTicked(bool ticked) {
    ticked_ = ticked;
    if (checkbox_) {
        drawCheckbox(ticked);
    }
}

void AgreementCheckLabel::handleTap(platform::ui::Point point) {
    for (const Rect& box : attachmentRects()) {
        if (box.contains(point)) {
            toggleCheckbox();
            return;
        }
    }
    const std::string link = entryText(ThemeFactory::texts().agreementLinkText);
    const std::string& shown = attributedText().string();
    const std::size_t at = link.empty() ? std::string::npos : shown.find(link);
    const auto index = characterIndexAt(point);
    if (at != std::string::npos && index && *index >= at && *index < at + link.size() &&
        linkTapHandler_) {
        linkTapHandler_(*this);
    }
}

void AgreementCheckLabel::toggleCheckbox() {
    if (!checkbox_) {
        return;
    }
    setTicked(!ticked_);
}

void AgreementCheckLabel::drawCheckbox(bool ticked) {
    platform::ui::AttributedString text = attributedText();
    if (text.replaceAttachment(0, checkboxAttachment(ticked))) {
        setAttributedText(std::move(text));
    }
}

}  // namespace sdk
