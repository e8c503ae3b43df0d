#include "editor/view/HoverHighlight.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "editor/EditorDocument.h"

namespace molvex {

namespace {

// Outside the object's own outline and selection handles, so it hides neither.
constexpr int kMargin = 3;
const QColor kOutlineColor(0x33, 0x99, 0xFF);

}  // namespace

HoverHighlight::HoverHighlight(EditorDocument& document)
    : QWidget(&document.Plan()), FDocument(document) {
  setObjectName(QStringLiteral("HoverHighlight"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(document.Plan().rect());
  raise();
  show();
  connect(&document, &EditorDocument::HoverObjectChanged, this, &HoverHighlight::Show);
  // The plan forgets a deleted object as its hover object; a moved one has new bounds.
  connect(&document, &EditorDocument::ObjectsChanged, this,
          [this] { Show(FDocument.Plan().HoverObject()); });
  connect(&document, &EditorDocument::ShownObjectsGone, this, [this] { Show(nullptr); });
  // Also when a host deletes it through the plan document.
  connect(&document.Plan().Document(), &TPlanDocument::ObjectRemoved, this,
          [this] { Show(FDocument.Plan().HoverObject()); });
}

void HoverHighlight::Show(TPlanObject* object) {
  const QRect outline =
      object ? object->GetBoundsRect().normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin)
             : QRect();
  if (outline == FOutline) return;
  // A thin frame only: the inside of a large object is not repainted.
  const auto repaintFrame = [this](const QRect& r) {
    if (r.isEmpty()) return;
    QRegion frame(r.adjusted(-1, -1, 1, 1));
    frame -= QRegion(r.adjusted(2, 2, -2, -2));
    update(frame);
  };
  repaintFrame(FOutline);
  FOutline = outline;
  repaintFrame(FOutline);
}

bool HoverHighlight::Notice(ToolSite site, QObject&, QEvent& event) {
  if (site != ToolSite::Plan) return false;
  if (event.type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // A child added to the plan later would cover the outline.
  if (event.type() == QEvent::ChildAdded) raise();
  return false;
}

void HoverHighlight::paintEvent(QPaintEvent*) {
  if (FOutline.isEmpty()) return;
  QPainter painter(this);
  QPen pen(kOutlineColor, 1, Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(FOutline.adjusted(0, 0, -1, -1));
}

}  // namespace molvex
