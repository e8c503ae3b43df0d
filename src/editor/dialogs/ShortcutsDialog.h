#pragma once
// TShortcutsDialog: every command of the menus with its keys, read from the menu bar
// each time it opens, so a command added to a menu appears without more ado; then the
// keys that work over the plan alone. A field filters the list by command, menu or key.

#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

class QAction;
class QLineEdit;
class QMenuBar;
class QTreeWidget;

namespace molvex {

struct TShortcutRow {
  QString Menu;     // "Object", "Plan > Export"; the plan's own keys: "On the plan"
  QString Command;  // without its mnemonic marks
  QString Keys;     // "Ctrl+Z, Ctrl+Y"; empty for a command without keys
  QAction* Action;
};

// The visible commands of the bar's menus in menu order (submenus after their menu's
// own items), then the plan keys that have a text. A list of recent files is no command.
std::vector<TShortcutRow> ShortcutRows(const QMenuBar& bar, const QList<QAction*>& planKeys);

class TShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  TShortcutsDialog(const QMenuBar& bar, const QList<QAction*>& planKeys, QWidget* parent);

  // Shows only the rows whose command, menu or keys contain the text (ignoring case).
  void SetFilter(const QString& text);

  QLineEdit* FilterEdit = nullptr;
  QTreeWidget* List = nullptr;
};

}  // namespace molvex
