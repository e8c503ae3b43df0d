#pragma once
// SVG path data ("d") into a QPainterPath: every command, absolute and relative, with
// elliptical arcs turned into cubic curves.

#include <QPainterPath>
#include <QStringView>

namespace molvex {

struct TSvgPathParse {
  QPainterPath Path;
  bool BadData = false;   // the data had an error; the path holds what came before it
  bool Truncated = false; // more than the allowed segments; the path holds the first ones
};

TSvgPathParse ParseSvgPath(QStringView data, qsizetype maxSegments);

}  // namespace molvex
