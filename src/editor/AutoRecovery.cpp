/*
 * Writes the unsaved plan to a recovery folder on a timer and offers copies left there by ended
 * sessions. Autosave runs WriteRecovery, which claims a slot on first use: one base name shared by
 * the plan copy, its JSON sidecar and a lock file. The document's signals set the state: a content
 * change marks work as pending, and a save runs Discard, which gives the slot up.
 * OfferLeftRecovery lists old slots, tries each lock to pass over live sessions, and makes a
 * restored slot this session's own. FSlot and FLock are set and cleared together.
 */
#include "editor/AutoRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>

#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex {

namespace {

constexpr char kPlanSuffix[] = ".pln";
constexpr char kSidecarSuffix[] = ".json";
constexpr char kLockSuffix[] = ".lock";
constexpr char kFileNameKey[] = "fileName";
constexpr char kWrittenKey[] = "written";
constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm";
// A sidecar holds two short values; anything bigger is not ours.
constexpr qint64 kMaxSidecarSize = 64 * 1024;
// Enough for every session that can have crashed on one desktop; more would only be
// questions.
constexpr int kMaxOffered = 20;

// FileName stays empty for a plan never saved, and also when the sidecar cannot be read; OfferText
// words both cases alike.
struct Sidecar {
  QString FileName;
  QDateTime Written;
};

// Never fails: without a usable sidecar the name is empty and the time is the plan copy's own
// modification time. Malformed JSON ends up as an empty object, so it takes the same way.
Sidecar ReadSidecar(const QString& path, const QFileInfo& planFile) {
  Sidecar sidecar{QString(), planFile.lastModified()};
  QFile file(path);
  if (file.size() > kMaxSidecarSize || !file.open(QIODevice::ReadOnly)) return sidecar;
  const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
  sidecar.FileName = json.value(QLatin1String(kFileNameKey)).toString();
  const QDateTime written =
      QDateTime::fromString(json.value(QLatin1String(kWrittenKey)).toString(), Qt::ISODate);
  // The stored time carries its UTC offset, so 10:00 written at +02:00 is shown as 08:00 on a
  // desktop set to UTC.
  if (written.isValid()) sidecar.Written = written.toLocalTime();
  return sidecar;
}

QString OfferText(const Sidecar& sidecar) {
  const QString time = sidecar.Written.toString(QLatin1String(kTimeFormat));
  const QString name = QDir::toNativeSeparators(sidecar.FileName);
  const QString file = name.isEmpty()
                           ? QStringLiteral("The plan had not been saved to a file yet.")
                           : QStringLiteral("Plan file: %1").arg(name);
  const QString yes = name.isEmpty()
                          ? QStringLiteral("restore it; it opens unsaved and Save asks for a "
                                           "file name.")
                          : QStringLiteral("restore it; it opens unsaved and Save writes it "
                                           "to its file.");
  // The three texts go in with a single arg call, so a file name that itself contains %2 or %3 is
  // not taken for a placeholder.
  return QStringLiteral(
             "Molvex Plan Editor ended without closing while a plan had unsaved changes. "
             "A copy kept for recovery was written on %1.\n\n%2\n\n"
             "Yes: %3\nNo: delete the copy.\nCancel: keep the copy and ask again at the "
             "next start.")
      .arg(time, file, yes);
}

}  // namespace

// Keeps a reference to the document, which must outlive this object.
AutoRecovery::AutoRecovery(EditorDocument& document, const QString& folder, QObject* parent)
    : QObject(parent), FDocument(document), FFolder(folder) {
  connect(&FTimer, &QTimer::timeout, this, &AutoRecovery::Autosave);
  connect(&document, &EditorDocument::ContentChanged, this, [this] { FPending = true; });
  connect(&document, &EditorDocument::SavedChanged, this, [this](bool saved) {
    if (saved) Discard();
  });
  SetIntervalMinutes(kDefaultMinutes);
}

// Defined here because destroying FLock needs the complete QLockFile type, which the header only
// declares. Destroying the lock also releases it, so the next start can claim the slot.
AutoRecovery::~AutoRecovery() = default;

QString AutoRecovery::DefaultFolder(const QString& settingsFile) {
  const QString base = settingsFile.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           : QFileInfo(settingsFile).absolutePath();
  return QDir(base).filePath(QStringLiteral("recovery"));
}

void AutoRecovery::SetIntervalMinutes(int minutes) {
  // Out of range values are clamped, and a negative one turns autosaving off. The largest, 1440
  // minutes, is 86,400,000 ms and still fits an int.
  FMinutes = std::clamp(minutes, 0, kMaxMinutes);
  if (FMinutes == 0) {
    FTimer.stop();
    return;
  }
  FTimer.start(FMinutes * 60 * 1000);
}

QString AutoRecovery::SlotPath(const QString& slot, const char* suffix) const {
  return QDir(FFolder).filePath(slot + QLatin1String(suffix));
}

QString AutoRecovery::RecoveryFile() const {
  return FSlot.isEmpty() ? QString() : SlotPath(FSlot, kPlanSuffix);
}

