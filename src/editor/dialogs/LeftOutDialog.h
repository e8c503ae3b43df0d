#pragma once
// TLeftOutDialog: what an import left out or approximated, one line a thing, in a list
// that scrolls however long it is, under a sentence saying which file it was.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace molvex {

class TLeftOutDialog : public QDialog {
  Q_OBJECT

 public:
  TLeftOutDialog(const QString& text, const QStringList& lines, QWidget* parent);

  QLabel* Text = nullptr;
  QListWidget* List = nullptr;
};

}  // namespace molvex
