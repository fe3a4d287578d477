#pragma once

// The design page's Stitches view: the stitch-out of the open design for the current settings, to
// zoom into and pan, a replay of the sewing order that steps by stitch, jump or colour stop with the
// needle marked, and the sewing report with its colour stops beside it.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/SewingReport.h"
#include "stitches/Interfaces.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QSlider;
class QToolButton;

namespace moraveen {

struct EmbroideryFile;

class StitchCanvas;
struct SewnDesign;
class xkvFile;

// What the view shows: the pattern the machine would sew, its fabric and its report.
struct Sewing {
  std::shared_ptr<const EmbPattern> pattern;  // null: nothing to show
  TAlphaColor fabric = 0;
  double threadWidthMm = 0;  // how wide each stitch is drawn
  SewingReport report;
  bool underWay = false;  // the design is still being sewn
};

// What the view shows of a design sewn: its pattern on the design's fabric, drawn `threadWidthMm`
// wide, and its report.
Sewing SewingOf(const SewnDesign& sewn, const xkvFile& design, double threadWidthMm);

// The sewing of a written embroidery file: the pattern it holds on white, drawn with the machine's
// thread width (the file stores none), and the report of its records.
Sewing SewingOfFile(const EmbroideryFile& file, double threadWidthMm);

class StitchView : public QWidget {
  Q_OBJECT

 public:
  // `source` gives the sewing for the design and settings of the moment; an Error it throws is
  // shown in place of the picture.
  explicit StitchView(std::function<Sewing()> source, QWidget* parent = nullptr);
  ~StitchView() override;

  // The design, the settings or the sewing changed: shown again now when the view is shown, else
  // when it is next shown.
  void Invalidate();

  // Stitches in sewing order, and how many of them the picture shows.
  std::int64_t StitchCount() const;
  std::int64_t ReplayedStitches() const;
  // The colour stop the needle is in (0 for the first), when a pattern is shown.
  std::optional<int> CurrentStop() const;
  const QImage& Picture() const;
  StitchCanvas* Canvas() const { return canvas_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Rebuild();
  void ShowPattern();
  void Replay(int stitches);
  void ShowProblem(const QString& text);
  void StepTo(std::int64_t stitches);
  QString Describe(std::int32_t point) const;
  int StopOfStitches(std::int64_t stitches) const;
  QToolButton* AddButton(const QString& text, const QString& objectName, const QString& name,
                         const QKeySequence& keys);

  std::function<Sewing()> source_;
  Sewing sewing_;
  // The points to draw for the first k stitches, k = 0 .. stitch count.
  std::vector<std::int32_t> pointsForStitches_;
  // Stitches sewn at the end of each colour stop, and before each jump.
  std::vector<std::int64_t> stopEnds_;
  std::vector<std::int64_t> jumpsAfter_;
  bool stale_ = true;

  StitchCanvas* canvas_ = nullptr;
  QLabel* problem_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* position_ = nullptr;
  QCheckBox* jumps_ = nullptr;
  QLabel* report_ = nullptr;
  QListWidget* stops_ = nullptr;
};

}  // namespace moraveen
