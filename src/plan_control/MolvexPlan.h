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
#include "plan_control/LayerIndex.h"
#include "plan_control/NameIndex.h"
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

// ---- options ----
enum TPlanOption : quint8 {
  poAutoAnimate = 1 << 0,
  poSavePictures = 1 << 1,
  poSaveStandardPictures = 1 << 2,
  poSaveBackgroundPicture = 1 << 3,
  poChildrenClipping = 1 << 4,
};
using TPlanOptions = quint8;  // one bit per TPlanOption
inline constexpr TPlanOptions kDefaultPlanOptions =
    poAutoAnimate | poSavePictures | poSaveStandardPictures;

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

// ---- layers ----
class TPlanLayers;

class TPlanLayer {
 public:
  TPlanLayer(TMolvexPlan* plan, const QByteArray& name, int index);
  ~TPlanLayer();  // deletes every object of the layer
  TPlanLayer(const TPlanLayer&) = delete;
  TPlanLayer& operator=(const TPlanLayer&) = delete;

  // Whether painting `area` of a W x H control is a partial repaint, for which a big
  // layer asks its spatial index rather than walking its list.
  static bool IsPartialPaint(const QRect& area, int W, int H);

  TMolvexPlan* Plan() const { return FPlan; }
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& name);
  int Index() const { return FIndex; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  int Count() const { return int(FObjects.size()); }
  TPlanObject* Objects(int index) const { return FObjects.at(index); }
  const QList<TPlanObject*>& ObjectList() const { return FObjects; }
  // Appends; an object listed in a layer already leaves that list first, so that every
  // object stays in exactly one list.
  void AddObject(TPlanObject* object);
  int IndexOfObject(const TPlanObject* object) const;
  // Removes the object from the list without deleting it; false when it was not listed.
  // Cheap when the object is last or first in the list.
  bool RemoveObject(TPlanObject* object);
  void DeleteObject(int index);
  void ClearObjects();
  void Draw(Canvas& canvas, int W, int H);
  TPlanObject* ObjectAt(int X, int Y, quint8& handle) const;
  void BringToFront(TPlanObject* object);
  // Puts a listed object at a position of the list (clamped), keeping the others' order.
  void MoveObjectTo(TPlanObject* object, int index);
  // The object's geometry may have changed (see LayerIndex.h).
  void NoteGeometryChanged(TPlanObject* object) {
    if (FSpatialIndex) FSpatialIndex->Changed(object);
  }

 private:
  friend class TPlanLayers;
  // Built at the first hit test of a big layer.
  mutable std::unique_ptr<TLayerIndex> FSpatialIndex;
  mutable std::vector<TPlanObject*> FCandidates;
  TMolvexPlan* FPlan;
  TPlanLayers* FOwner = nullptr;  // the list that indexes the name
  QList<TPlanObject*> FObjects;
  bool FVisible = true;
  bool FReadOnly = false;
  QByteArray FName;
  int FIndex = 0;
};

class TPlanLayers {
 public:
  explicit TPlanLayers(TMolvexPlan* plan) : FPlan(plan) {}
  ~TPlanLayers();
  TPlanLayers(const TPlanLayers&) = delete;
  TPlanLayers& operator=(const TPlanLayers&) = delete;

  TMolvexPlan* Plan() const { return FPlan; }
  int Count() const { return int(FLayers.size()); }
  TPlanLayer* Layers(int index) const { return FLayers.at(size_t(index)).get(); }
  TPlanLayer* operator[](int index) const { return Layers(index); }
  int Add(const QByteArray& name);  // no test for an existing name
  // The first layer of a name wins both lookups.
  // A new empty layer at a position (clamped); later layers move one up.
  int Insert(int index, const QByteArray& name);
  void Delete(int index);
  int IndexOf(QByteArrayView name) const;     // ignoring ASCII case; -1 if none
  TPlanLayer* Find(QByteArrayView name) const;  // by the locale's rules; none if none
  void Clear();
  void WriteLayers(StringList& lines) const;

 private:
  friend class TPlanLayer;
  TMolvexPlan* FPlan;
  std::vector<std::unique_ptr<TPlanLayer>> FLayers;
  TNameIndex FNames;  // the layers' names by position
};

