#pragma once
// TToolPalette: the tool palette: the select tool and one drawing tool per kind, the pen and brush colour boxes and the colour grid.

#include <QWidget>

namespace molvex {

class EditorDocument;

class TToolPalette : public QWidget {
  Q_OBJECT

 public:
  TToolPalette(EditorDocument& document, QWidget* parent = nullptr);

 private:
  EditorDocument& FDocument;
};

}  // namespace molvex
