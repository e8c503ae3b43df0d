#include "editor/panels/StyleStrip.h"

#include "editor/EditorDocument.h"

namespace molvex {

TStyleStrip::TStyleStrip(EditorDocument& document, QWidget* parent) : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("StyleStrip"));
}

}  // namespace molvex
