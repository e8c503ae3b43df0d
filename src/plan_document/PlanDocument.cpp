// TPlanDocument: construction, settings and document operations.

#include "plan_document/PlanDocument.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "codecs/TextCase.h"
#include "codecs/TextLines.h"
#include "platform/system/WholeFileRead.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex {

namespace {

QByteArray FileNameBytes(const QString& fileName) { return fileName.toUtf8(); }

}  // namespace

TPlanDocument::TPlanDocument(QObject* parent)
    : QObject(parent),
      FStandardAniGifs(
          "Standard AniGif", [] { return std::make_unique<TPlanStandardAniGif>(); },
          [this](TPlanStandardImage* changed) {
            // The objects using the image are brought up to date before the signal, so a listener
            // that looks at them finds the new image in place.
            StandardAniGifChanged(changed);
            emit StandardImagesChanged();
          },
          [this] {
            // Held back while a read runs: a script can bring many images, and ReadingFinished
            // stands for them all.
            if (!Quiet()) emit StandardImagesChanged();
          }),
      FStandardPictures(
          "Standard Picture", [] { return std::make_unique<TPlanStandardPicture>(); },
          [this](TPlanStandardImage* changed) {
            StandardPictureChanged(changed);
            emit StandardImagesChanged();
          },
          [this] {
            if (!Quiet()) emit StandardImagesChanged();
          }) {
  FLayers = std::make_unique<TPlanLayers>(this);
  FCurrentLayer = FLayers->Layers(FLayers->Add("Default"));
  FPen.color = 0xFFFFFF;
  FPen.style = psSolid;
  FPen.width = 1;
  FBrush.color = 0x000000;
  FBrush.style = bsSolid;
  FFont.color = 0xFFFFFF;
  FColor = 0x000000;
  FSelectedObjects.SetChangeHandler([this] { NoteSelectionChanged(); });
  FSelectedObjects.SetBulkChangeHandler([this](const std::function<void()>& change) {
    // Inside the batch NoteSelectionChanged only marks FSelectionDirty, so a change to many
    // objects does not signal the selection once for each of them.
    TBatchedUpdates batch(this);
    change();
  });
}

TPlanDocument::~TPlanDocument() {
  // Set before anything is taken down: Resize, ObjectDeleting and the Note methods return at once
  // when they see it, so no listener is called with objects of a half-destroyed plan.
  FDestroying = true;
  CancelDrawNewObject();
  FSelectedObjects.Clear();
  // Emptied while FLayers still points to the list, because code that runs as the objects go may
  // reach the layers through the plan. After the reset that pointer is null.
  FLayers->Clear();
  FLayers.reset();
  FCurrentLayer = nullptr;
  ClearStandardAniGifs();
  ClearStandardPictures();
}

// ---- document ----

void TPlanDocument::AddDefaultLayerIfNone() {
  if (FLayers->Count() > 0) return;
  FCurrentLayer = FLayers->Layers(FLayers->Add("Default"));
}

void TPlanDocument::ClearPlan() {
  CancelDrawNewObject();
  FLayers->Clear();
  // The layer it pointed to went with the list. It must be null until AddDefaultLayerIfNone makes
  // a new one, or it would dangle.
  FCurrentLayer = nullptr;
  ClearStandardPictures();
  ClearStandardAniGifs();
  AddDefaultLayerIfNone();
  FPlanStrings.clear();
  FPlanText.clear();
  FBackgroundPicture.clear();
  InvalidateAll();
  emit LayersChanged();
}

// The layers, images, background and script storage are moved in and owned here until the read
// ends. The scale, pen, brush, font and colour are only copies, as the plan goes on using its own.
// currentLayer points into `layers`, so the two must be moved together.
struct TPlanDocument::TReadStash {
  std::unique_ptr<TPlanLayers> layers;
  TPlanLayer* currentLayer = nullptr;
  TStandardImageLibrary::TEntries aniGifs;
  TStandardImageLibrary::TEntries pictures;
  Picture background;
  StringList strings;
  QByteArray text;
  int scaleX = 0;
  int scaleY = 0;
  TPen pen;
  TBrush brush;
  TFont font;
  ColorValue color = kDefaultPlanColor;
};

