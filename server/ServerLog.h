#pragma once

#include <string_view>

namespace server {

// One line per event on standard error, time-stamped, whole lines even from many threads.
class ServerLog {
  public:
    static void line(std::string_view text);
};

}  // namespace server
