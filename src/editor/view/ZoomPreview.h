#pragma once
// ZoomPreview: on a big plan a full paint takes a good part of a second, too slow to
// follow the wheel. While zoom steps come, the plan is shown as the picture the window
// showed before the first step, stretched to the new size; a moment after the last
// step (or at the first click, key, scroll or pan) the plan is painted for real. Small plans are
// always painted for real.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include "editor/view/EditorTool.h"

namespace molvex {

class TMolvexPlan;

// Plans with fewer objects paint fast enough to follow every step.
inline constexpr int kZoomPreviewMinObjects = 20'000;
// How long after the last step the real paint comes.
inline constexpr int kZoomPreviewSettleMs = 250;

class ZoomPreview : public QObject, public EditorTool {
  Q_OBJECT

 public:
  ZoomPreview(TMolvexPlan& plan, QObject* parent);

  // Around a change of the plan widget's size by a zoom step.
  void BeforeZoom();
  void AfterZoom();
  // The real paint now.
  void Settle();
  bool Active() const { return FActive; }

  // While the picture shows, it paints the plan; a press or a key settles it.
  bool Press(ToolSite site, QMouseEvent& event) override;
  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Key(QObject& receiver, QKeyEvent& event) override;
  bool Notice(ToolSite site, QObject& receiver, QEvent& event) override;

 private:
  void PaintPreview(const QRect& area);

  TMolvexPlan& FPlan;
  QTimer FSettle;
  QImage FPicture;
  QRect FPictureArea;  // the plan pixels the picture shows, at FPictureSize
  QSize FPictureSize;  // the plan widget's size when the picture was taken
  bool FActive = false;
};

}  // namespace molvex
