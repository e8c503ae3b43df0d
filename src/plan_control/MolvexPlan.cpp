// TMolvexPlan: construction, the document it shows, sizing and event dispatch.

#include "plan_control/MolvexPlanPrivate.h"

#include <algorithm>
#include <utility>

#include "platform/drawing/Canvas.h"
#include "platform/images/Bitmap.h"

namespace molvex {

TMolvexPlan::TMolvexPlan(QWidget* parent)
    : QWidget(parent), FImpl(std::make_unique<TPrivate>()) {
  // The own document must exist and have a size before Follow connects to it. It is kept for the
  // control's whole life, also while another document is shown, so SetDocument can always return
  // to it.
  FImpl->FOwnDocument = std::make_unique<TPlanDocument>();
  FImpl->FOwnDocument->SetPixelSize(size());
  Follow(FImpl->FOwnDocument.get());
  setMouseTracking(true);  // hover events need moves without a button
}

TMolvexPlan::~TMolvexPlan() {
  // The order matters: the flag stops Resize and the host's removal signals, Unfollow then takes
  // back the handlers that capture this control, since a shown document may outlive it, and only
  // then is the own document freed. FDocument keeps its old address afterwards.
  FImpl->FDestroying = true;
  Unfollow(FDocument);
  FImpl->FOwnDocument.reset();
}

void TMolvexPlan::SetDocument(TPlanDocument* document) {
  // Null means back to the own document, so FDocument is never null once the constructor has run.
  if (!document) document = FImpl->FOwnDocument.get();
  if (document == FDocument) return;
  Unfollow(FDocument);
  // Pointer position, drag flags and hover belong to objects of the document being left; kept,
  // they would be applied to the new one.
  FImpl->FPointerPos = QPoint();
  FImpl->FDragArmed = FImpl->FSelectionMoved = false;
  FImpl->ForgetHover(nullptr);
  Follow(document);
  // ViewLaidOut looks at FDocument, so it can only be asked after Follow has put the new document
  // in place. It is false for a document owned by another view, which is left at its size.
  if (TPrivate::ViewLaidOut(*this)) TPrivate::Relayout(*this);
  QWidget::update();
}

void TMolvexPlan::Follow(TPlanDocument* document) {
  // FDocument is set before anything is connected, since the handlers below read it through
  // ViewArea and DoObjectBlink. The connections are kept so that Unfollow can cut exactly these.
  FDocument = document;
  TPlanDocument* d = document;
  FImpl->FConnections = {
      connect(d, &TPlanDocument::AreaChanged, this,
              [this](const QRect& area) {
                // A null area stands for the whole view. It is tested before ViewArea, which would
                // turn it into a small rectangle when the view is scaled.
                if (area.isNull())
                  QWidget::update();
                else
                  QWidget::update(ViewArea(area));
              }),
      connect(d, &TPlanDocument::RepaintNow, this,
              [this](const QRect& area) {
                // repaint() paints before it returns, while update() only queues a paint event, so
                // the hidden case is left out here.
                if (isVisible()) repaint(ViewArea(area));
              }),
      connect(d, &TPlanDocument::ReadingFinished, this, [this] { QWidget::update(); }),
      connect(d, &TPlanDocument::PixelSizeChanged, this, [this] { QWidget::update(); }),
      connect(d, &TPlanDocument::ObjectRemoved, this,
              [this](TPlanObject* object) {
                // Done ahead of both the check for destruction and the host's handlers, so that
                // the hover state no longer holds the object when host code runs.
                FImpl->ForgetHover(object);
                if (FImpl->FDestroying) return;
                if (OnDeleteObject)
                  TPrivate::RunHandler(*this, "OnDeleteObject", [&] { OnDeleteObject(this, object); });
                TPrivate::RunHandler(*this, "objectRemoved", [&] { emit objectRemoved(object); });
              }),
      // A view before this one may have freed the object in its blink event.
      connect(d, &TPlanDocument::ObjectBlink, this,
              [this](TPlanObject* object) {
                if (FDocument->BlinkingObject() == object)
                  TPrivate::RunHandler(*this, "blink step", [&] { DoObjectBlink(object); });
              }),
      connect(d, &TPlanDocument::ObjectAdded, this,
              [this](TPlanObject* object) {
                TPrivate::RunHandler(*this, "objectAdded", [&] { emit objectAdded(object); });
              }),
      connect(d, &TPlanDocument::LayersChanged, this,
              [this] { TPrivate::RunHandler(*this, "layersChanged", [&] { emit layersChanged(); }); }),
      connect(d, &TPlanDocument::SelectionChanged, this,
              [this] { TPrivate::RunHandler(*this, "selectionChanged", [&] { emit selectionChanged(); }); }),
  };
  // The host's answers come from the control that owns the document, or else from the
  // first that shows it.
  if (d->HandlersOwner && !OwnsDocument()) return;
  // Marks the handlers below as this control's. They capture this, and Unfollow clears them only
  // when it finds this mark.
  d->HandlersOwner = this;
  // Asked while reading or painting: a host that fails to answer gave no image.
  d->NeedStdPictureHandler = [this](const QByteArray& name) {
    bool added = false;
    TPrivate::RunHandler(*this, "OnNeedStdPicture", [&] { added = DoNeedStdPicture(name); });
    return added;
  };
  d->NeedPictureHandler = [this](TPlanPicture* object) {
    TPrivate::RunHandler(*this, "OnNeedPicture", [&] { DoNeedPicture(object); });
  };
  d->NeedStdAniGifHandler = [this](const QByteArray& name) {
    bool added = false;
    TPrivate::RunHandler(*this, "OnNeedStdAniGif", [&] { added = DoNeedStdAniGif(name); });
    return added;
  };
  d->NeedAniGifHandler = [this](TPlanAniGif* object) {
    TPrivate::RunHandler(*this, "OnNeedAniGif", [&] { DoNeedAniGif(object); });
  };
  d->ProgressHandler = [this](int percents) {
    TPrivate::RunHandler(*this, "reading progress", [&] { DoParseProgress(percents); });
  };
  d->PaintBehind = [this](Canvas& canvas) {
    // What the parent paints behind the control: its background and its own drawing,
    // without its child widgets.
    if (parentWidget())
      parentWidget()->render(&canvas.Painter(), QPoint(0, 0), QRegion(geometry()),
                             QWidget::DrawWindowBackground);
  };
}

void TMolvexPlan::Unfollow(TPlanDocument* document) {
  // The signal connections are this view's own and are always cut. The handlers are shared by all
  // views of the document, so they are cleared only by the view that set them; otherwise closing a
  // second view would silence the first.
  for (const QMetaObject::Connection& c : FImpl->FConnections) disconnect(c);
  FImpl->FConnections.clear();
  if (!document || document->HandlersOwner != this) return;
  document->HandlersOwner = nullptr;
  document->NeedStdPictureHandler = nullptr;
  document->NeedPictureHandler = nullptr;
  document->NeedStdAniGifHandler = nullptr;
  document->NeedAniGifHandler = nullptr;
  document->ProgressHandler = nullptr;
  document->PaintBehind = nullptr;
}

// Turns an area in document pixels into widget pixels: moved when the view lays out its own
// document, stretched otherwise. A 400 x 200 document in a 600 x 300 widget has both factors 1.5,
// so (11, 11) sized 5 x 5 covers 16.5 to 24, is rounded outward to (16, 16) sized 8 x 8 and
// widened to (15, 15) sized 10 x 10.
QRect TMolvexPlan::ViewArea(const QRect& area) const {
  if (TPrivate::ViewLaidOut(*this)) return area.translated(FImpl->FViewOffset);
  const QSize from = FDocument->PixelSize();
  // The empty case also keeps the divisions below from dividing by zero.
  if (from == size() || from.isEmpty()) return area;
  const double sx = double(width()) / from.width(), sy = double(height()) / from.height();
  return QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy)
      .toAlignedRect()
      .adjusted(-1, -1, 1, 1);
}

