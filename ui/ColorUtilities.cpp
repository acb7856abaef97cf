#include "ui/ColorUtilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace sdk {
namespace {

unsigned digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return 0;
}

double component(const std::string& digits, std::size_t start, std::size_t length) {
    const unsigned high = digitValue(digits[start]);
    const unsigned low = length == 1 ? high : digitValue(digits[start + 1]);
    return static_cast<double>(high * 16 + low) / 255.0;
}

}  // namespace

std::optional<platform::ui::Color> ColorUtilities::colorWithHexString(
    const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string digits;
    for (char c : *text) {
        if (c != '#') {
            digits.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    std::size_t width = 0;
    bool hasAlpha = false;
    switch (digits.size()) {
        case 3:
            width = 1;
            break;
        case 4:
            width = 1;
            hasAlpha = true;
            break;
        case 6:
            width = 2;
            break;
        case 8:
            width = 2;
            hasAlpha = true;
            break;
        default:
            return std::nullopt;
    }
    std::size_t at = 0;
    const double alpha = hasAlpha ? component(digits, 0, width) : 1.0;
    if (hasAlpha) {
        at += width;
    }
    const double red = component(digits, at, width);
    const double green = component(digits, at + width, width);
    const double blue = component(digits, at + 2 * width, width);
    return platform::ui::Color::rgba(red, green, blue, alpha);
}

std::optional<platform::ui::Color> ColorUtilities::colorWithStrictHexString(
    const std::optional<std::string>& text) {
    if (!text || !std::all_of(text->begin(), text->end(), [](char c) {
            return c == '#' || std::isxdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    return colorWithHexString(text);
}

platform::ui::Color ColorUtilities::colorByAddingPercent(const platform::ui::Color& color,
                                                         double percent) {
    const auto moved = [percent](double value) {
        return std::clamp(value + percent / 100.0, 0.0, 1.0);
    };
    return platform::ui::Color::rgba(moved(color.red), moved(color.green), moved(color.blue),
                                     color.alpha);
}

platform::ui::Color ColorUtilities::lighterColorByPercent(const platform::ui::Color& color,
                                                          double percent) {
    return colorByAddingPercent(color, percent);
}

platform::ui::Color ColorUtilities::darkerColorByPercent(const platform::ui::Color& color,
                                                         double percent) {
    return colorByAddingPercent(color, -std::fabs(percent));
}

}  // namespace sdk
