// Reading and saving whole files: only regular files of bounded size are read, only regular,
// writable files and the user's own links are replaced, and an input is never written over.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "support/OtherUser.h"
#include "support/SavedFiles.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::HasTemporaryFile;
constexpr auto ReadAll = test::ReadAllBytes;

// Runs the action and returns the what() text of any Error it throws, or "no error" if it returns
// normally. Other exception types are not caught and reach the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

class FileBytesTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temp folder holding a subfolder and, except on Windows, a named pipe
  // with mode 0600.
  FileBytesTest() {
    fs::create_directory(folder);
#ifndef _WIN32
    mkfifo(pipe.c_str(), 0600);
#endif
  }
  // temp is declared first because folder and pipe are built from it, and members are initialised
  // in declaration order.
  test::TempFolder temp;
  fs::path folder = temp / "folder";
  fs::path pipe = temp / "pipe";
};

// Opening a pipe with no writer for reading would block, and /dev/zero never ends. Both must
// therefore be refused by their file type before any read starts.
TEST_F(FileBytesTest, OnlyRegularFilesAreReadAndNothingWaitsOrGrows) {
  struct Case {
    const char* name;
    fs::path path;
    std::string message;
  };
  std::vector<Case> cases = {
      {"folder", folder, folder.string() + ": a folder, not a regular file; nothing was read"},
      {"missing file", temp / "missing",
       (temp / "missing").string() + ": cannot open: No such file or directory"},
  };
#ifndef _WIN32
  cases.push_back(
      {"pipe without a writer", pipe, pipe.string() + ": a pipe, not a regular file; nothing was read"});
  cases.push_back(
      {"endless device", "/dev/zero", "/dev/zero: a device, not a regular file; nothing was read"});
#endif
  for (const Case& c : cases) {
    // The limit is 1 << 20 = 1048576 bytes. "design file" is the kind of file that size messages
    // name.
    EXPECT_EQ(MessageOf([&] { ReadFileBytes(c.path, 1 << 20, "design file"); }), c.message) << c.name;
  }
}

// An 8-byte file is read with a limit of 8 and refused with a limit of 7, so the limit is
// inclusive.
TEST_F(FileBytesTest, SizeIsCheckedBeforeAnythingIsAllocated) {
  const fs::path exact = temp.Write("exact", "12345678");
  EXPECT_EQ(ReadFileBytes(exact, 8, "settings file"), Bytes({'1', '2', '3', '4', '5', '6', '7', '8'}));
  EXPECT_EQ(MessageOf([&] { ReadFileBytes(exact, 7, "settings file"); }),
            exact.string() + ": settings file of 8 bytes is larger than 7 bytes, the most that is read");

  // A sparse file one byte past 4 GiB: refused from its size alone, which no 32-bit count holds
  // (cut to 32 bits it would read as 1 byte). Small enough for a disk that fills sparse files.
  const fs::path huge = temp / "huge.xkv";
  std::ofstream(huge).close();
  // (4 << 30) + 1 = 4294967297 bytes, which matches the number in the expected message.
  fs::resize_file(huge, (std::uintmax_t{4} << 30) + 1);
  EXPECT_EQ(MessageOf([&] { ReadFileBytes(huge, 1 << 20, "design file"); }),
            huge.string() +
                ": design file of 4294967297 bytes is larger than 1048576 bytes, the most that is read");
}

TEST_F(FileBytesTest, TargetsThatAreNotWritableRegularFilesAreNeverReplaced) {
  const fs::path readOnly = temp.Write("read-only.pes", "old");
  // Every write bit is cleared, so saving must stop with the read-only reason.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    const char* name;
    fs::path target;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"folder", folder, "it is a folder, not a regular file; nothing was written"},
      {"read-only file", readOnly, "the file is read-only; nothing was written"},
  };
#ifndef _WIN32
  cases.push_back({"pipe", pipe, "it is a pipe, not a regular file; nothing was written"});
  cases.push_back({"full device", "/dev/full", "it is a device, not a regular file; nothing was written"});
#endif
  for (const Case& c : cases) {
    // Every refusal has the form Cannot write the file "<target>": <reason>.
    EXPECT_EQ(MessageOf([&] {
                SaveFileAtomically(c.target, Bytes{1, 2, 3});
              }),
              "Cannot write the file \"" + c.target.string() + "\": " + c.reason)
        << c.name;
  }
  // After the refusals, each target is still what it was and no temporary file from the save is
  // left in the folder.
  EXPECT_TRUE(fs::is_directory(folder));
