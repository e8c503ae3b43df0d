#include "editor/panels/ObjectInspector.h"

#include "editor/EditorDocument.h"

namespace molvex {

TObjectInspector::TObjectInspector(EditorDocument& document, QWidget* parent) : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("ObjectInspector"));
}

}  // namespace molvex
