#pragma once

// The line below the design that says what Convert wrote, with a button that shows the file's
// folder in the file manager; at start, the options file that could not be read.

#include <QFrame>
#include <filesystem>
#include <functional>

#include "output/WriteEmbFile.h"

class QLabel;
class QPushButton;

namespace moraveen {

// "Wrote rose.pes: 1234 stitches, 5 colours, 45.2 × 30.1 mm".
QString WrittenText(const std::filesystem::path& file, const ConversionSummary& summary);

class ConvertStatus : public QFrame {
  Q_OBJECT

 public:
  using FolderOpener = std::function<void(const std::filesystem::path& folder)>;

  // Without an opener the folder goes to the desktop's file manager.
  explicit ConvertStatus(FolderOpener opener, QWidget* parent = nullptr);

  void ShowWritten(const std::filesystem::path& file, const ConversionSummary& summary);
  // A line the user should see that is about no written file, e.g. options that were set aside.
  void ShowNote(const QString& text);
  QString Text() const;

 private:
  FolderOpener opener_;
  std::filesystem::path folder_;
  QLabel* text_ = nullptr;
  QPushButton* showFolder_ = nullptr;
};

}  // namespace moraveen
