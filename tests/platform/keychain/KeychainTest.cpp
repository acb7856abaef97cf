/*
 * Checks that a keychain keeps the value of each service and account pair as one private file in
 * its folder, whatever bytes the value or the names contain. set and remove answer with an error,
 * so a false result means success, while get answers nothing for an absent item. Each test works
 * in its own temporary folder and looks at the files on disk as well as at the values read back.
 */
#include "platform/keychain/Keychain.h"

#include "platform/runtime/AtomicFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using platform::Keychain;

// The mask drops the file type bits: a mode of 0100600 becomes 0600. If stat fails, the zeroed
// struct gives 0, which matches none of the expected modes.
mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Searches all levels below root, so a file written outside the keychain's own folder but under
// root is found too. The order is unspecified.
std::vector<fs::path> itemsIn(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(Keychain, StoresBytesPerServiceAndAccount) {
    testsupport::TempDir dir;
    const Keychain keychain(dir.path() / "Keychain");
    // The length is passed because the value starts with a NUL byte, at which a plain C string
    // would end.
    const std::string binary("\0\x01\xff[{\"json\":1}]", 14);
    ASSERT_FALSE(keychain.set("com.example.service", "pending", binary));
    ASSERT_FALSE(keychain.set("com.example.service", "other", "second"));
    EXPECT_EQ(keychain.get("com.example.service", "pending"), binary);
    EXPECT_EQ(keychain.get("com.example.service", "other"), "second");
    EXPECT_EQ(keychain.get("com.example.service", "absent"), std::nullopt);

    ASSERT_FALSE(keychain.set("com.example.service", "pending", "replaced"));
    // A second object on the same folder has to see the new value, so it must come from disk and
    // not from the first object's memory.
    EXPECT_EQ(Keychain(dir.path() / "Keychain").get("com.example.service", "pending"), "replaced");

    EXPECT_FALSE(keychain.remove("com.example.service", "pending"));
    EXPECT_EQ(keychain.get("com.example.service", "pending"), std::nullopt);
    // Removing an item that is already gone is no error.
    EXPECT_FALSE(keychain.remove("com.example.service", "pending"));
    EXPECT_EQ(keychain.get("com.example.service", "other"), "second");
}

TEST(Keychain, ItemsAreOwnerOnlyFilesInAnOwnerOnlyFolder) {
    testsupport::TempDir dir;
    const Keychain keychain(dir.path() / "Keychain");
    ASSERT_FALSE(keychain.set("s", "a", "secret"));
    EXPECT_EQ(permissionsOf(dir.path() / "Keychain"), 0700u);
    // Looking from the parent folder also shows that set leaves no other file, such as a temporary
    // one, behind.
    const std::vector<fs::path> items = itemsIn(dir.path());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(permissionsOf(items.front()), 0600u);
}

TEST(Keychain, HostileNamesStayInsideTheFolderAndApart) {
    testsupport::TempDir dir;
    const fs::path folder = dir.path() / "box" / "Keychain";
    const Keychain keychain(folder);
    // Path steps, absolute paths, empty names, NUL bytes and names of 5000 characters could not
    // serve as file names as they stand. ("ab", "c") and ("a", "bc") join to the same "abc", yet
    // must remain two items.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"../../escape", "../../../etc/passwd"},
        {"/absolute", "/tmp/x"},
        {"", ""},
        {std::string("nul\0inside", 10), std::string("\0", 1)},
        {std::string(5000, 's'), std::string(5000, 'a')},
        {"ab", "c"},
        {"a", "bc"},
        {"服务", "账号 ✓"},
        {".", ".."},
        {"s", "line\nbreak"},
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_FALSE(keychain.set(names[i].first, names[i].second, std::to_string(i))) << i;
    }
    // Reading starts only after all the writes, so a clash would show: if items 5 and 6 shared a
    // file, reading 5 would give "6".
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(keychain.get(names[i].first, names[i].second), std::to_string(i)) << i;
    }
    // The search starts two levels above the keychain folder, so a file that "../../escape" placed
    // there would be counted and fail the parent check.
    const std::vector<fs::path> items = itemsIn(dir.path());
    EXPECT_EQ(items.size(), names.size());
    // A name of fixed length and alphabet cannot contain a separator or grow with the input.
    const std::regex itemName("[0-9a-f]{64}\\.item");
    std::set<fs::path> distinct;
    for (const fs::path& item : items) {
        EXPECT_EQ(item.parent_path(), folder);
        EXPECT_TRUE(std::regex_match(item.filename().string(), itemName)) << item;
        distinct.insert(item);
    }
    EXPECT_EQ(distinct.size(), names.size());
}

TEST(Keychain, AnItemThatCannotBeReadIsAbsent) {
    testsupport::TempDir dir;
    const Keychain keychain(dir.path());
    ASSERT_FALSE(keychain.set("s", "a", "value"));
    // The keychain holds a single item, so the first file found is the one for ("s", "a").
    const fs::path item = itemsIn(dir.path()).front();
    fs::remove(item);
    fs::create_directory(item);  // a folder where the item's file belongs
    EXPECT_EQ(keychain.get("s", "a"), std::nullopt);
    EXPECT_TRUE(keychain.set("s", "a", "value"));  // cannot replace the folder
}

// shared() is called again after each change of APP_CONTAINER, and the folder it uses has to
// follow the variable.
TEST(Keychain, TheSharedKeychainFollowsTheCurrentContainer) {
    testsupport::TempDir dir;
    {
        testsupport::ScopedEnvironment container("APP_CONTAINER", (dir.path() / "one").string());
        ASSERT_FALSE(Keychain::shared().set("s", "a", "in one"));
        EXPECT_EQ(Keychain::shared().get("s", "a"), "in one");
        EXPECT_EQ(permissionsOf(dir.path() / "one/Library/Keychain"), 0700u);
    }
    testsupport::ScopedEnvironment container("APP_CONTAINER", (dir.path() / "two").string());
    // The same names are absent in the second container, although the first still holds them, as
    // the next check shows.
    EXPECT_EQ(Keychain::shared().get("s", "a"), std::nullopt);
    EXPECT_EQ(Keychain(dir.path() / "one/Library/Keychain").get("s", "a"), "in one");
}

}  // namespace
