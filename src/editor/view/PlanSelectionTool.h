#pragma once
// Pointer aids of the editor over the plan widget, kept out of the widget so that other
// hosts see it unchanged: a rubber band on empty space selects the objects it encloses
// in the current layer (Shift adds them to the selection), and a drag cancelled with
// Escape ignores the pointer until the button is released.

#include <QObject>
#include <QPoint>
#include <QRect>

class QRubberBand;

namespace molvex {

class EditorDocument;
class TMolvexPlan;

class TPlanSelectionTool : public QObject {
  Q_OBJECT

 public:
  explicit TPlanSelectionTool(EditorDocument& document);

  // Escape: a drag in progress puts its objects back; true when there was one.
  bool CancelDrag();
  // The objects a band over the rectangle (plan pixels) selects: top-level objects of the
  // current layer lying wholly inside it.
  QList<class TPlanObject*> ObjectsInside(const QRect& area) const;
  bool BandShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Press(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  bool Move(const QPoint& pos);
  bool Release(const QPoint& pos, Qt::KeyboardModifiers modifiers);
  bool MayBand() const;

  EditorDocument& FDocument;
  TMolvexPlan& FPlan;
  QRubberBand* FBand = nullptr;
  bool FBandArmed = false;
  QPoint FBandOrigin;
  bool FIgnoreUntilRelease = false;
};

}  // namespace molvex
