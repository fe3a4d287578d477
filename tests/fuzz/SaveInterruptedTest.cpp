// A save that is interrupted loses nothing and leaves nothing behind: the embroidery file and the
// settings file are either the old file or the complete new one, and no temporary file remains.
// Each case runs the save in a child process: under a file-size limit (whose signal would kill a
// program that does not expect it), or killed by a signal while it writes.

#include <gtest/gtest.h>

#if defined(__unix__)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/StagedFile.h"
#include "settings/uTargetCore.h"
#include "support/SavedFiles.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr rlim_t kFileSizeLimit = 64;  // bytes; every new file below is larger
constexpr int kSaveReportedAnError = 3;

using test::HasTemporaryFile;
constexpr auto ReadAll = test::ReadAllBytes;

// The child's exit status: 0 when every save succeeded, kSaveReportedAnError when one threw.
int RunChild(const std::function<void()>& body) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  try {
    body();
  } catch (const Error&) {
    return kSaveReportedAnError;
  } catch (...) {
    return 1;
  }
  return 0;
}

// Saves under a file-size limit with the signal's default action, which would kill a program.
int SaveUnderFileSizeLimit(const std::function<void()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit small{kFileSizeLimit, kFileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &small);
    signal(SIGXFSZ, SIG_DFL);
    _exit(RunChild(save));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Saves over and over and sends `signal` as soon as a temporary file shows that a save is under way.
int SaveUntilSignalled(const std::function<void()>& save, const fs::path& folder, int signal) {
  const pid_t child = fork();
  if (child == 0) {
    _exit(RunChild([&] {
      for (;;) save();
    }));
  }
  return test::SignalWhileSaving(child, folder, signal);
}

class SaveInterruptedTest : public ::testing::Test {
 protected:
  test::TempFolder root;
  fs::path folder = root.path() / "Moraveen";
};

TEST_F(SaveInterruptedTest, FileSizeLimitIsAWriteErrorThatKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* name;
    bool settings;  // the settings store, else an embroidery file
  };
  for (const Case& c : {Case{"embroidery file", false}, Case{"settings file", true}}) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder);
    const fs::path target = folder / (c.settings ? "Config.cfg" : "rose.pes");
    TSettingsStore store(root.path());
    std::function<void()> save;
    if (c.settings) {
      ASSERT_NO_THROW(store.Start());
      store.SaveSettings();
      store.TargetSettings()->SetWidthOfCrosses(7.5f);
      save = [&] { store.SaveSettings(); };
    } else {
      std::ofstream(target, std::ios::binary) << "old embroidery";
      save = [&] { SaveFileAtomically(target, Bytes(1 << 20, 0xAB)); };
    }
    const Bytes before = ReadAll(target);
    ASSERT_GT(before.size(), 0u);

    const int status = SaveUnderFileSizeLimit(save);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kSaveReportedAnError);
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_FALSE(HasTemporaryFile(folder));

    save();
    if (c.settings) {
      ASSERT_TRUE(ReadSettingsFile(target).has_value());
      EXPECT_EQ(ReadSettingsFile(target)->WidthOfCrosses(), 7.5f);
    } else {
      EXPECT_EQ(ReadAll(target), Bytes(1 << 20, 0xAB));
    }
  }
}

TEST_F(SaveInterruptedTest, InterruptOrTerminationEndsTheProgramButRemovesTheTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    fs::create_directories(folder);
    const fs::path target = folder / "rose.pes";
    std::ofstream(target, std::ios::binary) << "old embroidery";
    const Bytes before = ReadAll(target);
    const Bytes after(64 << 20, 0xCD);

    const int status = SaveUntilSignalled([&] { SaveFileAtomically(target, after); }, folder, signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(HasTemporaryFile(folder));
    const Bytes now = ReadAll(target);
    EXPECT_TRUE(now == before || now == after) << "the target holds " << now.size() << " bytes";
  }
}

// A split holds every part staged until all are encoded: hundreds of temporary files at once.
TEST_F(SaveInterruptedTest, ATerminationRemovesEveryTemporaryFileHoweverManyAreOpen) {
  fs::create_directories(folder);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::unique_ptr<StagedFile>> parts;
    for (int k = 0; k < 600; ++k)
      parts.push_back(std::make_unique<StagedFile>(folder / ("part" + std::to_string(k) + ".pes")));
    ::raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(HasTemporaryFile(folder));
}

}  // namespace
}  // namespace moraveen

#endif  // __unix__