void TPlanDocument::LoadFromFile(const QString& fileName, bool keepPlanOnFailure) {
  if (!QFileInfo::exists(fileName))
    throw EMolvexPlanException("File " + FileNameBytes(fileName) + " not found");
  // A device or pipe never ends (/dev/zero) or blocks the open until a writer comes (a
  // FIFO): only a regular file is read.
  if (!QFileInfo(fileName).isFile())
    throw EMolvexPlanException("Cannot open file " + FileNameBytes(fileName) + ": not a regular file");
  // The whole file is read before the plan is touched: a file that cannot be read
  // leaves the plan the user had.
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EMolvexPlanException("Cannot open file " + FileNameBytes(fileName));
  QByteArray text = ReadAllBytes(file);
  // A read that breaks off midway still returns the bytes it got; without this check they would be
  // parsed as a shorter plan.
  if (file.error() != QFileDevice::NoError)
    throw EMolvexPlanException("Cannot open file " + FileNameBytes(fileName));
  file.close();

  // The update lock is held from before the old plan is moved aside until the new or restored one
  // is in place, so PaintTo draws nothing in between. Each way out below must release it with
  // EndUpdate.
  BeginUpdate();
  TReadStash stash;
  StashPlan(stash);
  FReadingFile = true;
  FCancelReadRequested = false;
  try {
    // QByteArray shares its data, so keeping the text costs no second copy of the file.
    FPlanText = text;
    ParsePlanText(text);
  } catch (const EPlanReadCancelled&) {
    // A cancelled read puts the old plan back whatever keepPlanOnFailure says. The flags go first
    // because RestoreStash emits signals: a listener that calls CancelReading then finds no read
    // running, and leaves no request behind.
    FReadingFile = FCancelReadRequested = false;
    RestoreStash(stash);
    EndUpdate();
    throw;
  } catch (...) {
    FReadingFile = FCancelReadRequested = false;
    if (keepPlanOnFailure)
      RestoreStash(stash);
    else
      DropStash(stash);
    EndUpdate();
    throw;
  }
  FReadingFile = FCancelReadRequested = false;
  DropStash(stash);
  EndUpdate();
}


// Leaves the plan as ClearPlan does, with what it held moved aside rather than deleted.
void TPlanDocument::StashPlan(TReadStash& stash) {
  CancelDrawNewObject();
  // The old list is swapped out, not cleared, so its objects stay alive and RestoreStash can bring
  // back the very same ones, with pointers to them still valid.
  stash.layers = std::exchange(FLayers, std::make_unique<TPlanLayers>(this));
  stash.currentLayer = std::exchange(FCurrentLayer, nullptr);
  stash.aniGifs = FStandardAniGifs.Take();
  stash.pictures = FStandardPictures.Take();
  stash.background = std::exchange(FBackgroundPicture, Picture());
  stash.strings = std::exchange(FPlanStrings, StringList());
  stash.text = std::exchange(FPlanText, QByteArray());
  // Copied without resetting the plan's own values: a script that does not set one of them leaves
  // it as it was before the read.
  stash.scaleX = FScaleX;
  stash.scaleY = FScaleY;
  stash.pen = FPen;
  stash.brush = FBrush;
  stash.font = FFont;
  stash.color = FColor;
  // The new list is empty and the current layer null, so the read needs a layer to start from,
  // just as after ClearPlan.
  AddDefaultLayerIfNone();
  InvalidateAll();
}

void TPlanDocument::RestoreStash(TReadStash& stash) {
  CancelDrawNewObject();
  // The half-read objects are deleted first, while their own list is still the plan's; only then
  // does the old list take its place.
  FLayers->Clear();
  FLayers = std::move(stash.layers);
  FCurrentLayer = stash.currentLayer;
  FChangeLog.RecordEverything();  // the layers' hit-test indexes missed what happened meanwhile
  // The libraries are emptied of what the failed read added before the old entries move back in,
  // so the two sets do not mix.
  ClearStandardAniGifs();
  ClearStandardPictures();
  FStandardAniGifs.Restore(std::move(stash.aniGifs));
  FStandardPictures.Restore(std::move(stash.pictures));
  FBackgroundPicture = std::move(stash.background);
  FPlanStrings = std::move(stash.strings);
  FPlanText = std::move(stash.text);
  FScaleX = stash.scaleX;
  FScaleY = stash.scaleY;
  FPen = stash.pen;
  FBrush = stash.brush;
  FFont = stash.font;
  FColor = stash.color;
  InvalidateAll();
  // Listeners rebuilt from the half-read plan at the read's end: it is the old one again.
  emit LayersChanged();
  emit StandardImagesChanged();
  emit DefaultsChanged();
}

