#pragma once

#include <memory>

#include "payments/PayModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace sdk {

// One row of the pay-method chooser: the channel's icon (a placeholder until the picture at its
// URL has loaded, and when it cannot be had), name and tag, and a mark that shows whether it is
// the chosen one. Its accessibility id is the channel's pay type.
class PayChannelCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PayChannelCell";

    PayChannelCell();

    void setChannel(const PayChannel& channel);
    void setChosen(bool chosen);

    const platform::ui::Label& nameLabel() const { return *name_; }
    const platform::ui::Label& tagLabel() const { return *tag_; }
    const platform::ui::Button& selectionMark() const { return *mark_; }
    const platform::ui::ImageView& iconView() const { return *icon_; }
    void layoutSubviews() override;

  private:
    void showIcon(const std::string& url);

    std::shared_ptr<platform::ui::ImageView> icon_;
    // The icon asked for last: a reused cell ignores a picture that arrives for its old channel.
    std::string iconURL_;
    std::shared_ptr<platform::ui::Label> name_;
    std::shared_ptr<platform::ui::Label> tag_;
    std::shared_ptr<platform::ui::Button> mark_;
};

}  // namespace sdk
