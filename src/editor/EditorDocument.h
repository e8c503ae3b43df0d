#pragma once
// EditorDocument: the plan being edited, as the editor's panels and commands see it.
//
// It owns the file name and the policy of the file commands (the saved state is the undo
// history's) and holds the tool that is armed. What the plan document says (layers,
// selection, defaults, standard images, objects added or removed) panels hear from the
// plan document itself (Plan().Document()), and the view's pointer events from the view;
// this class signals only what the editor adds: an object shown, the hover object, an
// edit's end, a drag's release, the editor's reading of a file. It answers the plan's
// requests (images it needs, a read's progress) through the view's request hooks. Panels
// and commands talk to the document and to the plan, never to each other.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "plan_control/MolvexPlan.h"

class QAction;
class QPainter;
class QRect;
class QWidget;

namespace molvex {

class EditorDialogs;
class EditorUndo;
class ProgressDialog;

// The message a user reads for an error.
QString ErrorText(const std::exception& error);

class EditorDocument : public QObject {
  Q_OBJECT

 public:
  // `window` parents the dialogs the document shows.
  EditorDocument(TMolvexPlan& plan, EditorDialogs& dialogs, QWidget* window);
  ~EditorDocument() override;

  TMolvexPlan& Plan() const { return FPlan; }
  EditorDialogs& Dialogs() const { return FDialogs; }
  QWidget* Window() const { return FWindow; }
  EditorUndo& Undo() const { return *FUndo; }

  // ---- file ----
  const QString& FileName() const { return FFileName; }
  // The plan is saved while the undo history stands at its save point.
  bool Saved() const;
  // True: the plan as it is now is the saved one. False: a change that is no step keeps
  // the plan unsaved until it is saved (EditorUndo::ChangeWithoutStep).
  void SetSaved(bool saved);
  // The plan changed without a step or a TObjectEdit of its own: the history looks for
  // the change by comparison (EditorUndo::MarkChanged). Commands and panels make their
  // changes through TObjectEdit or the history's steps instead.
  void MarkChanged();

  // The unsaved-plan question: false when the user cancelled, also when a Yes went on
  // to a save dialog that was cancelled (a failed save raises its error).
  bool AskToSaveChanges();
  void New();
  // A new untitled plan holding a template's plan: Save asks for a name, so the template
  // itself is never written. A template that cannot be read raises its error and leaves
  // the plan as it was.
  void NewFromTemplate(const QString& templateFile);
  // Writes the plan as it is into `file` (a template); the plan keeps its own name and
  // saved state.
  void SaveCopyAs(const QString& file);
  void Open();
  void Reopen(const QString& name);
  // Reads a plan file. Rethrows the reading error after putting the document in order;
  // the caller (a command) lets it reach the error box. A file without a single plan
  // command line is refused before anything changes. A long read shows a progress
  // dialog; cancelled there, it leaves the document as it was and raises nothing.
  // A drawing of a registered import format (by its extension) opens as a new untitled,
  // unsaved plan instead (OpenDrawingFile).
  void OpenPlanFile(const QString& name);
  // Reads a drawing into the plan as a new plan, with the drawing's page colour. A file
  // the importer refuses raises its error; it and a cancel leave the plan as it was.
  // What the import left out is listed in a dialog afterwards.
  void OpenDrawingFile(const QString& name);
  // Reads a plan kept for recovery in its place: the plan is bound to `originalName`
  // (empty: untitled) and unsaved, and the recent-files list is left alone. It cannot
  // be cancelled (the status bar shows its progress).
  void RestorePlan(const QString& recoveryFile, const QString& originalName);
  // True while a plan file is read: no second read starts meanwhile.
  bool Reading() const { return FReading; }
  // Both return false when the save dialog was cancelled.
  bool Save();
  bool SaveAs();
  // The questions before the window closes: true when it may close.
  bool CloseQuery();

  // ---- tools ----
  // The kind the drawing tool arms, or none in select mode.
  const TPlanObjectClass* ArmedKind() const { return FArmedKind; }
  bool SelectMode() const { return FArmedKind == nullptr; }
  // Arms a drawing tool (none: the select tool, which drops an unfinished object).
  void ArmTool(const TPlanObjectClass* kind);
  // After a new object: the select tool shows down again; the plan has already left
  // drawing mode, so nothing is cancelled.
  void ShowSelectTool();

  // ---- shared operations ----
  void UpdateCommands();
  // Shows an object as a left click at (0, 0) without shift keys would.
  void ShowObject(TPlanObject* object);
  // True while an object is being shown (a click or ShowObject): what the panels'
  // handlers set then is the object's own value, no change.
  bool ShowingObject() const { return FShowingObject; }
  // Objects the panels showed may be gone or no longer shown (an undo step, nothing
  // selected any more): they forget them. The history and the saved state stay. The
  // plan document cannot know this: which objects a panel shows is the editor's.
  void NotifyShownObjectsGone() { emit ShownObjectsGone(); }
  // Ends a pointer drag before the button is released: the objects go back.
  void CancelPointerDrag();
  // An edit (a command, a step, a drag) added, removed, moved or resized objects and is
  // over. The plan document signals each area it repaints, selection marks included,
  // so it cannot tell an edit's end apart; the hover readout and the commands' state
  // follow it here.
  void NotifyObjectsChanged();
  // The image managers change entries' graphics in place (their transparency), which
  // the plan document does not see: the lists showing the entries are rebuilt.
  void NotifyStandardImagesEdited() { emit StandardImagesEdited(); }

  // ---- animation kept with the plan ----
  // When on, Save keeps every blinking object's set-up in "$Blink" custom properties and
  // Open starts them again (with the plan's auto-animate option).
  bool KeepAnimation() const { return FKeepAnimation; }
  void SetKeepAnimation(bool keep);

