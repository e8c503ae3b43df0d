#pragma once
// TPlanContext: what a plan object may ask of the plan it belongs to (scale, pixel size,
// options, layers, selection, the pointer's press, timers, standard images, invalidation).
// The document implements it; objects never see a widget. Whatever owns objects (the
// document, or a view handing out its document) implements TPlanContextOwner, through
// which an object finds its context from its QObject owner.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>
#include <memory>

#include <molvex/PlanContextOwner.h>
#include <molvex/PlanTypes.h>

#include "codecs/PlanUtils.h"
#include "plan_objects/LayerIndex.h"
#include "plan_objects/PlanLayers.h"
#include "platform/drawing/GdiTypes.h"
#include "platform/system/TimerList.h"

namespace molvex {

class Picture;
class TPlanObject;
class TPlanPicture;
class TPlanAniGif;

// The page colour of a plan that does not name one.
inline constexpr ColorValue kDefaultPlanColor = 0x000000;

class TPlanContext {
 public:
  TPlanContext();
  virtual ~TPlanContext();
  TPlanContext(const TPlanContext&) = delete;
  TPlanContext& operator=(const TPlanContext&) = delete;

  // ---- defaults and settings ----
  int ScaleX() const { return FScaleX; }
  int ScaleY() const { return FScaleY; }
  // The size objects lay themselves out at.
  QSize PixelSize() const { return FPixelSize; }
  int PixelWidth() const { return FPixelSize.width(); }
  int PixelHeight() const { return FPixelSize.height(); }
  QRect PixelRect() const { return QRect(QPoint(0, 0), FPixelSize); }
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  const TFont& Font() const { return FFont; }  // default font of new text objects
  ColorValue Color() const { return FColor; }
  ColorValue SelectColor() const { return FSelectColor; }
  TPlanOptions Options() const { return FOptions; }
  bool HasOption(TPlanOption option) const { return (FOptions & option) != 0; }
  bool ReadOnly() const { return FReadOnly; }
  bool Printing() const { return FPrinting; }
  void SetPrinting(bool value) { FPrinting = value; }
  // Selection handles help the one editing on the screen and nobody else: they are
  // drawn only while a view paints its window (a TScreenPaint lives), never on an
  // export, a page, a copy or an animation frame, whatever path those take.
  bool EditingMarksShown() const { return FScreenPaints > 0; }
  class TScreenPaint {
   public:
    explicit TScreenPaint(TPlanContext* plan) : FPlan(plan) { ++plan->FScreenPaints; }
    ~TScreenPaint() { --FPlan->FScreenPaints; }
    TScreenPaint(const TScreenPaint&) = delete;
    TScreenPaint& operator=(const TScreenPaint&) = delete;

   private:
    TPlanContext* FPlan;
  };
  // True while the plan is being destroyed: objects then skip invalidation and
  // selection changes.
  bool IsDestroying() const { return FDestroying; }
  int UpdateLock() const { return FUpdateLock; }
  void BeginUpdate() { ++FUpdateLock; }
  // The last end repaints everything.
  void EndUpdate();

  // ---- layers, selection and the objects the pointer works on ----
  TPlanLayers& Layers() { return *FLayers; }
  const TPlanLayers& Layers() const { return *FLayers; }
  TPlanLayer* CurrentLayer() const { return FCurrentLayer; }
  // The layer drawn over all the others: the current one, wherever it is in the list.
  TPlanLayer* TopLayer() const { return FCurrentLayer; }
  TPlanObject* ActiveObject() const { return FActiveObject; }
  virtual void SetActiveObject(TPlanObject* object) = 0;
  TSelectedObjectList& SelectedObjects() { return FSelectedObjects; }
  const TSelectedObjectList& SelectedObjects() const { return FSelectedObjects; }
  TPlanObject* NewObject() const { return FNewObject; }
  // Hands the object being drawn over (or drops the reference); deletes nothing.
  void SetNewObject(TPlanObject* object) { FNewObject = object; }
  int NewObjectClicks() const { return FNewObjectClicks; }
  void SetNewObjectClicks(int clicks) { FNewObjectClicks = clicks; }
  TPlanObject* HoverObject() const { return FHoverObject; }
  TPlanObject* LastHoverObject() const { return FLastHoverObject; }
  void SetHoverObject(TPlanObject* object) { FHoverObject = object; }
  void SetLastHoverObject(TPlanObject* object) { FLastHoverObject = object; }
  QPoint PressPoint() const { return FPressPoint; }
  void SetPressPoint(QPoint pos) { FPressPoint = pos; }
  quint8 PressedHandle() const { return FPressedHandle; }
  void SetPressedHandle(quint8 handle) { FPressedHandle = handle; }
  // An object is about to be freed (then each of its descendants).
  virtual void ObjectDeleting(TPlanObject* object) = 0;
  // An object joined a layer's list; the layers' names, order or flags changed.
  virtual void NoteAdded(TPlanObject* object) { (void)object; }
  virtual void NoteLayersChanged() {}
  // A blinking object took a step (the host's blink event).
  virtual void ObjectBlinked(TPlanObject* object) = 0;
  // The QObject that hands this context out: the owner of copies objects make.
  virtual QObject* ContextObject() = 0;

