#pragma once
// Draws an imported SVG as a plan at a given size, and compares pictures with a
// tolerance for edge pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace molvex::test {

// The import's plan drawn at size (empty image when the import failed).
QImage DrawImportedSvg(const QByteArray& svg, QSize size, QString* script = nullptr);
// The picture over a white page, 32-bit RGB.
QImage OverWhitePage(const QImage& image);
// Pixels that differ by more than 80 in a channel from every pixel of the other picture
// within two pixels around them, and from every mix of two pixels next to each other:
// edges drawn a pixel or two apart, antialiased edges, and pens that keep their width
// while the drawing is scaled are not counted.
qsizetype MismatchedPixels(const QImage& a, const QImage& b);

}  // namespace molvex::test
