/*
 * Checks how the pictures folder is found, first in the text of a user-dirs file and then across
 * all the sources in order of precedence. The parser test passes text and home folder in directly
 * and touches no disk. The lookup test points HOME and XDG_CONFIG_HOME at temporary folders and
 * changes one source at a time, so each of its steps builds on the files the earlier ones left.
 */
#include "platform/device/UserDirectories.h"

#include "platform/runtime/AtomicFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::UserDirectories;
namespace fs = std::filesystem;

TEST(UserDirectories, readsTheEntryOfADirsFileByTheXdgRules) {
    const fs::path home = "/home/player";
    struct Case {
        const char* text;
        std::optional<fs::path> expected;
    };
    // A value counts when it is in double quotes and is either absolute or starts with $HOME as a
    // whole name: "$HOME/Bilder/" gives /home/player/Bilder, but $HOMEPictures names another
    // variable. Trailing slashes have to go, because paths that differ in one compare as unequal.
    // A backslash keeps the quote after it inside the value.
    const std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/player/Pictures"},
        {"  XDG_PICTURES_DIR = \"$HOME/Bilder/\"", "/home/player/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shared photos//\"\n", "/srv/shared photos"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/player"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"best\\\" shots\"", "/home/player/My \"best\" shots"},
        // Comments, other folders and entries of other shapes are passed over.
        {"# XDG_PICTURES_DIR=\"/commented\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"~/Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEPictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$XDG_DATA_HOME/p\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/wrong/name\"\n", std::nullopt},
        // The file is sourced by shells, so the last valid entry counts.
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\nXDG_PICTURES_DIR=\"bad\"\n",
         "/second"},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(UserDirectories::fromDirsFile(text, "XDG_PICTURES_DIR", home), expected) << text;
    }
}

TEST(UserDirectories, picturesComeFromTheEnvironmentThenTheDirsFileThenTheHomeFolder) {
    testsupport::TempDir home;
    testsupport::TempDir config;
    const testsupport::ScopedEnvironment homeVariable("HOME", home.path().string());
    const testsupport::ScopedEnvironment configVariable("XDG_CONFIG_HOME", config.path().string());
    // A value set on the machine running the test would otherwise win over everything below.
    const testsupport::ScopedEnvironment noOverride("XDG_PICTURES_DIR", std::nullopt);

    // Neither folder holds a user-dirs file yet, so the default under HOME is used.
    EXPECT_EQ(UserDirectories::pictures(), home.path() / "Pictures");

    ASSERT_FALSE(platform::AtomicFile::write(config.path() / "user-dirs.dirs",
                                             "# written by xdg-user-dirs-update\n"
                                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                             "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n"));
    EXPECT_EQ(UserDirectories::pictures(), home.path() / "Fotos");

    {
        // A relative override is passed over, and the lookup goes on to the file, not straight to
        // the default.
        const testsupport::ScopedEnvironment relative("XDG_PICTURES_DIR", "relative/pictures");
        EXPECT_EQ(UserDirectories::pictures(), home.path() / "Fotos");
    }
    {
        const testsupport::ScopedEnvironment absolute("XDG_PICTURES_DIR", "/mnt/pictures");
        EXPECT_EQ(UserDirectories::pictures(), fs::path("/mnt/pictures"));
    }
    {
        // A relative XDG_CONFIG_HOME is ignored, so ~/.config is read instead.
        const testsupport::ScopedEnvironment relative("XDG_CONFIG_HOME", "config");
        // ~/.config has no file yet, so the answer is the default; "Fotos" here would mean the
        // other configuration folder was still read.
        EXPECT_EQ(UserDirectories::pictures(), home.path() / "Pictures");
        ASSERT_FALSE(platform::AtomicFile::write(home.path() / ".config/user-dirs.dirs",
                                                 "XDG_PICTURES_DIR=\"/from/dot-config\"\n"));
        EXPECT_EQ(UserDirectories::pictures(), fs::path("/from/dot-config"));
    }

    // A file far too large to be a user-dirs file is not read.
    std::string huge = "XDG_PICTURES_DIR=\"/huge\"\n";
    // The padding brings the file to 1 << 20 = 1048576 bytes and forms one comment line after a
    // valid entry, so its size alone can be what rules it out.
    huge.resize(1 << 20, '#');
    ASSERT_FALSE(platform::AtomicFile::write(config.path() / "user-dirs.dirs", huge));
    // The file left in ~/.config is not used either, because XDG_CONFIG_HOME is absolute again.
    EXPECT_EQ(UserDirectories::pictures(), home.path() / "Pictures");
}
