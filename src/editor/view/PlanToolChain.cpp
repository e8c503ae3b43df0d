/*
 * Offers events to an ordered list of tools until one takes them. One filter watches the plan, its
 * parent widget and the scroll box's viewport; a second one on the application brings in keys and
 * activation changes from the whole program. Both end in Dispatch, which picks the tool method by
 * event type. A true answer ends the round and also keeps the event from its receiver, so the
 * order given to SetOrder decides which tool wins.
 */
#include "editor/view/PlanToolChain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

#include "editor/EditorDocument.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

// Program-wide events come through a filter of their own: the application's filters see
// the plan's events too, before the plan's own filters, and must not pass them twice.
class PlanToolChain::ProgramWatch : public QObject {
 public:
  explicit ProgramWatch(PlanToolChain& chain) : QObject(&chain), FChain(chain) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return FChain.ProgramEvent(*watched, *event);
  }

 private:
  PlanToolChain& FChain;
};

PlanToolChain::PlanToolChain(EditorDocument& document, QScrollArea& box, QObject* parent)
    : QObject(parent), FPlan(document.Plan()), FHolder(document.Plan().parentWidget()),
      FViewport(box.viewport()) {
  FPlan.installEventFilter(this);
  // A plan without a parent has no holder; the comparison in eventFilter then matches nothing,
  // since a watched object is not null.
  if (FHolder) FHolder->installEventFilter(this);
  FViewport->installEventFilter(this);
  FProgramWatch = new ProgramWatch(*this);
  qApp->installEventFilter(FProgramWatch);
  connect(&document, &EditorDocument::ToolChanged, this, &PlanToolChain::CancelAll);
}

// The watch is a child and is deleted only by the QObject base destructor, after the chain's own
// members are gone. Taking its filter out here keeps events from reaching a half-destroyed chain.
PlanToolChain::~PlanToolChain() { qApp->removeEventFilter(FProgramWatch); }

void PlanToolChain::SetOrder(std::vector<Link> tools) { FTools = std::move(tools); }

std::vector<EditorTool*> PlanToolChain::Order() const {
  std::vector<EditorTool*> order;
  for (const Link& link : FTools)
    if (link.Alive) order.push_back(link.Tool);
  return order;
}

void PlanToolChain::CancelAll() {
  for (EditorTool* tool : Order()) tool->Cancel();
}

bool PlanToolChain::eventFilter(QObject* watched, QEvent* event) {
  ToolSite site;
  if (watched == &FPlan)
    site = ToolSite::Plan;
  else if (watched == FHolder)
    site = ToolSite::Holder;
  else if (watched == FViewport)
    site = ToolSite::Viewport;
  else
    return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return false;  // the program-wide watch passed them on already
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      // Pointer input beside the plan is the view's (panning, the wheel); the holder's is
      // met again at the viewport.
      if (site == ToolSite::Holder) return false;
      break;
    // Other events of the holder still go to the tools: PlanStatusReadout needs its Move to notice
    // scrolling.
    default:
      break;
  }
  return Dispatch(site, *watched, *event);
}

bool PlanToolChain::ProgramEvent(QObject& receiver, QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationStateChange:
    case QEvent::WindowDeactivate:
      return Dispatch(&receiver == &FPlan ? ToolSite::Plan : ToolSite::Program, receiver, event);
    default:
      return false;
  }
}

bool PlanToolChain::Dispatch(ToolSite site, QObject& receiver, QEvent& event) {
  // A tool's work may end another tool (a window closing): each is looked at afresh.
  const std::vector<Link> tools = FTools;
  // Walking a copy keeps the loop valid even if a tool's work leads to SetOrder.
  for (const Link& link : tools) {
    if (!link.Alive) continue;
    EditorTool* tool = link.Tool;
    bool taken = false;
    switch (event.type()) {
      case QEvent::MouseButtonPress:
        taken = tool->Press(site, static_cast<QMouseEvent&>(event));
        break;
      case QEvent::MouseButtonDblClick:
        taken = tool->DoubleClick(site, static_cast<QMouseEvent&>(event));
        break;
      case QEvent::MouseMove:
        taken = tool->Move(site, static_cast<QMouseEvent&>(event));
        break;
      case QEvent::MouseButtonRelease:
        taken = tool->Release(site, static_cast<QMouseEvent&>(event));
        break;
      case QEvent::Wheel:
        taken = tool->Wheel(site, static_cast<QWheelEvent&>(event));
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Key gets the receiver instead of the site, so a tool can judge the widget the key was
        // meant for, as PanTool does by comparing windows.
        taken = tool->Key(receiver, static_cast<QKeyEvent&>(event));
        break;
      case QEvent::ContextMenu:
        // A request at the viewport is offered to no tool and goes on to its receiver.
        taken = site == ToolSite::Plan && tool->ContextMenu(static_cast<QContextMenuEvent&>(event));
        break;
      default:
        // Whatever has no case above lands here, paint events of the watched widgets included. A
        // Notice that answers true for a type it does not know would withhold that event from the
        // widget.
        taken = tool->Notice(site, receiver, event);
        break;
    }
    if (taken) return true;
  }
  return false;
}

}  // namespace molvex
