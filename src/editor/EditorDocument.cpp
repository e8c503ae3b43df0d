#include "editor/EditorDocument.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <new>
#include <utility>

#include "editor/DrawingReading.h"
#include "editor/EditorDialogs.h"
#include "editor/undo/EditorUndo.h"
#include "plan_document/PlanFileCheck.h"
#include "plan_document/StoredBlinks.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/ImportFormats.h"
#include "plan_objects/PlanObjectKinds.h"

namespace molvex {

namespace {

constexpr char kPlanFilter[] = "Plan files (*.pln)";
constexpr char kUnsavedQuestion[] = "Current Plan is not saved. Do you want to save it now?";
constexpr char kExitQuestion[] = "Exit the Molvex Plan Editor?";
constexpr int kProgressHidden = -1;
// The largest plan widget we make: beyond it a scale read from a file would only cost
// memory, and window systems stop at 32767 anyway.
constexpr int kMaxPlanSide = 32767;

// The plan reports every line; between two percentages the progress dialog is still
// given a turn every so many lines, as 1% of a huge plan takes a while.
constexpr unsigned kLinesPerDialogTurn = 1024;

// While the plan is half read, only the progress dialog runs: the plan (and what is
// drawn over it) is not painted and timers (blinking, autosave) wait; a held timer
// fires again at its next interval, after the read.
class ReadingGate final : public QObject {
 public:
  explicit ReadingGate(QWidget& plan) : FPlan(plan), FUpdates(plan.updatesEnabled()) {
    FPlan.setUpdatesEnabled(false);
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ReadingGate() override {
    QCoreApplication::instance()->removeEventFilter(this);
    if (FUpdates) FPlan.setUpdatesEnabled(true);
  }
  ReadingGate(const ReadingGate&) = delete;
  ReadingGate& operator=(const ReadingGate&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::Timer && !InModalWindow(watched);
  }

 private:
  static bool InModalWindow(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
      if (o->isWidgetType()) return static_cast<QWidget*>(o)->window()->isModal();
    return false;
  }

  QWidget& FPlan;
  bool FUpdates;
};

}  // namespace

// Out of memory says so rather than naming the exception's type.
QString ErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("Out of memory");
  return QString::fromUtf8(error.what());
}

EditorDocument::EditorDocument(TMolvexPlan& plan, EditorDialogs& dialogs, QWidget* window)
    : QObject(window), FPlan(plan), FPlanAlive(&plan), FDialogs(dialogs), FWindow(window) {
  ConnectPlan();
  SetRequestHooks();
  FUndo = new EditorUndo(*this);
  connect(FUndo, &EditorUndo::SavedChanged, this, &EditorDocument::SavedChanged);
  connect(FUndo, &EditorUndo::Changed, this, &EditorDocument::ContentChanged);
}

EditorDocument::~EditorDocument() {
  // The plan widget may outlive the document for a moment while the window goes, or go
  // first (its hooks then went with it). The connections end with either by themselves.
  if (!FPlanAlive) return;
  FPlan.OnParseProgress = nullptr;
  FPlan.OnNeedStdPicture = nullptr;
  FPlan.OnNeedPicture = nullptr;
  FPlan.OnNeedStdAniGif = nullptr;
  FPlan.OnNeedAniGif = nullptr;
  FPlan.OnPaintUnderLayers = nullptr;
}

// A painting step rather than an event: it draws into the view's own paint pass.
void EditorDocument::SetPaintUnderLayers(std::function<void(QPainter&, const QRect&)> paint) {
  if (!paint) {
    FPlan.OnPaintUnderLayers = nullptr;
    return;
  }
  FPlan.OnPaintUnderLayers = [paint = std::move(paint)](TMolvexPlan*, QPainter& painter,
                                                        const QRect& area) { paint(painter, area); };
}

void EditorDocument::ConnectPlan() {
  TMolvexPlan* plan = &FPlan;
  connect(plan, &TMolvexPlan::ObjectClicked, this,
          [this](TPlanObject* object, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            const bool showing = FShowingObject;
            FShowingObject = true;
            if (FUndo) FUndo->ObjectShowing();
            emit ObjectClicked(object, button, shift, x, y);
            if (FUndo) FUndo->ObjectShown();
            FShowingObject = showing;
          });
  connect(plan, &TMolvexPlan::ObjectMouseMoved, this, &EditorDocument::HoverObjectChanged);
  // Leaving an object for empty space moves over no object at all.
  connect(plan, &TMolvexPlan::ObjectMouseLeft, this, [this] {
    if (!FPlan.HoverObject()) emit HoverObjectChanged(nullptr);
  });
  // Connected before any panel: the drawing is a step of the history before the panels
  // (the tool palette going back to the select tool) hear of it.
  connect(plan, &TMolvexPlan::NewObjectDrawn, this, [this](TPlanObject* object) {
    if (FUndo)
      FUndo->ObjectsAdded({object}, QStringLiteral("Draw %1").arg(QString::fromUtf8(object->GetObjectType())));
    emit ObjectsChanged();
  });
  connect(plan, &TMolvexPlan::MousePressed, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    FPressPos = QPoint(x, y);
    FPressed = true;
  });
  connect(plan, &TMolvexPlan::MouseReleased, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { PointerWentUp(x, y); });
  // What enables the commands may change with any of these, also when a host edits the
  // plan document directly.
  TPlanDocument* document = &FPlan.Document();
  connect(document, &TPlanDocument::SelectionChanged, this, &EditorDocument::ScheduleCommandsUpdate);
  connect(document, &TPlanDocument::ActiveObjectChanged, this, &EditorDocument::ScheduleCommandsUpdate);
  connect(document, &TPlanDocument::ObjectAdded, this, &EditorDocument::ScheduleCommandsUpdate);
  connect(document, &TPlanDocument::ObjectRemoved, this, &EditorDocument::ScheduleCommandsUpdate);
  connect(document, &TPlanDocument::LayersChanged, this, &EditorDocument::ScheduleCommandsUpdate);
  connect(document, &TPlanDocument::ReadingFinished, this, &EditorDocument::ScheduleCommandsUpdate);
}

