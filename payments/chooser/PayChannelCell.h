#pragma once

#include <memory>

#include "payments/PayModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace sdk {

// One row of the pay-method chooser: the channel's icon, name and tag, and a mark that shows
// whether it is the chosen one.
class PayChannelCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PayChannelCell";

    PayChannelCell();

    void setChannel(const PayChannel& channel);
    void setChosen(bool chosen);

    const platform::ui::Label& nameLabel() const { return *name_; }
    const platform::ui::Label& tagLabel() const { return *tag_; }
    const platform::ui::Button& selectionMark() const { return *mark_; }
    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ui::ImageView> icon_;
    std::shared_ptr<platform::ui::Label> name_;
    std::shared_ptr<platform::ui::Label> tag_;
    std::shared_ptr<platform::ui::Button> mark_;
};

}  // namespace sdk
