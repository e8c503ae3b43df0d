// The control's members that hand their work to the document it shows, and the view
// state it keeps for the editor's tools.

#include <algorithm>
#include <utility>

#include "plan_control/MolvexPlanPrivate.h"

namespace molvex {

// The document shown at the time of the call. A reference kept by the caller does not follow a
// later SetDocument, and one to the own document ends with the control.
TPlanDocument& TMolvexPlan::Document() { return *FDocument; }
const TPlanDocument& TMolvexPlan::Document() const { return *FDocument; }
// Compares addresses: true after construction and again after SetDocument(nullptr). Sizing, zoom
// and pan depend on it, so that a view never resizes a document that another control owns.
bool TMolvexPlan::OwnsDocument() const { return FDocument == FImpl->FOwnDocument.get(); }
// This and the other forwards act on the shared document, not on a copy for this view: clearing a
// plan here clears it for every control that shows it.
void TMolvexPlan::ClearPlan() { FDocument->ClearPlan(); }
void TMolvexPlan::CancelReading() { FDocument->CancelReading(); }
// Nothing is caught on the way, so a failure raised by the document reaches the caller as an
// exception, unlike Load, which returns false with a text.
void TMolvexPlan::SaveToFile(const QString& fileName) { FDocument->SaveToFile(fileName); }
QByteArray TMolvexPlan::PlanScriptText() { return FDocument->PlanScriptText(); }
// This call sends no planLoaded itself, as LoadFromFile and Load do after reading.
void TMolvexPlan::ParsePlan(const StringList& lines) { FDocument->ParsePlan(lines); }
void TMolvexPlan::ParsePlanText(const QByteArray& text) { FDocument->ParsePlanText(text); }
void TMolvexPlan::WritePlan(StringList& lines) { FDocument->WritePlan(lines); }
void TMolvexPlan::Loaded() { FDocument->Loaded(); }
// The lock is the document's, so it holds for all its views. BeginUpdate and EndUpdate must reach
// the same document: with SetDocument between them, the first would stay locked and the second
// would get an end without a begin.
void TMolvexPlan::BeginUpdate() { FDocument->BeginUpdate(); }
void TMolvexPlan::EndUpdate() { FDocument->EndUpdate(); }
int TMolvexPlan::UpdateLock() const { return FDocument->UpdateLock(); }
int TMolvexPlan::ObjectCount() const { return FDocument->ObjectCount(); }
// The templates in the header cast the result to T without a check, so they rely on the document
// returning only null or an object of the class asked for.
TPlanObject* TMolvexPlan::FindObjectByID(const TPlanObjectClass* cls, qint32 id) const { return FDocument->FindObjectByID(cls, id); }
// Takes a class and leaves the comparison of names to the document. FindObject with a key has no
// class and does its own walk, where the first match from the bottom layer up wins.
TPlanObject* TMolvexPlan::FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const { return FDocument->FindObjectByName(cls, name); }
TPlanObject* TMolvexPlan::FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                     qint32 id) const { return FDocument->FindObjectByNameAndID(cls, name, id); }
StringList TMolvexPlan::PlanStrings() { return FDocument->PlanStrings(); }
void TMolvexPlan::SetPlanStrings(const StringList& lines) { FDocument->SetPlanStrings(lines); }
int TMolvexPlan::ScaleX() const { return FDocument->ScaleX(); }
int TMolvexPlan::ScaleY() const { return FDocument->ScaleY(); }
void TMolvexPlan::SetScaleX(int value) { FDocument->SetScaleX(value); }
void TMolvexPlan::SetScaleY(int value) { FDocument->SetScaleY(value); }
const TPen& TMolvexPlan::Pen() const { return FDocument->Pen(); }
void TMolvexPlan::SetPen(const TPen& pen) { FDocument->SetPen(pen); }
const TBrush& TMolvexPlan::Brush() const { return FDocument->Brush(); }
void TMolvexPlan::SetBrush(const TBrush& brush) { FDocument->SetBrush(brush); }
// The plan's font, kept by the document. QWidget's setFont, which differs only in its first
// letter, is another property and is not touched.
void TMolvexPlan::SetFont(const TFont& font) { FDocument->SetFont(font); }
ColorValue TMolvexPlan::Color() const { return FDocument->Color(); }
void TMolvexPlan::SetColor(ColorValue color) { FDocument->SetColor(color); }
TPlanOptions TMolvexPlan::Options() const { return FDocument->Options(); }
void TMolvexPlan::SetOptions(TPlanOptions options) { FDocument->SetOptions(options); }
bool TMolvexPlan::HasOption(TPlanOption option) const { return FDocument->HasOption(option); }
bool TMolvexPlan::Transparent() const { return FDocument->Transparent(); }
void TMolvexPlan::SetTransparent(bool value) { FDocument->SetTransparent(value); }
bool TMolvexPlan::ReadOnly() const { return FDocument->ReadOnly(); }
void TMolvexPlan::SetReadOnly(bool value) { FDocument->SetReadOnly(value); }
const Picture& TMolvexPlan::BackgroundPicture() const { return FDocument->BackgroundPicture(); }
// Changes made through this reference go past SetBackgroundPicture, so nothing that the setter
// does besides storing the picture takes place.
Picture& TMolvexPlan::BackgroundPictureRef() { return FDocument->BackgroundPictureRef(); }
void TMolvexPlan::SetBackgroundPicture(const Picture& picture) { FDocument->SetBackgroundPicture(picture); }
ColorValue TMolvexPlan::SelectColor() const { return FDocument->SelectColor(); }
void TMolvexPlan::SetSelectColor(ColorValue color) { FDocument->SetSelectColor(color); }
// Kept by the view, so two controls on one document can differ in it. Assign copies it separately
// for that reason.
bool TMolvexPlan::DoubleBuffered() const { return FImpl->FDoubleBuffered; }
void TMolvexPlan::SetDoubleBuffered(bool value) { FImpl->FDoubleBuffered = value; }
TPlanLayers& TMolvexPlan::Layers() { return FDocument->Layers(); }
const TPlanLayers& TMolvexPlan::Layers() const { return FDocument->Layers(); }
// The current layer, the active object and the selection live in the document: a change made
// through one view holds for the others as well. ObjectAt searches this layer first.
TPlanLayer* TMolvexPlan::CurrentLayer() const { return FDocument->CurrentLayer(); }
void TMolvexPlan::SetCurrentLayer(TPlanLayer* layer) { FDocument->SetCurrentLayer(layer); }
TPlanObject* TMolvexPlan::ActiveObject() const { return FDocument->ActiveObject(); }
void TMolvexPlan::SetActiveObject(TPlanObject* object) { FDocument->SetActiveObject(object); }
void TMolvexPlan::SelectObjects(const QList<TPlanObject*>& objects) { FDocument->SelectObjects(objects); }
TSelectedObjectList& TMolvexPlan::SelectedObjects() { return FDocument->SelectedObjects(); }
const TSelectedObjectList& TMolvexPlan::SelectedObjects() const { return FDocument->SelectedObjects(); }
// Press point and pressed handle stay with the document, while the pointer position and the drag
// flags are the view's. SetDocument therefore resets the latter and leaves the former in the
// document it leaves.
QPoint TMolvexPlan::PressPoint() const { return FDocument->PressPoint(); }
void TMolvexPlan::SetPressPoint(QPoint pos) { FDocument->SetPressPoint(pos); }
quint8 TMolvexPlan::PressedHandle() const { return FDocument->PressedHandle(); }
void TMolvexPlan::SetPressedHandle(quint8 handle) { FDocument->SetPressedHandle(handle); }
TPlanObject* TMolvexPlan::NewObject() const { return FDocument->NewObject(); }
void TMolvexPlan::SetNewObject(TPlanObject* object) { FDocument->SetNewObject(object); }
int TMolvexPlan::NewObjectClicks() const { return FDocument->NewObjectClicks(); }
void TMolvexPlan::SetNewObjectClicks(int clicks) { FDocument->SetNewObjectClicks(clicks); }
// The document's hover state, separate from FHoverHeard, which is what the host was last told.
// Setting it here sends no objectHovered; that goes through HostHover.
TPlanObject* TMolvexPlan::HoverObject() const { return FDocument->HoverObject(); }
TPlanObject* TMolvexPlan::LastHoverObject() const { return FDocument->LastHoverObject(); }
void TMolvexPlan::SetHoverObject(TPlanObject* object) { FDocument->SetHoverObject(object); }
void TMolvexPlan::SetLastHoverObject(TPlanObject* object) { FDocument->SetLastHoverObject(object); }
// Cleared when another document is shown and when a widget event ends in an exception, so a press
// cut short cannot start a drag later.
bool TMolvexPlan::DragArmed() const { return FImpl->FDragArmed; }
void TMolvexPlan::SetDragArmed(bool value) { FImpl->FDragArmed = value; }
bool TMolvexPlan::SelectionMoved() const { return FImpl->FSelectionMoved; }
void TMolvexPlan::SetSelectionMoved(bool value) { FImpl->FSelectionMoved = value; }
// Whether printing is going on is the document's state, but margins and stretching below are the
// view's, so they survive a change of document.
bool TMolvexPlan::Printing() const { return FDocument->Printing(); }
void TMolvexPlan::SetPrinting(bool value) { FDocument->SetPrinting(value); }
QMargins TMolvexPlan::PrintMargins() const { return FImpl->FPrintMargins; }
bool TMolvexPlan::PrintStretched() const { return FImpl->FPrintStretched; }
void TMolvexPlan::SetPrintStretched(bool value) { FImpl->FPrintStretched = value; }
// The view's flag must be tested first. Once the destructor has freed the own document, FDocument
// still holds its address, and only the short circuit of || keeps it from being used.
bool TMolvexPlan::IsDestroying() const { return FImpl->FDestroying || FDocument->IsDestroying(); }
void TMolvexPlan::StartDrawNewObject(const TPlanObjectClass* cls) { FDocument->StartDrawNewObject(cls); }
void TMolvexPlan::CancelDrawNewObject() { FDocument->CancelDrawNewObject(); }
int TMolvexPlan::AddStandardPicture(const QByteArray& name, const Picture& picture) { return FDocument->AddStandardPicture(name, picture); }
int TMolvexPlan::AddStandardAniGif(const QByteArray& name, const Picture& gif) { return FDocument->AddStandardAniGif(name, gif); }
int TMolvexPlan::IndexOfStandardPicture(QByteArrayView name) const { return FDocument->IndexOfStandardPicture(name); }
int TMolvexPlan::IndexOfStandardAniGif(QByteArrayView name) const { return FDocument->IndexOfStandardAniGif(name); }
TPlanStandardPicture* TMolvexPlan::StandardPictures(int index) const { return FDocument->StandardPictures(index); }
TPlanStandardAniGif* TMolvexPlan::StandardAniGifs(int index) const { return FDocument->StandardAniGifs(index); }
int TMolvexPlan::StandardPictureCount() const { return FDocument->StandardPictureCount(); }
int TMolvexPlan::StandardAniGifCount() const { return FDocument->StandardAniGifCount(); }
void TMolvexPlan::DeleteStandardPicture(int index) { FDocument->DeleteStandardPicture(index); }
void TMolvexPlan::DeleteStandardAniGif(int index) { FDocument->DeleteStandardAniGif(index); }
void TMolvexPlan::ClearStandardPictures() { FDocument->ClearStandardPictures(); }
void TMolvexPlan::ClearStandardAniGifs() { FDocument->ClearStandardAniGifs(); }
int TMolvexPlan::StandardPictureUsage(QByteArrayView name) const { return FDocument->StandardPictureUsage(name); }
int TMolvexPlan::StandardAniGifUsage(QByteArrayView name) const { return FDocument->StandardAniGifUsage(name); }
void TMolvexPlan::RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName) { FDocument->RenameStandardPictureUsers(oldName, newName); }
void TMolvexPlan::RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName) { FDocument->RenameStandardAniGifUsers(oldName, newName); }
// The request goes to the document, whose handlers were set by a single control, its
// HandlersOwner. The hook that answers can thus be another control's than the one called here.
bool TMolvexPlan::NeedStdPicture(const QByteArray& name, TPlanPicture* object) { return FDocument->NeedStdPicture(name, object); }
void TMolvexPlan::NeedPicture(TPlanPicture* object) { FDocument->NeedPicture(object); }
bool TMolvexPlan::NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) { return FDocument->NeedStdAniGif(name, object); }
void TMolvexPlan::NeedAniGif(TPlanAniGif* object) { FDocument->NeedAniGif(object); }
// A handle counts only for the document that gave it. After SetDocument, RemoveTimerEvent and
// TimerEventByHandle ask the new document, so events of the old one have to be removed before the
// change.
int TMolvexPlan::AddTimerEvent(int interval, bool repeating, TPlanObject* handler) { return FDocument->AddTimerEvent(interval, repeating, handler); }
void TMolvexPlan::RemoveTimerEvent(int handle) { FDocument->RemoveTimerEvent(handle); }
TimerEvent* TMolvexPlan::TimerEventByHandle(int handle) { return FDocument->TimerEventByHandle(handle); }
TimerList& TMolvexPlan::Timers() { return FDocument->Timers(); }
void TMolvexPlan::DrawObjectAtOnce(TPlanObject* object) { FDocument->DrawObjectAtOnce(object); }
// Kept for each view, since the pointer can be over one control while another shows the same
// document.
int TMolvexPlan::PointerCursor() const { return FImpl->FPointerCursor; }
TPlanChangeLog& TMolvexPlan::ChangeLog() { return FDocument->ChangeLog(); }
const TPlanChangeLog& TMolvexPlan::ChangeLog() const { return FDocument->ChangeLog(); }
// Needed for each object changed while a TKnownChanges lives, because invalidations alone leave no
// entry in the change log then.
void TMolvexPlan::NoteGeometryChanged(TPlanObject* object) { FDocument->NoteGeometryChanged(object); }
void TMolvexPlan::PaintTo(Canvas& canvas, int W, int H) { FDocument->PaintTo(canvas, W, H); }
void TMolvexPlan::PaintUnderLayers(Canvas& canvas) { FDocument->PaintUnderLayers(canvas); }
void TMolvexPlan::PaintLayers(Canvas& canvas, int W, int H) { FDocument->PaintLayers(canvas, W, H); }
// The exports get only the file name: the view's offset, its double buffering and its band count
// are not handed on.
void TMolvexPlan::SaveToMetafile(const QString& fileName) { FDocument->SaveToMetafile(fileName); }
void TMolvexPlan::SaveToBitmap(const QString& fileName) { FDocument->SaveToBitmap(fileName); }
void TMolvexPlan::SaveToGif(const QString& fileName) { FDocument->SaveToGif(fileName); }
void TMolvexPlan::SaveToPng(const QString& fileName) { FDocument->SaveToPng(fileName); }
void TMolvexPlan::SaveToSvg(const QString& fileName) { FDocument->SaveToSvg(fileName); }
void TMolvexPlan::SaveToPdf(const QString& fileName) { FDocument->SaveToPdf(fileName); }
// FPaintBands is not passed here either; a caller who wants to choose the number of bands uses
// RenderPlanImage with the control.
QImage TMolvexPlan::RenderImage() { return FDocument->RenderImage(); }
int TMolvexPlan::PaintBands() const { return FImpl->FPaintBands; }
// Negative counts become 0, which is also the starting value: -3 is stored as 0 and 4 as 4. No
// upper limit is applied here.
void TMolvexPlan::SetPaintBands(int bands) { FImpl->FPaintBands = std::max(0, bands); }
bool TMolvexPlan::Scaled() const {
  // True when the document is stretched to the widget, as with a 500 x 400 document in a 1000 x
  // 400 control. A view that lays out its document moves it by FViewOffset instead, so there a
  // difference in size is no scaling.
  return !TPrivate::ViewLaidOut(*this) && size() != FDocument->PixelSize();
}
// The same document seen as a TPlanContext, not a new object. The caller does not own it.
TPlanContext* TMolvexPlan::PlanContext() { return FDocument; }
const TFont& TMolvexPlan::Font() const { return FDocument->Font(); }
QPoint TMolvexPlan::PointerPos() const { return FImpl->FPointerPos; }
// ObjectAt hands this point to the layers unchanged, so it has to be in document pixels: with a
// scaled, zoomed or panned view, a widget position must be mapped before it is stored.
void TMolvexPlan::SetPointerPos(QPoint pos) { FImpl->FPointerPos = pos; }
int TMolvexPlan::AddTimerEvent(int interval, bool repeating, std::function<void()> handler) {
  // Neither Unfollow nor the destructor removes timer events. A handler that captures this control
  // must be removed before the control goes when the document belongs to another one.
  return FDocument->AddTimerEvent(interval, repeating, std::move(handler));
}
void TMolvexPlan::InvalidateAll() { FDocument->InvalidateAll(); }
// Takes document pixels. This goes to the document and not to QWidget::update(), which the view
// calls itself when AreaChanged arrives, after ViewArea has turned the area into widget pixels.
void TMolvexPlan::Invalidate(const QRect& rect) { FDocument->Invalidate(rect); }
void TMolvexPlan::Invalidate(const QRegion& region) { FDocument->Invalidate(region); }
// Does the same as InvalidateAll. Unlike QWidget::repaint(), it makes no paint of its own before
// returning.
void TMolvexPlan::Repaint() { FDocument->InvalidateAll(); }
void TMolvexPlan::SaveToJpeg(const QString& fileName) { FDocument->SaveToJpeg(fileName); }

}  // namespace molvex
