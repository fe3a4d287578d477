#pragma once

// The design page's Stitches view: the stitch-out of the open design for the current settings, a
// slider that replays the sewing order stitch by stitch, and the sewing report beside it.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "open/OpenDesign.h"
#include "pictures/StitchOut.h"
#include "window/SewnDesign.h"

class QCheckBox;
class QLabel;
class QSlider;
class QTimer;

namespace moraveen {

class FitImage;

// What the view shows: the pattern the machine would sew, its fabric and the report's text.
struct Sewing {
  std::shared_ptr<const EmbPattern> pattern;  // null: no design is open
  TAlphaColor fabric = 0;
  double threadWidthMm = 0;  // how wide each stitch is drawn
  QString report;            // rich text
};

// What the view shows of a design sewn: its pattern on the design's fabric, drawn `threadWidthMm`
// wide, and its report.
Sewing SewingOf(const SewnDesign& sewn, const xkvFile& design, double threadWidthMm);

// The sewing of a written embroidery file: the pattern it holds on white, drawn with the machine's
// thread width (the file stores none), and the report of its records. Throws Error for a file that
// cannot be read.
Sewing SewingOfFile(const std::string& fileName, double threadWidthMm);

class StitchView : public QWidget {
  Q_OBJECT

 public:
  // `source` builds the sewing for the design and settings of the moment; an Error it throws is
  // shown in place of the picture.
  explicit StitchView(std::function<Sewing()> source, QWidget* parent = nullptr);
  ~StitchView() override;

  // The design or the settings changed: drawn again now when the view is shown, else when it is
  // next shown.
  void Invalidate();

  // Stitches in sewing order, and how many of them the picture shows.
  std::int64_t StitchCount() const;
  std::int64_t ReplayedStitches() const;
  const QImage& Picture() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rebuild();
  void Redraw();
  void Replay(int stitches);
  void ShowProblem(const QString& text);

  std::function<Sewing()> source_;
  Sewing sewing_;
  std::unique_ptr<StitchOut> stitchOut_;
  // The points to draw for the first k stitches, k = 0 .. stitch count.
  std::vector<std::int32_t> pointsForStitches_;
  bool stale_ = true;

  FitImage* picture_ = nullptr;
  QLabel* problem_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* position_ = nullptr;
  QCheckBox* jumps_ = nullptr;
  QLabel* report_ = nullptr;
  QTimer* resized_ = nullptr;
};

}  // namespace moraveen
