#pragma once
// TMolvexPlan: the plan control. It holds one plan (layers of objects, standard images,
// background picture, default pen, brush and font), reads and writes the plan script,
// and reports pointer events on objects. Every document operation works without a
// shown window; the widget side only adds painting and pointer input.

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_objects/NameIndex.h"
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

// ---- standard images ----
// A named image of the plan that many objects share. Changing its image through
// SetImage is the change notification: the plan copies the new image into every object
// that uses it.
class TPlanStandardImage {
 public:
  const Picture& Image() const { return FImage; }
  void SetImage(const Picture& image);
  const QByteArray& StandardName() const { return FStandardName; }
  // The plan finds the image by its new name; the objects using it keep the old one
  // until they are renamed too (RenameStandardPictureUsers and the like).
  void SetStandardName(const QByteArray& name);

 private:
  friend class TMolvexPlan;
  QByteArray FStandardName;
  Picture FImage;
  // Connected while in a plan.
  std::function<void(TPlanStandardImage*)> FChanged;
  std::function<void(TPlanStandardImage*, const QByteArray& oldName)> FRenamed;
};

class TPlanStandardPicture : public TPlanStandardImage {};

// An animated GIF with all its frames: a Picture holding a GIF graphic.
class TPlanStandardAniGif : public TPlanStandardImage {};

// ---- the plan control ----
class TMolvexPlan : public QWidget, public TPlanContext, public TPlanContextOwner {
  Q_OBJECT
  Q_INTERFACES(molvex::TPlanContextOwner)
  friend class TPlanLayers;

 public:
  explicit TMolvexPlan(QWidget* parent = nullptr);
  ~TMolvexPlan() override;

  // ---- document ----
  void ClearPlan();
  // Raises "File %s not found" for a missing file, "Cannot open file %s: not a regular
  // file" for a folder, device or pipe, and "Cannot open file %s" for one that cannot be
  // read; in each case the plan is left as it was. A read the host cancels
  // (CancelReading from OnParseProgress) raises EPlanReadCancelled and also leaves the
  // plan as it was.
  void LoadFromFile(const QString& fileName);
  // Asks the running LoadFromFile to stop at its next progress step; ignored otherwise.
  void CancelReading() { FCancelReadRequested = FReadingFile; }
  // Writes through a temporary file that replaces the target only when complete;
  // raises "Cannot create file %s" on failure.
  void SaveToFile(const QString& fileName);
  // The plan script as SaveToFile writes it (lines end in CR LF).
  QByteArray PlanScriptText();
  void ParsePlan(const StringList& lines);
  // Reads a plan script from file text (lines end at CR LF, LF or CR; a zero byte ends
  // the text) without building a list of lines first.
  void ParsePlanText(const QByteArray& text);
  void WritePlan(StringList& lines);
  // Copies a plan control; a source of another class is ignored.
  void Assign(QObject* source);
  // Hook after stored properties are loaded: parses the PlanStrings storage.
  void Loaded();
  int ObjectCount() const;

