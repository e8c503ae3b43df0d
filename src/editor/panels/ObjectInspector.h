#pragma once
// TObjectInspector: the object inspector: the active object's name, ID, layer, parent, children, kind page, gradient and custom properties.

#include <QWidget>

namespace molvex {

class EditorDocument;

class TObjectInspector : public QWidget {
  Q_OBJECT

 public:
  TObjectInspector(EditorDocument& document, QWidget* parent = nullptr);

 private:
  EditorDocument& FDocument;
};

}  // namespace molvex
