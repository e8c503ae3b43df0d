// TPlanText: a caption inside a box, with a font that scales with the plan.

#include "plan_objects/PlanText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>
#include <QTransform>

#include "codecs/TextCase.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/GradientFill.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

constexpr QByteArrayView kTextKeys[] = {"CAPTION", "FONTNAME", "FONTSIZE", "STYLE",
                                        "ALIGNMENT", "FONTCOLOR", "ESCAPEMENT"};

QByteArray AlignmentWord(TTextAlign alignment) {
  switch (alignment) {
    case taLeftJustify: return QByteArrayLiteral("Left");
    case taRightJustify: return QByteArrayLiteral("Right");
    default: return QByteArrayLiteral("Center");
  }
}

}  // namespace

// The caption laid out as canvas text lays it out (wrapped: lines from the top at whole
// pixels, as wide as the rectangle; turned: one line), kept with what the layout depends
// on. Shaping the text is most of what drawing a caption costs, and a plan repaints
// unchanged captions over and over.
struct TPlanText::TCaptionLayout {
  QByteArray caption;
  TFont font;  // as drawn; the colour is not part of the layout
  int dpiX = 0;
  int dpiY = 0;
  QSize size;  // of the rectangle a wrapped caption fills
  bool turned = false;
  QTextLayout layout;
  // A turned caption's cell and baseline, as canvas text measures them.
  int cellWidth = 0;
  int cellHeight = 0;
  int ascent = 0;
};

namespace {

// Live layouts of all texts together: a plan of many thousand texts keeps the shaping of
// the first ones drawn and lays the others out at every paint, as if uncached.
constexpr int kMaxCachedLayouts = 50000;
int gCachedLayouts = 0;

bool SameLayoutFont(const TFont& a, const TFont& b) {
  return a.size == b.size && a.style == b.style && a.name == b.name;
}

// Canvas text puts line breaks, carriage returns and tabs of wrapped text through these
// changes before laying it out.
QString WrappedText(const QByteArray& caption) {
  QString text = DecodePlanText(caption);
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\t')
      c = u' ';
    else if (c == u'\n')
      c = QChar::LineSeparator;
  }
  return text;
}

QString TurnedText(const QByteArray& caption) {
  QString text = DecodePlanText(caption);
  if (text.size() > TPlanText::kMaxTurnedCaptionLength) {
    text.truncate(TPlanText::kMaxTurnedCaptionLength);
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text;
}

}  // namespace

TPlanText::TPlanText(QObject* owner) : TPlanBox(owner) {
  FFont = FPlan->Font();
  // A new text shows only its caption until it is given a pen mode.
  FPen.mode = pmNop;
}

TPlanText::~TPlanText() { DropLayout(); }

QByteArray TPlanText::GetObjectType() const { return QByteArrayLiteral("Text"); }

bool TPlanText::IsContainer() const { return false; }

TPlanObject* TPlanText::Clone(TPlanObject* parent) { return CloneAs<TPlanText>(parent); }

// ---- properties ----

void TPlanText::FillProperties() {
  TPlanBox::FillProperties();
  TPropertyList& p = FProperties;
  p.SetValue("Caption", FCaption);
  p.SetValue("FontName", FFont.name);
  WriteIntProperty("FontSize", FFont.size);
  p.SetValue("FontColor", ColorToText(FFont.color));
  p.SetValue("Style", FontStyleToText(FFont.style));
  p.SetValue("Alignment", AlignmentWord(FAlignment));
  WriteIntProperty("Escapement", FEscapement);
}

void TPlanText::ApplyProperties() {
  TPlanBox::ApplyProperties();
  const TPropertyList& p = FProperties;
  QByteArrayView v;
  FCaption = p.FindValue("Caption", v) ? v.toByteArray() : QByteArray();
  if (p.FindValue("FontName", v) && !v.isEmpty()) FFont.name = v.toByteArray();
  FFont.style = p.FindValue("Style", v) ? FontStyleFromText(v) : FontStyles(0);
  ReadIntProperty("FontSize", FFont.size);
  if (p.FindValue("FontColor", v)) FFont.color = ColorFromText(v);
  if (p.FindValue("Escapement", v)) {
    qint32 degrees = 0;
    FEscapement = TryStrToInt(v, degrees) ? degrees : 0;
  }
  if (p.FindValue("Alignment", v)) {
    if (v == "Left")
      FAlignment = taLeftJustify;
    else if (v == "Right")
      FAlignment = taRightJustify;
    else if (v == "Center")
      FAlignment = taCenter;
  }
}

