// A store purchase from the game's pay call to its callback against publisher-server on
// loopback, with the store's sheet answered at once: order, store payment, receipt
// verification, delivery and the host's callback, median over runs (goal under 50 ms). And one
// write of the pending-purchase store per record, which goes through the keychain's fsync'd
// atomic file (goal under 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "payments/PendingPurchaseStore.h"
#include "tests/payments/PurchaseFlowFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The purchase test fixture, set up once, on the real clock so the figure is wall time.
class Purchases : public sdk::testing::PurchaseFlowFixture {
  public:
    Purchases() {
        sdk::SharedBundleEnvironment{}.SetUp();
        SetUp();
        loop.useRealClock();
    }
    ~Purchases() override { TearDown(); }
    void TestBody() override {}

    // Milliseconds from the pay call to the host's callback; negative when none came.
    double onePurchase(int run) {
        ui.journal.clear();
        const std::size_t paidBefore = hostPays();
        const auto start = Clock::now();
        flow->payWithRequest(
            sdk::testing::gemsRequest(std::string("G-").append(std::to_string(run))), false);
        if (!loop.runUntil([&] { return hostPays() > paidBefore; }, std::chrono::seconds(20))) {
            return -1;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        loop.runUntilIdle();
        return ui.contains("host pay YES") ? ms : -1;
    }
};

void BM_PurchaseToCallback(benchmark::State& state) {
    Purchases purchases;
    std::vector<double> latencies;
    int failures = 0;
    for (auto _ : state) {
        for (int run = 0; run < 30; ++run) {
            const double ms = purchases.onePurchase(run);
            ms < 0 ? ++failures : (latencies.push_back(ms), 0);
        }
    }
    state.counters["failed"] = failures;
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
}
BENCHMARK(BM_PurchaseToCallback)->Iterations(1)->UseRealTime();

void BM_PendingStoreWritePerRecord(benchmark::State& state) {
    sdk::SharedBundleEnvironment{}.SetUp();
    testsupport::TempDir folder;
    platform::Keychain keychain{folder.path()};
    sdk::PendingPurchaseStore store{sdk::SDKConfig::shared(), keychain, "svc", "acct"};
    int next = 0;
    for (auto _ : state) {
        // A short queue, as a player has: a few records at most.
        if (next % 8 == 0) {
            state.PauseTiming();
            store.removeAllRecords();
            state.ResumeTiming();
        }
        auto record = sdk::PurchaseTransactionRecord::withProduct(
            sdk::SDKConfig::shared(), sdk::testing::kProduct, std::nullopt);
        record.transactionIdentifier = std::string("T").append(std::to_string(next++));
        store.addRecord(record);
    }
}
BENCHMARK(BM_PendingStoreWritePerRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
