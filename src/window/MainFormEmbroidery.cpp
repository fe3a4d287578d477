// The main window with an embroidery file open instead of a design: the file is shown in the
// Stitches view with its report, Convert writes it in another format, and the thread sheet is its own.

#include <filesystem>

#include "common/FileBytes.h"
#include "hoops/HoopConversion.h"
#include "output/WriteEmbFile.h"
#include "pictures/ThreadSheet.h"
#include "stitches/Interfaces.h"
#include "window/ConvertStatus.h"
#include "window/DesignPage.h"
#include "window/EmbroideryFiles.h"
#include "window/MainForm.h"

namespace moraveen {

void TFMain::ShowEmbroideryFile(EmbroideryFile file) {
  Sewing sewing = SewingOfFile(file, ThreadWidthMm());
  session_.Release();
  openedEmbroidery_ = std::move(file);
  openedFileSewing_ = std::move(sewing);
  // The chart and the colour grid belong to designs.
  setWindowTitle(QString::fromStdString("Moraveen  " + openedEmbroidery_->fileName));
  tabImage->SetInfoBarVisible(false);
  tabImage->SetGridVisible(false);
  tabImage->SetGridRowCount(0);
  tabImage->OfferChart(false);
}

void TFMain::ConvertEmbroideryFile() {
  const EmbroideryFile& input = *openedEmbroidery_;
  SaveDialog1.proposedFile = std::filesystem::path(input.fileName).replace_extension().string();
  const std::optional<std::string> fileName = dialogs_->AskSaveFileName(SaveDialog1);
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(input.fileName));
  // Fitted to the chosen hoop as the command line does. The bytes read at the open are decoded
  // again, since encoding prepares the pattern for its writer in place while the view keeps drawing
  // the one it has; a close or an open waits for the work.
  const std::optional<Hoop> hoop = conversionOptions_.Value().hoop.hoop;
  std::optional<HoopedFile> file;
  WorkOffThread([&] {
    file = EncodePatternForHoop(*fileName, *input.format->read(input.bytes, input.fileName), hoop,
                                Encoded::BesideTarget);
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
  const EmbroideryFile& input = *openedEmbroidery_;
  ThreadSheetDialog.proposedFile = std::filesystem::path(input.fileName).replace_extension(".pdf").string();
  const std::optional<std::string> fileName = dialogs_->AskSaveFileName(ThreadSheetDialog);
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(input.fileName));
  const double threadMm = settings->ThreadThik();
  WorkOffThread([&] { WriteFileThreadSheet(*fileName, input, threadMm); });
}

}  // namespace moraveen
