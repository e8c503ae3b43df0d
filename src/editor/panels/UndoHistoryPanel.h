#pragma once
// The undo history as a list beside the plan: clicking a step goes back or forward to it.

#include <QDockWidget>

class QUndoStack;
class QUndoView;

namespace molvex {

class TUndoHistoryPanel : public QDockWidget {
  Q_OBJECT

 public:
  TUndoHistoryPanel(QUndoStack& stack, QWidget* parent);
  QUndoView* View() const { return FView; }

 private:
  QUndoView* FView;
};

}  // namespace molvex
