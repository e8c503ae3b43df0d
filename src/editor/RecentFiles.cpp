/*
 * Keeps a list of file names, newest first, and mirrors it in a menu. Add, Remove, Clear and Load
 * each prepare a new list and hand it to SetItems, which trims it and rebuilds the menu, so the
 * two stay in step. A click only emits Clicked with the name; the order changes when Add is
 * called.
 */
#include "editor/RecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace molvex {

namespace {
constexpr char kSection[] = "MRUFiles";

QString ItemKey(int position) { return QStringLiteral("Item_%1").arg(position); }

// "&1 /home/x.pln" ... "1&0 /home/y.pln"; an ampersand of the path must stay visible.
QString MenuCaption(int position, const QString& name) {
  QString number = QString::number(position + 1);
  // The mark goes before the last digit: position 9 gives "10" and then "1&0", so its access key 0
  // does not clash with the 1 of the first item.
  number.insert(number.size() - 1, QLatin1Char('&'));
  QString shown = name;
  shown.replace(QLatin1Char('&'), QLatin1String("&&"));
  return number + QLatin1Char(' ') + shown;
}
}  // namespace

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), FMenu(menu) {
  RebuildMenu();
}

void RecentFiles::Add(const QString& name) {
  if (name.isEmpty()) return;
  // Editing a copy keeps name valid even if it refers to an entry of FItems.
  QStringList items = FItems;
  items.removeAll(name);
  items.prepend(name);
  SetItems(items);
}

void RecentFiles::Remove(const QString& name) {
  QStringList items = FItems;
  items.removeAll(name);
  SetItems(items);
}

void RecentFiles::Clear() { SetItems({}); }

void RecentFiles::Load(QSettings& settings) {
  QStringList items;
  settings.beginGroup(kSection);
  for (int position = 0; position < kCapacity; ++position) {
    const QString name = settings.value(ItemKey(position)).toString();
    if (!name.isEmpty() && !items.contains(name)) items.append(name);
  }
  settings.endGroup();
  SetItems(items);
}

void RecentFiles::Save(QSettings& settings) const {
  settings.beginGroup(kSection);
  // After the list shrinks from ten to three, Item_3 to Item_9 would otherwise come back at the
  // next Load.
  settings.remove(QString());
  for (int position = 0; position < FItems.size(); ++position)
    settings.setValue(ItemKey(position), FItems.at(position));
  settings.endGroup();
}

void RecentFiles::SetItems(const QStringList& items) {
  FItems = items.mid(0, kCapacity);
  RebuildMenu();
}

void RecentFiles::RebuildMenu() {
  // Without a menu the list still works; it is just not shown.
  if (!FMenu) return;
  FMenu->clear();
  for (int position = 0; position < FItems.size(); ++position) {
    const QString name = FItems.at(position);
    QAction* item = FMenu->addAction(MenuCaption(position, name));
    item->setData(name);
    // Queued: the click may rebuild this very menu (the name moves to the top).
    connect(item, &QAction::triggered, this, [this, name] { emit Clicked(name); },
            Qt::QueuedConnection);
  }
  FMenu->menuAction()->setEnabled(!FItems.isEmpty());
}

}  // namespace molvex
