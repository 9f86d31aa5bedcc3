/*
 * Tests atomic file writing through SysFileManager and reading back through SysMappedFile. The
 * tests write into a temporary folder, then compare the mapped bytes and the folder listing, so a
 * torn file or a leftover side file shows up. Failures are covered too: a missing parent folder, a
 * second removal and paths that cannot be mapped.
 */
#include "support/TemporaryFolder.h"

#include "ludora/host/base/SysFileManager.h"
#include "ludora/host/base/SysMappedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace ludora;

namespace {

// Names come in the unspecified order of the directory iterator, which does not matter where a
// single file is expected.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(SysFileWritingTest, AtomicWritesReplaceWholeFilesAndLeaveNoSideFiles) {
    test::TemporaryFolder folder;
    auto& files = SysFileManager::defaultManager();
    auto path = folder.path() / "picture.png";
    ASSERT_TRUE(files.writeFileAtomically(path, "first"));
    ASSERT_TRUE(files.writeFileAtomically(path, "second, longer"));
    EXPECT_EQ(make<SysMappedFile>(path)->bytes(), "second, longer");

    // Writers of one file at once each finish with a whole file of their own.
    std::vector<std::thread> writers;
    std::vector<std::string> contents;
    // Content i is 4096 + i copies of one letter, from 4096 times a to 4103 times h, so a file
    // mixed from two writers equals none of them.
    for (int i = 0; i < 8; ++i)
        contents.push_back(std::string(4096 + i, static_cast<char>('a' + i)));
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&, i] { EXPECT_TRUE(files.writeFileAtomically(path, contents[i])); });
    for (auto& writer : writers)
        writer.join();
    std::string final(make<SysMappedFile>(path)->bytes());
    EXPECT_NE(std::find(contents.begin(), contents.end(), final), contents.end());
    // With eight writers finished, any side file that was not renamed or removed would appear
    // here.
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"picture.png"});

    Ref<SysError> error;
    // The parent folder is not created on demand; the write fails and fills in the error.
    EXPECT_FALSE(files.writeFileAtomically(folder.path() / "missing" / "x.png", "bytes", &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(files.removeItemAtPath(path));
    EXPECT_FALSE(files.removeItemAtPath(path));
}

TEST(SysFileWritingTest, MappedFilesGiveTheirBytesOrNone) {
    test::TemporaryFolder folder;
    // The explicit length of 8 keeps the leading zero byte, at which a plain C string would end.
    auto path = folder.write("data.bin", std::string("\0\1\2atlas", 8));
    auto mapped = make<SysMappedFile>(path);
    EXPECT_TRUE(mapped->isMapped());
    EXPECT_EQ(mapped->bytes(), std::string_view("\0\1\2atlas", 8));
    EXPECT_FALSE(make<SysMappedFile>(folder.path() / "none")->isMapped());
    // Only the length is checked for an empty file, not whether it counts as mapped.
    EXPECT_EQ(make<SysMappedFile>(folder.write("empty", ""))->length(), 0u);
    EXPECT_FALSE(make<SysMappedFile>(folder.path())->isMapped()) << "a folder is no file";
}

} // namespace
