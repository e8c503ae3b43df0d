// TMolvexPlan: construction, settings, document operations and event dispatch.

#include "plan_control/MolvexPlan.h"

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

TMolvexPlan::TMolvexPlan(QWidget* parent) : QWidget(parent) {
  FLayers = std::make_unique<TPlanLayers>(this);
  FCurrentLayer = FLayers->Layers(FLayers->Add("Default"));
  FPen.color = 0xFFFFFF;
  FPen.style = psSolid;
  FPen.width = 1;
  FBrush.color = 0x000000;
  FBrush.style = bsSolid;
  FFont.color = 0xFFFFFF;
  FColor = 0x000000;
  FPixelSize = size();
  setMouseTracking(true);  // hover events need moves without a button
}

TMolvexPlan::~TMolvexPlan() {
  FDestroying = true;
  CancelDrawNewObject();
  FSelectedObjects.Clear();
  FLayers->Clear();
  FLayers.reset();
  FCurrentLayer = nullptr;
  ClearStandardAniGifs();
  ClearStandardPictures();
}

// ---- document ----

void TMolvexPlan::AddDefaultLayerIfNone() {
  if (FLayers->Count() > 0) return;
  FCurrentLayer = FLayers->Layers(FLayers->Add("Default"));
}

void TMolvexPlan::ClearPlan() {
  CancelDrawNewObject();
  FLayers->Clear();
  FCurrentLayer = nullptr;
  ClearStandardPictures();
  ClearStandardAniGifs();
  AddDefaultLayerIfNone();
  FPlanStrings.clear();
  FPlanText.clear();
  FBackgroundPicture.clear();
  Repaint();
}

struct TMolvexPlan::TReadStash {
  std::unique_ptr<TPlanLayers> layers;
  TPlanLayer* currentLayer = nullptr;
  std::vector<std::unique_ptr<TPlanStandardAniGif>> aniGifs;
  std::vector<std::unique_ptr<TPlanStandardPicture>> pictures;
  Picture background;
  StringList strings;
  QByteArray text;
  int scaleX = 0;
  int scaleY = 0;
  TPen pen;
  TBrush brush;
  TFont font;
};

void TMolvexPlan::LoadFromFile(const QString& fileName) {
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
  if (file.error() != QFileDevice::NoError)
    throw EMolvexPlanException("Cannot open file " + FileNameBytes(fileName));
  file.close();

  BeginUpdate();
  TReadStash stash;
  StashPlan(stash);
  FReadingFile = true;
  FCancelReadRequested = false;
  try {
    FPlanText = text;
    ParsePlanText(text);
  } catch (const EPlanReadCancelled&) {
    FReadingFile = FCancelReadRequested = false;
    RestoreStash(stash);
    EndUpdate();
    throw;
  } catch (...) {
    FReadingFile = FCancelReadRequested = false;
    DropStash(stash);
    EndUpdate();
    throw;
  }
  FReadingFile = FCancelReadRequested = false;
  DropStash(stash);
  EndUpdate();
}


// Leaves the plan as ClearPlan does, with what it held moved aside rather than deleted.
void TMolvexPlan::StashPlan(TReadStash& stash) {
  CancelDrawNewObject();
  stash.layers = std::exchange(FLayers, std::make_unique<TPlanLayers>(this));
  stash.currentLayer = std::exchange(FCurrentLayer, nullptr);
  stash.aniGifs = std::move(FStandardAniGifs);
  stash.pictures = std::move(FStandardPictures);
  FStandardAniGifs.clear();
  FStandardPictures.clear();
  IndexStandardNames();
  stash.background = std::exchange(FBackgroundPicture, Picture());
  stash.strings = std::exchange(FPlanStrings, StringList());
  stash.text = std::exchange(FPlanText, QByteArray());
  stash.scaleX = FScaleX;
  stash.scaleY = FScaleY;
  stash.pen = FPen;
  stash.brush = FBrush;
  stash.font = FFont;
  AddDefaultLayerIfNone();
  Repaint();
}

void TMolvexPlan::RestoreStash(TReadStash& stash) {
  CancelDrawNewObject();
  FLayers->Clear();
  FLayers = std::move(stash.layers);
  FCurrentLayer = stash.currentLayer;
  FChangeLog.RecordEverything();  // the layers' hit-test indexes missed what happened meanwhile
  ClearStandardAniGifs();
  ClearStandardPictures();
  FStandardAniGifs = std::move(stash.aniGifs);
  FStandardPictures = std::move(stash.pictures);
  IndexStandardNames();
  FBackgroundPicture = std::move(stash.background);
  FPlanStrings = std::move(stash.strings);
  FPlanText = std::move(stash.text);
  FScaleX = stash.scaleX;
  FScaleY = stash.scaleY;
  FPen = stash.pen;
  FBrush = stash.brush;
  FFont = stash.font;
  Repaint();
}