// Ends the old plan for good, after a read that succeeded or one whose partial result is kept. It
// must not run before that is settled, as RestoreStash needs what it frees.
void TPlanDocument::DropStash(TReadStash& stash) {
  if (stash.layers) stash.layers->Clear();
  stash.layers.reset();
  stash.aniGifs.clear();
  stash.pictures.clear();
}

void TPlanDocument::SaveToFile(const QString& fileName) {
  // Streamed through a small buffer rather than built whole: the script of a million
  // objects would double the memory the plan takes. Unbuffered, so that a write that
  // fails (a full disk, a file size limit) is seen here and not lost at commit.
  constexpr qsizetype kChunk = 1 << 20;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
  // One buffer for the whole write, filled by hand: millions of small appends cost more.
  std::vector<char> chunk(size_t(kChunk), '\0');
  qsizetype used = 0;
  bool failed = false;
  const auto flush = [&] {
    // Once a write has failed, the short circuit skips the later ones. The script still runs to
    // its end, and the failure is raised after it.
    failed = failed || !WriteAllBytes(file, QByteArrayView(chunk.data(), used));
    used = 0;
  };
  const auto put = [&](QByteArrayView part) {
    // With 1,048,000 of the 1,048,576 bytes used, 576 are free: a part of 600 flushes the buffer
    // and then starts it anew at 0. Flushing first also keeps the order right for a part too large
    // for the buffer, which goes to the file directly.
    if (part.size() > kChunk - used) {
      flush();
      if (part.size() > kChunk) {  // a picture's hex line: straight through
        failed = failed || !WriteAllBytes(file, part);
        return;
      }
    }
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!part.isEmpty()) std::memcpy(chunk.data() + used, part.data(), size_t(part.size()));
    used += part.size();
  };
  WritePlanTo([&](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    put(a);
    put(b);
    put(c);
    put(QByteArrayView("\r\n", 2));
  }, TLineJoin::CrLfText);
  // Writes the last, partly filled buffer; without it the end of the script would be missing from
  // the file.
  flush();
  // After a failed write commit is not even tried, so the temporary file never replaces the
  // target, and the file the user had stays.
  if (failed || !file.commit()) {
    file.cancelWriting();
    throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
  }
  // Reached only when the file is complete. The stored lines and text may be older than the plan
  // just saved, so they are dropped.
  FPlanText.clear();
  FPlanStrings.clear();
}

StringList TPlanDocument::PlanStrings() {
  WritePlan(FPlanStrings);
  // Loaded prefers the text whenever it is not empty, so an old file text left here would win over
  // the lines just written.
  FPlanText.clear();
  return FPlanStrings;
}

// Unlike LoadFromFile this keeps no stash: when the parse raises, the plan stays as far as it got,
// and is repainted in that state before the error passes on.
void TPlanDocument::SetPlanStrings(const StringList& lines) {
  FPlanStrings = lines;
  FPlanText.clear();
  try {
    ParsePlan(FPlanStrings);
  } catch (...) {
    InvalidateAll();
    throw;
  }
  InvalidateAll();
}

void TPlanDocument::Loaded() {
  if (!FPlanText.isEmpty())
    ParsePlanText(FPlanText);
  else
    ParsePlan(FPlanStrings);
}

// Copies the images and settings directly and the objects by way of a script: the other plan
// writes it, this one parses it. A null `other` changes nothing. Errors end the copy but are not
// passed on, so EndUpdate is always reached.
void TPlanDocument::Assign(TPlanDocument* other) {
  if (other == this) return;  // copying a plan onto itself would first clear it
  BeginUpdate();
  if (other) {
    const TPlanOptions sourceOptions = other->FOptions;
    try {
      ClearPlan();
      FBackgroundPicture = other->FBackgroundPicture;
      for (const auto& picture : other->FStandardPictures)
        AddStandardPicture(picture->StandardName(), picture->Image());
      for (const auto& gif : other->FStandardAniGifs) AddStandardAniGif(gif->StandardName(), gif->Image());
      SetScaleX(other->FScaleX);
      SetScaleY(other->FScaleY);
      SetOptions(other->FOptions);
      FBrush = other->FBrush;
      FPen = other->FPen;
      FFont = other->FFont;
      FSelectColor = other->FSelectColor;
      emit DefaultsChanged();
      StringList script;
      // The source's options are replaced just for the writing. Both the normal path and the error
      // path put them back, so the source keeps its own.
      other->FOptions = poSavePictures;
      try {
        other->WritePlan(script);
      } catch (...) {
        other->FOptions = sourceOptions;
        throw;
      }
      other->FOptions = sourceOptions;
      ParsePlan(script);
      // The current layer is matched by name, since the other plan's layer is a different object
      // and SetCurrentLayer ignores a layer of another plan.
      if (other->FCurrentLayer)
        if (TPlanLayer* layer = FLayers->Find(other->FCurrentLayer->Name())) SetCurrentLayer(layer);
    } catch (...) {
      // The copy keeps what was copied so far.
    }
  }
  EndUpdate();
}