bool TPlanText::IsStandardProperty(QByteArrayView key) const {
  for (const QByteArrayView k : kTextKeys)
    if (SameTextAscii(key, k)) return true;
  return TPlanBox::IsStandardProperty(key);
}

// ---- setters ----
// None of them moves the bounds, so the area is repainted without telling the index.

void TPlanText::SetCaption(const QByteArray& caption) {
  if (caption == FCaption) return;
  Repaint();
  FCaption = caption;
  Repaint();
}

void TPlanText::SetFont(const TFont& font) {
  FFont = font;
  Repaint();
}

void TPlanText::SetAlignment(TTextAlign alignment) {
  if (alignment > taCenter || alignment == FAlignment) return;
  FAlignment = alignment;
  Repaint();
}

void TPlanText::SetEscapement(qint32 degrees) {
  if (degrees < 0) return;
  degrees %= 360;
  if (degrees == FEscapement) return;
  FEscapement = degrees;
  Repaint();
}

// ---- blinking ----

TPlanText::TTextBlinkLook& TPlanText::TextBlinkLook() {
  if (!FTextBlinkLook) FTextBlinkLook = std::make_unique<TTextBlinkLook>();
  return *FTextBlinkLook;
}

const TPlanText::TTextBlinkLook& TPlanText::TextBlinkLookOrNone() const {
  static const TTextBlinkLook none;  // what a text that never blinked keeps
  return FTextBlinkLook ? *FTextBlinkLook : none;
}

const QByteArray& TPlanText::SavedCaption() const { return TextBlinkLookOrNone().savedCaption; }

const TFont& TPlanText::SavedFont() const { return TextBlinkLookOrNone().savedFont; }

void TPlanText::StartBlink(int period) {
  StopBlink();
  TextBlinkLook().savedFont = FFont;
  TextBlinkLook().savedCaption = FCaption;
  TPlanObject::StartBlink(period);
}

void TPlanText::StopBlink() {
  if (FBlinkTimer == 0) return;
  TPlanObject::StopBlink();
  FFont = TextBlinkLook().savedFont;
  FCaption = TextBlinkLook().savedCaption;
  Repaint();
}

void TPlanText::BlinkStep() {
  const int old = FBlinkPhase;
  FBlinkPhase = 1 - old;
  switch (FBlinkMode) {
    case 0: return;
    case 1:
    case 2: StepPenAndBrush(old); break;
    case kBlinkFont: FFont = old == 0 ? TextBlinkLook().blinkFont : TextBlinkLook().savedFont; break;
    case kBlinkCaption: FCaption = old == 0 ? TextBlinkLook().blinkCaption : TextBlinkLook().savedCaption; break;
    default: break;
  }
  if (!FireBlinkEvent()) return;
  // Drawn at once only where the new look covers the old: not through a clear brush,
  // not with a pen that may have been wider, not under the current layer.
  if (FLayer != FPlan->TopLayer() || FBlinkMode == 1 || FBrush.style == bsClear)
    Repaint();
  else
    FPlan->DrawObjectAtOnce(this);
}

// ---- drawing ----

int TPlanText::DrawnFontSize() const {
  const int scaleX = FPlan->ScaleX();
  if (scaleX <= 0) return 0;
  // Exact: the product fits 64 bits and integer division cuts toward zero.
  const qint64 size = qint64(FFont.size) * PlanWidth() / scaleX;
  return int(std::clamp<qint64>(size, -kMaxDrawnFontSize, kMaxDrawnFontSize));
}

QPoint TPlanText::TurnedCaptionOrigin(qint32 degrees, int L, int T, int R, int B) {
  const double theta = degrees * std::numbers::pi / 180.0;
  const auto part = [](double factor, int length) { return int(std::trunc(factor * length)); };
  if (degrees >= 0 && degrees <= 90) return QPoint(L, T + part(std::sin(theta), B - T));
  if (degrees > 90 && degrees <= 180) return QPoint(L + part(std::abs(std::cos(theta)), R - L), B);
  if (degrees > 180 && degrees <= 270) return QPoint(R, B + part(std::sin(theta), B - T));
  if (degrees > 270 && degrees < 360) return QPoint(R - part(std::abs(std::cos(theta)), R - L), T);
  return QPoint(L, T);  // only a hand-written script stores other values
}

