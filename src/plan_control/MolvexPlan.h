#pragma once
// TMolvexPlan: the plan control, a view of one plan document (TPlanDocument). It owns a
// document of its own unless a host hands it another (SetDocument); every document
// member is also a member of the control, forwarding to the document. The control adds
// painting into its window, pointer input, printing and the desktop picture, and sets
// its own document's pixel size to its own size. A view of a document of another size
// shows it scaled to its own.

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_document/BandedRender.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"
#include "platform/system/TimerList.h"

class QPainter;
class QPrinter;

namespace molvex {

class TMolvexPlan;
class Bitmap;

// ---- events ----
using TObjectClickEvent = std::function<void(TMolvexPlan* plan, TPlanObject* object,
                                             Qt::MouseButton button,
                                             Qt::KeyboardModifiers shift, int X, int Y)>;
using TPlanNotifyEvent = std::function<void(TMolvexPlan* plan, TPlanObject* object)>;
using TParseProgressEvent = std::function<void(TMolvexPlan* plan, int percentsCompleted)>;
using TNotifyEvent = std::function<void(QObject* sender)>;
using TNeedStdPictureEvent = std::function<bool(TMolvexPlan* plan, const QByteArray& pictureName)>;
using TNeedPictureEvent = std::function<void(TMolvexPlan* plan, TPlanPicture* planPicture)>;
using TNeedStdAniGifEvent = std::function<bool(TMolvexPlan* plan, const QByteArray& aniGifName)>;
using TNeedAniGifEvent = std::function<void(TMolvexPlan* plan, TPlanAniGif* planAniGif)>;
using TMouseEvent = std::function<void(TMolvexPlan* plan, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TMolvexPlan* plan, Qt::KeyboardModifiers shift, int X, int Y)>;
// Paints over the background and under the layers; area is the part being repainted.
using TPaintUnderLayersEvent = std::function<void(TMolvexPlan* plan, QPainter& painter, const QRect& area)>;

// ---- the plan control ----
class TMolvexPlan : public QWidget, public TPlanContextOwner {
  Q_OBJECT
  Q_INTERFACES(molvex::TPlanContextOwner)

 public:
  explicit TMolvexPlan(QWidget* parent = nullptr);
  ~TMolvexPlan() override;

  // ---- the document shown ----
  TPlanDocument& Document() { return *FDocument; }
  const TPlanDocument& Document() const { return *FDocument; }
  // Shows another document (owned by the caller, which keeps it alive while shown), or
  // the control's own again for none. Pointer state goes; the window repaints.
  void SetDocument(TPlanDocument* document);
  bool OwnsDocument() const { return FDocument == FOwnDocument.get(); }
  TPlanContext* PlanContext() override { return FDocument; }

  // ---- document ----
  void ClearPlan() { FDocument->ClearPlan(); }
  // Raises "File %s not found" for a missing file, "Cannot open file %s: not a regular
  // file" for a folder, device or pipe, and "Cannot open file %s" for one that cannot be
  // read; in each case the plan is left as it was. A read the host cancels
  // (CancelReading from OnParseProgress) raises EPlanReadCancelled and also leaves the
  // plan as it was.
  void LoadFromFile(const QString& fileName) { FDocument->LoadFromFile(fileName); }
  // Asks the running LoadFromFile to stop at its next progress step; ignored otherwise.
  void CancelReading() { FDocument->CancelReading(); }
  // Writes through a temporary file that replaces the target only when complete;
  // raises "Cannot create file %s" on failure.
  void SaveToFile(const QString& fileName) { FDocument->SaveToFile(fileName); }
  // The plan script as SaveToFile writes it (lines end in CR LF).
  QByteArray PlanScriptText() { return FDocument->PlanScriptText(); }
  void ParsePlan(const StringList& lines) { FDocument->ParsePlan(lines); }
  // Reads a plan script from file text (lines end at CR LF, LF or CR; a zero byte ends
  // the text) without building a list of lines first.
  void ParsePlanText(const QByteArray& text) { FDocument->ParsePlanText(text); }
  void WritePlan(StringList& lines) { FDocument->WritePlan(lines); }
  // Copies a plan control; a source of another class is ignored.
  void Assign(QObject* source);
  // Hook after stored properties are loaded: parses the PlanStrings storage.
  void Loaded() { FDocument->Loaded(); }
  void BeginUpdate() { FDocument->BeginUpdate(); }
  void EndUpdate() { FDocument->EndUpdate(); }
  int UpdateLock() const { return FDocument->UpdateLock(); }
  int ObjectCount() const { return FDocument->ObjectCount(); }