#ifndef _WIN32
  EXPECT_TRUE(fs::is_fifo(pipe));
#endif
  EXPECT_EQ(ReadAll(readOnly), Bytes({'o', 'l', 'd'}));
  EXPECT_FALSE(HasTemporaryFile(temp.path()));
}

#ifndef _WIN32
// Symbolic links need a privilege on Windows.
TEST_F(FileBytesTest, AnOwnLinkIsReplacedAndTheFileItNamedIsKept) {
  // Three links are set up: one to an existing file, one dangling, and one to a device. Saving
  // through each must turn the link itself into a regular file holding the new bytes.
  fs::create_directory(temp / "real");
  const fs::path real = temp.Write("real/rose.pes", "old");
  const fs::path link = temp / "rose.pes";
  // A relative link target resolves from the link's own folder, so this names temp/real/rose.pes.
  fs::create_symlink("real/rose.pes", link);
  const fs::path dangling = temp / "new.pes";
  fs::create_symlink("real/new.pes", dangling);
  const fs::path device = temp / "full.pes";
  // Because the link is replaced rather than followed, nothing is written into /dev/full.
  fs::create_symlink("/dev/full", device);

  for (const fs::path& target : {link, dangling, device}) {
    SaveFileAtomically(target, Bytes{7, 8});
    EXPECT_FALSE(fs::is_symlink(target)) << target;
    EXPECT_EQ(ReadAll(target), Bytes({7, 8})) << target;
  }
  // The file the link named keeps "old", and the dangling link's target is never created.
  EXPECT_EQ(ReadAll(real), Bytes({'o', 'l', 'd'}));
  EXPECT_FALSE(fs::exists(temp / "real" / "new.pes"));
  EXPECT_FALSE(HasTemporaryFile(temp.path()));
}

// Another user plants links in a folder everybody may write to, as /tmp is.
TEST_F(FileBytesTest, AnotherUsersLinkInASharedFolderIsRefusedAndNothingChanges) {
  // Making a link owned by another user needs root, so the test is skipped otherwise.
  if (!test::CanActAsAnotherUser()) GTEST_SKIP() << "a link owned by another user can only be made as root";
  const fs::path shared = test::StickySharedFolder(temp);
  const fs::path mine = temp.Write("mine.txt", "keep");
  const fs::path link = shared / "rose.dst";
  test::PlantForeignLink(mine, link);

  // The refusal names the link's owner, and the link, the file it points to and the folder stay as
  // they were.
  EXPECT_EQ(MessageOf([&] { SaveFileAtomically(link, Bytes{1}); }),
            "Cannot write the file \"" + link.string() + "\": it is a symbolic link owned by " +
                test::ForeignUserName() + "; nothing was written");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(mine), Bytes({'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(HasTemporaryFile(shared));
}
#endif

// A hard link, a path through "..", a relative path and a symbolic link all reach the same file.
// Comparing names alone would miss at least the hard link, so every one of them must be refused.
TEST_F(FileBytesTest, AnOutputThatIsTheInputIsRefusedWhateverItsName) {
  const fs::path design = temp.Write("rose.xkv", "design");
  fs::create_hard_link(design, temp / "hard.pes");
  std::vector<fs::path> outputs = {design, temp / "hard.pes", temp / "folder" / ".." / "rose.xkv"};
  // A relative name reaches the file only from the same drive.
  if (const fs::path relative = fs::relative(design, fs::current_path()); !relative.empty())
    outputs.push_back(relative);
#ifndef _WIN32
  fs::create_symlink(design, temp / "soft.pes");
  outputs.push_back(temp / "soft.pes");
#endif
  for (const fs::path& output : outputs) {
    EXPECT_EQ(MessageOf([&] { RefuseToOverwriteInput(output, design); }),
              "Cannot write the file \"" + output.string() + "\": it is the input " + design.string() +
                  "; nothing was written");
  }
  // An output that is a different file passes, and so does one whose input does not exist.
  EXPECT_EQ(MessageOf([&] { RefuseToOverwriteInput(temp / "rose.pes", design); }), "no error");
  EXPECT_EQ(MessageOf([&] { RefuseToOverwriteInput(temp / "missing.pes", temp / "missing.xkv"); }),
            "no error");
}

}  // namespace
}  // namespace moraveen
