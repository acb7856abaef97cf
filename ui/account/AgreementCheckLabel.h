#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Label.h"

namespace sdk {

// The agreement sentence, centred, with the link part underlined in the main colour and, on a
// label with a checkbox, a checkbox before it. A tap on the checkbox ticks or unticks it; a tap on
// the link runs the link handler. Main thread only.
class AgreementCheckLabel : public platform::ui::Label {
  public:
    using LinkTapHandler = std::function<void(AgreementCheckLabel&)>;

    static std::shared_ptr<AgreementCheckLabel> defaultAgreementLabel();
    static std::shared_ptr<AgreementCheckLabel> agreementLabelWithCheckbox(bool checkbox);

    explicit AgreementCheckLabel(bool checkbox);

    bool ticked() const { return ticked_; }
    // Sets the state and, with a checkbox, draws the box for it.
    void setTicked(bool ticked);
    bool hasCheckbox() const { return checkbox_; }
    void setLinkTapHandler(LinkTapHandler handler) { linkTapHandler_ = std::move(handler); }

    // A tap at a point in the label's bounds.
    void handleTap(platform::ui::Point point);

  private:
    void toggleCheckbox();
    void drawCheckbox(bool ticked);

    bool checkbox_;
    bool ticked_ = false;
    LinkTapHandler linkTapHandler_;
};

}  // namespace sdk
