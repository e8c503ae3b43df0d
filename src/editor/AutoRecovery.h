#pragma once
// AutoRecovery: every few minutes an unsaved plan is written to a recovery file, so a
// crash, a killed process or a power cut costs at most those minutes of work.
//
// Each running editor keeps its own recovery file ("<name>.pln") with a sidecar
// ("<name>.json": the plan's own file name and when it was written) and a lock file
// ("<name>.lock") that tells a live session from a dead one. The files go when the plan
// is saved (or replaced by a saved one) and at a clean exit; a session that ended any
// other way leaves them, and the next start offers to restore them.
//
// Autosaving only reads the plan: it never touches the document's saved flag, file name
// or the plan's own file, and stores no blink set-ups.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;

namespace molvex {

class EditorDocument;

class AutoRecovery : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultMinutes = 2;
  static constexpr int kMaxMinutes = 24 * 60;

  // `folder` is made when the first recovery file is written.
  AutoRecovery(EditorDocument& document, const QString& folder, QObject* parent = nullptr);
  // Leaves this session's files where they are, as a crash would; Discard removes them.
  ~AutoRecovery() override;

  // The user's data folder for the program, or beside a settings file of its own.
  static QString DefaultFolder(const QString& settingsFile);

  const QString& Folder() const { return FFolder; }
  // 0 turns autosaving off.
  void SetIntervalMinutes(int minutes);
  int IntervalMinutes() const { return FMinutes; }
  // What the autosave timer runs at, in milliseconds; 0 while it is off.
  int TimerMilliseconds() const { return FTimer.isActive() ? FTimer.interval() : 0; }
  // This session's recovery file and sidecar; empty before the first autosave.
  QString RecoveryFile() const;
  QString SidecarFile() const;

  // At start-up: offers, newest first, the recovery files of sessions that ended without
  // a clean exit. Yes restores one and stops; No deletes it and goes on to the next;
  // Cancel keeps it for the next start and stops.
  void OfferLeftRecovery();
  // Removes this session's files: the plan is saved or the program ends cleanly.
  void Discard();

 public slots:
  // Writes the plan when it has unsaved changes not yet written here.
  void Autosave();

 signals:
  // A write failed (a full disk, an unwritable folder); sent once until a write succeeds.
  void AutosaveFailed(const QString& message);

 private:
  bool TakeSlot();
  bool WriteRecovery();
  QString SlotPath(const QString& slot, const char* suffix) const;
  void RemoveSlotFiles(const QString& slot) const;

  EditorDocument& FDocument;
  QString FFolder;
  int FMinutes = kDefaultMinutes;
  QTimer FTimer;
  QString FSlot;  // this session's file name without suffix
  std::unique_ptr<QLockFile> FLock;
  bool FPending = false;  // unsaved changes not written here yet
  bool FFailureShown = false;
};

}  // namespace molvex
