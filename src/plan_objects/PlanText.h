#pragma once
// A caption inside a box; kind word "Text". The font scales with the plan, the caption
// can be turned, and a text without a caption shows a dashed frame so it can be found.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/GdiTypes.h"

namespace molvex {

class TPlanText : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TPlanText";
  // Blink modes a text adds to pen (1) and brush (2).
  static constexpr quint8 kBlinkFont = 4;
  static constexpr quint8 kBlinkCaption = 5;
  // Largest font size drawn, in points either way (about 16,000 pixels): beyond it a
  // hostile size would only make the font engine rasterise glyphs larger than any device.
  static constexpr int kMaxDrawnFontSize = 12288;
  // Characters of a turned caption drawn: no device shows more of one line, and the font
  // engine's fixed-point advances overflow on lines of a few million pixels.
  static constexpr int kMaxTurnedCaptionLength = 2048;

  explicit TPlanText(QObject* owner);

  QByteArray GetObjectType() const override;
  void BlinkStep() override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void FillProperties() override;
  void Delete() override;
  bool IsStandardProperty(QByteArrayView key) const override;
  void StartBlink(int period) override;
  void StopBlink() override;
  void ApplyProperties() override;

  const QByteArray& Caption() const { return FCaption; }
  void SetCaption(const QByteArray& caption);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& font);
  TTextAlign Alignment() const { return FAlignment; }
  // Values other than the three alignments are ignored.
  void SetAlignment(TTextAlign alignment);
  // Degrees counter-clockwise. Negative values are ignored, others stored modulo 360;
  // a script may still give any value, which is kept as read.
  qint32 Escapement() const { return FEscapement; }
  void SetEscapement(qint32 degrees);

  // What blinking alternates with; the editor sets them before StartBlink.
  QByteArray& BlinkCaption() { return TextBlinkLook().blinkCaption; }
  TFont& BlinkFont() { return TextBlinkLook().blinkFont; }
  const QByteArray& SavedCaption() const;
  const TFont& SavedFont() const;

  // The font size Draw uses: scaled by the control's width over ScaleX, cut toward
  // zero and kept within kMaxDrawnFontSize.
  int DrawnFontSize() const;
  // Where the last Draw began the caption: the top-left of its (unturned) first cell.
  // An in-place editor puts its caret there; tests read it.
  QPoint LastCaptionOrigin() const { return FLastCaptionOrigin; }

  // The start of a caption turned by `degrees` in the rectangle from (L, T) to (R, B),
  // right and bottom edges outside, chosen so that the turned line runs into it.
  static QPoint TurnedCaptionOrigin(qint32 degrees, int L, int T, int R, int B);

 protected:
  ~TPlanText() override;

 private:
  friend class TAlarmLooks;  // shows a host's alarm font and caption
  struct TCaptionLayout;
  // The layout of the previous paint while caption, font, form and rectangle size stay
  // the same, else a new one; none where canvas text must draw the caption itself. A band
  // (other threads drawing the same text) lays out into bandLayout and keeps nothing.
  TCaptionLayout* KeptLayout(Canvas& canvas, bool turned, QSize size,
                             std::unique_ptr<TCaptionLayout>& bandLayout);
  void BeginCaption(Canvas& canvas, bool opaqueCells);
  // Draws the unturned caption wrapped into the rectangle.
  void DrawCaptionInRect(Canvas& canvas, const QRect& rect);
  // Draws the caption as one line from origin, turned by the escapement, within bounds.
  void DrawTurnedCaption(Canvas& canvas, QPoint origin, const QRect& bounds);
  void DropLayout();

  // The fonts and captions a blink alternates between, made at the first blink as the
  // pens and brushes are: most texts never blink.
  struct TTextBlinkLook {
    QByteArray savedCaption;
    QByteArray blinkCaption;
    TFont savedFont;
    TFont blinkFont;
  };
  TTextBlinkLook& TextBlinkLook();
  const TTextBlinkLook& TextBlinkLookOrNone() const;

  QByteArray FCaption;
  TFont FFont;
  std::unique_ptr<TTextBlinkLook> FTextBlinkLook;
  TTextAlign FAlignment = taCenter;
  qint32 FEscapement = 0;
  QPoint FLastCaptionOrigin;
  std::unique_ptr<TCaptionLayout> FLayout;
};

}  // namespace molvex