void TMolvexPlan::Assign(QObject* source) {
  auto* other = qobject_cast<TMolvexPlan*>(source);
  // Another kind of source, null or the control itself leaves everything as it is. Of the view's
  // state only double buffering is taken over; zoom, pan and print settings stay.
  if (!other || other == this) return;
  FImpl->FDoubleBuffered = other->FImpl->FDoubleBuffered;
  FDocument->Assign(other->FDocument);
}

TPlanObject* TMolvexPlan::ObjectAt(quint8& handle) const {
  handle = 0;
  const int x = FImpl->FPointerPos.x(), y = FImpl->FPointerPos.y();
  TPlanLayer* current = FDocument->CurrentLayer();
  // Without poHitAllLayers only the current layer can be hit, and a hidden or missing one gives
  // null with handle 0.
  if (!FDocument->HasOption(poHitAllLayers)) {
    if (!current || !current->Visible()) return nullptr;
    return current->ObjectAt(x, y, handle);
  }
  // Topmost as painted: the current layer over the others, which go in list order.
  if (current && current->Visible())
    if (TPlanObject* object = current->ObjectAt(x, y, handle)) return object;
  const TPlanLayers& layers = FDocument->Layers();
  for (int i = layers.Count() - 1; i >= 0; --i) {
    TPlanLayer* layer = layers.Layers(i);
    if (layer == current || !layer->Visible()) continue;
    // Each layer starts from 0, so nothing written while an earlier layer was searched can pass
    // for this layer's handle.
    handle = 0;
    if (TPlanObject* object = layer->ObjectAt(x, y, handle)) return object;
  }
  handle = 0;
  return nullptr;
}