  // ---- timers ----
  // Adds an enabled event whose ticks call the handler; returns its handle (1, 2, 3 ...,
  // never reused). The object form calls the object's BlinkStep.
  int AddTimerEvent(int interval, bool repeating, std::function<void()> handler);
  int AddTimerEvent(int interval, bool repeating, TPlanObject* handler);
  // An unknown handle is ignored; safe from inside a tick.
  void RemoveTimerEvent(int handle);
  // The event (interval and enabled flag can change while it runs), or none.
  TimerEvent* TimerEventByHandle(int handle);
  TimerList& Timers() { return *FTimerList; }

  // ---- standard images ----
  virtual int IndexOfStandardPicture(QByteArrayView name) const = 0;
  virtual int IndexOfStandardAniGif(QByteArrayView name) const = 0;
  // The image at a valid index of IndexOf...
  virtual const Picture& StandardPictureImage(int index) const = 0;
  virtual const Picture& StandardAniGifImage(int index) const = 0;
  // Ask the host for a missing standard image; the answer says whether the host added
  // one of that name.
  virtual bool NeedStdPicture(const QByteArray& name, TPlanPicture* object) = 0;
  virtual void NeedPicture(TPlanPicture* object) = 0;
  virtual bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) = 0;
  virtual void NeedAniGif(TPlanAniGif* object) = 0;

  // ---- invalidation ----
  // The area (in pixels) needs repainting; logged for the layers' spatial indexes
  // outside a known-change scope.
  virtual void Invalidate(const QRect& area) = 0;
  virtual void Invalidate(const QRegion& area) = 0;
  virtual void InvalidateAll() = 0;
  // An object's invalidation. A view may keep what lies under the current layer as a
  // picture: a change on the current layer leaves that picture as it is; any other
  // change (these for objects elsewhere, or the plain ones above) counts in LowerChanges.
  void InvalidateObjectArea(const TPlanObject& object, const QRect& area);
  void InvalidateObjectArea(const TPlanObject& object, const QRegion& area);
  bool OnTopLayer(const TPlanObject& object) const;
  quint64 LowerChanges() const { return FLowerChanges; }
  // Redraws the object's area right away (synchronously) rather than at the next paint.
  virtual void DrawObjectAtOnce(TPlanObject* object) = 0;
  TPlanChangeLog& ChangeLog() { return FChangeLog; }
  const TPlanChangeLog& ChangeLog() const { return FChangeLog; }
  // The object and its descendants may have changed their geometry.
  void NoteGeometryChanged(TPlanObject* object);
  // While one lives, invalidations are not logged: the operations inside name the
  // objects they change with NoteGeometryChanged.
  class TKnownChanges {
   public:
    explicit TKnownChanges(TPlanContext* plan) : FPlan(plan) { ++plan->FChangeLog.KnownDepth; }
    ~TKnownChanges() { --FPlan->FChangeLog.KnownDepth; }
    TKnownChanges(const TKnownChanges&) = delete;
    TKnownChanges& operator=(const TKnownChanges&) = delete;

   private:
    TPlanContext* FPlan;
  };

 protected:
  friend class TPlanLayers;
  int FScaleX = 0;
  int FScaleY = 0;
  QSize FPixelSize;
  QPoint FPressPoint;
  TPlanObject* FActiveObject = nullptr;
  quint8 FPressedHandle = 0;
  bool FReadOnly = false;
  bool FPrinting = false;
  int FScreenPaints = 0;
  bool FDestroying = false;
  TPlanOptions FOptions = kDefaultPlanOptions;
  ColorValue FSelectColor = 0xC0C0C0;
  ColorValue FColor = kDefaultPlanColor;
  TPlanLayer* FCurrentLayer = nullptr;
  TPlanObject* FNewObject = nullptr;
  int FNewObjectClicks = 0;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPlanObject* FHoverObject = nullptr;
  TPlanObject* FLastHoverObject = nullptr;
  int FUpdateLock = 0;
  TSelectedObjectList FSelectedObjects;
  std::unique_ptr<TPlanLayers> FLayers;
  std::unique_ptr<TimerList> FTimerList = std::make_unique<TimerList>();
  TPlanChangeLog FChangeLog;
  quint64 FLowerChanges = 0;
  // Inside an invalidation of an object on the current layer.
  int FTopLayerChange = 0;
};

}  // namespace molvex
