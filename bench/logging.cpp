// The logger beside spdlog: what one log call costs the calling thread with the scrambled file
// destination installed (beside spdlog's asynchronous file logger), and how many lines per second
// each writes to disk (ours scrambled and Base64-encoded, spdlog's basic file sink plain).
#include "foundation/logging/FileLogDestination.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Calls per caller-cost run. Every kBurst calls the clock stops until the writer has caught
// up, so the figure is the call itself in bursts of lines, not the cost of a backlog growing
// without end; spdlog's queue holds a whole burst, so its caller never blocks either.
constexpr int kCalls = 200000;
constexpr int kBurst = 1000;
constexpr int kLinesPerBatch = 100000;

fs::path scratchFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("bench-logging-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

sdk::LogTexts benchTexts() {
    sdk::LogTexts texts;
    texts.queueNameFormat = "bench.log.%@";
    texts.levelMarkers = {"[I]", "[V]", "[D]", "[W]", "[E]", "[A]"};
    texts.lineDateFormat = "yyyy-MM-dd HH:mm:ss.SSS";
    texts.lineFormat = "%@ %@ [%@:%@] %@";
    texts.fileDateFormat = "yyyy-MM-dd";
    return texts;
}

std::shared_ptr<sdk::FileLogDestination> installFileDestination(const fs::path& folder) {
    auto destination = sdk::LogDestination::make<sdk::FileLogDestination>(
        folder, std::make_shared<const sdk::LogTexts>(benchTexts()));
    destination->setScramblesLines(true);
    destination->setMinimumLevel(0);
    sdk::SDKLogger::shared().removeAllDestinations();
    sdk::SDKLogger::shared().addDestination(destination);
    return destination;
}

void logOurs(int i) {
    SDK_LOG(sdk::LogLevels::kInfo, "request %@ answered in %d ms with status %@", "init", i, "ok");
}

void BM_CallerCost_SDKLogger(benchmark::State& state) {
    auto destination = installFileDestination(scratchFolder("ours-caller"));
    int i = 0;
    for (auto _ : state) {
        logOurs(i++);
        if (i % kBurst == 0) {
            state.PauseTiming();
            destination->drain();
            state.ResumeTiming();
        }
    }
    // Past the loop: not timed.
    destination->drain();
    sdk::SDKLogger::shared().removeAllDestinations();
}
BENCHMARK(BM_CallerCost_SDKLogger)->Iterations(kCalls)->Unit(benchmark::kNanosecond);

void BM_CallerCost_SpdlogAsync(benchmark::State& state) {
    const fs::path file = scratchFolder("spdlog-caller") / "log.txt";
    spdlog::init_thread_pool(kBurst * 8, 1);
    auto logger = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>("caller", file.string());
    logger->set_pattern("[%L] %Y-%m-%d %H:%M:%S.%e [%!:%#] %v");
    int i = 0;
    for (auto _ : state) {
        SPDLOG_LOGGER_INFO(logger, "request {} answered in {} ms with status {}", "init", i++,
                           "ok");
        if (i % kBurst == 0) {
            state.PauseTiming();
            while (spdlog::thread_pool()->queue_size() > 0) {
                std::this_thread::yield();
            }
            state.ResumeTiming();
        }
    }
    logger->flush();
    spdlog::drop_all();
    spdlog::shutdown();
}
BENCHMARK(BM_CallerCost_SpdlogAsync)->Iterations(kCalls)->Unit(benchmark::kNanosecond);

void BM_FileLines_SDKLoggerScrambled(benchmark::State& state) {
    auto destination = installFileDestination(scratchFolder("ours-lines"));
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < kLinesPerBatch; ++n) {
            logOurs(i++);
        }
        destination->drain();
    }
    state.SetItemsProcessed(state.iterations() * kLinesPerBatch);
    sdk::SDKLogger::shared().removeAllDestinations();
}
BENCHMARK(BM_FileLines_SDKLoggerScrambled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileLines_SpdlogBasicSink(benchmark::State& state) {
    const fs::path file = scratchFolder("spdlog-lines") / "log.txt";
    auto logger = spdlog::basic_logger_mt("lines", file.string());
    logger->set_pattern("[%L] %Y-%m-%d %H:%M:%S.%e [%!:%#] %v");
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < kLinesPerBatch; ++n) {
            SPDLOG_LOGGER_INFO(logger, "request {} answered in {} ms with status {}", "init", i++,
                               "ok");
        }
        logger->flush();
    }
    state.SetItemsProcessed(state.iterations() * kLinesPerBatch);
    spdlog::drop_all();
}
BENCHMARK(BM_FileLines_SpdlogBasicSink)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    platform::MainLoop::shared();  // this thread is the main thread
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(fs::temp_directory_path() / ("bench-logging-" + std::to_string(::getpid())),
                   ignored);
    return 0;
}
