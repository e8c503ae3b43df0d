#include "editor/panels/ToolPalette.h"

#include "editor/EditorDocument.h"

namespace molvex {

TToolPalette::TToolPalette(EditorDocument& document, QWidget* parent) : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("ToolPalette"));
}

}  // namespace molvex
