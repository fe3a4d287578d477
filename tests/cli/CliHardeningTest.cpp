// The command line with hostile paths and outputs: inputs that are not regular files, outputs
// that must not be written, settings files that are not what they claim, output that cannot
// arrive. Each ends at once with exit 1 and a message, and nothing existing is damaged.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/OtherUser.h"
#include "support/SavedFiles.h"

namespace moraveen::test {
namespace {

// Adds a folder to the tiny design in the scratch folder and, on POSIX, a named pipe, made for
// each test so cases can point inputs, settings or outputs at them.
class CliHardeningTest : public CliTest {
 protected:
  CliHardeningTest() {
    fs::create_directory(folder);
#ifndef _WIN32
    // The pipe gets owner-only read and write, 0600.
    mkfifo(pipe.c_str(), 0600);
#endif
  }
  const fs::path folder = scratch / "folder";
  const fs::path pipe = scratch / "pipe";
};

// One command line expected to be refused. It holds a label for failure output, the arguments
// before WithLibrary appends the library folders, and a fragment the error text must contain.
struct Refusal {
  const char* what;
  std::vector<std::string> args;
  std::string message;
};

// Runs each case and requires exit status 1 and the fragment on standard error.
void ExpectRefusals(const TempFolder& scratch, const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    const CliResult result = RunCli(scratch, WithLibrary(c.args));
    EXPECT_EQ(result.status, 1) << c.what << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
    // args[1] is the path right after the command. For "info p" the error must not contain ": p:
    // p", which would mean a prefix repeated a path the message already named.
    EXPECT_EQ(result.err.find(": " + c.args[1] + ": " + c.args[1]), std::string::npos)
        << c.what << ": the path is printed twice: " << result.err;
  }
}

#ifndef _WIN32
// Pipes, devices and symbolic links as a POSIX system has them.
TEST_F(CliHardeningTest, InputsThatAreNotRegularFilesAreRefused) {
  const std::string out = (scratch / "out.pes").string();
  ExpectRefusals(
      scratch,
      {
          {"design is a pipe", {"info", pipe.string()}, pipe.string() + ": a pipe, not a regular file"},
          {"design is a folder",
           {"convert", folder.string(), "-o", out},
           folder.string() + ": a folder, not a regular file"},
          {"design is a device",
           {"preview", "/dev/zero", "-o", (scratch / "z.png").string()},
           "/dev/zero: a device, not a regular file"},
          {"settings are a pipe",
           {"convert", design.string(), "-o", out, "--settings", pipe.string()},
           pipe.string() + ": a pipe, not a regular file"},
          {"settings are a device",
           {"convert", design.string(), "-o", out, "--settings", "/dev/zero"},
           "/dev/zero: a device, not a regular file"},
          {"settings are a folder",
           {"convert", design.string(), "-o", out, "--settings", folder.string()},
           folder.string() + ": a folder, not a regular file"},
      });
  // No case may have created the output, not even an empty file.
  EXPECT_FALSE(fs::exists(out));
}
#endif

// A file given with --settings must be one JSON object with numbers where numbers belong and
// nothing after it. Each failure names the file's path.
TEST_F(CliHardeningTest, NamedSettingsFilesAreReadStrictly) {
  const std::string out = (scratch / "out.pes").string();
  // Valid JSON followed by a comment: the object itself parses, but the text does not end there.
  const fs::path trailing = scratch.Write("trailing.cfg", R"({"threadThik":0.3,"widthofCrosses":3} // note)");
  const fs::path wrongType = scratch.Write("type.cfg", R"({"threadThik":0.3,"widthofCrosses":"3"})");
  ExpectRefusals(scratch,
                 {
                     {"text after the object",
                      {"convert", design.string(), "-o", out, "--settings", trailing.string()},
                      trailing.string() + ": not a JSON settings object"},
                     {"wrong type",
                      {"convert", design.string(), "-o", out, "--settings", wrongType.string()},
                      wrongType.string() + ": \"widthofCrosses\" must be a number"},
                     {"missing file",
                      {"convert", design.string(), "-o", out, "--settings", (scratch / "none.cfg").string()},
                      "none.cfg: cannot open"},
                 });
  EXPECT_FALSE(fs::exists(out));
}

#ifndef _WIN32
// Each refused target must stay as it was: the pipe a pipe, the folder a folder, the read-only
// file still "old", and no temporary file left in scratch.
TEST_F(CliHardeningTest, OutputsThatAreNotWritableRegularFilesAreRefusedAndKept) {
  const fs::path readOnly = scratch.Write("read-only.pes", "old");
  // Owner-read only, so writing over it is refused although the file exists.
  fs::permissions(readOnly, fs::perms::owner_read);
  const fs::path folderPes = scratch / "folder.pes";
  fs::create_directory(folderPes);
  const fs::path pipePes = scratch / "pipe.pes";
  mkfifo(pipePes.c_str(), 0600);
  std::vector<Refusal> refusals = {
      {"convert to a pipe", {"convert", design.string(), "-o", pipePes.string()}, "pipe.pes\": it is a pipe"},
      {"convert to a folder", {"convert", design.string(), "-o", folderPes.string()}, "it is a folder"},
      {"convert over a read-only file",
       {"convert", design.string(), "-o", readOnly.string()},
       "the file is read-only"},
      {"preview to the full device",
       {"preview", design.string(), "-o", "/dev/full"},
       "\"/dev/full\": it is a device"},
      {"preview over a read-only file",
       {"preview", design.string(), "-o", readOnly.string()},
       "the file is read-only"},
  };
  // The full device under an output's name; a link to it would only be replaced.
  const fs::path devicePes = scratch / "full.pes";
  // Making a device node needs privilege, so this case is added only when mknod returns 0.
  if (mknod(devicePes.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    refusals.push_back({"convert to a device",
                        {"convert", design.string(), "-o", devicePes.string()},
                        "full.pes\": it is a device"});
  }
  ExpectRefusals(scratch, refusals);
  EXPECT_TRUE(fs::is_fifo(pipePes));
  EXPECT_TRUE(fs::is_directory(folderPes));
  EXPECT_EQ(ReadWhole(readOnly), "old");
  EXPECT_FALSE(HasTemporaryFile(scratch.path()));
}
#endif

// With -f pes and -d naming the design's own folder, the derived output is odd.pes, the input
// itself. Both that route and -o must be refused and leave the bytes unchanged.
TEST_F(CliHardeningTest, TheInputIsNeverWrittenOver) {
  const fs::path odd = scratch / "odd.pes";  // a design whose name has an output's extension
  fs::copy_file(design, odd);
  const std::string before = ReadWhole(odd);
  std::vector<Refusal> refusals = {
      {"-o names the design", {"convert", odd.string(), "-o", odd.string()}, "it is the input"},
      {"-d is the design's folder",
       {"convert", odd.string(), "-f", "pes", "-d", scratch.path().string()},
       "it is the input"},
  };
#ifdef MORAVEEN_PREVIEW
  // Added only in builds that define MORAVEEN_PREVIEW.
  refusals.push_back(
      {"preview over the design", {"preview", odd.string(), "-o", odd.string()}, "it is the input"});
#endif
  ExpectRefusals(scratch, refusals);
  EXPECT_EQ(ReadWhole(odd), before);
}

// Both designs map to out/x.pes. The first is written, and the second fails with a message naming
// the first's source. The file must match a lone conversion of a/x.xkv byte for byte.
TEST_F(CliHardeningTest, ABatchWhoseOutputsCollideKeepsTheFirstResult) {
  WriteDesignsOfOneOutput();
  fs::create_directories(scratch / "out");

  ASSERT_EQ(RunCli(scratch, WithLibrary({"convert", (scratch / "a" / "x.xkv").string(), "-o",
                                         (scratch / "alone.pes").string()}))
                .status,
            0);
  const CliResult batch = RunCli(
      scratch, WithLibrary({"convert", (scratch / "a" / "x.xkv").string(), (scratch / "b" / "x.xkv").string(),
                            "-f", "pes", "-d", (scratch / "out").string()}));
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.err.find((scratch / "b" / "x.xkv").string() + ": Cannot write the file"), std::string::npos)
      << batch.err;
  EXPECT_NE(batch.err.find("written from " + (scratch / "a" / "x.xkv").string()), std::string::npos)
      << batch.err;
  EXPECT_EQ(ReadWhole(scratch / "out" / "x.pes"), ReadWhole(scratch / "alone.pes"));
}

#ifndef _WIN32
// rose.pes is a link the test's own user made to kept.pes. Converting replaces the link with a
// regular file starting with #PES0001, and kept.pes still holds "mine".
TEST_F(CliHardeningTest, AnOwnLinkedOutputIsReplacedNotWrittenThrough) {
  const fs::path kept = scratch.Write("kept.pes", "mine");
  fs::create_symlink(kept, scratch / "rose.pes");
  ASSERT_EQ(RunCli(scratch, WithLibrary({"convert", design.string(), "-o", (scratch / "rose.pes").string()}))
                .status,
            0);
  EXPECT_FALSE(fs::is_symlink(scratch / "rose.pes"));
  EXPECT_EQ(ReadWhole(scratch / "rose.pes").substr(0, 8), "#PES0001");
  EXPECT_EQ(ReadWhole(kept), "mine");
}

// Runs only as root. The test plants a link owned by another user in a sticky shared folder,
// pointing at victim.txt under the name that -f dst and -d produce for the design.
TEST_F(CliHardeningTest, AnotherUsersLinkInASharedFolderIsRefusedWithItsOwner) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "a link owned by another user can only be made as root";
  const fs::path shared = StickySharedFolder(scratch);
  const fs::path victim = scratch.Write("victim.txt", "precious");
  PlantForeignLink(victim, shared / (design.stem().string() + ".dst"));

  const CliResult result =
      RunCli(scratch, WithLibrary({"convert", design.string(), "-f", "dst", "-d", shared.string()}));
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("it is a symbolic link owned by " + ForeignUserName()), std::string::npos)
      << result.err;
  EXPECT_EQ(ReadWhole(victim), "precious");
  // Besides a refusal naming the link's owner, the target keeps its text and no temporary file is
  // left in the shared folder.
  EXPECT_FALSE(HasTemporaryFile(shared));
}

TEST_F(CliHardeningTest, OutputThatCannotBeWrittenToStandardOutputFails) {
  // Standard output goes to /dev/full, where every write fails, so the info line cannot be
  // delivered and the run must exit 1.
  const CliResult info = RunCli(scratch, WithLibrary({"info", design.string()}), "/dev/full");
  EXPECT_EQ(info.status, 1);
  EXPECT_NE(info.err.find("moraveen-cli: standard output: cannot write"), std::string::npos) << info.err;
}
#endif

}  // namespace
}  // namespace moraveen::test
