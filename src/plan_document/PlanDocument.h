#pragma once
// TPlanDocument: one plan apart from any window. It holds the layers of objects, the
// selection, the defaults (pen, brush, font, colour, scale, options), the standard
// images, the background picture and the timers; reads and writes the plan script; and
// draws the plan on a canvas at its pixel size, for views and exports alike. Qt Core and
// Gui only: the CLI works on a document with no widget at all.
//
// Every change is signalled, to any number of listeners: views repaint the areas, panels
// follow the selection. A read signals its start, progress and end, never each object;
// a batch (BeginUpdate/EndUpdate, TBatchedUpdates) merges the areas it changed.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_document/StandardImageLibrary.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"

class QImage;

namespace molvex {

class Bitmap;
class Canvas;

class TPlanDocument : public QObject, public TPlanContext, public TPlanContextOwner {
  Q_OBJECT
  Q_INTERFACES(molvex::TPlanContextOwner)

 public:
  explicit TPlanDocument(QObject* parent = nullptr);
  ~TPlanDocument() override;

  // ---- the document ----
  void ClearPlan();
  // Raises "File %s not found" for a missing file, "Cannot open file %s: not a regular
  // file" for a folder, device or pipe, and "Cannot open file %s" for one that cannot be
  // read; in each case the plan is left as it was. A read the host cancels
  // (CancelReading while progress is reported) raises EPlanReadCancelled and also leaves
  // the plan as it was. Any other failure of the read (an unknown object kind) leaves
  // what was read, unless `keepPlanOnFailure` asks for the plan as it was there too.
  void LoadFromFile(const QString& fileName, bool keepPlanOnFailure = false);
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
  // Copies another document's plan and settings onto this one (nothing for itself).
  void Assign(TPlanDocument* other);
  // Hook after stored properties are loaded: parses the PlanStrings storage.
  void Loaded();
  int ObjectCount() const;
  // PlanStrings: reading writes the current plan into the storage and returns it;
  // writing replaces the storage, parses it and repaints.
  StringList PlanStrings();
  void SetPlanStrings(const StringList& lines);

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

  // ---- settings ----
  void SetScaleX(int value);
  void SetScaleY(int value);
  void SetPen(const TPen& pen);
  void SetBrush(const TBrush& brush);
  void SetFont(const TFont& font);
  void SetColor(ColorValue color);
  void SetOptions(TPlanOptions options);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  void SetReadOnly(bool value);
  void SetSelectColor(ColorValue color);
  const Picture& BackgroundPicture() const { return FBackgroundPicture; }
  Picture& BackgroundPictureRef() { return FBackgroundPicture; }
  void SetBackgroundPicture(const Picture& picture);
  // The size objects lay themselves out at and the plan is drawn at. Every object gets
  // PlanResized, then the whole plan is repainted.
  void SetPixelSize(QSize size);
  // Every object of every layer gets PlanResized, then a repaint.
  void Resize();

  // ---- state ----
  void SetCurrentLayer(TPlanLayer* layer);
  void SetActiveObject(TPlanObject* object) override;
  // Selects many objects at once (adding to the selection): as Select on each, but the
  // layer list is reordered once, for the last one, which becomes the active object.
  void SelectObjects(const QList<TPlanObject*>& objects);
  void StartDrawNewObject(const TPlanObjectClass* cls);
  void CancelDrawNewObject();

