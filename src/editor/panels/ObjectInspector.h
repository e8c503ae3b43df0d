#pragma once
// TObjectInspector: the object inspector: the active object's name, ID, layer, parent, children, kind page, gradient and custom properties.

#include <QWidget>

namespace molvex {

class EditorDocument;

class TObjectInspector : public QWidget {
  Q_OBJECT

 public:
  TObjectInspector(EditorDocument& document, QWidget* parent = nullptr);

  // The Object menu's property commands: apply name, ID and custom properties; add a
  // "$" property; remove the property of the grid's current row.
  void SaveProperties();
  void AddCustomProperty();
  void RemoveCustomProperty();

 private:
  EditorDocument& FDocument;
};

}  // namespace molvex
