#include "platform/device/PhotoLibrary.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

using platform::MainLoop;
using platform::PhotoLibrary;
using Status = PhotoLibrary::AuthorizationStatus;
using ErrorCode = PhotoLibrary::ErrorCode;
namespace fs = std::filesystem;

namespace {

const fs::path samplePicture =
    fs::path(SDK_SOURCE_DIR) / "tests/fixtures/bundles/Sample.app/AppIcon76x76@2x.png";

const std::string usageText = "Saves a picture of your new account to your photos.";

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class PhotoLibraryTest : public ::testing::Test {
  protected:
    PhotoLibraryTest() {
        useBundle({{"CFBundleIdentifier", "com.example.cards"},
                   {"CFBundleDisplayName", "Card Game"},
                   {"NSPhotoLibraryAddUsageDescription", usageText}});
    }
    ~PhotoLibraryTest() override {
        library().setPrompt(nullptr);
        platform::Bundle::setMain(std::nullopt);
    }

    static PhotoLibrary& library() { return PhotoLibrary::shared(); }

    // Makes a bundle with this Info.json the main one.
    void useBundle(const nlohmann::json& info) {
        const fs::path bundle = bundles_.path() / std::to_string(++bundleCount_) / "Game.app";
        ASSERT_FALSE(platform::AtomicFile::write(bundle / "Info.json", info.dump()));
        platform::Bundle::setMain(bundle);
    }

    static std::string picture() { return platform::AtomicFile::read(samplePicture).value(); }

    // Installs a prompt that records each question and holds its answer for the test.
    void holdPrompts() {
        library().setPrompt([this](const PhotoLibrary::Question& question,
                                   PhotoLibrary::AuthorizationCompletion answer) {
            questions_.push_back(question);
            answer_ = std::move(answer);
        });
    }

    void save(std::string png = picture()) {
        library().savePng(std::move(png), [this](const PhotoLibrary::SaveResult& result) {
            results_.push_back(result);
        });
    }

    // Runs the loop until `count` saves have finished.
    bool waitForResults(std::size_t count) {
        return MainLoop::shared().runUntil([&] { return results_.size() >= count; });
    }

    static void expectError(const PhotoLibrary::SaveResult& result, ErrorCode code) {
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain, PhotoLibrary::errorDomain);
        EXPECT_EQ(result.error->code, static_cast<long>(code)) << result.error->message;
        EXPECT_TRUE(result.file.empty());
    }

    testsupport::ScopedContainer container_;
    testsupport::TempDir home_;
    testsupport::TempDir pictures_;
    testsupport::TempDir bundles_;
    testsupport::ScopedEnvironment homeVariable_{"HOME", home_.path().string()};
    testsupport::ScopedEnvironment picturesVariable_{"XDG_PICTURES_DIR", pictures_.path().string()};
    int bundleCount_ = 0;
    std::vector<PhotoLibrary::Question> questions_;
    PhotoLibrary::AuthorizationCompletion answer_;
    std::vector<PhotoLibrary::SaveResult> results_;
};

}  // namespace

TEST_F(PhotoLibraryTest, theFirstSaveAsksAndAnAllowedPictureIsWrittenOwnerOnly) {
    holdPrompts();
    const std::string png = picture();
    save(png);
    MainLoop::shared().runUntilIdle();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].appName, "Card Game");
    EXPECT_EQ(questions_[0].usageDescription, usageText);
    EXPECT_TRUE(results_.empty());
    EXPECT_TRUE(filesIn(pictures_.path()).empty()) << "nothing is written before the answer";

    answer_(Status::authorized);
    ASSERT_TRUE(waitForResults(1));
    ASSERT_FALSE(results_[0].error) << results_[0].error->message;
    const fs::path file = results_[0].file;
    EXPECT_EQ(file.parent_path(), pictures_.path() / "Card Game");
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_EQ(platform::AtomicFile::read(file), png);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(library().authorizationStatus(), Status::authorized);

    // The decision is kept: later saves are not asked about, and each gets a file of its own.
    save();
    save();
    ASSERT_TRUE(waitForResults(3));
    EXPECT_EQ(questions_.size(), 1u);
    for (const auto& result : results_) {
        EXPECT_FALSE(result.error);
    }
    EXPECT_EQ(filesIn(pictures_.path()),
              (std::vector<fs::path>{results_[0].file, results_[1].file, results_[2].file}));
}

TEST_F(PhotoLibraryTest, aRefusalWritesNothingAndIsKept) {
    holdPrompts();
    save();
    save();  // asked while the question is showing: shares its answer
    MainLoop::shared().runUntilIdle();
    ASSERT_EQ(questions_.size(), 1u);
    answer_(Status::denied);
    ASSERT_TRUE(waitForResults(2));
    expectError(results_[0], ErrorCode::accessDenied);
    expectError(results_[1], ErrorCode::accessDenied);
    EXPECT_EQ(library().authorizationStatus(), Status::denied);

    save();
    ASSERT_TRUE(waitForResults(3));
    expectError(results_[2], ErrorCode::accessDenied);
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_TRUE(filesIn(pictures_.path()).empty());
}

