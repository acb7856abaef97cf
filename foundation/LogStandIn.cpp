/*
 * Prints one formatted line to stderr, cutting the source path down to what follows its last
 * slash; a null file or function prints as empty text.
 */
#include "foundation/LogStandIn.h"

#include <cstdio>
#include <string_view>

namespace sdk {

void logStandIn(int level, const char* file, const char* function, int line, std::string message) {
    const std::string_view path(file ? file : "");
    const auto slash = path.rfind('/');
    const std::string_view fileName =
        slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::fprintf(stderr, "[%d] %.*s:%d %s: %s\n", level, int(fileName.size()), fileName.data(),
                 line, function ? function : "", message.c_str());
}

}  // namespace sdk
