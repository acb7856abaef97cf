#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "platform/store/Decimal.h"
#include "platform/store/ProductCatalogue.h"
#include "platform/store/StoreConfiguration.h"
#include "platform/store/StoreTestControls.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::store;
using platform::AtomicFile;

TEST(Decimal, KeepsPricesExact) {
    const struct {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"4.99", "4.99"},
        {"6", "6"},
        {"6.00", "6"},
        {"0.50", "0.5"},
        {"0.05", "0.05"},
        {"0", "0"},
        {"007.10", "7.1"},
        {"123456789012345678", "123456789012345678"},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"1234567890123456789", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> parsed = Decimal::parse(c.text);
        EXPECT_EQ(parsed ? std::optional(parsed->stringValue()) : std::nullopt, c.value) << c.text;
    }
    EXPECT_EQ(Decimal::parse("6.00"), Decimal::parse("6"));
    EXPECT_NE(Decimal::parse("4.99"), Decimal::parse("4.9"));
    EXPECT_EQ(Decimal::parse("4.99")->units(), 499);
    EXPECT_EQ(Decimal::parse("4.99")->places(), 2);
}

TEST(ProductCatalogue, LeavesOutBadEntriesOneLineEach) {
    testing::internal::CaptureStderr();
    const ProductCatalogue catalogue =
        ProductCatalogue::fromJson(nlohmann::json::parse(R"({"products": [
          {"id": "a", "title": "A", "description": "", "price": "1.99", "currency": "USD"},
          {"id": "b", "title": "B", "description": "", "price": 1.99, "currency": "USD"},
          {"id": "c", "title": "C", "description": "", "price": "1.99"},
          {"id": "a", "title": "A again", "description": "", "price": "2", "currency": "USD"},
          {"id": "d", "title": "D", "description": "", "price": "3", "currency": "USD",
           "type": "subscription"},
          "e",
          {"id": "f", "title": "F", "description": "", "price": "0.99", "currency": "JPY",
           "type": "nonConsumable"}]})"),
                                   "fixture");
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_EQ(catalogue.products().size(), 2u);
    EXPECT_EQ(catalogue.products()[0].localizedTitle, "A");
    EXPECT_EQ(catalogue.product("f")->type, ProductType::nonConsumable);
    EXPECT_EQ(catalogue.product("b"), nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5) << lines;
    for (const char* named :
         {"product 1 ", "product 2 ", "repeats the identifier a", "product 4 ", "product 5 "}) {
        EXPECT_NE(lines.find(named), std::string::npos) << named << " in " << lines;
    }
}

TEST(ProductCatalogue, AnUnusableFileSellsNothing) {
    testsupport::TempDir dir;
    const struct {
        const char* name;
        std::optional<std::string> contents;
        const char* why;
    } cases[] = {
        {"missing", std::nullopt, "missing or unreadable"},
        {"not JSON", "{\"products\": [", "is not a JSON object"},
        {"no products array", R"({"products": {}})", "is not a JSON object"},
        {"too large", std::string(ProductCatalogue::maxFileSize + 1, ' '), "larger than 1 MiB"},
        {"nested too deep",
         R"({"products": [{"id": "gems.60", "title": "60 Gems", "description": "Gems",
             "price": "4.99", "currency": "USD", "extra": )" +
             std::string(100000, '[') + std::string(100000, ']') + "}]}",
         "nests deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / c.name;
        if (c.contents) {
            ASSERT_FALSE(AtomicFile::write(file, *c.contents));
        }
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ProductCatalogue::load(file).products().empty()) << c.name;
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_NE(line.find(file.string()), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << c.name << ": " << line;
    }
}

TEST(StoreConfiguration, ComesFromTheBundlesFile) {
    testsupport::TempDir bundle;
    ASSERT_FALSE(AtomicFile::write(bundle.path() / "Info.json",
                                   R"({"CFBundleIdentifier": "com.example.game"})"));
    ASSERT_FALSE(AtomicFile::write(
        bundle.path() / StoreConfiguration::fileName,
        R"({"catalogue": "Products.json", "receiptKey": "k1", "reviewPromptIntervalSeconds": 60})"));
    const StoreConfiguration configuration =
        StoreConfiguration::fromBundle(platform::Bundle(bundle.path()));
    EXPECT_EQ(configuration.catalogueFile, bundle.path() / "Products.json");
    EXPECT_EQ(configuration.receiptKey, "k1");
    EXPECT_EQ(configuration.reviewPromptInterval, std::chrono::seconds(60));
    EXPECT_EQ(configuration.bundleIdentifier, "com.example.game");

    // A catalogue name that reaches out of the bundle, and a negative interval, are not taken.
    ASSERT_FALSE(AtomicFile::write(
        bundle.path() / StoreConfiguration::fileName,
        R"({"catalogue": "../elsewhere.json", "receiptKey": "k1", "reviewPromptIntervalSeconds": -5})"));
    const StoreConfiguration guarded =
        StoreConfiguration::fromBundle(platform::Bundle(bundle.path()));
    EXPECT_EQ(guarded.catalogueFile, bundle.path() / StoreConfiguration::defaultCatalogueName);
    EXPECT_EQ(guarded.reviewPromptInterval, StoreConfiguration::defaultReviewPromptInterval);

    ASSERT_FALSE(AtomicFile::write(bundle.path() / StoreConfiguration::fileName, "[]"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(StoreConfiguration::fromBundle(platform::Bundle(bundle.path())).receiptKey, "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no receipts"), std::string::npos);
}

TEST(StoreTestControls, ReadFromTheEnvironmentAndRefuseWhatTheyDoNotKnow) {
    {
        const testsupport::ScopedEnvironment controls(
            StoreTestControls::environmentVariable,
            R"({"payment": "fail", "failureCode": 5, "omitTransactionIdentifier": true,
                "receiptMissing": true, "refreshFailureCode": 16,
                "productsRequestFailureCode": 7, "restoreFailureCode": 8})");
        const StoreTestControls read = StoreTestControls::fromEnvironment();
        EXPECT_EQ(read.payment, StoreTestControls::PaymentOutcome::fail);
        EXPECT_EQ(read.failureCode, 5);
        EXPECT_TRUE(read.omitTransactionIdentifier);
        EXPECT_TRUE(read.receiptMissing);
        EXPECT_EQ(read.refreshFailureCode, 16);
        EXPECT_EQ(read.productsRequestFailureCode, 7);
        EXPECT_EQ(read.restoreFailureCode, 8);
    }
    for (const char* bad : {R"({"recieptMissing": true})", R"({"payment": "steal"})",
                            R"({"failureCode": "5"})", R"({"receiptMissing": 1})", "[", "[]"}) {
        const testsupport::ScopedEnvironment controls(StoreTestControls::environmentVariable, bad);
        testing::internal::CaptureStderr();
        const StoreTestControls read = StoreTestControls::fromEnvironment();
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.payment, StoreTestControls::PaymentOutcome::purchase) << bad;
        EXPECT_FALSE(read.receiptMissing) << bad;
        EXPECT_NE(line.find("ignored"), std::string::npos) << bad;
    }
}

}  // namespace