TEST_F(PhotoLibraryTest, anUnansweredQuestionWritesNothingAndIsAskedAgain) {
    holdPrompts();
    save();
    MainLoop::shared().runUntilIdle();
    answer_(Status::notDetermined);
    ASSERT_TRUE(waitForResults(1));
    expectError(results_[0], ErrorCode::accessDenied);
    EXPECT_EQ(library().authorizationStatus(), Status::notDetermined);

    save();
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(questions_.size(), 2u);
    answer_(Status::authorized);
    ASSERT_TRUE(waitForResults(2));
    EXPECT_FALSE(results_[1].error);
    EXPECT_EQ(filesIn(pictures_.path()).size(), 1u);
}

TEST_F(PhotoLibraryTest, withoutAPromptTheUserDefaultAnswers) {
    const std::vector<std::pair<std::optional<std::string>, Status>> cases = {
        {"authorized", Status::authorized},
        {"denied", Status::denied},
        {"maybe", Status::notDetermined},
        {std::nullopt, Status::notDetermined},
    };
    for (const auto& [answer, expected] : cases) {
        const testsupport::ScopedContainer container;
        if (answer) {
            platform::UserDefaults::standard().setString(PhotoLibrary::answerDefaultsKey, *answer);
        }
        std::optional<Status> reported;
        library().requestAuthorization([&](Status status) { reported = status; });
        MainLoop::shared().runUntilIdle();
        EXPECT_EQ(reported, expected) << answer.value_or("none");
        EXPECT_EQ(library().authorizationStatus(), expected) << answer.value_or("none");
    }
}

TEST_F(PhotoLibraryTest, withoutAUsageDescriptionNothingIsAskedOrWritten) {
    holdPrompts();
    for (const nlohmann::json& info :
         {nlohmann::json{{"CFBundleDisplayName", "Card Game"}},
          nlohmann::json{{"NSPhotoLibraryAddUsageDescription", "  \n"}},
          nlohmann::json{{"NSPhotoLibraryAddUsageDescription", 7}}}) {
        useBundle(info);
        results_.clear();
        save();
        ASSERT_TRUE(waitForResults(1));
        expectError(results_[0], ErrorCode::missingUsageDescription);

        std::optional<Status> reported;
        library().requestAuthorization([&](Status status) { reported = status; });
        MainLoop::shared().runUntilIdle();
        EXPECT_EQ(reported, Status::notDetermined) << info.dump();
    }
    EXPECT_TRUE(questions_.empty());
    EXPECT_TRUE(filesIn(pictures_.path()).empty());
    EXPECT_EQ(library().authorizationStatus(), Status::notDetermined);

    // The wider photo-library reason serves as well.
    useBundle({{"NSPhotoLibraryUsageDescription", "Screenshots of pages."}});
    save();
    MainLoop::shared().runUntilIdle();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].usageDescription, "Screenshots of pages.");
    answer_(Status::denied);
    ASSERT_TRUE(waitForResults(2));
}

TEST_F(PhotoLibraryTest, bytesThatAreNotAPngAreRefusedBeforeAsking) {
    holdPrompts();
    const std::string png = picture();
    for (const std::string& bytes : {std::string(), std::string("GIF89a..."), png.substr(0, 12),
                                     std::string("\x89PNG\r\n\x1a\n", 8) + "not a header....."}) {
        results_.clear();
        save(bytes);
        ASSERT_TRUE(waitForResults(1));
        expectError(results_[0], ErrorCode::notPng);
    }
    EXPECT_TRUE(questions_.empty());
    EXPECT_TRUE(filesIn(pictures_.path()).empty());
}

TEST_F(PhotoLibraryTest, aFolderThatCannotBeWrittenIsReported) {
    platform::UserDefaults::standard().setString(PhotoLibrary::answerDefaultsKey, "authorized");
    const fs::path blocker = pictures_.path() / "a-file";
    ASSERT_FALSE(platform::AtomicFile::write(blocker, "in the way"));
    const testsupport::ScopedEnvironment blocked("XDG_PICTURES_DIR", blocker.string());
    save();
    ASSERT_TRUE(waitForResults(1));
    expectError(results_[0], ErrorCode::writeFailed);
    EXPECT_EQ(filesIn(pictures_.path()), std::vector<fs::path>{blocker});
}

TEST_F(PhotoLibraryTest, theAlbumIsOneSafeFolderNamedForTheApp) {
    struct Case {
        nlohmann::json info;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {{{"CFBundleDisplayName", "Sky Harbor"}}, "Sky Harbor"},
        {{{"CFBundleDisplayName", "../../etc"}}, "_.._etc"},
        {{{"CFBundleDisplayName", ".."}, {"CFBundleName", "Harbor"}}, "Harbor"},
        {{{"CFBundleDisplayName", " .hidden/name\n "}}, "hidden_name_"},
        {{{"CFBundleDisplayName", std::string(99, 'a') + "\xc3\xa9"}}, std::string(99, 'a')},
        {{{"CFBundleDisplayName", "/"}, {"CFBundleIdentifier", "com.example.id"}}, "_"},
        {{{"CFBundleIdentifier", "com.example.id"}}, "com.example.id"},
    };
    for (const auto& [info, folder] : cases) {
        useBundle(info);
        EXPECT_EQ(PhotoLibrary::albumFolder(), pictures_.path() / folder) << info.dump();
    }
}
