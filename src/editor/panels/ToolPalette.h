#pragma once
// TToolPalette: the tool palette: the select tool and one drawing tool per kind, the pen
// and brush colour boxes and the colour grid. The tools come from the kind registry
// (ToolTable.h); the colours go to the plan's default pen and brush and, in select
// mode, to the active object. What a finished drawing asks for is NewObjectSetup's.

#include <QFrame>
#include <vector>

#include "codecs/PlanUtils.h"
#include "editor/panels/ToolTable.h"

class QButtonGroup;
class QToolButton;

namespace molvex {

class EditorDocument;
class TColorBox;
class TColorGrid;
class TPlanObject;

class TToolPalette : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kButtonSide = 28;

  TToolPalette(EditorDocument& document, QWidget* parent = nullptr);

  // The buttons in palette order (the select tool first).
  const std::vector<TToolSpec>& Tools() const { return FTools; }
  // The button arming a kind; the select tool for none; nullptr for a kind without one.
  QToolButton* ToolButton(const TPlanObjectClass* kind) const;

  QButtonGroup* ToolGroup = nullptr;
  QToolButton* SelectButton = nullptr;
  QFrame* ColorBoxesPanel = nullptr;
  TColorBox* PenColorBox = nullptr;
  TColorBox* BrushColorBox = nullptr;
  TColorGrid* ColorGrid = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildTools();
  // The glyphs in the buttons' text colour of the palette now in use.
  void PaintGlyphs();
  void BuildColors(int top);
  void ToolClick(int index);
  void ShowTool(const TPlanObjectClass* kind);
  void PenColorBoxDblClick();
  void BrushColorBoxDblClick();
  void SetPenColor(ColorValue color);
  void SetBrushColor(ColorValue color);
  void ShowObject(TPlanObject* object);
  void FollowDefaults();
  void ShownObjectsGone();
  void NoteDefaults();

  EditorDocument& FDocument;
  std::vector<TToolSpec> FTools;
  std::vector<QToolButton*> FButtons;
  // The colour the colour dialog showed last: where its next use starts.
  ColorValue FColorDialogColor = 0;
  // The plan's default colours as last seen, to tell a change made elsewhere.
  ColorValue FSeenPenColor = 0;
  ColorValue FSeenBrushColor = 0;
};

}  // namespace molvex
