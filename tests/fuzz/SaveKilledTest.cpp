// A program killed in the middle of a save loses nothing: the embroidery file and the settings
// file are either the old file or the complete new one. A child process saves under a file-size
// limit whose signal kills it once the new file has grown that far, so it dies mid-write for
// certain. (Write failures that the save reports are tested with the writers and the store.)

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
#include <string>
#include <vector>

#include "app/uTargetCore.h"
#include "design/FileBytes.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr rlim_t kFileSizeLimit = 64;  // bytes; every new file below is larger

Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct NullHost : ISettingsHost {
  void ShowMessage(const std::string&) override {}
  void CloseMainWindow() override {}
};

// Runs `save` in a child that is killed as soon as a file it writes grows beyond kFileSizeLimit;
// returns its wait status.
int SaveInDyingChild(const std::function<void()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small{kFileSizeLimit, kFileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &small);
    signal(SIGXFSZ, SIG_DFL);
    try {
      save();
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

struct SaveCase {
  const char* name;
  bool settings;  // the settings store, else an embroidery file
};

class SaveKilledTest : public ::testing::TestWithParam<SaveCase> {
 protected:
  test::TempFolder root;
  fs::path folder = root.path() / "Moraveen";
};

TEST_P(SaveKilledTest, OldFileSurvivesAndTheNextSaveWorks) {
  const SaveCase& c = GetParam();
  fs::create_directories(folder);
  const fs::path target = folder / (c.settings ? "Config.cfg" : "rose.pes");
  NullHost host;
  TSettingsStore store(host, root.path());
  std::function<void()> save;
  if (c.settings) {
    ASSERT_TRUE(store.Start());
    store.SaveSettings();
    store.TargetSettings()->SetWidthOfCrosses(7.5f);
    save = [&] { store.SaveSettings(); };
  } else {
    std::ofstream(target, std::ios::binary) << "old embroidery";
    save = [&] { SaveFileAtomically(target, Bytes(1 << 20, 0xAB)); };
  }
  const Bytes before = ReadAll(target);
  ASSERT_GT(before.size(), 0u);

  const int status = SaveInDyingChild(save);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed while writing, status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadAll(target), before);

  save();
  EXPECT_NE(ReadAll(target), before);
  if (c.settings) {
    ASSERT_TRUE(ReadSettingsFile(target).has_value());
    EXPECT_EQ(ReadSettingsFile(target)->WidthOfCrosses(), 7.5f);
  } else {
    EXPECT_EQ(ReadAll(target), Bytes(1 << 20, 0xAB));
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveKilledTest,
                         ::testing::Values(SaveCase{"embroidery_file", false},
                                           SaveCase{"settings_file", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen

#endif  // __unix__
