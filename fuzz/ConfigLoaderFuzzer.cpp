// The configuration loader on a resource bundle whose main file, texts file or list file holds
// the input, plain or key-prefixed XOR scrambled: any bytes load without fault, and a main or
// texts file nested past the bound every parse of outside JSON keeps is reported.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "foundation/config/AreaCode.h"
#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/DialogTexts.h"
#include "foundation/config/FeatureSwitches.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/config/UITexts.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/BoundedJson.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMain =
    R"({"textsFileName": "texts.json", "listFileName": "list.json", "supportedLanguages": "en,zh"})";
constexpr const char* kTexts = R"({"title": {"en": "Title", "zh": "Biaoti"}, "odd": 1})";
constexpr const char* kList = R"([{"name": "Here", "code": "+1"}, 7])";

fs::path bundle;

void write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void write(const fs::path& file, std::string_view text) {
    write(file, fuzzing::bytesOf(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceReports();
    // The list file's models take their key map from the configuration of the built bundle.
    setenv("APP_BUNDLE", SDK_APP_BUNDLE_DIR, 1);
    sdk::SDKConfig::shared().setSdkTag(SDK_TAG);
    std::string folder = (fs::temp_directory_path() / "config-loader-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::abort();
    }
    bundle = folder;
    // libFuzzer ends a timed run through exit().
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(bundle, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the file the rest becomes and whether it is scrambled.
    const std::uint8_t choice = data[0];
    std::span<const std::uint8_t> content(data + 1, size - 1);
    std::vector<std::uint8_t> scrambled;
    if (choice & 4) {
        scrambled = sdk::KeyPrefixedXor::encoded(content).value_or(std::vector<std::uint8_t>{});
        content = scrambled;
    }
    const int file = choice & 3;
    write(bundle / std::string(sdk::BundleResourceLoader::kMainFileName), kMain);
    write(bundle / "texts.json", kTexts);
    write(bundle / "list.json", kList);
    const fs::path target = file == 1 ? bundle / "texts.json"
                            : file == 2
                                ? bundle / "list.json"
                                : bundle / std::string(sdk::BundleResourceLoader::kMainFileName);
    write(target, content);

    const sdk::BundleResourceLoader loader(bundle,
                                           [] { return std::vector<std::string>{"zh-Hans-CN"}; });
    loader.coreStringTable();
    loader.uiStyleConfig();
    loader.configModel<sdk::FeatureSwitches>();
    loader.localizedModel<sdk::UITexts>();
    loader.localizedModel<sdk::DialogTexts>();
    loader.modelsFromListFile<sdk::AreaCode>();
    loader.preferredTextLanguage();
    const auto problem = loader.configurationProblem();
    using Fault = platform::BoundedJson::Fault;
    const auto parsed = platform::BoundedJson::parse(fuzzing::textOf({data + 1, size - 1}));
    const Fault* fault = std::get_if<Fault>(&parsed);
    if (file != 2 && fault && *fault == Fault::tooDeep) {
        fuzzing::require(problem.has_value(), "a file nested past the bound is reported");
    }
    return 0;
}