int TPlanDocument::ObjectCount() const {
  int count = 0;
  for (int i = 0; i < FLayers->Count(); ++i) count += FLayers->Layers(i)->Count();
  return count;
}

// Looks through the layers in list order and returns the first match, so of several objects with
// the same ID the one found first wins. A null `cls` accepts objects of any class.
TPlanObject* TPlanDocument::FindObjectByID(const TPlanObjectClass* cls, qint32 id) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && object->ID() == id) return object;
  return nullptr;
}

TPlanObject* TPlanDocument::FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && SameTextAscii(object->Name(), name)) return object;
  return nullptr;
}

// Both tests must hold for the same object. With two objects named A, of IDs 3 and 7, asking for A
// and 7 passes over the first, where a search by name alone would stop at it.
TPlanObject* TPlanDocument::FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                                qint32 id) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && object->ID() == id &&
          SameTextAscii(object->Name(), name))
        return object;
  return nullptr;
}

// ---- settings ----

void TPlanDocument::SetScaleX(int value) {
  // A value of 0 or less keeps the old scale, but the signal and the new layout still follow.
  if (value > 0) FScaleX = value;
  emit DefaultsChanged();
  Resize();
}

void TPlanDocument::SetScaleY(int value) {
  if (value > 0) FScaleY = value;
  emit DefaultsChanged();
  Resize();
}

void TPlanDocument::SetPen(const TPen& pen) {
  FPen = pen;
  emit DefaultsChanged();
}

void TPlanDocument::SetBrush(const TBrush& brush) {
  FBrush = brush;
  emit DefaultsChanged();
}

void TPlanDocument::SetFont(const TFont& font) {
  FFont = font;
  emit DefaultsChanged();
}

void TPlanDocument::SetSelectColor(ColorValue color) {
  FSelectColor = color;
  emit DefaultsChanged();
}

void TPlanDocument::SetColor(ColorValue color) {
  FColor = color;
  emit DefaultsChanged();
  InvalidateAll();
}

void TPlanDocument::SetOptions(TPlanOptions options) {
  FOptions = options;
  emit DefaultsChanged();
  InvalidateAll();
}

void TPlanDocument::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  emit DefaultsChanged();
  InvalidateAll();
}

void TPlanDocument::SetReadOnly(bool value) {
  FReadOnly = value;
  if (value && FActiveObject) FActiveObject->Deselect();
  emit DefaultsChanged();
  InvalidateAll();
}

void TPlanDocument::SetBackgroundPicture(const Picture& picture) {
  FBackgroundPicture = picture;
  emit DefaultsChanged();
  InvalidateAll();
}

void TPlanDocument::SetActiveObject(TPlanObject* object) {
  // Taken before the pointer is overwritten. It decides the signal alone: bringing to front also
  // happens when the object was active already, and SelectObjects relies on that.
  const bool changed = object != FActiveObject;
  FActiveObject = object;
  if (FCurrentLayer && !FSelectingMany && !(FOptions & poKeepOrderOnClick))
    FCurrentLayer->BringToFront(object);
  if (changed && !FSelectingMany && !Quiet()) emit ActiveObjectChanged(object);
}

void TPlanDocument::SelectObjects(const QList<TPlanObject*>& objects) {
  if (objects.isEmpty()) return;
  {
    // The batch is declared last and so ends first, while `known` is still in force.
    TKnownChanges known(this);  // selection marks change no geometry
    TBatchedUpdates batch(this);
    // While set, SetActiveObject neither reorders the layer nor signals, and NoteSelectionChanged
    // only marks the selection dirty. It must be cleared on the error path too, or later single
    // selections would stay silent.
    FSelectingMany = true;
    try {
      for (TPlanObject* object : objects) object->Select();
    } catch (...) {
      FSelectingMany = false;
      throw;
    }
    FSelectingMany = false;
  }
  // Passing the object that is active already does the reordering held back in the loop: after
  // selecting A, B and C, with C active, only C is brought to front. SetActiveObject sees no
  // change and sends no signal, so the next line does.
  SetActiveObject(FActiveObject);
  emit ActiveObjectChanged(FActiveObject);
  // The exchange clears the mark as it is read, so one change of selection is not signalled again
  // later.
  if (std::exchange(FSelectionDirty, false)) emit SelectionChanged();
}

