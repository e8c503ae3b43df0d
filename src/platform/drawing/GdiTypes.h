#pragma once
// Pen, brush and font values with the semantics of the classic Windows drawing
// model that plan files store: styles and modes are kept as the numbers read.

#include <QByteArray>
#include <memory>

#include "codecs/PlanUtils.h"
#include "platform/images/Graphic.h"

namespace molvex {

enum TPenStyle : quint8 { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TPenMode : quint8 {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TBrushStyle : quint8 {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

struct TPen {
  ColorValue color = 0;
  quint8 style = psSolid;  // numbers outside the enumeration are kept as read
  int width = 1;
  quint8 mode = pmCopy;

  bool operator==(const TPen&) const = default;
};

struct TBrush {
  ColorValue color = 0xFFFFFF;
  quint8 style = bsSolid;
  // Pattern bitmap (a BMP graphic); shared because brushes are copied often and the
  // bitmap is never changed in place, only replaced.
  std::shared_ptr<const Graphic> bitmap;

  bool operator==(const TBrush&) const = default;
};

struct TFont {
  QByteArray name = "MS Sans Serif";
  int size = 8;  // points
  ColorValue color = 0;
  FontStyles style = 0;

  bool operator==(const TFont&) const = default;
};

}  // namespace molvex
