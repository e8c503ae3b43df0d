#pragma once
// TStyleStrip: the style strip above the plan: font, line, brush, scale and transparency.
// Its controls change the plan's defaults (what new objects copy) and, in select mode,
// the active object; they show the object the user clicks.

#include <QList>
#include <QSize>
#include <QWidget>

#include "platform/drawing/GdiTypes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class QToolButton;

namespace molvex {

class EditorDocument;
class TColorBox;
class TPlanObject;
class TPlanText;
class TSelectionEdit;
class TStyleCombo;

class TStyleStrip : public QWidget {
  Q_OBJECT

 public:
  TStyleStrip(EditorDocument& document, QWidget* parent = nullptr);

  QGroupBox* FontGroup = nullptr;
  QComboBox* FontCombo = nullptr;
  QSpinBox* FontSizeEdit = nullptr;
  QToolButton* FontBoldButton = nullptr;
  QToolButton* FontItalicButton = nullptr;
  QToolButton* FontUnderlineButton = nullptr;
  TColorBox* FontColorPanel = nullptr;
  QGroupBox* LineGroup = nullptr;
  TStyleCombo* PenStyleCombo = nullptr;
  QSpinBox* PenWidthEdit = nullptr;
  QGroupBox* BrushGroup = nullptr;
  TStyleCombo* BrushStyleCombo = nullptr;
  QGroupBox* ScaleGroup = nullptr;
  QSpinBox* ScaleXEdit = nullptr;
  QSpinBox* ScaleYEdit = nullptr;
  QCheckBox* TransparentCheck = nullptr;

 private:
  void BuildFontGroup();
  void BuildLineGroup();
  void BuildBrushGroup();
  void BuildScaleGroup();
  void ShowStartValues();
  void ConnectHandlers();

  // ---- handlers ----
  void PenStyleComboClick(int index);
  void PenWidthEditChange(int value);
  void BrushStyleComboClick(int index);
  void FontComboClick(int index);
  void FontSizeEditChange(int value);
  void FontBoldButtonClick();
  void FontColorPanelClick();
  void ScaleXEditChange(int value);
  void ScaleYEditChange(int value);
  void TransparentCheckClick(bool checked);

  // ---- following the document ----
  void ShowObject(TPlanObject* object);
  void ShowPlanValues();
  void FollowDefaults();
  void ShowFont(const TFont& font);
  void ShowFontName(const QString& name);
  void RepaintStyleCombos();
  // The texts an edit of the selection reaches, while the select tool is down.
  QList<TPlanText*> TextsInSelectMode(const TSelectionEdit& edit) const;

  EditorDocument& FDocument;
  // Set while values are shown from the plan: their edits' handlers would only write
  // them back (or a clamped copy of them).
  bool FReading = false;
  bool FApplying = false;  // a handler of the strip's own runs
  // The defaults as the strip last took them in.
  void NoteDefaults();
  TFont FSeenFont;
  TPen FSeenPen;
  TBrush FSeenBrush;
  QSize FSeenScale;
  // Set while a clicked object is shown: the handlers that run then set the defaults
  // only; the object keeps its own values.
  bool FShowingObject = false;
  // The font combo's entry for a font that is not installed, or -1.
  int FForeignFontItem = -1;
};

}  // namespace molvex
