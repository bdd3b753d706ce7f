/*
 * Checks that clearing a folder empties it except for the hidden entries directly inside, and that
 * a link is removed without touching its target. A small tree is built, cleared and listed again,
 * and the list is compared as a whole.
 */
#include "FolderCleaning.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
    void writeFile(const fs::path& path)
    {
        std::ofstream(path, std::ios::binary) << "x";
    }
} // namespace

TEST(FolderCleaning, KeepsTheFolderAndHiddenEntriesAndNeverFollowsALink)
{
    testing_support::TemporaryFolder root;
    const fs::path folder = root / "product";
    const fs::path outside = root / "outside";
    fs::create_directories(folder / "sub" / "deeper");
    fs::create_directories(folder / ".hiddenFolder");
    fs::create_directories(outside);
    writeFile(folder / "file.txt");
    writeFile(folder / "sub" / "inner.txt");
    writeFile(folder / "sub" / ".innerHidden");
    writeFile(folder / "sub" / "deeper" / "deepest.txt");
    writeFile(folder / ".hidden");
    writeFile(folder / ".hiddenFolder" / "kept.txt");
    writeFile(outside / "target.txt");
    // One link to a folder and one to a file, both leading outside: following either could delete
    // target.txt.
    fs::create_directory_symlink(outside, folder / "link");
    fs::create_symlink(outside / "target.txt", folder / "sub" / "fileLink");

    platform::clearFolderKeepingHidden(folder);

    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        left.push_back(fs::relative(entry.path(), folder).string());
    std::sort(left.begin(), left.end());
    // Sorted first, as directory order is unspecified. Being hidden protects only at the top
    // level: sub/.innerHidden goes with its folder, while .hiddenFolder keeps its contents.
    EXPECT_EQ(left, (std::vector<std::string> { ".hidden", ".hiddenFolder", ".hiddenFolder/kept.txt" }));
    EXPECT_TRUE(fs::is_regular_file(outside / "target.txt"));
}

TEST(FolderCleaning, AMissingFolderIsNothingToDo)
{
    testing_support::TemporaryFolder root;
    platform::clearFolderKeepingHidden(root / "missing");
    EXPECT_FALSE(fs::exists(root / "missing"));
}