// ---- sizing ----

void TMolvexPlan::Resize() {
  // Must stay the first test: late in destruction the own document is gone and FDocument may not
  // be used.
  if (FImpl->FDestroying) return;
  if (TPrivate::ViewLaidOut(*this)) {
    // Relayout returns true when it gave the document a new size. When the size stayed the same,
    // the document is still told of the resize.
    if (!TPrivate::Relayout(*this)) FDocument->Resize();
    return;
  }
  if (OwnsDocument() && FDocument->PixelSize() != size()) {
    FDocument->SetPixelSize(size());  // lays the objects out anew
    return;
  }
  FDocument->Resize();
}

void TMolvexPlan::resizeEvent(QResizeEvent*) { Resize(); }

void TMolvexPlan::resize(const QSize& size) {
  // QWidget::resize is not virtual and sends a hidden widget its resize event only before it is
  // shown. Sizing the document here as well lets callers use the new size at once.
  QWidget::resize(size);
  if (TPrivate::ViewLaidOut(*this))
    TPrivate::Relayout(*this);
  else if (OwnsDocument())
    FDocument->SetPixelSize(this->size());
}

void TMolvexPlan::setGeometry(const QRect& rect) {
  QWidget::setGeometry(rect);
  if (TPrivate::ViewLaidOut(*this))
    TPrivate::Relayout(*this);
  else if (OwnsDocument())
    FDocument->SetPixelSize(size());
}

std::unique_ptr<Bitmap> TMolvexPlan::MakeBitmap() { return FDocument->MakeBitmap(); }

void ApplyEditorPlanDefaults(TMolvexPlan& plan) {
  plan.resize(500, 400);
  ApplyEditorPlanDefaults(plan.Document());
  plan.SetDoubleBuffered(true);
}

// ---- events ----

void TMolvexPlan::DoObjectClick(TPlanObject* object, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int X, int Y) {
  // The hook runs first, then the signals. Nothing is caught here, so a hook that throws keeps the
  // signals from being sent, and the exception is left to event() or RunHandler further up.
  if (OnObjectClick) OnObjectClick(this, object, button, shift, X, Y);
  emit ObjectClicked(object, button, shift, X, Y);
  emit objectClicked(object);
}
void TMolvexPlan::DoObjectDblClick(TPlanObject* object) {
  if (OnObjectDblClick) OnObjectDblClick(this, object);
  emit ObjectDoubleClicked(object);
  emit objectDoubleClicked(object);
}
void TMolvexPlan::DoObjectMouseMove(TPlanObject* object) {
  if (OnObjectMouseMove) OnObjectMouseMove(this, object);
  emit ObjectMouseMoved(object);
}
void TMolvexPlan::DoObjectMouseEnter(TPlanObject* object) {
  if (OnObjectMouseEnter) OnObjectMouseEnter(this, object);
  emit ObjectMouseEntered(object);
}
void TMolvexPlan::DoObjectMouseLeave(TPlanObject* object) {
  if (OnObjectMouseLeave) OnObjectMouseLeave(this, object);
  emit ObjectMouseLeft(object);
}
void TMolvexPlan::DoAfterDrawNewObject(TPlanObject* object) {
  if (OnAfterDrawNewObject) OnAfterDrawNewObject(this, object);
  emit NewObjectDrawn(object);
}
void TMolvexPlan::DoBeforeDrawNewObject(TPlanObject* object) {
  if (OnBeforeDrawNewObject) OnBeforeDrawNewObject(this, object);
  emit NewObjectStarting(object);
}
void TMolvexPlan::DoParseProgress(int percentsCompleted) {
  if (OnParseProgress) OnParseProgress(this, percentsCompleted);
}
void TMolvexPlan::DoAfterPaint() {
  if (OnAfterPaint) OnAfterPaint(this);
  emit Painted();
}
bool TMolvexPlan::DoNeedStdPicture(const QByteArray& pictureName) {
  // Without a hook the answer is false, the same as RunHandler's callers give when the hook
  // throws.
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
  if (FDocument->BlinkingObject() == object) emit objectBlinked(object);  // unless the hook freed it
}

}  // namespace molvex