  // ---- images the plan asks for while reading ----
  // The answers to the plan's four "need" events; a missing one answers "nothing added".
  struct NeedHandlers {
    std::function<bool(const QByteArray& name)> StdPicture;
    std::function<void(TPlanPicture* object)> Picture;
    std::function<bool(const QByteArray& name)> StdAniGif;
    std::function<void(TPlanAniGif* object)> AniGif;
  };
  void SetNeedHandlers(NeedHandlers handlers) { FNeed = std::move(handlers); }
  // The user declined to give an image the plan asked for (cancelled the file dialog):
  // the plan's further requests are answered "nothing added" without asking, up to the
  // end of this reading (or of the command that asked, outside a reading). A plan of
  // thousands of pictures without image data would ask once for each otherwise.
  void SkipNeededImages() { FSkipNeededImages = true; }

  // ---- screen aids ----
  // Paints over the background and under the layers when the window is painted (the
  // grid); never in prints or exports.
  void SetPaintUnderLayers(std::function<void(QPainter& painter, const QRect& area)> paint);

  // ---- running commands ----
  // What a command does to an object drawn half way: a command that may change the plan
  // drops it first (the tool stays armed), so that no command, step or undo acts on an
  // object that is not yet part of the plan; one that only changes the view keeps it.
  enum class HalfDrawn { Drop, Keep };
  // Runs a command; an error it raises goes to the error box and the program goes on.
  void Run(const std::function<void()>& command, HalfDrawn halfDrawn = HalfDrawn::Drop);
  void ShowException(const std::exception& error);
  // Connects an action to a command run through Run and shows it.
  void Command(QAction* action, std::function<void()> command, HalfDrawn halfDrawn = HalfDrawn::Drop);
  // Drops an object drawn half way (placed at least once), keeping its tool armed. Like
  // every cancel of a drawing (another tool, Escape) it asks nothing and loses nothing:
  // see CancelHalfDrawnObject.
  void DropHalfDrawnObject();
  // Whether Command gave the action a handler: a visible item without one would do nothing.
  bool HasCommand(const QAction* action) const { return FCommandActions.contains(action); }

 signals:
  // The plan's content was replaced (New, Open): the history starts again. Followed by
  // ShownObjectsGone.
  void PlanReplaced();
  // Every panel forgets the objects it showed.
  void ShownObjectsGone();
  // An object is shown: a click on it in the plan, or ShowObject.
  void ObjectClicked(molvex::TPlanObject* object, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);
  // An edit changed objects (NotifyObjectsChanged, a drawing, a drag that moved).
  void ObjectsChanged();
  // The object under the pointer; none over empty space and after the plan changed.
  void HoverObjectChanged(molvex::TPlanObject* object);
  // The editor's reading of a file (open, recovery): from before the file is touched to
  // after the plan is shown, with its progress clamped and told once per figure. The
  // plan document's own reading signals span only the parse.
  void ReadingStarted();
  void ReadingProgress(int percents);
  void ReadingFinished();
  // The user stopped an open in its progress dialog; the plan is the one shown before.
  void ReadingCancelled();
  void SavedChanged(bool saved);
  // The plan changed: a step was made, undone or redone, or a change was marked.
  void ContentChanged();
  void FileNameChanged(const QString& fileName);
  // A file name to put at the top of the recent-files list.
  void RecentFileUsed(const QString& fileName);
  void StandardImagesEdited();
  // Anything that enables or disables commands may have changed.
  void CommandsChanged();
  void ToolChanged(const molvex::TPlanObjectClass* kind);
  // The button went up on the plan (`moved`: the drag moved or resized something).
  void PointerReleased(bool moved);
  void KeepAnimationChanged(bool keep);
  // An object drawn half way was taken out of the plan as an undo step (`kind`: what
  // users call its kind).
  void DrawingCancelled(const QString& kind);

 private:
  // The object drawn half way leaves the drawing as two steps, "Draw" and "Cancel
  // drawing": one undo brings it back as it stood, a second takes it away. `next` is
  // the tool armed from then on (none: the select tool).
  void CancelHalfDrawnObject(const TPlanObjectClass* next);
  void ConnectPlan();
  void SetRequestHooks();
  // Many document signals in a row (a command removing thousands of objects) update the
  // commands once, when the event loop next runs.
  void ScheduleCommandsUpdate();
  void SetFileName(const QString& name);
  void ReadingProgressed(int percents);
  void EndReading();
  void PointerWentUp(int x, int y);
  void StartReading();
  void LoadWithProgress(const QString& name);
  void ShowReadPlan();
  void ShowStartedPlan();
  // The plan widget as big as the plan's scale, within the largest side a view may have.
  void SizeViewToScale();

  TMolvexPlan& FPlan;
  // The window's widgets, the plan among them, may go before the document does.
  QPointer<TMolvexPlan> FPlanAlive;
  EditorDialogs& FDialogs;
  QWidget* FWindow;
  QString FFileName;
  const TPlanObjectClass* FArmedKind = nullptr;
  QSet<const QAction*> FCommandActions;
  NeedHandlers FNeed;
  bool FKeepAnimation = false;
  int FShownProgress = -1;
  bool FReading = false;
  bool FSkipNeededImages = false;
  bool FRunning = false;  // a command runs through Run
  // The open's progress dialog, while the file is read.
  std::unique_ptr<ProgressDialog> FProgress;
  unsigned FProgressCalls = 0;
  QPoint FPressPos;
  bool FPressed = false;
  bool FShowingObject = false;
  bool FCommandsUpdatePending = false;
  EditorUndo* FUndo = nullptr;
};

}  // namespace molvex
