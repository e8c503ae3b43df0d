// Help, Keyboard shortcuts: every command of the menus with its keys, read from the menus
// when it opens, so that a command added later is listed too; the field filters it.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTreeWidget>

#include "editor/EditorFixture.h"
#include "editor/dialogs/ShortcutsDialog.h"

namespace molvex::test {
namespace {

// Checks the list of commands and keys on two levels: the rows gathered from the menu bar and the
// plan's scroll box, and the dialog that shows them. Most checks look up a row by its QAction, so
// they don't depend on the row's position. The rows are a snapshot, so an action added afterwards
// appears only when they are gathered again. The dialog is opened through its Help item, and its
// filter is judged by counting the rows still shown.
class ShortcutsDialogTest : public EditorTest {
 protected:
  std::vector<TShortcutRow> Rows() const {
    return ShortcutRows(*Form->menuBar(), Form->PlanScrollBox->actions());
  }
  // The result points into the caller's vector, so the vector must be a named variable that
  // outlives it; passing Rows() directly would leave a dangling pointer.
  static const TShortcutRow* RowOf(const std::vector<TShortcutRow>& rows, const QAction* action) {
    for (const TShortcutRow& row : rows)
      if (row.Action == action) return &row;
    return nullptr;
  }
  // An item without data under Qt::UserRole isn't counted, so only items that carry such data are
  // compared with the number of rows.
  int ShownRows(const TShortcutsDialog& dialog) const {
    int shown = 0;
    for (int i = 0; i < dialog.List->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = dialog.List->topLevelItem(i);
      if (!item->isHidden() && item->data(0, Qt::UserRole).isValid()) ++shown;
    }
    return shown;
  }
};

TEST_F(ShortcutsDialogTest, EveryCommandWithKeysIsListedWithThem) {
  const std::vector<TShortcutRow> rows = Rows();
  int withKeys = 0;
  for (QAction* action : Form->Actions().findChildren<QAction*>()) {
    // Hidden actions, actions without keys and actions placed in no menu or widget are passed
    // over, as the list doesn't have to show them.
    if (!action->isVisible() || action->shortcut().isEmpty() || action->associatedObjects().isEmpty()) continue;
    SCOPED_TRACE(action->objectName().toStdString());
    const TShortcutRow* row = RowOf(rows, action);
    ASSERT_NE(row, nullptr);
    // shortcut() gives only the first key sequence, while the row joins all of them, as in
    // "Ctrl+Shift+Z, Ctrl+Y"; hence contains and not equality.
    EXPECT_TRUE(row->Keys.contains(action->shortcut().toString(QKeySequence::NativeText))) << row->Keys.toStdString();
    EXPECT_FALSE(row->Command.contains(QLatin1Char('&')));
    ++withKeys;
  }
  // Guards against the loop above skipping nearly everything and passing on nothing.
  EXPECT_GE(withKeys, 20);
  // Each under its menu, in the bar's order; submenus by their path.
  const EditorActions& a = Form->Actions();
  struct Case {
    QAction* Action;
    const char* Menu;
    const char* Command;
    const char* Keys;
  };
  // A null Command leaves the caption unchecked. The PNG export has empty Keys: a command without
  // keys is listed all the same.
  const Case cases[] = {
      {a.PlanNewItem, "Plan", "New", "Ctrl+N"},
      {a.EditRedoItem, "Edit", "Redo", "Ctrl+Shift+Z, Ctrl+Y"},
      {a.FindObjectItem, "Object", "Find", "Ctrl+F"},
      {a.HelpShortcutsItem, "Help", "Keyboard shortcuts", "F1"},
      {a.ExportPngItem, "Plan > Export", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Menu);
    const TShortcutRow* row = RowOf(rows, c.Action);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Menu, QLatin1String(c.Menu));
    if (c.Command) EXPECT_EQ(row->Command, QLatin1String(c.Command));
    EXPECT_EQ(row->Keys, QLatin1String(c.Keys));
  }
  // The plan's own keys close the list; recent files are not commands.
  EXPECT_EQ(rows.back().Menu, QStringLiteral("On the plan"));
  for (const TShortcutRow& row : rows) EXPECT_FALSE(row.Menu.contains(QLatin1String("Reopen")));
  // Neighbouring rows of one menu collapse into one entry. Were the rows ordered Plan, Edit, Plan,
  // the entries would sort to Edit, Plan, Plan, and std::unique would stop short of the end.
  std::vector<QString> menus;
  for (const TShortcutRow& row : rows)
    if (menus.empty() || menus.back() != row.Menu) menus.push_back(row.Menu);
  std::sort(menus.begin(), menus.end());
  EXPECT_EQ(std::unique(menus.begin(), menus.end()), menus.end()) << "each menu in one group";
}

TEST_F(ShortcutsDialogTest, ACommandAddedLaterIsListedAndTheFieldFilters) {
  auto* added = new QAction(QStringLiteral("&Straighten walls"), Form->Actions().ObjectMenu);
  added->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  Form->Actions().ObjectMenu->addAction(added);
  const std::vector<TShortcutRow> rows = Rows();
  const TShortcutRow* row = RowOf(rows, added);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Command, QStringLiteral("Straighten walls"));
  EXPECT_EQ(row->Menu, QStringLiteral("Object"));

  Form->Actions().HelpShortcutsItem->trigger();
  TShortcutsDialog* dialog = Form->Shortcuts();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  const int all = ShownRows(*dialog);
  // Rows are gathered anew here, after the action was added, and must match what the dialog shows
  // unfiltered.
  EXPECT_EQ(all, int(Rows().size()));
  // Lower case finds "Straighten walls", so the filter ignores case.
  dialog->FilterEdit->setText(QStringLiteral("straighten"));
  EXPECT_EQ(ShownRows(*dialog), 1);
  dialog->FilterEdit->setText(QStringLiteral("ctrl+alt+w"));
  EXPECT_EQ(ShownRows(*dialog), 1) << "by its keys";
  dialog->FilterEdit->setText(QStringLiteral("Export"));
  EXPECT_GE(ShownRows(*dialog), 5) << "by the menu";
  dialog->FilterEdit->clear();
  EXPECT_EQ(ShownRows(*dialog), all);
  // Saves a picture of the filtered dialog only when the variable names a folder; nothing is
  // checked, and the filter is left set, so this stays last.
  if (const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR"); !dir.isEmpty()) {
    dialog->FilterEdit->setText(QStringLiteral("ctrl"));
    dialog->grab().save(dir + "/shortcuts.png");
  }
}

}  // namespace
}  // namespace molvex::test