void TPlanText::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  if (!canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize))) return;

  canvas.Pen = FPen;
  canvas.Brush = FBrush;
  canvas.Font = FFont;
  canvas.Font.size = DrawnFontSize();
  if (FSelectColor != -1) canvas.Font.color = FSelectColor;
  canvas.Font.color = PrintedColor(*FPlan, canvas.Font.color);
  if (FCaption.isEmpty()) {
    // Without a caption the text would be invisible; a dashed frame shows where it is.
    UsePlaceholderPen(canvas, *FPlan);
  }
  if (FGradient.Active) {
    const int w = canvas.Pen.width;
    GradientFill(canvas, GdiRect(p1.x() + w, p1.y() + w, p2.x() - w, p2.y() - w),
                 FGradient.StartColor, FGradient.EndColor, FGradient.Direction, FGradient.Colors);
    canvas.Brush.style = bsClear;
  }
  if (canvas.Pen.mode != pmNop) canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());

  const int L = std::min(p1.x(), p2.x()) + HandleSize;
  const int T = std::min(p1.y(), p2.y()) + HandleSize;
  const int R = std::max(p1.x(), p2.x()) - HandleSize;
  const int B = std::max(p1.y(), p2.y()) - HandleSize;
  const QPoint origin = FEscapement == 0 ? QPoint(L, T) : TurnedCaptionOrigin(FEscapement, L, T, R, B);
  // Bands are copies or exports of the same paint, and would race on the member.
  if (!canvas.IsBand()) FLastCaptionOrigin = origin;
  if (FEscapement == 0) {
    if (!FCaption.isEmpty()) DrawCaptionInRect(canvas, GdiRect(L, T, R, B));
  } else {
    if (!FCaption.isEmpty()) {
      const std::optional<QRegion> clip = canvas.SaveClip();
      // The bounds at the canvas's size, so that exports at other sizes cut where the
      // box is drawn.
      const QRect bounds = BoundsAt(W, H);
      canvas.IntersectClipRect(bounds);
      DrawTurnedCaption(canvas, origin, bounds);
      canvas.RestoreClip(clip);
    }
  }
  if (ShowsHandles(*this)) DrawSelectionMarks(canvas, *FPlan, p1, p2);
}

TPlanText::TCaptionLayout* TPlanText::KeptLayout(Canvas& canvas, bool turned, QSize size,
                                                  std::unique_ptr<TCaptionLayout>& bandLayout) {
  QPainter& painter = canvas.Painter();
  QPaintDevice* device = painter.device();
  const int dpiX = device ? device->logicalDpiX() : 0;
  const int dpiY = device ? device->logicalDpiY() : 0;
  const bool band = canvas.IsBand();
  TCaptionLayout* kept = band ? nullptr : FLayout.get();
  if (kept && kept->turned == turned && kept->caption == FCaption && kept->size == size &&
      SameLayoutFont(kept->font, canvas.Font) && kept->dpiX == dpiX && kept->dpiY == dpiY)
    return kept;

  const QString text = turned ? TurnedText(FCaption) : WrappedText(FCaption);
  // Right-to-left text, text with length variants (U+009C), and turned lines that would
  // break or that have lines drawn along them (smoothed only when drawn at once), take
  // the canvas's own way, which knows their rules.
  const Qt::LayoutDirection direction = painter.layoutDirection();
  if (direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft()) ||
      text.contains(QChar(0x9C)) ||
      (turned && ((canvas.Font.style & (fsUnderline | fsStrikeOut)) || text.contains(u'\n') ||
                  text.contains(u'\r') || text.contains(u'\t')))) {
    if (!band) DropLayout();
    return nullptr;
  }
  if (band) {
    bandLayout = std::make_unique<TCaptionLayout>();
    kept = bandLayout.get();
  } else if (!kept) {
    if (gCachedLayouts >= kMaxCachedLayouts) return nullptr;
    FLayout = std::make_unique<TCaptionLayout>();
    ++gCachedLayouts;
    kept = FLayout.get();
  }
  // The font the painter would use, resolved for the device.
  painter.save();
  painter.setFont(canvas.CurrentQFont());
  const QFont font = painter.font();
  painter.restore();

  kept->caption = FCaption;
  kept->font = canvas.Font;
  kept->dpiX = dpiX;
  kept->dpiY = dpiY;
  kept->size = size;
  kept->turned = turned;
  QTextLayout& layout = kept->layout;
  layout.clearLayout();
  layout.setText(text);
  layout.setFont(font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);  // wrapped lines are placed one by one when drawn
  option.setWrapMode(turned ? QTextOption::NoWrap : QTextOption::WordWrap);
  if (turned) option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  if (turned) {
    // One line, its baseline where a line drawn from a point has it.
    const QFontMetrics metrics(font, device);
    kept->cellWidth = metrics.horizontalAdvance(text);
    kept->cellHeight = metrics.height();
    kept->ascent = metrics.ascent();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(0x01000000);
  } else {
    // Lines at whole pixels, one leading apart, until one reaches the bottom.
    const qreal leading = QFontMetricsF(font).leading();
    const qreal lineWidth = std::max(0, size.width());
    qreal height = -leading;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(lineWidth);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      if (height >= size.height()) break;
    }
  }
  layout.endLayout();
  return kept;
}

