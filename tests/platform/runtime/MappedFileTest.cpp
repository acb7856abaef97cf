/*
 * Maps temporary files and checks that the bytes match, that edits stay in memory, that a move
 * hands the mapping over, and how empty or unopenable paths turn out. The file on disk is read
 * back through an ordinary stream, independently of the mapping.
 */
#include "platform/runtime/MappedFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string textOf(const platform::MappedFile& file) {
    const auto bytes = file.bytes();
    // The length is passed explicitly, since a mapping has no terminating zero and may itself
    // contain zeros.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(MappedFileTest, MapsTheWholeFileAndChangesStayInMemory) {
    testsupport::TempDir temp;
    const fs::path path = temp.path() / "settings.json";
    // Across a page boundary, so that more than one page is mapped.
    const std::string text = std::string(5000, 'a') + "{\"end\":true}";
    write(path, text);

    auto file = platform::MappedFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(textOf(*file), text);
    // Overwrites the mapped bytes through the non-const view, touching both pages.
    for (auto& byte : file->bytes()) {
        byte = 'z';
    }
    EXPECT_EQ(contents(path), text) << "a private mapping never writes back";

    // Moved, the mapping stays valid in its new owner and the old one holds nothing.
    platform::MappedFile moved = std::move(*file);
    EXPECT_EQ(textOf(moved), std::string(text.size(), 'z'));
    EXPECT_TRUE(file->bytes().empty());
}

TEST(MappedFileTest, EmptyAndUnreadablePaths) {
    testsupport::TempDir temp;
    write(temp.path() / "empty", "");
    const auto empty = platform::MappedFile::open(temp.path() / "empty");
    // mmap refuses a length of zero, so an empty file cannot take the usual route. It still has to
    // count as opened, with no bytes, and stay distinct from a failure.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes().empty());

    EXPECT_FALSE(platform::MappedFile::open(temp.path() / "missing"));
    // On Linux a folder can be opened for reading, so a successful open() alone does not prove
    // that the path can be mapped.
    EXPECT_FALSE(platform::MappedFile::open(temp.path())) << "a folder is not a file";
}

}  // namespace
