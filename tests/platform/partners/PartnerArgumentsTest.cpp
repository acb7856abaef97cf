// Arguments handed over as their parts: made once, whichever thread reads them first, and every
// reader sees the same object (the maker moves its parts out, so a second making would be empty).

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/partners/PartnerArguments.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;

TEST(PartnerArguments, ReadersOnSeveralThreadsShareOneMaking) {
    std::atomic<int> makings{0};
    const auto arguments = PartnerArguments::deferred(
        [&makings, name = std::string("af_pay_start"), values = json{{"uid", "42"}}]() mutable {
            ++makings;
            return json{{"name", std::move(name)}, {"values", std::move(values)}};
        });
    const json expected = {{"name", "af_pay_start"}, {"values", {{"uid", "42"}}}};
    std::vector<json> seen(8);
    std::vector<std::thread> readers;
    for (auto& slot : seen) {
        readers.emplace_back([&slot, arguments] { slot = arguments->value(); });
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(makings.load(), 1);
    for (const auto& value : seen) {
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(arguments->value(), expected);
}

TEST(PartnerArguments, ArgumentsMadeAlreadyReadAsGiven) {
    for (const json& given : {json::object(), json{{"a", 1}}, json("text"), json()}) {
        EXPECT_EQ(PartnerArguments::of(given)->value(), given) << given.dump();
    }
}

}  // namespace
}  // namespace platform::partners