// Pen, brush and background as canvas text has them, inside a saved painter state.
void TPlanText::BeginCaption(Canvas& canvas, bool opaqueCells) {
  QPainter& painter = canvas.Painter();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(ToQColor(canvas.Font.color));
  painter.setBrush(Qt::NoBrush);
  if (opaqueCells) {
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ToQColor(canvas.Brush.color));
  } else {
    painter.setBackgroundMode(Qt::TransparentMode);
  }
}

void TPlanText::DrawCaptionInRect(Canvas& canvas, const QRect& rect) {
  if (rect.isEmpty() || canvas.Font.size == 0) return;
  std::unique_ptr<TCaptionLayout> bandLayout;
  const TCaptionLayout* kept = KeptLayout(canvas, false, rect.size(), bandLayout);
  if (!kept) {
    canvas.TextRect(rect, DecodePlanText(FCaption), FAlignment, true);
    return;
  }
  QPainter& painter = canvas.Painter();
  BeginCaption(canvas, canvas.Brush.style == bsSolid);
  painter.setClipRect(rect, canvas.HasClipRegion() || canvas.IsBand() ? Qt::IntersectClip : Qt::ReplaceClip);
  const QTextLayout& layout = kept->layout;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal advance = line.horizontalAdvance();
    const qreal x = FAlignment == taRightJustify ? rect.width() - advance
                    : FAlignment == taCenter     ? (rect.width() - advance) / 2
                                                 : 0;
    line.draw(&painter, QPointF(rect.x() + x, rect.y()));
  }
  painter.restore();
}

void TPlanText::DrawTurnedCaption(Canvas& canvas, QPoint origin, const QRect& bounds) {
  if (canvas.Font.size == 0) return;  // scaled down to nothing
  std::unique_ptr<TCaptionLayout> bandLayout;
  const TCaptionLayout* kept = KeptLayout(canvas, true, QSize(), bandLayout);
  QPainter& painter = canvas.Painter();
  BeginCaption(canvas, false);
  QString text;
  int cellWidth = 0, cellHeight = 0, ascent = 0;
  if (kept) {
    cellWidth = kept->cellWidth, cellHeight = kept->cellHeight, ascent = kept->ascent;
  } else {
    text = TurnedText(FCaption);
    painter.setFont(canvas.CurrentQFont());
    const QFontMetrics metrics(painter.font(), painter.device());
    cellWidth = metrics.horizontalAdvance(text), cellHeight = metrics.height(), ascent = metrics.ascent();
  }
  QTransform turn;
  turn.translate(origin.x(), origin.y());
  turn.rotate(-(FEscapement % 360));  // any stored angle, as a turn of less than a circle
  if (canvas.Brush.style == bsSolid) {
    // The turned cell as a region of whole pixels: Qt's own fill of a turned rectangle
    // puts its edges by the clip in force, so a partial repaint would not match a full
    // one. Built within the bounds, whatever part of them is being painted.
    const qreal w = cellWidth, h = cellHeight;
    const QPolygonF cell = turn.map(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}));
    const QColor colour = ToQColor(canvas.Brush.color);
    for (const QRect& r : CreatePolygonRegion(cell.toPolygon(), bounds)) painter.fillRect(r, colour);
  }
  painter.setTransform(turn, true);
  if (kept) {
    if (kept->layout.lineCount() > 0) {
      const QTextLine line = kept->layout.lineAt(0);
      line.draw(&painter, QPointF(0, ascent - line.ascent()));
    }
  } else {
    painter.drawText(QPoint(0, ascent), text);
  }
  painter.restore();
}

void TPlanText::DropLayout() {
  if (FLayout) --gCachedLayouts;
  FLayout.reset();
}

// ---- deletion ----

// The base tears down as a text must (hidden, repainted, stopped); the fonts and the kept
// layout go with the destructor.
void TPlanText::Delete() { TPlanBox::Delete(); }

}  // namespace molvex