void TMolvexPlan::DropStash(TReadStash& stash) {
  if (stash.layers) stash.layers->Clear();
  stash.layers.reset();
  for (auto& gif : stash.aniGifs) {
    gif->FChanged = nullptr;
    gif->FRenamed = nullptr;
  }
  for (auto& picture : stash.pictures) {
    picture->FChanged = nullptr;
    picture->FRenamed = nullptr;
  }
  stash.aniGifs.clear();
  stash.pictures.clear();
}

void TMolvexPlan::SaveToFile(const QString& fileName) {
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
    failed = failed || !WriteAllBytes(file, QByteArrayView(chunk.data(), used));
    used = 0;
  };
  const auto put = [&](QByteArrayView part) {
    if (part.size() > kChunk - used) {
      flush();
      if (part.size() > kChunk) {  // a picture's hex line: straight through
        failed = failed || !WriteAllBytes(file, part);
        return;
      }
    }
    if (!part.isEmpty()) std::memcpy(chunk.data() + used, part.data(), size_t(part.size()));
    used += part.size();
  };
  WritePlanTo([&](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    put(a);
    put(b);
    put(c);
    put(QByteArrayView("\r\n", 2));
  }, TLineJoin::CrLfText);
  flush();
  if (failed || !file.commit()) {
    file.cancelWriting();
    throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
  }
  FPlanText.clear();
  FPlanStrings.clear();
}

StringList TMolvexPlan::PlanStrings() {
  WritePlan(FPlanStrings);
  FPlanText.clear();
  return FPlanStrings;
}

void TMolvexPlan::SetPlanStrings(const StringList& lines) {
  FPlanStrings = lines;
  FPlanText.clear();
  try {
    ParsePlan(FPlanStrings);
  } catch (...) {
    Repaint();
    throw;
  }
  Repaint();
}

void TMolvexPlan::Loaded() {
  if (!FPlanText.isEmpty())
    ParsePlanText(FPlanText);
  else
    ParsePlan(FPlanStrings);
}

void TMolvexPlan::Assign(QObject* source) {
  auto* other = qobject_cast<TMolvexPlan*>(source);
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
      FDoubleBuffered = other->FDoubleBuffered;
      SetScaleX(other->FScaleX);
      SetScaleY(other->FScaleY);
      SetOptions(other->FOptions);
      FBrush = other->FBrush;
      FPen = other->FPen;
      FFont = other->FFont;
      FSelectColor = other->FSelectColor;
      StringList script;
      other->FOptions = poSavePictures;
      try {
        other->WritePlan(script);
      } catch (...) {
        other->FOptions = sourceOptions;
        throw;
      }
      other->FOptions = sourceOptions;
      ParsePlan(script);
      if (other->FCurrentLayer)
        if (TPlanLayer* layer = FLayers->Find(other->FCurrentLayer->Name())) SetCurrentLayer(layer);
    } catch (...) {
      // The copy keeps what was copied so far.
    }
  }
  EndUpdate();
}

int TMolvexPlan::ObjectCount() const {
  int count = 0;
  for (int i = 0; i < FLayers->Count(); ++i) count += FLayers->Layers(i)->Count();
  return count;
}

TPlanObject* TMolvexPlan::FindObjectByID(const TPlanObjectClass* cls, qint32 id) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && object->ID() == id) return object;
  return nullptr;
}

TPlanObject* TMolvexPlan::FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && SameTextAscii(object->Name(), name)) return object;
  return nullptr;
}

TPlanObject* TMolvexPlan::FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                                qint32 id) const {
  for (int i = 0; i < FLayers->Count(); ++i)
    for (TPlanObject* object : FLayers->Layers(i)->ObjectList())
      if ((!cls || cls->IsClassOf(object)) && object->ID() == id &&
          SameTextAscii(object->Name(), name))
        return object;
  return nullptr;
}

// ---- settings ----

void TMolvexPlan::SetScaleX(int value) {
  if (value > 0) FScaleX = value;
  Resize();
}

void TMolvexPlan::SetScaleY(int value) {
  if (value > 0) FScaleY = value;
  Resize();
}

void TMolvexPlan::SetPen(const TPen& pen) { FPen = pen; }
void TMolvexPlan::SetBrush(const TBrush& brush) { FBrush = brush; }

void TMolvexPlan::SetColor(ColorValue color) {
  FColor = color;
  Repaint();
}

void TMolvexPlan::SetOptions(TPlanOptions options) {
  FOptions = options;
  Repaint();
}

void TMolvexPlan::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Repaint();
}

void TMolvexPlan::SetReadOnly(bool value) {
  FReadOnly = value;
  if (value && FActiveObject) FActiveObject->Deselect();
  Repaint();
}

void TMolvexPlan::SetBackgroundPicture(const Picture& picture) {
  FBackgroundPicture = picture;
  Repaint();
}

