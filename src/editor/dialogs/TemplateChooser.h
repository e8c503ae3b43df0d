#pragma once
// The list of plan templates to start a plan from, each with a small picture of its plan.

#include <QDialog>
#include <QList>

#include "editor/templates/PlanTemplates.h"

class QListWidget;

namespace molvex {

class TTemplateChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TTemplateChooser(const QList<TPlanTemplate>& templates, QWidget* parent = nullptr);
  // The row chosen, or -1.
  int ChosenIndex() const;

 private:
  QListWidget* FList = nullptr;
};

}  // namespace molvex