// Requests that need an answer stay hooks: a signal has no return value, and the read's
// progress is where the user's cancel is given back to the plan.
void EditorDocument::SetRequestHooks() {
  FPlan.OnParseProgress = [this](TMolvexPlan*, int percents) { ReadingProgressed(percents); };
  FPlan.OnNeedStdPicture = [this](TMolvexPlan*, const QByteArray& name) {
    return !FSkipNeededImages && FNeed.StdPicture && FNeed.StdPicture(name);
  };
  FPlan.OnNeedPicture = [this](TMolvexPlan*, TPlanPicture* object) {
    if (!FSkipNeededImages && FNeed.Picture) FNeed.Picture(object);
  };
  FPlan.OnNeedStdAniGif = [this](TMolvexPlan*, const QByteArray& name) {
    return !FSkipNeededImages && FNeed.StdAniGif && FNeed.StdAniGif(name);
  };
  FPlan.OnNeedAniGif = [this](TMolvexPlan*, TPlanAniGif* object) {
    if (!FSkipNeededImages && FNeed.AniGif) FNeed.AniGif(object);
  };
}

void EditorDocument::ScheduleCommandsUpdate() {
  if (std::exchange(FCommandsUpdatePending, true)) return;
  QTimer::singleShot(0, this, [this] {
    FCommandsUpdatePending = false;
    UpdateCommands();
  });
}

// A drag that moved the selection or pulled a handle changed the plan, whoever shows it.
void EditorDocument::PointerWentUp(int x, int y) {
  const bool pressed = FPressed;
  FPressed = false;
  // The plan counts any move with the button down as a drag; only one that ends
  // elsewhere moved something.
  const bool moved = pressed && QPoint(x, y) != FPressPos;
  const TPlanObject* active = FPlan.ActiveObject();
  const bool resized = active && !active->ReadOnly() && FPlan.PressedHandle() != 0;
  const bool changed = moved && (FPlan.SelectionMoved() || resized);
  emit PointerReleased(changed);
  if (changed) {
    MarkChanged();
    emit ObjectsChanged();
  }
  UpdateCommands();
}

