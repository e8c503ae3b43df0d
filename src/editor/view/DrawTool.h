#pragma once
// DrawTool: while an object is being drawn (a drawing tool is armed), every pointer
// event on the plan places its points, snapped to the grid when the grid snaps; the
// tools after it (the rubber band, the select tool) never see them. It also says, for
// the status bar, what the next press does, from the armed kind's gesture and the
// points placed so far, and that a cancelled drawing can be brought back.

#include <QObject>
#include <QString>

#include "editor/view/EditorTool.h"

namespace molvex {

class EditorDocument;
class GridSnap;
class TMolvexPlan;
enum class TDrawGesture;

// What the next press does for a gesture after `placed` presses; empty for none.
QString DrawHint(TDrawGesture gesture, int placed);

class DrawTool : public QObject, public EditorTool {
  Q_OBJECT

 public:
  DrawTool(EditorDocument& document, GridSnap& snap, QObject* parent);

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;
  void Cancel() override;

  // What the next press does while a tool is armed; empty in select mode.
  QString Hint() const;
  // The hint, after the note of a drawing just cancelled until the next press.
  QString StatusText() const;

 signals:
  void StatusTextChanged(const QString& text);

 private:
  bool Feed(ToolSite site, QMouseEvent& event);
  void Update();

  EditorDocument& FDocument;
  TMolvexPlan& FPlan;
  GridSnap& FSnap;
  QString FNote;
  QString FShown;
};

}  // namespace molvex
