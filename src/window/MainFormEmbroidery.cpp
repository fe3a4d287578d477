// The main window with an embroidery file open instead of a design: the file is shown in the
// Stitches view with its report, Convert writes it in another format, and the thread sheet is its own.

#include <filesystem>

#include "common/FileBytes.h"
#include "hoops/HoopConversion.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "pictures/ThreadSheet.h"
#include "stitches/Interfaces.h"
#include "window/ConvertStatus.h"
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
  // Fitted to the chosen hoop as the command line does; a fresh read, since encoding prepares the
  // pattern for its writer in place while the view keeps drawing the one it has.
  const std::string input = openedEmbroidery_;
  const std::optional<Hoop> hoop = conversionOptions_.Value().hoop.hoop;
  std::optional<HoopedFile> file;
  WorkOffThread([&] {
    file = EncodePatternForHoop(*fileName, *ReadEmbFile(input), hoop, Encoded::BesideTarget);
    if (file) SaveHoopedFiles({*file});
  });
  if (!file) {
    ShowMessage(NothingWrittenMessage(*fileName));
    return;
  }
  tabImage->Status().ShowWritten(PathFromUtf8(*fileName), file->summary);
  if (!file->fit.fits) {
    ShowMessage(*fileName + " was written, but the stitches span " + MillimetreText(file->WidthMm()) + " x " +
                MillimetreText(file->HeightMm()) + " mm and " + FitText(file->fit) + ".");
  }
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
