#pragma once
// PlanToolChain: the one event filter of the editor's tools. It watches the plan widget,
// its holder and the scroll box's viewport, and keys and window states program-wide,
// and hands every event to the tools in the order given to SetOrder, until one takes
// it; what no tool takes goes on to the plan widget's own handlers. When the armed tool
// changes (select, or drawing a kind) every tool hears Cancel, so a drag under way for
// the old one ends.

#include <QObject>
#include <QPointer>
#include <vector>

#include "editor/view/EditorTool.h"

class QScrollArea;
class QWidget;

namespace molvex {

class EditorDocument;
class TMolvexPlan;

class PlanToolChain : public QObject {
  Q_OBJECT

 public:
  // A tool in the chain; it leaves the chain when it is destroyed.
  struct Link {
    template <class T>
    Link(T* tool) : Tool(tool), Alive(tool) {}  // NOLINT: the list reads as a list of tools
    EditorTool* Tool;
    QPointer<QObject> Alive;
  };

  PlanToolChain(EditorDocument& document, QScrollArea& box, QObject* parent);
  ~PlanToolChain() override;

  // The tools, first to see an event first.
  void SetOrder(std::vector<Link> tools);
  std::vector<EditorTool*> Order() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ProgramWatch;
  // True when a tool took the event.
  bool Dispatch(ToolSite site, QObject& receiver, QEvent& event);
  bool ProgramEvent(QObject& receiver, QEvent& event);
  void CancelAll();

  TMolvexPlan& FPlan;
  QPointer<QWidget> FHolder;
  QPointer<QWidget> FViewport;
  ProgramWatch* FProgramWatch = nullptr;
  std::vector<Link> FTools;
};

}  // namespace molvex
