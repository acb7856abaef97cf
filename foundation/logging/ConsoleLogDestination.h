#pragma once

#include <cstdio>

#include "foundation/logging/LogDestination.h"

namespace sdk {

// Prints each line, with its marker and time stamp, to standard output (or the stream given).
class ConsoleLogDestination final : public LogDestination {
  public:
    explicit ConsoleLogDestination(ConstructionKey key,
                                   std::shared_ptr<const LogTexts> texts = LogTexts::shared(),
                                   std::FILE* stream = stdout);

    std::string send(const LogRecord& record) override;

  private:
    std::FILE* stream_;
};

}  // namespace sdk
