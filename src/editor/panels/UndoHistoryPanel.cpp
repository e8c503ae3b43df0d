#include "editor/panels/UndoHistoryPanel.h"

#include <QUndoView>

namespace molvex {

TUndoHistoryPanel::TUndoHistoryPanel(QUndoStack& stack, QWidget* parent)
    : QDockWidget(QStringLiteral("Undo history"), parent) {
  setObjectName(QStringLiteral("UndoHistoryPanel"));
  FView = new QUndoView(&stack, this);
  FView->setEmptyLabel(QStringLiteral("<plan as opened>"));
  // Wide enough for step names such as "Remove layer Ground floor".
  FView->setMinimumWidth(200);
  setWidget(FView);
}

}  // namespace molvex
