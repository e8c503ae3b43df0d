#pragma once
// The one-file interactive page around a plan's named SVG drawing: its style, the
// drawing inline, the zoom buttons, the tooltip and the page script (page/ beside this).

#include <QByteArray>
#include <QString>

namespace molvex {

// `namedSvg` is the drawing as NamedSvg writes it (an XML declaration or doctype before
// the <svg> element is dropped); its texts are already escaped. `title` is plain text.
QByteArray PlanPageHtml(const QByteArray& namedSvg, const QString& title);

}  // namespace molvex
