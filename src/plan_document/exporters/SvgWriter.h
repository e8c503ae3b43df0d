#pragma once
// A paint device that writes SVG text as it is painted on, short enough for drawings of
// a hundred thousand objects: one element per drawing call, only the attributes that
// differ from the drawing's defaults (kSvgWriterDefaults, which the caller puts on an
// enclosing group), numbers with no more decimals than they need. Gradients, patterns
// and clips go into the piece's definitions, numbered from 1 in each piece.
//
// One device serves many pieces one after the other (a painter begun on it starts a new
// piece); pictures it has encoded once are reused by later pieces. A device that shares
// pictures writes each picture and pattern tile once for all pieces, into definitions the
// caller puts into the document (TakeShared), and the pieces refer to them with <use> and
// url(#molvex-s<N>).

#include <QByteArray>
#include <QHash>
#include <QPaintDevice>
#include <memory>

#include "plan_document/exporters/SvgText.h"

namespace molvex {

// The presentation attributes every piece's elements leave out.
inline constexpr char kSvgWriterDefaults[] =
    " fill=\"none\" stroke=\"#000000\" fill-rule=\"evenodd\" stroke-miterlimit=\"2\"";

class TSvgWriterEngine;

class TSvgWriter : public QPaintDevice {
 public:
  // The size of the drawing the pieces are part of, in pixels at 96 dpi.
  TSvgWriter(int width, int height, bool sharePictures = false);
  ~TSvgWriter() override;
  TSvgWriter(const TSvgWriter&) = delete;
  TSvgWriter& operator=(const TSvgWriter&) = delete;

  QPaintEngine* paintEngine() const override;
  // What was painted since the last painter began on the device (or the last Take).
  TSvgPiece Take();
  // The shared definitions written since the last call; always empty without sharing.
  QByteArray TakeShared();

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int FW, FH;
  std::unique_ptr<TSvgWriterEngine> FEngine;
};

// The number as SVG writes it: at most three decimals, trailing zeros trimmed.
void AppendSvgNumber(QByteArray& out, double value);

}  // namespace molvex