void TMolvexPlan::SetActiveObject(TPlanObject* object) {
  FActiveObject = object;
  if (FCurrentLayer && !FSelectingMany) FCurrentLayer->BringToFront(object);
}

void TMolvexPlan::SelectObjects(const QList<TPlanObject*>& objects) {
  if (objects.isEmpty()) return;
  {
    TKnownChanges known(this);  // selection marks change no geometry
    TBatchedUpdates batch(this);
    FSelectingMany = true;
    try {
      for (TPlanObject* object : objects) object->Select();
    } catch (...) {
      FSelectingMany = false;
      throw;
    }
    FSelectingMany = false;
  }
  SetActiveObject(FActiveObject);
}

void TMolvexPlan::SetCurrentLayer(TPlanLayer* layer) {
  // Only a layer of this plan can be current.
  if (!layer || layer->Plan() != this) return;
  if (FActiveObject) FActiveObject->Deselect();
  FCurrentLayer = layer;
  Repaint();
}

TPlanObject* TMolvexPlan::ObjectAt(quint8& handle) const {
  handle = 0;
  if (!FCurrentLayer || !FCurrentLayer->Visible()) return nullptr;
  return FCurrentLayer->ObjectAt(FPointerPos.x(), FPointerPos.y(), handle);
}

void TMolvexPlan::StartDrawNewObject(const TPlanObjectClass* cls) {
  CancelDrawNewObject();
  if (!cls || !cls->Create) return;
  FNewObject = cls->Create(this);
  FNewObject->SetVisible(false);
}

void TMolvexPlan::CancelDrawNewObject() {
  if (FNewObject) {
    try {
      FNewObject->Delete();
    } catch (...) {
    }
  }
  FNewObject = nullptr;
  FNewObjectClicks = 0;
}

// ---- painting and sizing ----

void TMolvexPlan::Resize() {
  if (FDestroying) return;
  FPixelSize = size();
  for (int i = 0; i < FLayers->Count(); ++i) {
    const QList<TPlanObject*> objects = FLayers->Layers(i)->ObjectList();
    for (TPlanObject* object : objects) object->PlanResized();
  }
  Repaint();
}

void TMolvexPlan::resizeEvent(QResizeEvent*) { Resize(); }

void TMolvexPlan::resize(const QSize& size) {
  QWidget::resize(size);
  FPixelSize = this->size();
}

void TMolvexPlan::setGeometry(const QRect& rect) {
  QWidget::setGeometry(rect);
  FPixelSize = size();
}

// ---- events ----

void TMolvexPlan::DoObjectClick(TPlanObject* object, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int X, int Y) {
  if (OnObjectClick) OnObjectClick(this, object, button, shift, X, Y);
}
void TMolvexPlan::DoObjectDblClick(TPlanObject* object) {
  if (OnObjectDblClick) OnObjectDblClick(this, object);
}
void TMolvexPlan::DoObjectMouseMove(TPlanObject* object) {
  if (OnObjectMouseMove) OnObjectMouseMove(this, object);
}
void TMolvexPlan::DoObjectMouseEnter(TPlanObject* object) {
  if (OnObjectMouseEnter) OnObjectMouseEnter(this, object);
}
void TMolvexPlan::DoObjectMouseLeave(TPlanObject* object) {
  if (OnObjectMouseLeave) OnObjectMouseLeave(this, object);
}
void TMolvexPlan::DoAfterDrawNewObject(TPlanObject* object) {
  if (OnAfterDrawNewObject) OnAfterDrawNewObject(this, object);
}
void TMolvexPlan::DoBeforeDrawNewObject(TPlanObject* object) {
  if (OnBeforeDrawNewObject) OnBeforeDrawNewObject(this, object);
}
void TMolvexPlan::DoParseProgress(int percentsCompleted) {
  if (OnParseProgress) OnParseProgress(this, percentsCompleted);
}
void TMolvexPlan::DoAfterPaint() {
  if (OnAfterPaint) OnAfterPaint(this);
}
bool TMolvexPlan::DoNeedStdPicture(const QByteArray& pictureName) {
  return OnNeedStdPicture ? OnNeedStdPicture(this, pictureName) : false;
}
void TMolvexPlan::DoNeedPicture(TPlanPicture* planPicture) {
  if (OnNeedPicture) OnNeedPicture(this, planPicture);
}
bool TMolvexPlan::DoNeedStdAniGif(const QByteArray& aniGifName) {
  return OnNeedStdAniGif ? OnNeedStdAniGif(this, aniGifName) : false;
}
void TMolvexPlan::DoNeedAniGif(TPlanAniGif* planAniGif) {
  if (OnNeedAniGif) OnNeedAniGif(this, planAniGif);
}
void TMolvexPlan::DoObjectBlink(TPlanObject* object) {
  if (OnObjectBlink) OnObjectBlink(this, object);
}

}  // namespace molvex
