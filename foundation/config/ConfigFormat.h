#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/FormatArgument.h"

namespace sdk {

// Fills the format strings of the configuration tables. It understands %@, %d, %i, %u, %x, %X,
// %o, %c, %s, %f, %F, %e, %E, %g, %G, %a, %A with flags, width, precision and the length
// modifiers hh, h, l, ll, q, z, t, j and L, positional forms such as %2$@, and %%.
//
// Configuration text is never handed to printf: a placeholder without an argument stays in the
// output as written, an argument of another kind than its placeholder asks for shows in its own
// natural form, extra arguments are left out, and a "%" that starts no placeholder is kept.
class ConfigFormat {
  public:
    static std::string format(std::string_view pattern, std::span<const FormatArgument> arguments);
    static std::string format(std::string_view pattern,
                              std::initializer_list<FormatArgument> arguments = {}) {
        return format(pattern,
                      std::span<const FormatArgument>(arguments.begin(), arguments.size()));
    }
    // The same appended to `out`.
    static void appendFormatted(std::string& out, std::string_view pattern,
                                std::span<const FormatArgument> arguments);

    // A pattern read once, for one that is filled again and again (a log line's format).
    // Filling it gives exactly what format() gives for the same pattern and arguments.
    class Compiled {
      public:
        explicit Compiled(std::string_view pattern);
        ~Compiled();
        Compiled(Compiled&&) noexcept;
        Compiled& operator=(Compiled&&) noexcept;

        std::string format(std::span<const FormatArgument> arguments) const;
        std::string format(std::initializer_list<FormatArgument> arguments = {}) const {
            return format(std::span<const FormatArgument>(arguments.begin(), arguments.size()));
        }
        // The same appended to `out`, for a caller that keeps one buffer for many lines.
        void appendFormatted(std::string& out, std::span<const FormatArgument> arguments) const;

      private:
        struct Segment;

        std::string pattern_;
        std::vector<Segment> segments_;
    };

    // Whether the pattern takes exactly the given arguments, in kind and number. `kinds` has one
    // letter per argument: '@' an object (text, JSON value), 'd' an integer, 'f' a double.
    // Answers nothing when they fit, else what does not.
    static std::optional<std::string> mismatch(std::string_view pattern, std::string_view kinds);
};

}  // namespace sdk