// ---- file ----

bool EditorDocument::Saved() const { return !FUndo || FUndo->Saved(); }

void EditorDocument::SetSaved(bool saved) {
  if (saved)
    FUndo->SetSavePoint();
  else
    FUndo->ChangeWithoutStep();
}

void EditorDocument::MarkChanged() { FUndo->MarkChanged(); }

void EditorDocument::SetFileName(const QString& name) {
  FFileName = name;
  emit FileNameChanged(name);
}

bool EditorDocument::AskToSaveChanges() {
  if (Saved()) return true;
  const auto answer = FDialogs.Ask(FWindow, QMessageBox::Question, QLatin1String(kUnsavedQuestion),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) return Save();
  return true;
}

// An empty plan has nothing to lose, so it starts saved.
void EditorDocument::New() {
  if (FReading || !AskToSaveChanges()) return;
  SetFileName(QString());
  FPlan.ClearPlan();
  FPlan.SetColor(kDefaultPlanColor);
  ShowStartedPlan();
}

void EditorDocument::NewFromTemplate(const QString& templateFile) {
  if (FReading) return;
  QFile file(templateFile);
  if (!file.open(QIODevice::ReadOnly))
    throw EMolvexPlanException("Cannot open template " + templateFile.toUtf8());
  const QByteArray text = file.readAll();
  // Read aside first: a template that fails (an unknown kind) costs the plan nothing.
  {
    TPlanDocument trial;
    trial.ParsePlanText(text);
  }
  if (!AskToSaveChanges()) return;
  SetFileName(QString());
  FPlan.ClearPlan();
  FPlan.SetColor(kDefaultPlanColor);
  FPlan.ParsePlanText(text);
  SizeViewToScale();
  // Nothing is lost by closing a plan nobody changed yet.
  ShowStartedPlan();
}

void EditorDocument::SaveCopyAs(const QString& file) {
  FUndo->Settle();
  if (FKeepAnimation) StoreBlinkSetups(FPlan);
  FPlan.SaveToFile(file);
}

void EditorDocument::Open() {
  if (FReading || !AskToSaveChanges()) return;
  // Drawings open too, as new plans: the drawing filters follow the plan files'.
  const QString filter = QStringList{QLatin1String(kPlanFilter), ImportFilters().join(QStringLiteral(";;"))}.join(
      QStringLiteral(";;"));
  FileDialogRequest request{QStringLiteral("Select Molvex Plan file"), filter, QStringLiteral("pln"),
                            FFileName.isEmpty() ? QString() : QFileInfo(FFileName).absolutePath()};
  const QString name = FDialogs.GetOpenFileName(FWindow, request);
  if (!name.isEmpty()) OpenPlanFile(name);
}

void EditorDocument::Reopen(const QString& name) {
  if (FReading || !AskToSaveChanges()) return;
  OpenPlanFile(name);
}

// A plan of millions of lines reports every line; the bar is told only when the
// percentage it shows changes, so at most 101 times per file.
void EditorDocument::ReadingProgressed(int percents) {
  percents = std::clamp(percents, 0, 100);
  const bool changed = percents != FShownProgress;
  if (changed) {
    FShownProgress = percents;
    emit ReadingProgress(percents);
  }
  if (!FProgress || (!changed && ++FProgressCalls % kLinesPerDialogTurn != 0)) return;
  if (FProgress->Step(FShownProgress)) FPlan.CancelReading();
}

void EditorDocument::EndReading() {
  FReading = false;
  FSkipNeededImages = false;
  QApplication::restoreOverrideCursor();
  FShownProgress = kProgressHidden;
  emit ReadingFinished();
}

