// TPlanText: a caption inside a box, with a font that scales with the plan.

#include "plan_objects/PlanText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QTransform>
#include <QPainter>
#include <QTextLayout>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/GradientFill.h"
#include "platform/Canvas.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool EqualsUpperAscii(QByteArrayView key, QByteArrayView upper) {
  if (key.size() != upper.size()) return false;
  for (qsizetype i = 0; i < key.size(); ++i)
    if (AsciiUpper(key[i]) != upper[i]) return false;
  return true;
}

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

// The caption laid out as the canvas lays out wrapped text (lines from the top at whole
// pixels, each as wide as the rectangle), kept with what it depends on. Shaping the
// text is most of what drawing a caption costs, and a plan repaints unchanged captions
// over and over.
struct TPlanText::TCaptionLayout {
  QByteArray caption;
  TFont font;  // as drawn; the colour is not part of the layout
  int dpiX = 0;
  int dpiY = 0;
  QSize size;
  QTextLayout layout;
};

namespace {

// Live layouts of all texts together: a plan of many thousand texts keeps the shaping of
// the first ones drawn and lays the others out at every paint, as if uncached.
constexpr int kMaxCachedLayouts = 50000;
int gCachedLayouts = 0;

bool SameLayoutFont(const TFont& a, const TFont& b) {
  return a.size == b.size && a.style == b.style && a.name == b.name;
}

// Canvas text puts plain line breaks, carriage returns and tabs through these changes
// before laying the text out.
QString LayoutText(const QByteArray& caption) {
  QString text = DecodePlanText(caption);
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\t')
      c = u' ';
    else if (c == u'\n')
      c = QChar::LineSeparator;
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

TPlanObject* TPlanText::Clone(TPlanObject* parent) {
  auto* copy = NewCopyWithProperties<TPlanText>(parent);
  copy->SetX1(copy->X1() + 4);
  copy->SetY1(copy->Y1() + 4);
  copy->SetX2(copy->X2() + 4);
  copy->SetY2(copy->Y2() + 4);
  return copy;
}

// ---- properties ----

void TPlanText::FillProperties() {
  TPlanBox::FillProperties();
  TPropertyList& p = FProperties;
  p.SetValue("Caption", FCaption);
  p.SetValue("FontName", FFont.name);
  p.SetValue("FontSize", QByteArray::number(FFont.size));
  p.SetValue("FontColor", ColorToText(FFont.color));
  p.SetValue("Style", FontStyleToText(FFont.style));
  p.SetValue("Alignment", AlignmentWord(FAlignment));
  p.SetValue("Escapement", QByteArray::number(FEscapement));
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
    if (EqualsUpperAscii(key, k)) return true;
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

void TPlanText::StartBlink(int period) {
  StopBlink();
  FSavedFont = FFont;
  FSavedCaption = FCaption;
  TPlanObject::StartBlink(period);
}

void TPlanText::StopBlink() {
  if (FBlinkTimer == 0) return;
  TPlanObject::StopBlink();
  FFont = FSavedFont;
  FCaption = FSavedCaption;
  Repaint();
}

void TPlanText::BlinkStep() {
  const int old = FBlinkPhase;
  FBlinkPhase = 1 - old;
  switch (FBlinkMode) {
    case 0: return;
    case 1:
      FPen = old == 0 ? FBlinkPen : FSavedPen;
      FPlan->NoteGeometryChanged(this);  // a pen width is part of the hit area
      break;
    case 2: FBrush = old == 0 ? FBlinkBrush : FSavedBrush; break;
    case kBlinkFont: FFont = old == 0 ? FBlinkFont : FSavedFont; break;
    case kBlinkCaption: FCaption = old == 0 ? FBlinkCaption : FSavedCaption; break;
    default: break;
  }
  TMolvexPlan* plan = FPlan;
  const int timer = FBlinkTimer;
  plan->DoObjectBlink(this);
  // A handler that stopped or deleted the text has taken its event away.
  if (timer != 0 && !plan->TimerEventByHandle(timer)) return;
  // Drawn at once only where the new look covers the old: not through a clear brush,
  // not with a pen that may have been wider, not under the current layer.
  if (FLayer != FPlan->CurrentLayer() || FBlinkMode == 1 || FBrush.style == bsClear)
    Repaint();
  else
    FPlan->DrawObjectAtOnce(this);
}

// ---- drawing ----

int TPlanText::DrawnFontSize() const {
  const int scaleX = FPlan->ScaleX();
  if (scaleX <= 0) return 0;
  const long double size = static_cast<long double>(FFont.size) * PlanWidth() / scaleX;
  return int(std::clamp<long double>(std::trunc(size), -kMaxDrawnFontSize, kMaxDrawnFontSize));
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
    canvas.Pen.color = FPlan->Pen().color;
    canvas.Pen.width = 1;
    canvas.Pen.style = psDash;
    canvas.Pen.mode = pmCopy;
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
  if (FEscapement == 0) {
    FLastCaptionOrigin = QPoint(L, T);
    if (!FCaption.isEmpty()) DrawCaptionInRect(canvas, GdiRect(L, T, R, B));
  } else {
    FLastCaptionOrigin = TurnedCaptionOrigin(FEscapement, L, T, R, B);
    if (!FCaption.isEmpty()) {
      const std::optional<QRegion> clip = canvas.SaveClip();
      // The bounds at the canvas's size, so that exports at other sizes cut where the
      // box is drawn.
      const QRect bounds = BoundsAt(W, H);
      canvas.IntersectClipRect(bounds);
      DrawTurnedCaption(canvas, FLastCaptionOrigin, bounds);
      canvas.RestoreClip(clip);
    }
  }
  if (ShowsHandles(*this)) DrawSelectionMarks(canvas, *FPlan, p1, p2);
}

void TPlanText::DrawCaptionInRect(Canvas& canvas, const QRect& rect) {
  if (rect.isEmpty() || canvas.Font.size == 0) return;
  QPainter& painter = canvas.Painter();
  QPaintDevice* device = painter.device();
  const int dpiX = device ? device->logicalDpiX() : 0;
  const int dpiY = device ? device->logicalDpiY() : 0;
  TCaptionLayout* cached = FLayout.get();
  if (!cached || cached->caption != FCaption || !SameLayoutFont(cached->font, canvas.Font) ||
      cached->size != rect.size() || cached->dpiX != dpiX || cached->dpiY != dpiY) {
    // Right-to-left text and text with length variants (U+009C) take the canvas's own
    // way, which knows their rules.
    const QString text = LayoutText(FCaption);
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft()) ||
        text.contains(QChar(0x9C))) {
      DropLayout();
      canvas.TextRect(rect, DecodePlanText(FCaption), FAlignment, true);
      return;
    }
    if (!cached) {
      if (gCachedLayouts >= kMaxCachedLayouts) {
        canvas.TextRect(rect, DecodePlanText(FCaption), FAlignment, true);
        return;
      }
      FLayout = std::make_unique<TCaptionLayout>();
      ++gCachedLayouts;
      cached = FLayout.get();
    }
    // The font the painter would use, resolved for the device.
    painter.save();
    painter.setFont(canvas.CurrentQFont());
    const QFont font = painter.font();
    painter.restore();

    cached->caption = FCaption;
    cached->font = canvas.Font;
    cached->dpiX = dpiX;
    cached->dpiY = dpiY;
    cached->size = rect.size();
    QTextLayout& layout = cached->layout;
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);  // lines are placed one by one below
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    const qreal lineWidth = std::max<qreal>(0, rect.width());
    qreal height = -leading;
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(lineWidth);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      if (height >= rect.height()) break;  // the rest lies below the rectangle
    }
    layout.endLayout();
  }

  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(ToQColor(canvas.Font.color));
  painter.setBrush(Qt::NoBrush);
  painter.setClipRect(rect, canvas.HasClipRegion() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (canvas.Brush.style == bsSolid) {
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ToQColor(canvas.Brush.color));
  } else {
    painter.setBackgroundMode(Qt::TransparentMode);
  }
  const QTextLayout& layout = cached->layout;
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
  QString text = DecodePlanText(FCaption);
  if (text.size() > kMaxTurnedCaptionLength) {
    text.truncate(kMaxTurnedCaptionLength);
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  QPainter& painter = canvas.Painter();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setFont(canvas.CurrentQFont());
  painter.setPen(ToQColor(canvas.Font.color));
  painter.setBrush(Qt::NoBrush);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QFontMetrics metrics(painter.font(), painter.device());
  QTransform turn;
  turn.translate(origin.x(), origin.y());
  turn.rotate(-(FEscapement % 360));  // any stored angle, as a turn of less than a circle
  if (canvas.Brush.style == bsSolid) {
    // The turned cell as a region of whole pixels: Qt's own fill of a turned rectangle
    // puts its edges by the clip in force, so a partial repaint would not match a full
    // one. Built within the bounds, whatever part of them is being painted.
    const qreal w = metrics.horizontalAdvance(text), h = metrics.height();
    const QPolygonF cell = turn.map(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}));
    const QColor colour = ToQColor(canvas.Brush.color);
    for (const QRect& r : CreatePolygonRegion(cell.toPolygon(), bounds)) painter.fillRect(r, colour);
  }
  painter.setTransform(turn, true);
  painter.drawText(QPoint(0, metrics.ascent()), text);
  painter.restore();
}

void TPlanText::DropLayout() {
  if (FLayout) --gCachedLayouts;
  FLayout.reset();
}

// ---- deletion ----

void TPlanText::Delete() {
  FVisible = false;
  if (!FPlan->IsDestroying()) {
    try {
      Invalidate();
    } catch (...) {
    }
  }
  FDestroying = true;
  StopBlink();
  DropLayout();
  TPlanBox::Delete();
}

}  // namespace molvex
