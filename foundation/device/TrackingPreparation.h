#pragma once

#include "platform/device/TrackingAuthorization.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace sdk {

// Makes sure the tracking question is answered (or its answer known) before the
// device information goes to the server. An undetermined status is asked once
// the app is active and has been so for a moment; a status still undetermined
// after the answer is polled for a while. Runs once per process; every caller's
// completion runs on the main loop when it is done. Main thread.
class TrackingPreparation {
  public:
    using Completion = std::function<void()>;

    static constexpr std::chrono::seconds activationDelay{6};
    static constexpr std::chrono::seconds pollInterval{1};
    static constexpr int pollLimit = 10;

    static TrackingPreparation& shared();

    TrackingPreparation() = default;
    TrackingPreparation(const TrackingPreparation&) = delete;
    TrackingPreparation& operator=(const TrackingPreparation&) = delete;

    // The first call starts the preparation; a call while it runs completes with
    // it, a call after it is done completes at once.
    void prepare(Completion completion);
    bool isRunning() const { return phase_ == Phase::running; }

  private:
    using Status = platform::TrackingAuthorization::Status;
    enum class Phase { idle, running, done };

    void requestWhenActive(Completion completion);
    void scheduleRequest(Completion completion);
    void requestIfStillActive(Completion completion);
    void request(Completion completion);
    void handleAnswer(Status reported, const Completion& completion);
    void requestWithRetry(Completion completion, int attempt);
    void finish();

    Phase phase_ = Phase::idle;
    std::vector<Completion> waiting_;
    platform::ObserverToken activation_;
    platform::Timer timer_;
    // Answers from the authorisation service check it, so that they never reach
    // a preparation that is gone.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>();
};

}  // namespace sdk
