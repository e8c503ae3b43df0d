/*
 * Turns SVG bytes into the picture a plan makes of them, and counts the pixels in which two
 * pictures disagree beyond what edges explain. The SVG is imported to a plan script, a fresh plan
 * parses the script at the wanted pixel size, and its drawing is laid over white. References need
 * the same white page before they are compared, because the comparison looks at red, green and
 * blue and ignores alpha.
 */
#include "SvgRendering.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "plan_document/PlanDocument.h"
#include "plan_document/importers/SvgImport.h"

namespace molvex::test {

QImage DrawImportedSvg(const QByteArray& svg, QSize size, QString* script) {
  TImportResult result;
  QString error;
  if (!ImportSvg(svg, result, error)) return QImage();
  // Filled before the plan is parsed, so a caller has the script even when the check below returns
  // an empty image. After a failed import it is left untouched.
  if (script) *script = result.PlanScript;
  TPlanDocument doc;
  doc.SetPixelSize(size);
  doc.ParsePlanText(result.PlanScript.toUtf8());
  if (doc.Color() != ColorValue(0xFFFFFF)) return QImage();  // the script's SetPlanColor White was not read
  return OverWhitePage(doc.RenderImage());
}

QImage OverWhitePage(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return out;
}

namespace {

bool Close(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 80 && std::abs(qGreen(a) - qGreen(b)) <= 80 && std::abs(qBlue(a) - qBlue(b)) <= 80;
}

// Whether p is close to a mix of a and b (an antialiased edge between them).
bool CloseToMix(QRgb p, QRgb a, QRgb b) {
  // Treats colours as points in space and projects p onto the line from a to b; what remains is
  // the distance from a true mix. Grey 128 between black and white gives t of about 0.5 and no
  // remainder.
  const double d[3] = {double(qRed(b) - qRed(a)), double(qGreen(b) - qGreen(a)), double(qBlue(b) - qBlue(a))};
  const double e[3] = {double(qRed(p) - qRed(a)), double(qGreen(p) - qGreen(a)), double(qBlue(p) - qBlue(a))};
  const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // Equal colours give no direction to divide by; t = 0 then compares p with a alone.
  const double t = length == 0 ? 0 : std::clamp((d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / length, 0.0, 1.0);
  for (int i = 0; i < 3; ++i)
    if (std::abs(e[i] - t * d[i]) > 80) return false;
  return true;
}

// Counts the pixels of a that have no counterpart in b, so swapping the arguments can change the
// result.
qsizetype OneWay(const QImage& a, const QImage& b) {
  qsizetype count = 0;
  const auto inside = [&](int u, int v) { return u >= 0 && v >= 0 && u < b.width() && v < b.height(); };
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx)
          if (inside(x + dx, y + dy)) found = Close(p, b.pixel(x + dx, y + dy));
      // A mix of two colours next to each other: antialiasing the other drawing lacks.
      QRgb around[9];
      int n = 0;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (inside(x + dx, y + dy)) around[n++] = b.pixel(x + dx, y + dy);
      for (int i = 0; i < n && !found; ++i)
        for (int j = i + 1; j < n && !found; ++j) found = CloseToMix(p, around[i], around[j]);
      if (!found) ++count;
    }
  return count;
}

}  // namespace

qsizetype MismatchedPixels(const QImage& a, const QImage& b) {
  // One more than the number of pixels in a, a count that pictures of equal size cannot reach.
  if (a.size() != b.size()) return qsizetype(a.width()) * a.height() + 1;
  // Both directions are needed: a thin line found only in a is missed from b's side, where each
  // white pixel still finds white within two pixels.
  return std::max(OneWay(a, b), OneWay(b, a));
}

}  // namespace molvex::test
