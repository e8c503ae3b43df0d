#pragma once
// TBlinkParamsForm: what an object's blinking alternates with (a pen, a brush, a picture,
// a font or a caption), asked before the animation starts. The caller offers the blink
// types and fills the pages; the page of the chosen type holds the answer.

#include <QDialog>
#include <QLabel>
#include <functional>

#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace molvex {

class EditorDialogs;
class TStyleCombo;

// A panel that answers a click (the colour and font panels).
class TClickPanel : public QLabel {
 public:
  explicit TClickPanel(QWidget* parent);
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A surface painted by its owner (the previews and the picture view).
class TPaintBox : public QWidget {
 public:
  explicit TPaintBox(QWidget* parent) : QWidget(parent) {}
  std::function<void(QPainter& painter)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TBlinkParamsForm : public QDialog {
 public:
  TBlinkParamsForm(EditorDialogs& dialogs, QWidget* parent);

  // The page captions, which are also the type words the caller offers.
  static const QStringList& PageCaptions();

  QComboBox* BlinkTypeCombo;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QStackedWidget* BlinkNotebook;
  TClickPanel* PenColorPanel;
  QSpinBox* PenWidthEdit;
  TStyleCombo* PenStyleCombo;
  TPaintBox* PenPaintBox;
  TClickPanel* BrushColorPanel;
  TStyleCombo* BrushStyleCombo;
  TPaintBox* BrushPaintBox;
  TPaintBox* BlinkImage;
  QPushButton* SelectPictureButton;
  TClickPanel* FontPanel;
  QLineEdit* TextEdit;

  // ---- the pages' values ----
  // A style the list does not hold is kept as it came until another item is chosen.
  void SetPen(const TPen& pen);
  ColorValue PenColor() const { return FPenColor; }
  int PenWidth() const;
  quint8 PenStyle() const;
  void SetBrush(const TBrush& brush);
  ColorValue BrushColor() const { return FBrushColor; }
  quint8 BrushStyle() const;
  void SetPicture(const Picture& picture);
  const Picture& GetPicture() const { return FPicture; }
  void SetBlinkFont(const TFont& font);
  const TFont& BlinkFont() const { return FFont; }
  void SetCaption(const QString& text);
  QString Caption() const;
  // The type word chosen in the list; empty when none is offered.
  QString BlinkType() const;

  // ---- handlers ----
  void FormShow();
  void BlinkTypeComboClick();
  void PenColorPanelClick();
  void BrushColorPanelClick();
  void FontPanelClick();
  void SelectPictureButtonClick();
  void PenPaintBoxPaint(QPainter& painter);
  void BrushPaintBoxPaint(QPainter& painter);
  void BlinkImagePaint(QPainter& painter);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* NewPage(const QString& caption);
  void ShowColor(TClickPanel* panel, ColorValue color);
  bool PickColor(ColorValue& color);

  EditorDialogs& FDialogs;
  ColorValue FPenColor = 0;
  ColorValue FBrushColor = 0xFFFFFF;
  quint8 FPenStyle = 0;
  quint8 FBrushStyle = 0;
  Picture FPicture;
  TFont FFont;
};

}  // namespace molvex
