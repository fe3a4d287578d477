#pragma once

// The window's modal questions: open and save dialogs and the message box. The window asks them
// through this seam so that tests can answer without a screen.

#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace moraveen {

struct FileDialogOptions {
  std::vector<std::string> filters;  // Qt syntax: "Name (*.ext)"
  int selectedFilter = 0;
  std::string defaultSuffix;  // without the dot; empty: none
  std::string proposedFile;   // empty: none
  std::string initialFolder;  // empty: the platform's choice
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // The chosen file's full path, or nothing when the user cancels.
  virtual std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) = 0;
  // A modal box with the text and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
};

// The real dialogs, parented to the main window. Without a proposed file or initial folder the
// open dialog starts where the last one ended.
class QtDialogs : public IDialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> AskOpenFileName(const FileDialogOptions& options) override;
  std::optional<std::string> AskSaveFileName(const FileDialogOptions& options) override;
  void ShowMessage(const std::string& text) override;

 private:
  std::optional<std::string> Run(bool save, const FileDialogOptions& options);

  QWidget* parent_;
  std::string lastFolder_;
};

// Applies the options to a dialog. A save dialog appends the extension of the filter that is
// selected when the user types none, not always the first one.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogOptions& options);

// The extension of a Qt filter's first pattern without the dot: "PEC (*.pec)" -> "pec".
std::string FilterSuffix(const std::string& filter);

}  // namespace moraveen
