// Loading the scrambled main configuration file from the app bundle into the two tables, beside
// parsing the same plain bytes with nlohmann-json alone. Goal: the full load within 1.3 times the
// bare parse.
#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/CoreStringTable.h"
#include "foundation/config/UIStyleConfig.h"
#include "platform/runtime/AtomicFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kResourceBundle =
    std::filesystem::path(SDK_APP_BUNDLE_DIR) / (std::string(SDK_TAG) + ".bundle");

void BM_ParsePlainBytes(benchmark::State& state) {
    const std::string plain =
        platform::AtomicFile::read(std::filesystem::path(SDK_APP_BUNDLE_DIR).parent_path() /
                                   "config" / "sdk-config.json")
            .value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(plain));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_ParsePlainBytes);

void BM_LoadScrambledFileIntoTables(benchmark::State& state) {
    const auto size =
        std::filesystem::file_size(kResourceBundle / sdk::BundleResourceLoader::kMainFileName);
    for (auto _ : state) {
        // A fresh loader reads, unscrambles and parses the file from disk again.
        const sdk::BundleResourceLoader loader(kResourceBundle,
                                               [] { return std::vector<std::string>{"en"}; });
        benchmark::DoNotOptimize(loader.coreStringTable());
        benchmark::DoNotOptimize(loader.uiStyleConfig());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoadScrambledFileIntoTables);

}  // namespace

BENCHMARK_MAIN();
