#include "ui/ImageUtilities.h"

#include <cairo.h>

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/ui/View.h"

namespace sdk {

using platform::ui::Image;

std::shared_ptr<const Image> ImageUtilities::imageWithColor(const platform::ui::Color& color) {
    return Image::solidColor(color, {1, 1});
}

std::shared_ptr<const Image> ImageUtilities::sdkImageNamed(const std::optional<std::string>& name) {
    return imageNamed(name, BundleResourceLoader::shared().resourceBundlePath());
}

std::shared_ptr<const Image> ImageUtilities::imageNamed(
    const std::optional<std::string>& name,
    const std::optional<std::filesystem::path>& resourceBundle) {
    if (!name || !resourceBundle) {
        return nullptr;
    }
    const std::filesystem::path path = *resourceBundle / *name;
    if (isEmptyText(path.string())) {
        return nullptr;
    }
    const std::optional<std::string> bytes = platform::AtomicFile::read(path);
    if (!bytes) {
        return nullptr;
    }
    const double scale = Image::scaleForFileName(*name);
    if (auto plain = Image::fromBytes(*bytes, scale)) {
        return plain;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const std::vector<std::uint8_t> decoded = KeyPrefixedXor::decoded({data, bytes->size()});
    if (decoded.empty()) {
        return nullptr;
    }
    return Image::fromBytes(
        std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size()), scale);
}

std::shared_ptr<const Image> ImageUtilities::tintedImage(
    const std::shared_ptr<const Image>& image, const std::optional<platform::ui::Color>& color) {
    if (!image || !color) {
        return image;
    }
    const platform::ui::Size size = image->size();
    return Image::drawn(size, image->scale(), [&](cairo_t* cr) {
        const platform::ui::Rect all{{}, size};
        image->draw(cr, all);
        cairo_set_operator(cr, CAIRO_OPERATOR_IN);
        platform::ui::setSourceColor(cr, *color);
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_fill(cr);
    });
}

}  // namespace sdk