QString AutoRecovery::SidecarFile() const {
  return FSlot.isEmpty() ? QString() : SlotPath(FSlot, kSidecarSuffix);
}

// Callers hold the slot's lock while this runs, so no other editor can be offering the same files.
void AutoRecovery::RemoveSlotFiles(const QString& slot) const {
  QFile::remove(SlotPath(slot, kPlanSuffix));
  QFile::remove(SlotPath(slot, kSidecarSuffix));
}

// The lock names this process as the slot's owner; another editor started meanwhile
// sees a live owner and leaves the files alone.
bool AutoRecovery::TakeSlot() {
  if (!FSlot.isEmpty()) return true;
  if (!QDir().mkpath(FFolder)) return false;
  // Time to the millisecond plus process id: two editors starting at the same instant still get
  // different names.
  const QString slot = QStringLiteral("plan-%1-%2")
                           .arg(QDateTime::currentDateTimeUtc().toString(
                                    QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                           .arg(QCoreApplication::applicationPid());
  auto lock = std::make_unique<QLockFile>(SlotPath(slot, kLockSuffix));
  lock->setStaleLockTime(0);
  // FSlot is set only once the lock is held; after a failure it stays empty and the next autosave
  // tries a fresh name.
  if (!lock->tryLock(0)) return false;
  FSlot = slot;
  FLock = std::move(lock);
  return true;
}

// The plan first, then its sidecar, each through a temporary file that replaces the old
// one only when complete: a failed write leaves the previous recovery whole.
bool AutoRecovery::WriteRecovery() {
  if (!TakeSlot()) return false;
  StringList lines;
  FDocument.Plan().WritePlan(lines);
  QByteArray text;
  qsizetype size = 0;
  // Two bytes more per line for CR LF: lines of 3 and 5 bytes need 5 + 7 = 12.
  for (const QByteArray& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const QByteArray& line : lines) text.append(line).append("\r\n", 2);
  lines.clear();
  if (!WriteWholeFile(RecoveryFile(), text)) return false;

  QJsonObject sidecar;
  sidecar.insert(QLatin1String(kFileNameKey), FDocument.FileName());
  const QDateTime now = QDateTime::currentDateTime();
  // A plain local time would be written without its offset and be misread after a change of time
  // zone.
  sidecar.insert(QLatin1String(kWrittenKey),
                 now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
  return WriteWholeFile(SidecarFile(), QJsonDocument(sidecar).toJson());
}

void AutoRecovery::Autosave() {
  // A plan being read is half the old and half the new one.
  if (FDocument.Saved() || !FPending || FDocument.Plan().UpdateLock() > 0) return;
  if (!WriteRecovery()) {
    // FPending stays set after a failure, so each timer tick tries again, but the user is told
    // only the first time.
    if (!FFailureShown)
      emit AutosaveFailed(
          QStringLiteral("Autosave failed: cannot write the recovery copy to %1. The plan "
                         "itself is unchanged; save it to keep it.")
              .arg(QDir::toNativeSeparators(FFolder)));
    FFailureShown = true;
    return;
  }
  FPending = false;
  FFailureShown = false;
}

void AutoRecovery::Discard() {
  if (FSlot.isEmpty()) return;
  // Files go before the lock: released first, the slot could be claimed and offered by another
  // editor starting just then.
  RemoveSlotFiles(FSlot);
  FLock.reset();  // unlocking removes the lock file
  FSlot.clear();
  FPending = false;
}

void AutoRecovery::OfferLeftRecovery() {
  QFileInfoList plans = QDir(FFolder).entryInfoList({QLatin1String("*") + kPlanSuffix},
                                                    QDir::Files, QDir::Time);
  if (plans.size() > kMaxOffered) plans.resize(kMaxOffered);
  for (const QFileInfo& plan : plans) {
    // Strips the last suffix only, which gives back the slot name shared by the sidecar and the
    // lock.
    const QString slot = plan.completeBaseName();
    if (slot == FSlot) continue;
    auto lock = std::make_unique<QLockFile>(SlotPath(slot, kLockSuffix));
    lock->setStaleLockTime(0);  // only a dead owner makes a lock stale, however old
    if (!lock->tryLock(0)) continue;  // a running editor's own recovery
    const Sidecar sidecar = ReadSidecar(SlotPath(slot, kSidecarSuffix), plan);
    const auto answer =
        FDocument.Dialogs().Ask(FDocument.Window(), QMessageBox::Question, OfferText(sidecar),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Returning destroys the local lock, which frees the slot and leaves its files for the next
    // start.
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::No) {
      RemoveSlotFiles(slot);
      continue;
    }
    // Restored, the files stay until the plan is saved: they are now this session's.
    FDocument.RestorePlan(plan.filePath(), sidecar.FileName);
    // Must come before FSlot is changed: it deletes the files of the current slot, which would
    // otherwise be the copy just adopted.
    Discard();
    FSlot = slot;
    FLock = std::move(lock);
    // The adopted copy already holds this plan; only a further change needs another write.
    FPending = false;
    return;
  }
}

}  // namespace molvex