  TPlanObject* FindObjectByID(const TPlanObjectClass* cls, qint32 id) const {
    return FDocument->FindObjectByID(cls, id);
  }
  TPlanObject* FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const {
    return FDocument->FindObjectByName(cls, name);
  }
  TPlanObject* FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                     qint32 id) const {
    return FDocument->FindObjectByNameAndID(cls, name, id);
  }
  template <class T = TPlanObject>
  T* FindObjectByID(qint32 id) const {
    return static_cast<T*>(FindObjectByID(PlanClass<T>(), id));
  }
  template <class T = TPlanObject>
  T* FindObjectByName(QByteArrayView name) const {
    return static_cast<T*>(FindObjectByName(PlanClass<T>(), name));
  }
  template <class T = TPlanObject>
  T* FindObjectByNameAndID(QByteArrayView name, qint32 id) const {
    return static_cast<T*>(FindObjectByNameAndID(PlanClass<T>(), name, id));
  }

  // PlanStrings: reading writes the current plan into the storage and returns it;
  // writing replaces the storage, parses it and repaints.
  StringList PlanStrings() { return FDocument->PlanStrings(); }
  void SetPlanStrings(const StringList& lines) { FDocument->SetPlanStrings(lines); }

  // ---- properties ----
  int ScaleX() const { return FDocument->ScaleX(); }
  int ScaleY() const { return FDocument->ScaleY(); }
  void SetScaleX(int value) { FDocument->SetScaleX(value); }
  void SetScaleY(int value) { FDocument->SetScaleY(value); }
  const TPen& Pen() const { return FDocument->Pen(); }
  void SetPen(const TPen& pen) { FDocument->SetPen(pen); }
  const TBrush& Brush() const { return FDocument->Brush(); }
  void SetBrush(const TBrush& brush) { FDocument->SetBrush(brush); }
  const TFont& Font() const { return FDocument->Font(); }  // default font of new text objects
  void SetFont(const TFont& font) { FDocument->SetFont(font); }
  ColorValue Color() const { return FDocument->Color(); }
  void SetColor(ColorValue color) { FDocument->SetColor(color); }
  TPlanOptions Options() const { return FDocument->Options(); }
  void SetOptions(TPlanOptions options) { FDocument->SetOptions(options); }
  bool HasOption(TPlanOption option) const { return FDocument->HasOption(option); }
  bool Transparent() const { return FDocument->Transparent(); }
  void SetTransparent(bool value) { FDocument->SetTransparent(value); }
  bool ReadOnly() const { return FDocument->ReadOnly(); }
  void SetReadOnly(bool value) { FDocument->SetReadOnly(value); }
  const Picture& BackgroundPicture() const { return FDocument->BackgroundPicture(); }
  Picture& BackgroundPictureRef() { return FDocument->BackgroundPictureRef(); }
  void SetBackgroundPicture(const Picture& picture) { FDocument->SetBackgroundPicture(picture); }
  ColorValue SelectColor() const { return FDocument->SelectColor(); }
  void SetSelectColor(ColorValue color) { FDocument->SetSelectColor(color); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

  // ---- state ----
  TPlanLayers& Layers() { return FDocument->Layers(); }
  const TPlanLayers& Layers() const { return FDocument->Layers(); }
  TPlanLayer* CurrentLayer() const { return FDocument->CurrentLayer(); }
  void SetCurrentLayer(TPlanLayer* layer) { FDocument->SetCurrentLayer(layer); }
  TPlanObject* ActiveObject() const { return FDocument->ActiveObject(); }
  void SetActiveObject(TPlanObject* object) { FDocument->SetActiveObject(object); }
  // Selects many objects at once (adding to the selection): as Select on each, but the
  // layer list is reordered once, for the last one, which becomes the active object.
  void SelectObjects(const QList<TPlanObject*>& objects) { FDocument->SelectObjects(objects); }
  TSelectedObjectList& SelectedObjects() { return FDocument->SelectedObjects(); }
  const TSelectedObjectList& SelectedObjects() const { return FDocument->SelectedObjects(); }
  QPoint PointerPos() const { return FPointerPos; }
  void SetPointerPos(QPoint pos) { FPointerPos = pos; }
  QPoint PressPoint() const { return FDocument->PressPoint(); }
  void SetPressPoint(QPoint pos) { FDocument->SetPressPoint(pos); }
  quint8 PressedHandle() const { return FDocument->PressedHandle(); }
  void SetPressedHandle(quint8 handle) { FDocument->SetPressedHandle(handle); }
  TPlanObject* NewObject() const { return FDocument->NewObject(); }
  // Hands the object being drawn over (or drops the reference); deletes nothing.
  void SetNewObject(TPlanObject* object) { FDocument->SetNewObject(object); }
  int NewObjectClicks() const { return FDocument->NewObjectClicks(); }
  void SetNewObjectClicks(int clicks) { FDocument->SetNewObjectClicks(clicks); }
  TPlanObject* HoverObject() const { return FDocument->HoverObject(); }
  TPlanObject* LastHoverObject() const { return FDocument->LastHoverObject(); }
  void SetHoverObject(TPlanObject* object) { FDocument->SetHoverObject(object); }
  void SetLastHoverObject(TPlanObject* object) { FDocument->SetLastHoverObject(object); }
  bool DragArmed() const { return FDragArmed; }
  void SetDragArmed(bool value) { FDragArmed = value; }
  bool SelectionMoved() const { return FSelectionMoved; }
  void SetSelectionMoved(bool value) { FSelectionMoved = value; }
  bool Printing() const { return FDocument->Printing(); }
  void SetPrinting(bool value) { FDocument->SetPrinting(value); }
  QMargins PrintMargins() const { return FPrintMargins; }
  // True while the control or its document is being destroyed: objects then skip
  // invalidation and selection changes.
  bool IsDestroying() const { return FDestroying || FDocument->IsDestroying(); }

  // The object under PointerPos in the current layer (only that layer is ever hit).
  TPlanObject* ObjectAt(quint8& handle) const;
  void StartDrawNewObject(const TPlanObjectClass* cls) { FDocument->StartDrawNewObject(cls); }
  void CancelDrawNewObject() { FDocument->CancelDrawNewObject(); }

  // ---- standard images ----
  int AddStandardPicture(const QByteArray& name, const Picture& picture) {
    return FDocument->AddStandardPicture(name, picture);
  }
  int AddStandardAniGif(const QByteArray& name, const Picture& gif) { return FDocument->AddStandardAniGif(name, gif); }
  int IndexOfStandardPicture(QByteArrayView name) const { return FDocument->IndexOfStandardPicture(name); }
  int IndexOfStandardAniGif(QByteArrayView name) const { return FDocument->IndexOfStandardAniGif(name); }
  // None beyond the count.
  TPlanStandardPicture* StandardPictures(int index) const { return FDocument->StandardPictures(index); }
  TPlanStandardAniGif* StandardAniGifs(int index) const { return FDocument->StandardAniGifs(index); }
  int StandardPictureCount() const { return FDocument->StandardPictureCount(); }
  int StandardAniGifCount() const { return FDocument->StandardAniGifCount(); }
  void DeleteStandardPicture(int index) { FDocument->DeleteStandardPicture(index); }
  void DeleteStandardAniGif(int index) { FDocument->DeleteStandardAniGif(index); }
  void ClearStandardPictures() { FDocument->ClearStandardPictures(); }
  void ClearStandardAniGifs() { FDocument->ClearStandardAniGifs(); }
  // Objects using the name (compared ignoring case), composites' children included.
  int StandardPictureUsage(QByteArrayView name) const { return FDocument->StandardPictureUsage(name); }
  int StandardAniGifUsage(QByteArrayView name) const { return FDocument->StandardAniGifUsage(name); }
  // Every user of the old name takes the new one (and with it the image of that name).
  void RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName) {
    FDocument->RenameStandardPictureUsers(oldName, newName);
  }
  void RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName) {
    FDocument->RenameStandardAniGifUsers(oldName, newName);
  }
  // Ask the host for a missing standard image; the answer says whether the host added
  // one of that name. The asking object repeats its look-up once on true and never asks
  // again for the same request.
  bool NeedStdPicture(const QByteArray& name, TPlanPicture* object) { return FDocument->NeedStdPicture(name, object); }
  void NeedPicture(TPlanPicture* object) { FDocument->NeedPicture(object); }
  bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) { return FDocument->NeedStdAniGif(name, object); }
  void NeedAniGif(TPlanAniGif* object) { FDocument->NeedAniGif(object); }

  // ---- events ----
  TObjectClickEvent OnObjectClick;
  TPlanNotifyEvent OnObjectDblClick;
  TPlanNotifyEvent OnObjectMouseMove;
  TPlanNotifyEvent OnObjectMouseEnter;
  TPlanNotifyEvent OnObjectMouseLeave;
  TPlanNotifyEvent OnAfterDrawNewObject;
  TPlanNotifyEvent OnBeforeDrawNewObject;
  TParseProgressEvent OnParseProgress;
  TNotifyEvent OnAfterPaint;
  TNeedStdPictureEvent OnNeedStdPicture;
  TNeedPictureEvent OnNeedPicture;
  TNeedStdAniGifEvent OnNeedStdAniGif;
  TNeedAniGifEvent OnNeedAniGif;
  TPlanNotifyEvent OnObjectBlink;
  // An object is about to be freed, then each of its descendants, whatever deletes it
  // (a command, a cancelled drawing, a cleared layer); not while the plan itself goes.
  // A host that keeps pointers to objects forgets them here.
  TPlanNotifyEvent OnDeleteObject;
  // Window painting only (never printing, export or the desktop picture): a host's
  // screen aids such as a grid. None by default.
  TPaintUnderLayersEvent OnPaintUnderLayers;

  virtual void DoObjectClick(TPlanObject* object, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int X, int Y);
  virtual void DoObjectDblClick(TPlanObject* object);
  virtual void DoObjectMouseMove(TPlanObject* object);
  virtual void DoObjectMouseEnter(TPlanObject* object);
  virtual void DoObjectMouseLeave(TPlanObject* object);
  virtual void DoAfterDrawNewObject(TPlanObject* object);
  virtual void DoBeforeDrawNewObject(TPlanObject* object);
  virtual void DoParseProgress(int percentsCompleted);
  virtual void DoAfterPaint();
  virtual bool DoNeedStdPicture(const QByteArray& pictureName);
  virtual void DoNeedPicture(TPlanPicture* planPicture);
  virtual bool DoNeedStdAniGif(const QByteArray& aniGifName);
  virtual void DoNeedAniGif(TPlanAniGif* planAniGif);
  virtual void DoObjectBlink(TPlanObject* object);

  // ---- timers and blinking ----
  // Adds an enabled event whose ticks call the handler; returns its handle (1, 2, 3 ...,
  // never reused). Kinds with steps of their own (frame strips, GIFs) give their own
  // handler; the object form calls the object's BlinkStep.
  int AddTimerEvent(int interval, bool repeating, std::function<void()> handler) {
    return FDocument->AddTimerEvent(interval, repeating, std::move(handler));
  }
  int AddTimerEvent(int interval, bool repeating, TPlanObject* handler) {
    return FDocument->AddTimerEvent(interval, repeating, handler);
  }
  // An unknown handle is ignored; safe from inside a tick.
  void RemoveTimerEvent(int handle) { FDocument->RemoveTimerEvent(handle); }
  // The event (interval and enabled flag can change while it runs), or none.
  TimerEvent* TimerEventByHandle(int handle) { return FDocument->TimerEventByHandle(handle); }
  TimerList& Timers() { return FDocument->Timers(); }
  // Redraws the object's area right away (synchronously) rather than at the next paint.
  void DrawObjectAtOnce(TPlanObject* object) { FDocument->DrawObjectAtOnce(object); }

  // ---- pointer ----
  // The control's own pointer events, fired where the pointer handlers call the
  // inherited handler.
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnDblClick;
  // The pointer handlers, callable without a window system event: Shift holds the
  // modifiers, Buttons the buttons held (after the change for press and release).
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void MouseMove(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void DblClick();
  // The pointer shape last chosen by the handlers, as a cursor number (crDefault = 0).
  int PointerCursor() const { return FPointerCursor; }

  // ---- invalidation ----
  // Shadow QWidget::update so that every invalidation of the plan goes through the
  // document, which logs it for the layers' spatial indexes (LayerIndex.h) and has its
  // views repaint the area.
  void update() { FDocument->InvalidateAll(); }
  void update(const QRect& rect) { FDocument->Invalidate(rect); }
  void update(const QRegion& region) { FDocument->Invalidate(region); }
  void update(int x, int y, int w, int h) { update(QRect(x, y, w, h)); }
  TPlanChangeLog& ChangeLog() { return FDocument->ChangeLog(); }
  const TPlanChangeLog& ChangeLog() const { return FDocument->ChangeLog(); }
  // The object and its descendants may have changed their geometry.
  void NoteGeometryChanged(TPlanObject* object) { FDocument->NoteGeometryChanged(object); }
  // While one lives, invalidations are not logged: the operations inside name the
  // objects they change with NoteGeometryChanged.
  class TKnownChanges {
   public:
    explicit TKnownChanges(TMolvexPlan* plan) : FKnown(plan->FDocument) {}
    explicit TKnownChanges(TPlanContext* plan) : FKnown(plan) {}

   private:
    TPlanContext::TKnownChanges FKnown;
  };
  // While one lives, the areas invalidated are merged into one rectangle, repainted when
  // the last one ends: thousands of objects changed at once then cost one rectangle
  // rather than a region of thousands.
  class TBatchedUpdates {
   public:
    explicit TBatchedUpdates(TMolvexPlan* plan) : FBatch(plan->FDocument) {}

   private:
    TPlanDocument::TBatchedUpdates FBatch;
  };

  // ---- painting and sizing (filled in by the drawing code) ----
  virtual void Paint();
  // Size change handling: every object of every layer gets PlanResized, then a repaint.
  virtual void Resize();
  // QWidget's sizing, shadowed so that the plan takes the new size at once even while
  // the control is hidden (Qt then delivers the resize event only when it is shown).
  void resize(int w, int h) { resize(QSize(w, h)); }
  void resize(const QSize& size);
  void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }
  void setGeometry(const QRect& rect);
  // Repaints the whole control.
  void Repaint() { update(); }

  // ---- drawing, printing and export ----
  // Draws the plan on a canvas of W x H pixels: background (unless printing), the image
  // behind a transparent control, the background picture, the layers with the current
  // one on top. Nothing while the update lock is held. In window painting only,
  // OnPaintUnderLayers runs between the background and the layers.
  void PaintTo(Canvas& canvas, int W, int H) { FDocument->PaintTo(canvas, W, H); }
  // PaintTo in two steps: everything under the layers, then the layers alone (each
  // raises nothing and draws nothing while the update lock is held).
  void PaintUnderLayers(Canvas& canvas) { FDocument->PaintUnderLayers(canvas); }
  void PaintLayers(Canvas& canvas, int W, int H) { FDocument->PaintLayers(canvas, W, H); }
  // Prints on one page within PrintMargins, with a thin black frame; white pens and
  // fonts print in WhiteReplacementColor. Raises when the printer cannot start.
  void Print(QPrinter& printer);
  // A printer ready for Print: the default printer, or a PDF file when the system has
  // no printer configured.
  static void ChooseOutput(QPrinter& printer, const QString& pdfFallback);
  // ".wmf" (any letter case) gives a placeable Windows metafile, anything else an
  // enhanced one.
  void SaveToMetafile(const QString& fileName) { FDocument->SaveToMetafile(fileName); }
  void SaveToBitmap(const QString& fileName) { FDocument->SaveToBitmap(fileName); }
  void SaveToJpeg(const QString& fileName) { FDocument->SaveToJpeg(fileName); }  // quality 90, baseline
  void SaveToGif(const QString& fileName) { FDocument->SaveToGif(fileName); }
  void SaveToPng(const QString& fileName) { FDocument->SaveToPng(fileName); }
  void SaveToSvg(const QString& fileName) { FDocument->SaveToSvg(fileName); }
  void SaveToPdf(const QString& fileName) { FDocument->SaveToPdf(fileName); }
  // The plan drawn at the document's size, owned by the caller.
  std::unique_ptr<Bitmap> MakeBitmap();
  // The plan drawn on an image of the document's size (RGB32).
  QImage RenderImage() { return FDocument->RenderImage(); }
  // Shows the layers over the whole screen, at screen size, until the next click or key.
  void PaintToDesktop();
  // How many bands, one a thread, a window paint is drawn in: 0 (the default) lets the
  // area, the cores and the number of objects decide; 1 paints on the GUI thread alone.
  int PaintBands() const { return FPaintBands; }
  void SetPaintBands(int bands) { FPaintBands = std::max(0, bands); }

 signals:
  // The view's own events, for any number of listeners: each follows its On... hook
  // (same meaning and order), and goes wherever the hook is called. What the document
  // itself does (objects added or removed, areas, selection, blinks) is signalled by
  // the document.
  void ObjectClicked(molvex::TPlanObject* object, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);
  void ObjectDoubleClicked(molvex::TPlanObject* object);
  void ObjectMouseMoved(molvex::TPlanObject* object);
  void ObjectMouseEntered(molvex::TPlanObject* object);
  void ObjectMouseLeft(molvex::TPlanObject* object);
  void NewObjectStarting(molvex::TPlanObject* object);  // OnBeforeDrawNewObject
  void NewObjectDrawn(molvex::TPlanObject* object);     // OnAfterDrawNewObject
  void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMoved(Qt::KeyboardModifiers shift, int x, int y);
  void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void DoubleClicked();
  void Painted();  // OnAfterPaint

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Follow(TPlanDocument* document);
  void Unfollow(TPlanDocument* document);
  // A document area in this view's pixels (the same unless the view shows it scaled).
  QRect ViewArea(const QRect& area) const;
  bool Scaled() const { return size() != FDocument->PixelSize(); }
  // The pointer event's position in the document's pixels.
  QPoint EventPos(const QMouseEvent* event) const;
  void SetPointerCursor(int cursor);
  // Finishing a drawing: FillProperties, selection, OnAfterDrawNewObject.
  void FinishNewObject(bool clearSelection, bool repaint);
  // The drawn object's PlaceNewPoint, as a known geometry change.
  bool PlaceNewPoint(TPlanObject* drawn, int X, int Y, int stage);
  int WindowPaintBands(const QRect& area) const;
  void PaintWindowInBands(QPainter& painter, const QRect& area, int bands);

  std::unique_ptr<TPlanDocument> FOwnDocument;
  TPlanDocument* FDocument = nullptr;
  std::vector<QMetaObject::Connection> FConnections;
  QPoint FPointerPos;
  bool FDragArmed = false;
  bool FDoubleBuffered = true;
  bool FSelectionMoved = false;
  bool FDestroying = false;
  int FPaintBands = 0;
  QMargins FPrintMargins{50, 50, 50, 50};
  // The area the running paint event repaints; null outside paint events.
  QRect FPaintArea;
  int FPointerCursor = 0;
};

// The document helpers, for a control's own document.
// Also sizes the control 500 x 400 and double-buffers it, as the editor's window does.
void ApplyEditorPlanDefaults(TMolvexPlan& plan);
inline void StoreBlinkSetups(TMolvexPlan& plan) { StoreBlinkSetups(plan.Document()); }
inline int RestartStoredBlinks(TMolvexPlan& plan) { return RestartStoredBlinks(plan.Document()); }
inline QImage RenderPlanImage(TMolvexPlan& plan, int bands) { return RenderPlanImage(plan.Document(), bands); }
inline void RenderPlanInto(TMolvexPlan& plan, QImage& image, int bands) {
  RenderPlanInto(plan.Document(), image, bands);
}

}  // namespace molvex