void TPlanDocument::SetCurrentLayer(TPlanLayer* layer) {
  // Only a layer of this plan can be current.
  if (!layer || layer->Plan() != this) return;
  // Deselected before the switch, so whatever runs from Deselect still finds the old layer
  // current.
  if (FActiveObject) FActiveObject->Deselect();
  FCurrentLayer = layer;
  emit LayersChanged();
  InvalidateAll();
}

void TPlanDocument::StartDrawNewObject(const TPlanObjectClass* cls) {
  // At most one new object is pending: an earlier one is deleted first, even when `cls` turns out
  // to be null or cannot create.
  CancelDrawNewObject();
  if (!cls || !cls->Create) return;
  FNewObject = cls->Create(this);
  FNewObject->SetVisible(false);
}

void TPlanDocument::CancelDrawNewObject() {
  if (FNewObject) {
    // The destructor calls this method, and an exception leaving a destructor would end the
    // program, so a failing Delete is swallowed and the pointer is still reset below.
    try {
      FNewObject->Delete();
    } catch (...) {
    }
  }
  FNewObject = nullptr;
  FNewObjectClicks = 0;
}

// ---- sizing ----

void TPlanDocument::SetPixelSize(QSize size) {
  // Negative sides become 0: (-1, 300) is taken as (0, 300).
  size = size.expandedTo(QSize(0, 0));
  if (size == FPixelSize) return;
  FPixelSize = size;
  emit PixelSizeChanged(size);
  Resize();
}

void TPlanDocument::Resize() {
  // During destruction FLayers may be null already.
  if (FDestroying) return;
  for (int i = 0; i < FLayers->Count(); ++i) {
    // The loop walks its own copy of the list, so a PlanResized that changes the layer's list or
    // its order does not disturb the iteration.
    const QList<TPlanObject*> objects = FLayers->Layers(i)->ObjectList();
    for (TPlanObject* object : objects) object->PlanResized();
  }
  InvalidateAll();
}

// ---- signals ----

TPlanDocument::TReadScope::TReadScope(TPlanDocument* plan) : FPlan(plan) {
  // Only the outermost scope signals: a nested one finds the count above 0 and just raises it.
  if (FPlan->FQuiet++ > 0) return;
  // No percentage equals -1, so the first report fires the signal even when it is 0.
  FPlan->FLastProgress = -1;
  emit FPlan->ReadingStarted();
}

TPlanDocument::TReadScope::~TReadScope() {
  // The count drops before the signal, so changes that listeners make in answer to ReadingFinished
  // are signalled normally.
  if (--FPlan->FQuiet > 0) return;
  // ReadingFinished tells listeners to take everything anew, so a selection change noted earlier
  // needs no signal of its own.
  FPlan->FSelectionDirty = false;
  emit FPlan->ReadingFinished();
}

void TPlanDocument::NoteSelectionChanged() {
  if (Quiet() || FDestroying) return;
  if (FSelectingMany || FBatchDepth > 0 || FUpdateLock > 0) {
    FSelectionDirty = true;
    return;
  }
  emit SelectionChanged();
}

void TPlanDocument::NoteAdded(TPlanObject* object) {
  if (Quiet() || FDestroying) return;
  emit ObjectAdded(object);
}

void TPlanDocument::NoteLayersChanged() {
  if (Quiet() || FDestroying) return;
  emit LayersChanged();
}

void TPlanDocument::ObjectDeleting(TPlanObject* object) {
  if (FDestroying) return;
  // The entry is set to null, not erased: each running ObjectBlinked pops exactly one entry, and a
  // shorter list would make an outer call lose the wrong one.
  std::replace(FBlinking.begin(), FBlinking.end(), object, static_cast<TPlanObject*>(nullptr));
  emit ObjectRemoved(object);
}

void TPlanDocument::ObjectBlinked(TPlanObject* object) {
  FBlinking.push_back(object);
  // Pops the entry even when a listener raises. If a listener of A's step starts a step of B, the
  // list holds A, B; once B's is popped, BlinkingObject gives A again. It refers to the vector and
  // not to an element, as a nested push may move the elements.
  struct TPop {
    std::vector<TPlanObject*>& blinking;
    ~TPop() { blinking.pop_back(); }
  } pop{FBlinking};
  emit ObjectBlink(object);
}

}  // namespace molvex
