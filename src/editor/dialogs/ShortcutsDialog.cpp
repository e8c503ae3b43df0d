/*
 * Flattens a menu bar into rows and shows them as a two-column list under bold headings.
 * ShortcutRows walks the menus through AddMenu, the constructor turns the rows into items once,
 * and SetFilter then only hides or shows those items. Headings and commands are all top-level
 * items, so a command belongs to the heading above it by position alone. The two are told apart by
 * the Qt::UserRole data of column 0, which only commands carry.
 */
#include "editor/dialogs/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace molvex {

namespace {

// Turns a menu caption into plain text. "&&" is parked as \x01 so that removing the lone marks
// cannot take it: "&Save && Close..." becomes "Save \x01 Close...", then "Save & Close...", and
// loses its three dots at the end.
QString Plain(QString text) {
  // "&&" is a shown ampersand, a lone "&" marks the mnemonic.
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  return text;
}

QString KeysOf(const QAction& action) {
  QStringList keys;
  for (const QKeySequence& key : action.shortcuts())
    if (!key.isEmpty()) keys.append(key.toString(QKeySequence::NativeText));
  return keys.join(QStringLiteral(", "));
}

void AddMenu(std::vector<TShortcutRow>& rows, const QMenu& menu, const QString& path) {
  // Recent files are named by their files, not by a command.
  if (menu.objectName() == QLatin1String("FileReopenMenu")) return;
  // Submenus wait until the menu's own commands are listed. The dialog starts a heading each time
  // the path changes, so a submenu expanded in place would split its parent's group in two.
  std::vector<const QMenu*> submenus;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    if (QMenu* sub = action->menu()) {
      submenus.push_back(sub);
      continue;
    }
    rows.push_back({path, Plain(action->text()), KeysOf(*action), action});
  }
  // The path grows with each level: a submenu "&Export" under "Plan" gives "Plan > Export".
  for (const QMenu* sub : submenus) AddMenu(rows, *sub, path + QStringLiteral(" > ") + Plain(sub->title()));
}

}  // namespace

std::vector<TShortcutRow> ShortcutRows(const QMenuBar& bar, const QList<QAction*>& planKeys) {
  std::vector<TShortcutRow> rows;
  for (QAction* top : bar.actions())
    if (QMenu* menu = top->menu(); menu && top->isVisible()) AddMenu(rows, *menu, Plain(menu->title()));
  // A plan key needs both a text and a shortcut to be listed, while a menu command is listed even
  // when it has no keys.
  for (QAction* key : planKeys)
    if (!key->text().isEmpty() && !key->shortcut().isEmpty())
      rows.push_back({QStringLiteral("On the plan"), Plain(key->text()), KeysOf(*key), key});
  return rows;
}

TShortcutsDialog::TShortcutsDialog(const QMenuBar& bar, const QList<QAction*>& planKeys, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ShortcutsDialog"));
  setWindowTitle(QStringLiteral("Keyboard shortcuts"));
  resize(520, 560);

  FilterEdit = new QLineEdit(this);
  FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
  FilterEdit->setPlaceholderText(QStringLiteral("Type to filter by command, menu or key"));
  FilterEdit->setClearButtonEnabled(true);
  auto* label = new QLabel(QStringLiteral("&Find:"), this);
  label->setBuddy(FilterEdit);

  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("ShortcutList"));
  List->setColumnCount(2);
  List->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
  List->setRootIsDecorated(false);
  List->setAlternatingRowColors(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  List->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  List->header()->setStretchLastSection(false);

  // Relies on rows of one menu being adjacent, as ShortcutRows delivers them.
  QTreeWidgetItem* group = nullptr;
  for (const TShortcutRow& row : ShortcutRows(bar, planKeys)) {
    if (!group || group->text(0) != row.Menu) {
      group = new QTreeWidgetItem(List, {row.Menu});
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
      // Enabled but not selectable, so a click cannot select a heading.
      group->setFlags(Qt::ItemIsEnabled);
      group->setFirstColumnSpanned(true);
    }
    auto* item = new QTreeWidgetItem(List, {QStringLiteral("    ") + row.Command, row.Keys});
    // Gives SetFilter the menu path to search and marks the item as a command.
    item->setData(0, Qt::UserRole, row.Menu);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FilterEdit, &QLineEdit::textChanged, this, &TShortcutsDialog::SetFilter);

  auto* top = new QHBoxLayout();
  top->addWidget(label);
  top->addWidget(FilterEdit, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(List, 1);
  layout->addWidget(buttons);
  FilterEdit->setFocus();
}

// A match on the menu path keeps the whole group: "export" shows each command under "Plan >
// Export". Blank text shows everything again.
void TShortcutsDialog::SetFilter(const QString& text) {
  const QString wanted = text.trimmed();
  QTreeWidgetItem* group = nullptr;
  bool groupShown = false;
  // A heading's visibility depends on the rows after it, so it is settled only when the next
  // heading, or the end of the list, is reached.
  const auto closeGroup = [&] {
    if (group) group->setHidden(!groupShown);
  };
  for (int i = 0; i < List->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = List->topLevelItem(i);
    const QVariant menu = item->data(0, Qt::UserRole);
    if (!menu.isValid()) {
      closeGroup();
      group = item;
      groupShown = false;
      continue;
    }
    const bool shown = wanted.isEmpty() || item->text(0).contains(wanted, Qt::CaseInsensitive) ||
                       item->text(1).contains(wanted, Qt::CaseInsensitive) ||
                       menu.toString().contains(wanted, Qt::CaseInsensitive);
    item->setHidden(!shown);
    groupShown = groupShown || shown;
  }
  // No heading follows the last group, so it is closed here.
  closeGroup();
}

}  // namespace molvex
