#pragma once
// CancelledDrag: once a drag on the plan was cancelled (Escape, or the armed tool
// changed under it), the rest of it reaches neither the later tools nor the plan: moves
// and the release are dropped until the left button goes up, and other buttons pressed
// meanwhile change nothing. A new left press ends it.

#include <QObject>

#include "editor/view/EditorTool.h"

namespace molvex {

class CancelledDrag : public QObject, public EditorTool {
  Q_OBJECT

 public:
  explicit CancelledDrag(QObject* parent);

  // The pointer is ignored from now until the left button is released.
  void Start() { FIgnoring = true; }
  bool Ignoring() const { return FIgnoring; }

  bool Press(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;

 private:
  bool FIgnoring = false;
};

}  // namespace molvex
