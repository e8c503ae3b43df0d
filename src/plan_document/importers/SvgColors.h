#pragma once
// Colour values of SVG and CSS text: #rgb, #rrggbb (and their alpha forms), rgb()/rgba()
// in numbers or percentages, hsl()/hsla(), the named colours and transparent.

#include <QColor>
#include <QStringView>

namespace molvex {

// False for text that is no colour; "currentColor" and "none" are the caller's.
bool ParseSvgColor(QStringView text, QColor& color);

}  // namespace molvex
