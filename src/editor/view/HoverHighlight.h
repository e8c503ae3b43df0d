#pragma once
// HoverHighlight: a thin outline around the object under the pointer, drawn by a
// transparent child widget over the plan, so the plan widget paints as it always does
// and only the old and the new outline are repainted when the pointer moves on.
//
// No object pointer is kept: the outline is the object's bounds, taken when the pointer
// reaches it and again from the plan after objects change, so a deleted object leaves
// nothing behind.

#include <QRect>
#include <QWidget>

#include "editor/view/EditorTool.h"

namespace molvex {

class EditorDocument;
class TPlanObject;

class HoverHighlight : public QWidget, public EditorTool {
  Q_OBJECT

 public:
  explicit HoverHighlight(EditorDocument& document);

  // The outline drawn, in plan pixels; empty when the pointer is over no object.
  const QRect& Outline() const { return FOutline; }

  // It covers the plan, above the plan's other children.
  bool Notice(ToolSite site, QObject& receiver, QEvent& event) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Show(TPlanObject* object);

  EditorDocument& FDocument;
  QRect FOutline;
};

}  // namespace molvex
