// Object menu and speed bar: the active object's block as clipboard text, and such a
// text pasted back as a new object.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <limits>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/PictureDataKept.h"
#include "editor/commands/CopyOffset.h"
#include "editor/commands/EditorCommands.h"
#include "plan_document/PlanBlockReader.h"

namespace molvex {

namespace {

constexpr char kUnknownKind[] = "Unknown object type!";
constexpr char kTooLarge[] = "The clipboard text is too large to be pasted as an object.";
constexpr char kTooDeep[] = "The object on the clipboard is nested too deeply to be pasted.";
// Far beyond any object a user copies (a picture of some megabytes included), and
// small enough that reading it cannot exhaust memory.
constexpr qsizetype kMaxPastedChars = qsizetype(64) * 1024 * 1024;

void ShowError(EditorDocument& document, const char* text) {
  document.Dialogs().Ask(document.Window(), QMessageBox::Critical, QLatin1String(text),
                         QMessageBox::Ok);
}

void CopyObject(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  TPlanObject* object = plan.ActiveObject();
  if (!object) return;
  StringList lines;
  {
    const TPictureDataKept keepImages(plan);
    object->WriteBlock(0, lines);
  }
  // Line by line, so one line of other bytes does not change how the rest reads.
  QString text;
  for (const QByteArray& line : lines) text += DecodePlanText(line) + QStringLiteral("\r\n");
  QGuiApplication::clipboard()->setText(text);
}

// The first line of the text, without reading further.
QStringView FirstLine(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  return QStringView(text).first(end);
}

void PasteObject(EditorDocument& document, const PlanGrid& grid) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (!FirstLine(text).trimmed().startsWith(u"Object ", Qt::CaseInsensitive)) return;
  if (text.size() > kMaxPastedChars) return ShowError(document, kTooLarge);

  TMolvexPlan& plan = document.Plan();
  TPlanObject* container = plan.ActiveObject();
  while (container && !container->IsContainer()) container = container->Parent();
  TPlanObject* object = nullptr;
  switch (ReadObjectBlock(plan.Document(), container, EncodePlanText(text), object)) {
    case TBlockResult::NotABlock: return;
    case TBlockResult::UnknownKind: return ShowError(document, kUnknownKind);
    case TBlockResult::TooDeep: return ShowError(document, kTooDeep);
    case TBlockResult::Made: break;
  }
  if (object->ID() < std::numeric_limits<qint32>::max()) object->SetID(object->ID() + 1);
  // Pasted over its original (or an earlier paste of it) it would hide there.
  StepOffLikeObjects(object, CopyOffset(grid));
  if (TPlanObject* active = plan.ActiveObject()) active->Deselect();
  object->Select();
  document.Undo().ObjectsAdded({object}, QStringLiteral("Paste %1").arg(DecodePlanText(object->GetObjectType())));
  document.NotifyObjectsChanged();
  document.ShowObject(object);
}

}  // namespace

void BindObjectClipboardCommands(EditorActions& a, EditorDocument& document, const PlanGrid& grid) {
  EditorDocument* d = &document;
  const PlanGrid* g = &grid;
  for (QAction* item : {a.ObjectCopyItem, a.CopyObjectButton})
    document.Command(item, [d] { CopyObject(*d); });
  for (QAction* item : {a.ObjectPasteItem, a.ObjectPasteButton})
    document.Command(item, [d, g] { PasteObject(*d, *g); });
}

}  // namespace molvex
