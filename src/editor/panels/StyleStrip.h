#pragma once
// TStyleStrip: the style strip above the plan: font, line, brush, scale and transparency.

#include <QWidget>

namespace molvex {

class EditorDocument;

class TStyleStrip : public QWidget {
  Q_OBJECT

 public:
  TStyleStrip(EditorDocument& document, QWidget* parent = nullptr);

 private:
  EditorDocument& FDocument;
};

}  // namespace molvex