// The selected objects, in order, without duplicates; owns nothing.
class TSelectedObjectList {
 public:
  int Count() const { return int(FItems.size()); }
  TPlanObject* Items(int index) const { return FItems.at(index); }
  const QList<TPlanObject*>& ItemList() const { return FItems; }
  int Add(TPlanObject* object);  // its position, or -1 when already listed
  int IndexOf(const TPlanObject* object) const;
  bool Contains(const TPlanObject* object) const { return FMembers.contains(object); }
  void Delete(int index);  // also deselects; errors are swallowed
  void Remove(TPlanObject* object);
  void DragTo(QPoint point);
  void Clear();

 private:
  QList<TPlanObject*> FItems;
  // Membership apart from the order, so that selecting or clearing thousands of objects
  // stays linear.
  QSet<const TPlanObject*> FMembers;
};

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
class TMolvexPlan : public QWidget {
  Q_OBJECT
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
  void BeginUpdate();
  void EndUpdate();
  int UpdateLock() const { return FUpdateLock; }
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
  int ScaleX() const { return FScaleX; }
  int ScaleY() const { return FScaleY; }
  void SetScaleX(int value);
  void SetScaleY(int value);
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& pen);
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& brush);
  const TFont& Font() const { return FFont; }  // default font of new text objects
  void SetFont(const TFont& font) { FFont = font; }
  ColorValue Color() const { return FColor; }
  void SetColor(ColorValue color);
  TPlanOptions Options() const { return FOptions; }
  void SetOptions(TPlanOptions options);
  bool HasOption(TPlanOption option) const { return (FOptions & option) != 0; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  const Picture& BackgroundPicture() const { return FBackgroundPicture; }
  Picture& BackgroundPictureRef() { return FBackgroundPicture; }
  void SetBackgroundPicture(const Picture& picture);
  ColorValue SelectColor() const { return FSelectColor; }
  void SetSelectColor(ColorValue color) { FSelectColor = color; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

  // ---- state ----
  TPlanLayers& Layers() { return *FLayers; }
  const TPlanLayers& Layers() const { return *FLayers; }
  TPlanLayer* CurrentLayer() const { return FCurrentLayer; }
  void SetCurrentLayer(TPlanLayer* layer);
  TPlanObject* ActiveObject() const { return FActiveObject; }
  void SetActiveObject(TPlanObject* object);
  // Selects many objects at once (adding to the selection): as Select on each, but the
  // layer list is reordered once, for the last one, which becomes the active object.
  void SelectObjects(const QList<TPlanObject*>& objects);
  TSelectedObjectList& SelectedObjects() { return FSelectedObjects; }
  const TSelectedObjectList& SelectedObjects() const { return FSelectedObjects; }
  QPoint PointerPos() const { return FPointerPos; }
  void SetPointerPos(QPoint pos) { FPointerPos = pos; }
  QPoint PressPoint() const { return FPressPoint; }
  void SetPressPoint(QPoint pos) { FPressPoint = pos; }
  quint8 PressedHandle() const { return FPressedHandle; }
  void SetPressedHandle(quint8 handle) { FPressedHandle = handle; }
  TPlanObject* NewObject() const { return FNewObject; }
  // Hands the object being drawn over (or drops the reference); deletes nothing.
  void SetNewObject(TPlanObject* object) { FNewObject = object; }
  int NewObjectClicks() const { return FNewObjectClicks; }
  void SetNewObjectClicks(int clicks) { FNewObjectClicks = clicks; }
  TPlanObject* HoverObject() const { return FHoverObject; }
  TPlanObject* LastHoverObject() const { return FLastHoverObject; }
  void SetHoverObject(TPlanObject* object) { FHoverObject = object; }
  void SetLastHoverObject(TPlanObject* object) { FLastHoverObject = object; }
  bool DragArmed() const { return FDragArmed; }
  void SetDragArmed(bool value) { FDragArmed = value; }
  bool SelectionMoved() const { return FSelectionMoved; }
  void SetSelectionMoved(bool value) { FSelectionMoved = value; }
  bool Printing() const { return FPrinting; }
  void SetPrinting(bool value) { FPrinting = value; }
  QMargins PrintMargins() const { return FPrintMargins; }
  // True while the control is being destroyed: objects then skip invalidation and
  // selection changes.
  bool IsDestroying() const { return FDestroying; }

  // The object under PointerPos in the current layer (only that layer is ever hit).
  TPlanObject* ObjectAt(quint8& handle) const;
  void StartDrawNewObject(const TPlanObjectClass* cls);
  void CancelDrawNewObject();

  // ---- standard images ----
  int AddStandardPicture(const QByteArray& name, const Picture& picture);
  int AddStandardAniGif(const QByteArray& name, const Picture& gif);
  int IndexOfStandardPicture(QByteArrayView name) const;
  int IndexOfStandardAniGif(QByteArrayView name) const;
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
  bool NeedStdPicture(const QByteArray& name, TPlanPicture* object);
  void NeedPicture(TPlanPicture* object);
  bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object);
  void NeedAniGif(TPlanAniGif* object);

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
  int AddTimerEvent(int interval, bool repeating, std::function<void()> handler);
  int AddTimerEvent(int interval, bool repeating, TPlanObject* handler);
  // An unknown handle is ignored; safe from inside a tick.
  void RemoveTimerEvent(int handle);
  // The event (interval and enabled flag can change while it runs), or none.
  TimerEvent* TimerEventByHandle(int handle);
  TimerList& Timers() { return *FTimerList; }
  // Redraws the object's area right away (synchronously) rather than at the next paint.
  void DrawObjectAtOnce(TPlanObject* object);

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
  TPlanChangeLog& ChangeLog() { return FChangeLog; }
  const TPlanChangeLog& ChangeLog() const { return FChangeLog; }
  // The object and its descendants may have changed their geometry.
  void NoteGeometryChanged(TPlanObject* object);
  // While one lives, invalidations are not logged: the operations inside name the
  // objects they change with NoteGeometryChanged.
  class TKnownChanges {
   public:
    explicit TKnownChanges(TMolvexPlan* plan) : FPlan(plan) { ++plan->FChangeLog.KnownDepth; }
    ~TKnownChanges() { --FPlan->FChangeLog.KnownDepth; }
    TKnownChanges(const TKnownChanges&) = delete;
    TKnownChanges& operator=(const TKnownChanges&) = delete;

   private:
    TMolvexPlan* FPlan;
  };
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

  int FScaleX = 0;
  int FScaleY = 0;
  QPoint FPointerPos;
  QPoint FPressPoint;
  TPlanObject* FActiveObject = nullptr;
  quint8 FPressedHandle = 0;
  Picture FBackgroundPicture;
  bool FReadOnly = false;
  // PlanStrings storage: the lines last read or written. After a file is loaded it holds
  // the file text instead of a line list (a save streams to its file and keeps no copy);
  // only the getter shows it, and the getter rewrites it first.
  StringList FPlanStrings;
  QByteArray FPlanText;
  ColorValue FSelectColor = 0xC0C0C0;
  TPlanLayer* FCurrentLayer = nullptr;
  TPlanObject* FNewObject = nullptr;
  int FNewObjectClicks = 0;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  ColorValue FColor = 0x000000;
  TPlanObject* FHoverObject = nullptr;
  TPlanObject* FLastHoverObject = nullptr;
  int FUpdateLock = 0;
  bool FDragArmed = false;
  bool FTransparent = false;
  bool FDoubleBuffered = true;
  std::vector<std::unique_ptr<TPlanStandardAniGif>> FStandardAniGifs;
  std::vector<std::unique_ptr<TPlanStandardPicture>> FStandardPictures;
  // Their names by position; reading looks up every name it adds.
  TNameIndex FStandardAniGifNames;
  TNameIndex FStandardPictureNames;
  TPlanOptions FOptions = kDefaultPlanOptions;
  bool FPrinting = false;
  bool FPaintingWindow = false;  // PaintTo runs for the window, not for a copy
  int FPaintBands = 0;
  int WindowPaintBands(const QRect& area) const;
  void PaintWindowInBands(QPainter& painter, const QRect& area, int bands);
  QMargins FPrintMargins{50, 50, 50, 50};
  TSelectedObjectList FSelectedObjects;
  bool FSelectionMoved = false;
  bool FDestroying = false;
  bool FSelectingMany = false;
  int FBatchDepth = 0;
  QRect FBatchArea;
  std::unique_ptr<TPlanLayers> FLayers;
  bool FReadingFile = false;
  bool FCancelReadRequested = false;
  // The area the running paint event repaints; null outside paint events.
  QRect FPaintArea;
  std::unique_ptr<TimerList> FTimerList = std::make_unique<TimerList>();
  TPlanChangeLog FChangeLog;
  int FPointerCursor = 0;
};

}  // namespace molvex
