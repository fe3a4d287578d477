// The main window with an embroidery file open instead of a design: the file is shown in the
// Stitches view with its report, Convert writes it in another format, and the thread sheet is its own.

#include <filesystem>

#include "common/FileBytes.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "pictures/ThreadSheet.h"
#include "stitches/Interfaces.h"
#include "window/DesignPage.h"
#include "window/EmbroideryFiles.h"
#include "window/MainForm.h"

namespace moraveen {

void TFMain::ShowEmbroideryFile(const EmbroideryFile& file) {
  Sewing sewing = SewingOfFile(file, ThreadWidthMm());
  session_.Release();
  const std::string& fileName = file.fileName;
  openedEmbroidery_ = fileName;
  openedFileSewing_ = std::move(sewing);
  // The chart and the colour grid belong to designs.
  setWindowTitle(QString::fromStdString("Moraveen  " + fileName));
  tabImage->SetInfoBarVisible(false);
  tabImage->SetGridVisible(false);
  tabImage->SetGridRowCount(0);
  tabImage->OfferChart(false);
}

void TFMain::ConvertEmbroideryFile() {
  SaveDialog1.proposedFile = std::filesystem::path(openedEmbroidery_).replace_extension().string();
  const std::optional<std::string> fileName = dialogs_->AskSaveFileName(SaveDialog1);
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(openedEmbroidery_));
  WriteOutcome outcome;
  const std::string input = openedEmbroidery_;
  WorkOffThread([&] { outcome = WritePatternFile(*fileName, *ReadEmbFile(input)); });
  if (outcome == WriteOutcome::NoWriterForExtension) ShowMessage(NothingWrittenMessage(*fileName));
}

double TFMain::ThreadWidthMm() {
  const TTargetSettings* settings = store_.TargetSettings();
  return (settings ? *settings : DefaultTargetSettings()).ThreadThik();
}

void TFMain::SaveEmbroideryThreadSheet() {
  const TTargetSettings* settings = store_.TargetSettings();
  if (!settings) return;
  ThreadSheetDialog.proposedFile =
      std::filesystem::path(openedEmbroidery_).replace_extension(".pdf").string();
  const std::optional<std::string> fileName = dialogs_->AskSaveFileName(ThreadSheetDialog);
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(openedEmbroidery_));
  const std::string input = openedEmbroidery_;
  const double threadMm = settings->ThreadThik();
  WorkOffThread([&] { WriteFileThreadSheet(*fileName, ReadEmbroideryFile(input), threadMm); });
}

}  // namespace moraveen
