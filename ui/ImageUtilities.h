#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace sdk {

// Images of the SDK's screens: one-colour backgrounds, pictures of the resource bundle (plain or
// key-prefixed XOR scrambled), and tinted copies. Stateless.
class ImageUtilities {
  public:
    ImageUtilities() = delete;

    // A 1 by 1 point picture of the colour, stretched wherever it is used.
    static std::shared_ptr<const platform::ui::Image> imageWithColor(
        const platform::ui::Color& color);

    // A picture of the SDK resource bundle by file name: loaded as it is when it decodes,
    // otherwise descrambled first. Nothing without a name, a bundle or a readable picture.
    static std::shared_ptr<const platform::ui::Image> sdkImageNamed(
        const std::optional<std::string>& name);
    static std::shared_ptr<const platform::ui::Image> imageNamed(
        const std::optional<std::string>& name,
        const std::optional<std::filesystem::path>& resourceBundle);

    // The image's shape filled with the colour; no colour gives the very same image.
    static std::shared_ptr<const platform::ui::Image> tintedImage(
        const std::shared_ptr<const platform::ui::Image>& image,
        const std::optional<platform::ui::Color>& color);
};

}  // namespace sdk
