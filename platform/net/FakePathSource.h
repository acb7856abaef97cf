#pragma once

#include "platform/net/PathSource.h"
#include "platform/runtime/MainLoop.h"

#include <memory>

namespace platform {

// A path source driven by hand, for tests: start() reports the path it holds,
// setPath() reports a new one. Reports go through the main loop like real ones.
class FakePathSource : public PathSource {
  public:
    explicit FakePathSource(NetworkPath path = {});

    void start(Handler handler) override;
    void cancel() override;

    void setPath(NetworkPath path);

    bool isStarted() const { return started_; }
    bool isCancelled() const { return cancelled_; }

  private:
    void postReport();

    NetworkPath path_;
    Handler handler_;
    bool started_ = false;
    bool cancelled_ = false;
    // Reports posted before this source was destroyed look at it through this.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>();
};

}  // namespace platform
