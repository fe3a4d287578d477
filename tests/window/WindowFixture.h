#pragma once

// A main window on a scratch folder: its own settings folder, Velloran library folders with the
// default symbol set, design files built on demand, and dialogs answered by the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/DesignFileBuilder.h"
#include "window/DialogSeam.h"
#include "window/MainForm.h"

namespace moraveen::test {

class FakeDialogs : public IDialogs {
 public:
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::vector<FileDialogOptions> openRequests;
  std::vector<FileDialogOptions> saveRequests;
  std::vector<std::string> messages;

  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override {
    openRequests.push_back(options);
    return Answer(openAnswers, "open");
  }
  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override {
    saveRequests.push_back(options);
    return Answer(saveAnswers, "save");
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

 private:
  static std::optional<std::string> Answer(std::deque<std::optional<std::string>>& answers,
                                           const char* kind) {
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected " << kind << " dialog";
      return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Two colours on three by two cells: red twice in the top row, blue once below.
inline DesignFileBuilder TwoColourDesign() {
  return DesignFileBuilder()
      .Version(6)
      .Size(3, 2)
      .PaletteName("Test Palette")
      .CharsName("Standard Art Symbole")
      .FontName("BrandoviaArtSymbols")
      .Color("Red", "R1", 0xFF0000, 0)
      .Color("Blue", "B1", 0x0000FF, 1)
      .Cell(0, 0, 0)
      .Cell(1, 0, 0)
      .Cell(2, 1, 1);
}

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.isValid());
    // The one symbol set every open needs; no palettes.
    WriteFile(Library().characters / "standard.chr",
              "Standard Art Symbole\r\nStandard\r\nArial,0,0\r\n65\r\n66\r\n");
    std::filesystem::create_directories(Library().palettes);
  }

  std::filesystem::path Root() const { return scratch.path().toStdString(); }
  std::filesystem::path AppData() const { return Root() / "appdata"; }
  std::filesystem::path ConfigFile() const { return AppData() / "Moraveen" / "Config.cfg"; }
  std::filesystem::path OptionsFile() const { return AppData() / "Moraveen" / "Options.json"; }
  LibraryFolders Library() const { return {Root() / "Palettes", Root() / "Characters"}; }

  std::string WriteDesign(const std::string& name,
                          const DesignFileBuilder& builder = TwoColourDesign()) const {
    const auto path = Root() / "designs" / name;
    std::filesystem::create_directories(path.parent_path());
    builder.WriteTo(path);
    return path.string();
  }

  // A window that has been created and shown, as at program start.
  TFMain& ShowWindow(std::optional<std::filesystem::path> appData = std::nullopt) {
    window = std::make_unique<TFMain>(
        MainFormEnvironment{appData ? appData : AppData(), Library(), dialogs,
                            [this](const std::filesystem::path& folder) { shownFolders.push_back(folder); }});
    if (window->Started()) window->show();
    return *window;
  }

  void OpenDesign(const std::string& fileName) {
    dialogs->openAnswers.push_back(fileName);
    Click("btnOpen");
  }

  // The window sews the open design off its own thread: what shows the sewing waits for it.
  void WaitForSewing() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->SewingUnderWay(); }, 30000));
  }

  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  template <typename T>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir scratch;
  std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
  std::vector<std::filesystem::path> shownFolders;  // what "Show in folder" would have shown
  std::unique_ptr<TFMain> window;
};

}  // namespace moraveen::test
