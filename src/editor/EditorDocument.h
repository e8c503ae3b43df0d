#pragma once
// EditorDocument: the plan being edited, as the editor's panels and commands see it.
//
// It owns the file name and the policy of the file commands (the saved state is the undo
// history's), holds the tool that is armed, and is the only code that assigns the plan widget's event hooks:
// it re-emits them as signals, so any number of panels can follow the plan. Panels and
// commands talk to the document and to the plan, never to each other.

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
  void Open();
  void Reopen(const QString& name);
  // Reads a plan file. Rethrows the reading error after putting the document in order;
  // the caller (a command) lets it reach the error box. A file without a single plan
  // command line is refused before anything changes. A long read shows a progress
  // dialog; cancelled there, it leaves the document as it was and raises nothing.
  void OpenPlanFile(const QString& name);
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
  void RefreshLayers();
  void RefreshStandardLists();
  void UpdateCommands();
  // Shows an object as a left click at (0, 0) without shift keys would.
  void ShowObject(TPlanObject* object);
  // True while an object is being shown (a click or ShowObject): what the panels'
  // handlers set then is the object's own value, no change.
  bool ShowingObject() const { return FShowingObject; }
  // Objects the panels showed may be gone or no longer shown (an undo step, nothing
  // selected any more): they forget them. The history and the saved state stay.
  void NotifyShownObjectsGone() { emit ShownObjectsGone(); }
  // The selection changed by other means than a click (selecting all, a rubber band).
  void NotifySelectionChanged();
  // Ends a pointer drag before the button is released: the objects go back.
  void CancelPointerDrag();
  // The plan's default pen, brush or font changed outside the style strip.
  void NotifyStyleDefaultsChanged();
  // Objects were added, removed, moved or resized by a command.
  void NotifyObjectsChanged();
  // Only the layer's name changed: the layers list shows it without a rebuild.
  void NotifyLayerRenamed(TPlanLayer* layer) { emit LayerRenamed(layer); }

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
  bool SkippingNeededImages() const { return FSkipNeededImages; }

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
  // Drops an object drawn half way (placed at least once), keeping its tool armed.
  void DropHalfDrawnObject();
  // Whether Command gave the action a handler: a visible item without one would do nothing.
  bool HasCommand(const QAction* action) const { return FCommandActions.contains(action); }

 signals:
  // The plan's content was replaced (New, Open): the history starts again. Followed by
  // ShownObjectsGone.
  void PlanReplaced();
  // Every panel forgets the objects it showed.
  void ShownObjectsGone();
  // An object is about to be freed, then each of its descendants (whoever deletes it).
  void ObjectDeleting(molvex::TPlanObject* object);
  void ObjectClicked(molvex::TPlanObject* object, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);
  void NewObjectDrawn(molvex::TPlanObject* object);
  // The active object or the selection may have changed (a press and release).
  void SelectionChanged();
  void LayersChanged();
  void LayerRenamed(molvex::TPlanLayer* layer);
  void ObjectsChanged();
  // The object under the pointer; none over empty space and after the plan changed.
  void HoverObjectChanged(molvex::TPlanObject* object);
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
  void StandardImagesChanged();
  // Anything that enables or disables commands may have changed.
  void CommandsChanged();
  void ToolChanged(const molvex::TPlanObjectClass* kind);
  void StyleDefaultsChanged();
  void ObjectBlinked(molvex::TPlanObject* object);
  // A button went down on the plan, the pointer moved over it, the button went up
  // (`moved`: the drag moved or resized something).
  void PointerPressed();
  void PointerMoved();
  void PointerReleased(bool moved);
  void KeepAnimationChanged(bool keep);

 private:
  void ConnectPlanHooks();
  void SetFileName(const QString& name);
  void ReadingProgressed(int percents);
  void EndReading();
  void PointerWentUp(int x, int y);
  void StartReading();
  void LoadWithProgress(const QString& name);
  void ShowReadPlan();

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
  EditorUndo* FUndo = nullptr;
};

}  // namespace molvex