  TPlanObject* FindObjectByID(const TPlanObjectClass* cls, qint32 id) const;
  TPlanObject* FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const;
  TPlanObject* FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                     qint32 id) const;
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
  StringList PlanStrings();
  void SetPlanStrings(const StringList& lines);

  // ---- properties ----
  void SetScaleX(int value);
  void SetScaleY(int value);
  void SetPen(const TPen& pen);
  void SetBrush(const TBrush& brush);
  void SetFont(const TFont& font) { FFont = font; }
  void SetColor(ColorValue color);
  void SetOptions(TPlanOptions options);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  void SetReadOnly(bool value);
  const Picture& BackgroundPicture() const { return FBackgroundPicture; }
  Picture& BackgroundPictureRef() { return FBackgroundPicture; }
  void SetBackgroundPicture(const Picture& picture);
  void SetSelectColor(ColorValue color) { FSelectColor = color; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

  // ---- state ----
  void SetCurrentLayer(TPlanLayer* layer);
  void SetActiveObject(TPlanObject* object) override;
  // Selects many objects at once (adding to the selection): as Select on each, but the
  // layer list is reordered once, for the last one, which becomes the active object.
  void SelectObjects(const QList<TPlanObject*>& objects);
  QPoint PointerPos() const { return FPointerPos; }
  void SetPointerPos(QPoint pos) { FPointerPos = pos; }
  bool DragArmed() const { return FDragArmed; }
  void SetDragArmed(bool value) { FDragArmed = value; }
  bool SelectionMoved() const { return FSelectionMoved; }
  void SetSelectionMoved(bool value) { FSelectionMoved = value; }
  QMargins PrintMargins() const { return FPrintMargins; }

  // The object under PointerPos in the current layer (only that layer is ever hit).
  TPlanObject* ObjectAt(quint8& handle) const;
  void StartDrawNewObject(const TPlanObjectClass* cls);
  void CancelDrawNewObject();

  // ---- standard images ----
  int AddStandardPicture(const QByteArray& name, const Picture& picture);
  int AddStandardAniGif(const QByteArray& name, const Picture& gif);
  int IndexOfStandardPicture(QByteArrayView name) const override;
  int IndexOfStandardAniGif(QByteArrayView name) const override;
  const Picture& StandardPictureImage(int index) const override;
  const Picture& StandardAniGifImage(int index) const override;
  TPlanStandardPicture* StandardPictures(int index) const;  // none beyond the count
  TPlanStandardAniGif* StandardAniGifs(int index) const;
  int StandardPictureCount() const { return int(FStandardPictures.size()); }
  int StandardAniGifCount() const { return int(FStandardAniGifs.size()); }
  void DeleteStandardPicture(int index);
  void DeleteStandardAniGif(int index);
  void ClearStandardPictures();
  void ClearStandardAniGifs();
  // Objects using the name (compared ignoring case), composites' children included.
  int StandardPictureUsage(QByteArrayView name) const;
  int StandardAniGifUsage(QByteArrayView name) const;
  // Every user of the old name takes the new one (and with it the image of that name).
  void RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName);
  void RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName);
  // Ask the host for a missing standard image; the answer says whether the host added
  // one of that name. The asking object repeats its look-up once on true and never asks
  // again for the same request.
  bool NeedStdPicture(const QByteArray& name, TPlanPicture* object) override;
  void NeedPicture(TPlanPicture* object) override;
  bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) override;
  void NeedAniGif(TPlanAniGif* object) override;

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
  // Redraws the object's area right away (synchronously) rather than at the next paint.
  void DrawObjectAtOnce(TPlanObject* object) override;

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
  // Shadow QWidget::update so that every invalidation of the plan is logged for the
  // layers' spatial indexes (LayerIndex.h); they repaint as QWidget::update does.
  void update();
  void update(const QRect& rect);
  void update(const QRegion& region);
  void update(int x, int y, int w, int h) { update(QRect(x, y, w, h)); }
  void Invalidate(const QRect& area) override { update(area); }
  void Invalidate(const QRegion& area) override { update(area); }
  void InvalidateAll() override { update(); }
  void ObjectDeleting(TPlanObject* object) override;
  void ObjectBlinked(TPlanObject* object) override { DoObjectBlink(object); }
  QObject* ContextObject() override { return this; }
  TPlanContext* PlanContext() override { return this; }
  // While one lives, invalidations are not logged: the operations inside name the
  // objects they change with NoteGeometryChanged.
  using TKnownChanges = TPlanContext::TKnownChanges;
  // While one lives, the areas invalidated are merged into one rectangle, repainted when
  // the last one ends: thousands of objects changed at once then cost one rectangle
  // rather than a region of thousands.
  class TBatchedUpdates {
   public:
    explicit TBatchedUpdates(TMolvexPlan* plan) : FPlan(plan) { ++plan->FBatchDepth; }
    ~TBatchedUpdates() {
      if (--FPlan->FBatchDepth == 0 && !FPlan->FBatchArea.isEmpty()) {
        FPlan->QWidget::update(FPlan->FBatchArea);
        FPlan->FBatchArea = QRect();
      }
    }
    TBatchedUpdates(const TBatchedUpdates&) = delete;
    TBatchedUpdates& operator=(const TBatchedUpdates&) = delete;

   private:
    TMolvexPlan* FPlan;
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
  void PaintTo(Canvas& canvas, int W, int H);
  // PaintTo in two steps: everything under the layers, then the layers alone (each
  // raises nothing and draws nothing while the update lock is held).
  void PaintUnderLayers(Canvas& canvas);
  void PaintLayers(Canvas& canvas, int W, int H);
  // Prints on one page within PrintMargins, with a thin black frame; white pens and
  // fonts print in WhiteReplacementColor. Raises when the printer cannot start.
  void Print(QPrinter& printer);
  // A printer ready for Print: the default printer, or a PDF file when the system has
  // no printer configured.
  static void ChooseOutput(QPrinter& printer, const QString& pdfFallback);
  // ".wmf" (any letter case) gives a placeable Windows metafile, anything else an
  // enhanced one.
  void SaveToMetafile(const QString& fileName);
  void SaveToBitmap(const QString& fileName);
  void SaveToJpeg(const QString& fileName);  // quality 90, baseline
  void SaveToGif(const QString& fileName);
  void SaveToPng(const QString& fileName);
  void SaveToSvg(const QString& fileName);
  void SaveToPdf(const QString& fileName);
  // The plan drawn at the control's size, owned by the caller.
  std::unique_ptr<Bitmap> MakeBitmap();
  // The plan drawn on an image of the control's size (RGB32).
  QImage RenderImage();
  // Shows the layers over the whole screen, at screen size, until the next click or key.
  void PaintToDesktop();
  // How many bands, one a thread, a window paint is drawn in: 0 (the default) lets the
  // area, the cores and the number of objects decide; 1 paints on the GUI thread alone.
  int PaintBands() const { return FPaintBands; }
  void SetPaintBands(int bands) { FPaintBands = std::max(0, bands); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Reads a script of `count` lines from a source of its commands (see PlanReader.cpp).
  template <class Source>
  void ParseLines(qsizetype count, Source& source);
  // What a file read replaces, kept aside until the read ends so that a cancelled read
  // can put it back.
  struct TReadStash;
  void StashPlan(TReadStash& stash);
  void RestoreStash(TReadStash& stash);
  void DropStash(TReadStash& stash);
  void AddDefaultLayerIfNone();
  void WritePlanTo(const TLineSink& sink, TLineJoin join = TLineJoin::Separate);
  // The lines before the objects: scale, pen, brush, background, layers, libraries.
  void WriteHeaderTo(const TLineSink& sink);
  // The objects without a parent, in the order they are written.
  std::vector<TPlanObject*> TopLevelObjects() const;
  // A standard image's change notification: its users take a copy of the new image.
  void StandardPictureChanged(TPlanStandardImage* changed);
  void StandardAniGifChanged(TPlanStandardImage* changed);
  // The name indexes made anew from the lists (after the lists were swapped).
  void IndexStandardNames();
  void SetPointerCursor(int cursor);
  // Finishing a drawing: FillProperties, selection, OnAfterDrawNewObject.
  void FinishNewObject(bool clearSelection, bool repaint);
  // The drawn object's PlaceNewPoint, as a known geometry change.
  bool PlaceNewPoint(TPlanObject* drawn, int X, int Y, int stage);

  QPoint FPointerPos;
  Picture FBackgroundPicture;
  // PlanStrings storage: the lines last read or written. After a file is loaded it holds
  // the file text instead of a line list (a save streams to its file and keeps no copy);
  // only the getter shows it, and the getter rewrites it first.
  StringList FPlanStrings;
  QByteArray FPlanText;
  bool FDragArmed = false;
  bool FTransparent = false;
  bool FDoubleBuffered = true;
  std::vector<std::unique_ptr<TPlanStandardAniGif>> FStandardAniGifs;
  std::vector<std::unique_ptr<TPlanStandardPicture>> FStandardPictures;
  // Their names by position; reading looks up every name it adds.
  TNameIndex FStandardAniGifNames;
  TNameIndex FStandardPictureNames;
  bool FPaintingWindow = false;  // PaintTo runs for the window, not for a copy
  int FPaintBands = 0;
  int WindowPaintBands(const QRect& area) const;
  void PaintWindowInBands(QPainter& painter, const QRect& area, int bands);
  QMargins FPrintMargins{50, 50, 50, 50};
  bool FSelectionMoved = false;
  bool FSelectingMany = false;
  int FBatchDepth = 0;
  QRect FBatchArea;
  bool FReadingFile = false;
  bool FCancelReadRequested = false;
  // The area the running paint event repaints; null outside paint events.
  QRect FPaintArea;
  int FPointerCursor = 0;
};

}  // namespace molvex
