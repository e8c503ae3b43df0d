#include "editor/panels/ObjectInspector.h"

#include "editor/EditorDocument.h"

namespace molvex {

TObjectInspector::TObjectInspector(EditorDocument& document, QWidget* parent) : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("ObjectInspector"));
}

void TObjectInspector::SaveProperties() {}
void TObjectInspector::AddCustomProperty() {}
void TObjectInspector::RemoveCustomProperty() {}

}  // namespace molvex
