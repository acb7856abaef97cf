#pragma once

#include <functional>
#include <string_view>

namespace platform::partners {

// Where the partner clients' log lines go: standard error unless a sink is set (tests and the
// app's own logger). Lines reach it whole, from any thread; callers mask secrets first.
class PartnerLog {
  public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view partner, std::string_view text);
    // An empty sink goes back to standard error.
    static void setSink(Sink sink);
};

}  // namespace platform::partners