void EditorDocument::StartReading() {
  FReading = true;
  FSkipNeededImages = false;
  FShownProgress = kProgressHidden;
  emit ReadingStarted();
  ReadingProgressed(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Input stays queued while the file is read, so no second command starts meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The progress dialog lives only as long as the read: what follows is quick.
void EditorDocument::LoadWithProgress(const QString& name) {
  struct DialogScope {
    std::unique_ptr<ProgressDialog>& Progress;
    ~DialogScope() { Progress.reset(); }
  } scope{FProgress};
  FProgressCalls = 0;
  FProgress = FDialogs.StartProgress(FWindow, QStringLiteral("Opening plan"),
                                     QStringLiteral("Opening %1").arg(QFileInfo(name).fileName()));
  ReadingGate gate(FPlan);
  FPlan.LoadFromFile(name);
}

void EditorDocument::ShowReadPlan() {
  emit PlanReplaced();
  emit ShownObjectsGone();
  emit HoverObjectChanged(nullptr);
  UpdateCommands();
}

// A plan that takes the last one's place without a read's own repaint: shown, with no
// history of the plan before it.
void EditorDocument::ShowStartedPlan() {
  ShowReadPlan();
  FPlan.Repaint();
  FUndo->Clear();
}

void EditorDocument::SizeViewToScale() {
  FPlan.resize(std::clamp(FPlan.ScaleX(), 1, kMaxPlanSide), std::clamp(FPlan.ScaleY(), 1, kMaxPlanSide));
}

void EditorDocument::OpenPlanFile(const QString& name) {
  if (FReading) return;
  if (ImportFormatForFile(name)) return OpenDrawingFile(name);
  // Bound to such a file, the empty plan the reader makes of it would overwrite it at
  // the next Save; the window keeps its plan and its file instead.
  RequirePlanFile(name);
  StartReading();

  // How far a failure got decides what the document may keep: the plan is untouched by
  // a missing or unreadable file or a cancelled read, and replaced by whatever was read
  // in any other case. The file name and the recent list change only after the read,
  // so a cancelled one leaves them as they were.
  const QFileInfo info(name);
  const bool missing = !info.exists();
  bool readable = false;
  if (info.isFile()) {
    QFile probe(name);
    readable = probe.open(QIODevice::ReadOnly);
  }

  // The page colour is the plan's: a file without its line is a black page, whatever
  // the plan before it had. A read that keeps the old plan keeps its colour too.
  const ColorValue pageBefore = FPlan.Color();
  FPlan.SetColor(kDefaultPlanColor);
  try {
    LoadWithProgress(name);
    SetFileName(name);
    emit RecentFileUsed(name);
    if (FKeepAnimation && FPlan.HasOption(poAutoAnimate)) RestartStoredBlinks(FPlan);
    SizeViewToScale();
    ShowReadPlan();
    ReadingProgressed(100);
  } catch (const EPlanReadCancelled&) {
    FPlan.SetColor(pageBefore);
    EndReading();
    emit ReadingCancelled();
    return;
  } catch (const std::exception& error) {
    EndReading();
    emit RecentFileUsed(name);
    if (missing || !readable) FPlan.SetColor(pageBefore);
    if (missing) {
      // Nothing was read and no file is at risk: the window names the missing file.
      SetFileName(name);
      SetSaved(true);
      throw;
    }
    // The plan is the one the window had; it stays bound to its own file.
    if (!readable) throw;
    // Part of the file was read. Bound to the file name and marked saved, the partial
    // plan would overwrite the whole file at the next Save; it gets no name instead.
    SetFileName(QString());
    ShowReadPlan();
    SetSaved(false);
    throw EMolvexPlanException(
        QStringLiteral("%1\n\nThe plan shows the %2 object(s) read before the error. It is "
                       "not tied to %3, so saving it asks for a file name.")
            .arg(ErrorText(error))
            .arg(FPlan.ObjectCount())
            .arg(name)
            .toUtf8());
  } catch (...) {
    EndReading();
    SetFileName(name);
    emit RecentFileUsed(name);
    SetSaved(true);
    throw;
  }
  // A freshly read plan is saved, whatever the panels showing its values did.
  FUndo->Clear();
  EndReading();
}

// The drawing is read in full before the plan changes, so a refused or cancelled one
// leaves the plan as it was. The plan has no file: Save asks for a plan file name and the
// drawing is never written over. The recent list keeps the drawing, which reopens the
// same way.
void EditorDocument::OpenDrawingFile(const QString& name) {
  StartReading();
  TImportResult drawing;
  try {
    TDrawingReading reading(FDialogs, FWindow, QStringLiteral("Opening drawing"), name);
    drawing = reading.Read();
    if (!reading.Step(50)) {
      EndReading();
      emit ReadingCancelled();
      return;
    }
    // The page colour is the drawing's, black when it names none, as for a plan file.
    FPlan.SetColor(kDefaultPlanColor);
    LoadImportedPlan(FPlan.Document(), drawing);
    reading.Step(100);
  } catch (...) {
    EndReading();
    throw;
  }
  SetFileName(QString());
  emit RecentFileUsed(name);
  SizeViewToScale();
  ShowStartedPlan();
  // Unsaved: the plan made of the drawing exists nowhere yet, so Save is offered and
  // closing asks.
  SetSaved(false);
  EndReading();
  if (!drawing.LeftOut.isEmpty())
    FDialogs.ShowLeftOut(FWindow,
                         QStringLiteral("%1 came in without these parts, or with them approximated:")
                             .arg(QFileInfo(name).fileName()),
                         drawing.LeftOut);
}

void EditorDocument::RestorePlan(const QString& recoveryFile, const QString& originalName) {
  if (FReading) return;
  StartReading();
  FPlan.SetColor(kDefaultPlanColor);
  try {
    FPlan.LoadFromFile(recoveryFile);
    if (FKeepAnimation && FPlan.HasOption(poAutoAnimate)) RestartStoredBlinks(FPlan);
    SizeViewToScale();
  } catch (...) {
    EndReading();
    // Whatever was read is kept unsaved and untitled: it is not the whole plan that
    // the original file should receive.
    SetFileName(QString());
    ShowReadPlan();
    SetSaved(false);
    throw;
  }
  ShowReadPlan();
  SetFileName(originalName);
  SetSaved(false);
  EndReading();
}

bool EditorDocument::Save() {
  FUndo->Settle();
  if (FFileName.isEmpty()) return SaveAs();
  if (FKeepAnimation) StoreBlinkSetups(FPlan);
  FPlan.SaveToFile(FFileName);
  SetSaved(true);
  return true;
}

bool EditorDocument::SaveAs() {
  FileDialogRequest request{QStringLiteral("Save plan"), QLatin1String(kPlanFilter),
                            QStringLiteral("pln"), FFileName};
  const QString name = FDialogs.GetSaveFileName(FWindow, request);
  if (name.isEmpty()) return false;
  FUndo->Settle();
  // The name is taken before the write, so a failed write still shows it (the caption
  // follows only a written file).
  FFileName = name;
  emit RecentFileUsed(name);
  if (FKeepAnimation) StoreBlinkSetups(FPlan);
  FPlan.SaveToFile(FFileName);
  emit FileNameChanged(FFileName);
  SetSaved(true);
  return true;
}

bool EditorDocument::CloseQuery() {
  if (!AskToSaveChanges()) return false;
  return FDialogs.Ask(FWindow, QMessageBox::Question, QLatin1String(kExitQuestion),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
         QMessageBox::Yes;
}

void EditorDocument::SetKeepAnimation(bool keep) {
  if (keep == FKeepAnimation) return;
  FKeepAnimation = keep;
  emit KeepAnimationChanged(keep);
}

// ---- tools ----

void EditorDocument::ArmTool(const TPlanObjectClass* kind) {
  CancelHalfDrawnObject(kind);
  FArmedKind = kind;
  if (kind)
    FPlan.StartDrawNewObject(kind);
  else
    FPlan.CancelDrawNewObject();
  emit ToolChanged(kind);
}

void EditorDocument::ShowSelectTool() {
  FArmedKind = nullptr;
  emit ToolChanged(nullptr);
}

// ---- shared operations ----

void EditorDocument::UpdateCommands() { emit CommandsChanged(); }

void EditorDocument::ShowObject(TPlanObject* object) {
  if (!object) return;
  const bool showing = FShowingObject;
  FShowingObject = true;
  if (FUndo) FUndo->ObjectShowing();
  emit ObjectClicked(object, Qt::LeftButton, Qt::NoModifier, 0, 0);
  if (FUndo) FUndo->ObjectShown();
  FShowingObject = showing;
}

void EditorDocument::CancelPointerDrag() {
  FPressed = false;
  FPlan.SetDragArmed(false);
  FPlan.SetSelectionMoved(false);
  FUndo->CancelDrag();
  emit ObjectsChanged();
}

void EditorDocument::NotifyObjectsChanged() {
  if (!FPlan.HoverObject()) emit HoverObjectChanged(nullptr);
  emit ObjectsChanged();
  UpdateCommands();
}

// ---- running commands ----

void EditorDocument::Command(QAction* action, std::function<void()> command, HalfDrawn halfDrawn) {
  FCommandActions.insert(action);
  action->setVisible(true);  // an action shows once it does something
  connect(action, &QAction::triggered, this,
          [this, command = std::move(command), halfDrawn] { Run(command, halfDrawn); });
}

void EditorDocument::DropHalfDrawnObject() {
  const TPlanObject* drawn = FPlan.NewObject();
  if (!drawn || !drawn->ListedIn() || !FArmedKind) return;
  CancelHalfDrawnObject(FArmedKind);
  FPlan.StartDrawNewObject(FArmedKind);
  emit ShownObjectsGone();
  emit ObjectsChanged();
}

// Kept as drawn so far the object would keep the point that follows the pointer, often
// where the pointer left the plan for the palette, and Escape would not cancel; taken
// away as a step, every cancel is the same and a single undo gives it back.
void EditorDocument::CancelHalfDrawnObject(const TPlanObjectClass* next) {
  TPlanObject* drawn = FPlan.NewObject();
  if (!drawn || !drawn->ListedIn() || !FUndo) return;
  const TPlanObjectClass* cancelled = FArmedKind;
  FPlan.SetNewObject(nullptr);
  FPlan.SetNewObjectClicks(0);
  // The next tool is armed before the steps: the panels that hear of them see a tool
  // that draws, not one left without an object.
  FArmedKind = next;
  if (next) FPlan.StartDrawNewObject(next);
  const QString kind = QString::fromUtf8(drawn->GetObjectType());
  {
    TMolvexPlan::TKnownChanges known(&FPlan);
    drawn->FillProperties();
  }
  FUndo->ObjectsAdded({drawn}, QStringLiteral("Draw %1").arg(kind));
  FUndo->RemoveObjects({drawn}, QStringLiteral("Cancel drawing %1").arg(kind));
  const TPlanObjectInfoList::Entry* entry = PlanObjectKinds().EntryOf(cancelled);
  emit DrawingCancelled(entry && !entry->DisplayName.isEmpty() ? QString::fromUtf8(entry->DisplayName) : kind);
}

void EditorDocument::Run(const std::function<void()>& command, HalfDrawn halfDrawn) {
  // A command outside a reading (an undo step, a paste) may read objects that ask for
  // images: a skip lasts to its end, not into the next command.
  const bool outermost = !FReading && !FRunning;
  if (outermost) {
    FRunning = true;
    FSkipNeededImages = false;
  }
  try {
    if (halfDrawn == HalfDrawn::Drop) DropHalfDrawnObject();
    command();
  } catch (const std::exception& error) {
    ShowException(error);
  }
  if (outermost) {
    FRunning = false;
    if (!FReading) FSkipNeededImages = false;
  }
}

void EditorDocument::ShowException(const std::exception& error) {
  FDialogs.ShowError(FWindow, ErrorText(error));
}

}  // namespace molvex
