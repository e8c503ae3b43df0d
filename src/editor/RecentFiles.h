#pragma once
// The recent-files list behind the Reopen submenu: at most ten full paths, most recent
// first, shown as numbered items; the submenu is enabled only while the list has entries.

#include <QObject>
#include <QStringList>

class QMenu;
class QSettings;

namespace molvex {

class RecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 10;

  RecentFiles(QMenu* menu, QObject* parent = nullptr);

  const QStringList& Items() const { return FItems; }
  // Puts the name at the top; an equal entry further down is dropped, and the oldest
  // entry falls off beyond the capacity.
  void Add(const QString& name);
  void Remove(const QString& name);
  void Clear();

  // Section "MRUFiles": "Item_0" is the top entry. Missing, empty and repeated values
  // are skipped.
  void Load(QSettings& settings);
  // Empties the section first, so no stale entry stays behind.
  void Save(QSettings& settings) const;

 signals:
  void Clicked(const QString& name);

 private:
  void SetItems(const QStringList& items);
  void RebuildMenu();

  QMenu* FMenu;
  QStringList FItems;
};

}  // namespace molvex
