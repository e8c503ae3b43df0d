/*
 * Feeds the plan's pointer events to the object being drawn and keeps the status text in step with
 * it. The pointer overrides all go through Feed, which hands the event to GridSnap while the plan
 * has a new object and otherwise lets it pass. The text joins a note about a cancelled drawing
 * with a hint worked out from the armed kind and its clicks. Both Feed and the document's signals
 * end in Update, which emits only when the text differs from the one shown last.
 */
#include "editor/view/DrawTool.h"

#include <QMouseEvent>

#include "editor/EditorDocument.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/view/GridSnap.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanObjectKinds.h"

namespace molvex {

namespace {

// A kind without an entry or with an empty display name shows its class name; a null class gives
// an empty string.
QString KindName(const TPlanObjectClass* cls) {
  const TPlanObjectInfoList::Entry* entry = PlanObjectKinds().EntryOf(cls);
  if (entry && !entry->DisplayName.isEmpty()) return QString::fromUtf8(entry->DisplayName);
  return cls ? QString::fromLatin1(cls->ClassName) : QString();
}

}  // namespace

// With ClosedOutline and two corners placed the result is "Click to add a corner; Esc cancels.",
// and the third corner brings in the offer to close.
QString DrawHint(TDrawGesture gesture, int placed) {
  QString next;
  switch (gesture) {
    case TDrawGesture::None:
      return QString();
    case TDrawGesture::TwoPoints:
      next = placed == 0 ? QStringLiteral("Click to set the start point") : QStringLiteral("Click to set the end point");
      break;
    case TDrawGesture::TwoCorners:
      next = placed == 0 ? QStringLiteral("Click to set the first corner")
                         : QStringLiteral("Click to set the opposite corner");
      break;
    case TDrawGesture::CentreAndRadius:
      next = placed == 0 ? QStringLiteral("Click to set the centre") : QStringLiteral("Click to set the radius");
      break;
    case TDrawGesture::ClosedOutline:
      // The outline closes on its first corner once three are placed.
      next = placed == 0   ? QStringLiteral("Click to set the first corner")
             : placed < 3 ? QStringLiteral("Click to add a corner")
                          : QStringLiteral("Click to add a corner, or click the first corner to close the outline");
      break;
    case TDrawGesture::OpenChain:
      // A press on the point placed last ends the line once two are placed.
      next = placed == 0   ? QStringLiteral("Click to set the start point")
             : placed < 2 ? QStringLiteral("Click to add a point")
                          : QStringLiteral("Click to add a point, or double-click to end the line there");
      break;
  }
  return next + QStringLiteral("; Esc cancels.");
}

DrawTool::DrawTool(EditorDocument& document, GridSnap& snap, QObject* parent)
    : QObject(parent), FDocument(document), FPlan(document.Plan()), FSnap(snap) {
  connect(&document, &EditorDocument::ToolChanged, this, &DrawTool::Update);
  connect(&document, &EditorDocument::ObjectsChanged, this, &DrawTool::Update);
  connect(&document, &EditorDocument::PlanReplaced, this, [this] {
    FNote.clear();
    Update();
  });
  connect(&document, &EditorDocument::DrawingCancelled, this, [this](const QString& kind) {
    FNote = QStringLiteral("%1 drawing cancelled (Undo brings it back). ").arg(kind);
    Update();
  });
}

// A drawing that was cancelled or ended leaves no new object: the event is the select
// tool's then, even before the document shows the select tool again.
bool DrawTool::Feed(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan) return false;
  // Cleared before the check for a new object, so a press in select mode ends the note too.
  if (event.type() == QEvent::MouseButtonPress) FNote.clear();
  if (!FPlan.NewObject()) {
    Update();
    return false;
  }
  // Passing true makes GridSnap deliver the event even when the grid leaves its point alone. The
  // update has to follow, because the event may have placed a point or ended the drawing.
  const bool taken = FSnap.Feed(event, true);
  Update();
  return taken;
}

bool DrawTool::Press(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::DoubleClick(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::Move(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
bool DrawTool::Release(ToolSite site, QMouseEvent& event) { return Feed(site, event); }
// Only the text is refreshed here; the drawing itself is not touched.
void DrawTool::Cancel() { Update(); }

QString DrawTool::Hint() const {
  const TPlanObjectClass* kind = FDocument.ArmedKind();
  if (!kind || !FPlan.NewObject()) return QString();
  const TEditorKind* row = EditorKindOf(kind);
  if (!row) return QString();
  // Until the new object is listed no point counts as placed, whatever the click count says.
  const QString next = DrawHint(row->Gesture, FPlan.NewObject()->ListedIn() ? FPlan.NewObjectClicks() : 0);
  // An empty hint stays empty, without the kind's name and a colon in front.
  return next.isEmpty() ? next : KindName(kind) + QStringLiteral(": ") + next;
}

QString DrawTool::StatusText() const { return FNote + Hint(); }

void DrawTool::Update() {
  // The note ends in a space to part it from the hint; trimming removes it when no hint follows.
  const QString text = StatusText().trimmed();
  if (text == FShown) return;
  // Stored before the signal, so a slot that leads back here with the same text stops at the
  // comparison.
  FShown = text;
  emit StatusTextChanged(text);
}

}  // namespace molvex