  // ---- standard images ----
  TStandardImageLibrary& StandardPictureLibrary() { return FStandardPictures; }
  TStandardImageLibrary& StandardAniGifLibrary() { return FStandardAniGifs; }
  int AddStandardPicture(const QByteArray& name, const Picture& picture) { return FStandardPictures.Add(name, picture); }
  int AddStandardAniGif(const QByteArray& name, const Picture& gif) { return FStandardAniGifs.Add(name, gif); }
  int IndexOfStandardPicture(QByteArrayView name) const override { return FStandardPictures.IndexOf(name); }
  int IndexOfStandardAniGif(QByteArrayView name) const override { return FStandardAniGifs.IndexOf(name); }
  TPlanStandardPicture* StandardPictures(int index) const {
    return static_cast<TPlanStandardPicture*>(FStandardPictures.At(index));
  }
  TPlanStandardAniGif* StandardAniGifs(int index) const {
    return static_cast<TPlanStandardAniGif*>(FStandardAniGifs.At(index));
  }
  const Picture& StandardPictureImage(int index) const override { return FStandardPictures.At(index)->Image(); }
  const Picture& StandardAniGifImage(int index) const override { return FStandardAniGifs.At(index)->Image(); }
  int StandardPictureCount() const { return FStandardPictures.Count(); }
  int StandardAniGifCount() const { return FStandardAniGifs.Count(); }
  void DeleteStandardPicture(int index) { FStandardPictures.Delete(index); }
  void DeleteStandardAniGif(int index) { FStandardAniGifs.Delete(index); }
  void ClearStandardPictures();
  void ClearStandardAniGifs();
  // Objects using the name (compared ignoring case), composites' children included.
  int StandardPictureUsage(QByteArrayView name) const;
  int StandardAniGifUsage(QByteArrayView name) const;
  // Every user of the old name takes the new one (and with it the image of that name).
  void RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName);
  void RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName);
  // The host's answers to the requests below; none by default (nothing is added).
  std::function<bool(const QByteArray& name)> NeedStdPictureHandler;
  std::function<void(TPlanPicture* object)> NeedPictureHandler;
  std::function<bool(const QByteArray& name)> NeedStdAniGifHandler;
  std::function<void(TPlanAniGif* object)> NeedAniGifHandler;
  // Hears every progress report of a read (ReadingProgressed only the changes of figure).
  std::function<void(int percentsCompleted)> ProgressHandler;
  // Whoever set the handlers above (a view of the document), so that another leaves them.
  QPointer<QObject> HandlersOwner;
  // Ask the host for a missing standard image; the answer says whether the host added
  // one of that name. A nested request for the same object is refused.
  bool NeedStdPicture(const QByteArray& name, TPlanPicture* object) override;
  void NeedPicture(TPlanPicture* object) override;
  bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) override;
  void NeedAniGif(TPlanAniGif* object) override;

  // ---- invalidation ----
  void Invalidate(const QRect& area) override;
  void Invalidate(const QRegion& area) override;
  void InvalidateAll() override;
  void DrawObjectAtOnce(TPlanObject* object) override;
  void ObjectDeleting(TPlanObject* object) override;
  void ObjectBlinked(TPlanObject* object) override;
  // The object whose blink step is being signalled; none once a listener freed it, so
  // that the listeners after it leave it alone.
  TPlanObject* BlinkingObject() const { return FBlinking.empty() ? nullptr : FBlinking.back(); }
  QObject* ContextObject() override { return this; }
  TPlanContext* PlanContext() override { return this; }
  // While one lives, the areas invalidated are merged into one rectangle, signalled when
  // the last one ends: thousands of objects changed at once then cost one rectangle
  // rather than thousands of signals.
  class TBatchedUpdates {
   public:
    explicit TBatchedUpdates(TPlanDocument* plan) : FPlan(plan) { ++plan->FBatchDepth; }
    ~TBatchedUpdates() { FPlan->EndBatch(); }
    TBatchedUpdates(const TBatchedUpdates&) = delete;
    TBatchedUpdates& operator=(const TBatchedUpdates&) = delete;

   private:
    TPlanDocument* FPlan;
  };

  // ---- drawing and export (at the pixel size) ----
  // Draws the plan on a canvas of W x H pixels: background (unless printing), what lies
  // behind (PaintBehind, for a transparent view), the background picture, the view's
  // under-layers painting, the layers with the current one on top. Nothing while the
  // update lock is held.
  void PaintTo(Canvas& canvas, int W, int H);
  void PaintUnderLayers(Canvas& canvas);
  // Which layers PaintLayers draws: all of them, those under the current one (drawn
  // first, in list order), or the current one alone (drawn over all the others).
  enum class TLayerSet { All, BelowTop, Top };
  void PaintLayers(Canvas& canvas, int W, int H, TLayerSet set = TLayerSet::All);
  // What a view draws under the layers of its own window paints; none elsewhere.
  std::function<void(Canvas& canvas)> PaintBehind;
  std::function<void(Canvas& canvas)> PaintUnder;
  // The plan drawn on an image of the pixel size (RGB32).
  QImage RenderImage();
  std::unique_ptr<Bitmap> MakeBitmap();
  // ".wmf" (any letter case) gives a placeable Windows metafile, anything else an
  // enhanced one.
  void SaveToMetafile(const QString& fileName);
  void SaveToBitmap(const QString& fileName);
  void SaveToJpeg(const QString& fileName);  // quality 90, baseline
  void SaveToGif(const QString& fileName);
  void SaveToPng(const QString& fileName);
  void SaveToSvg(const QString& fileName);
  void SaveToPdf(const QString& fileName);

 signals:
  // An object joined a layer (not for each object a read makes). It may still be taking
  // its properties: its area follows as a change.
  void ObjectAdded(molvex::TPlanObject* object);
  // An object is about to be freed, then each of its descendants, whatever deletes it;
  // not while the document itself goes. Its area was signalled as changed just before.
  void ObjectRemoved(molvex::TPlanObject* object);
  // An area of the plan (pixels) needs repainting; a null rectangle means all of it.
  void AreaChanged(const QRect& area);
  // The area must be repainted now, before the caller goes on (a blink step).
  void RepaintNow(const QRect& area);
  void PixelSizeChanged(QSize size);
  void LayersChanged();
  void SelectionChanged();
  void ActiveObjectChanged(molvex::TPlanObject* object);
  void DefaultsChanged();
  void StandardImagesChanged();
  // A blink step; a listener may free the object, and those after it then find
  // BlinkingObject() no longer the object.
  void ObjectBlink(molvex::TPlanObject* object);
  void ReadingStarted();
  void ReadingProgressed(int percentsCompleted);
  // After every read, finished, failed or cancelled; also stands for "everything new".
  void ReadingFinished();

 private:
  friend class TPlanLayers;
  friend class TMolvexPlan;  // its pointer handling works the pointer state directly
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
  // Every line reports, and the host's handler hears each report (it may cancel there);
  // the signal only fires when the figure changes.
  void DoParseProgress(int percentsCompleted) {
    if (ProgressHandler) ProgressHandler(percentsCompleted);
    if (percentsCompleted != FLastProgress) emit ReadingProgressed(FLastProgress = percentsCompleted);
  }
  void EndBatch();
  void NoteSelectionChanged();
  // Signals go quiet while a read makes objects; the read's end stands for them all.
  bool Quiet() const { return FQuiet > 0; }
  class TReadScope {
   public:
    explicit TReadScope(TPlanDocument* plan);
    ~TReadScope();
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

   private:
    TPlanDocument* FPlan;
  };
  void NoteAdded(TPlanObject* object) override;
  void NoteLayersChanged() override;

  Picture FBackgroundPicture;
  // PlanStrings storage: the lines last read or written. After a file is loaded it holds
  // the file text instead of a line list (a save streams to its file and keeps no copy);
  // only the getter shows it, and the getter rewrites it first.
  StringList FPlanStrings;
  QByteArray FPlanText;
  bool FTransparent = false;
  bool FSelectingMany = false;
  bool FReadingFile = false;
  bool FCancelReadRequested = false;
  bool FSelectionDirty = false;
  // The blinks being signalled, innermost last (a listener may start another's step).
  std::vector<TPlanObject*> FBlinking;
  int FQuiet = 0;
  int FLastProgress = -1;
  int FBatchDepth = 0;
  QRect FBatchArea;
  TStandardImageLibrary FStandardAniGifs;
  TStandardImageLibrary FStandardPictures;
};

// The document an object belongs to; none for an object of another kind of plan.
inline TPlanDocument* DocumentOf(const TPlanObject* object) {
  return object && object->Plan() ? qobject_cast<TPlanDocument*>(object->Plan()->ContextObject()) : nullptr;
}

}  // namespace molvex
