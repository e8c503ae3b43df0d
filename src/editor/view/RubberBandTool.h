#pragma once
// RubberBandTool: in select mode a drag that starts on empty space draws a rubber band
// and selects the objects it encloses in the current layer (Shift adds them to the
// selection). The press itself still reaches the plan, which lets go of the active
// object; the band's moves and release do not.

#include <QObject>
#include <QPoint>
#include <QRect>

#include "editor/view/EditorTool.h"

class QRubberBand;

namespace molvex {

class CancelledDrag;
class EditorDocument;
class TMolvexPlan;
class TPlanObject;

class RubberBandTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  RubberBandTool(EditorDocument& document, CancelledDrag& cancelled, QObject* parent);

  // The objects a band over the rectangle (plan pixels) selects: top-level objects of the
  // current layer lying wholly inside it.
  QList<TPlanObject*> ObjectsInside(const QRect& area) const;
  bool BandShown() const;

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;
  // A band under way goes without selecting, and so does the rest of its drag.
  void Cancel() override;

 private:
  bool MayBand() const;

  EditorDocument& FDocument;
  TMolvexPlan& FPlan;
  CancelledDrag& FCancelled;
  QRubberBand* FBand = nullptr;
  bool FBandArmed = false;
  QPoint FBandOrigin;
};

}  // namespace molvex
