#pragma once
// What every edit of the plan owes the user, checked on one edit made as the user makes
// it: the caption's "*", an unsaved plan, a change in the plan script or in the plan's
// values the script does not hold, and one undo step that brings the plan back saved.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <string>

#include "editor/EditorDocument.h"
#include "editor/MainForm.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/PlanUndoCommands.h"

namespace molvex::test {

// As text, so that a failure shows the lines.
inline std::string PlanScript(TMolvexPlan& plan) {
  StringList lines;
  plan.WritePlan(lines);
  std::string text;
  for (const QByteArray& line : lines) text += line.toStdString() + "\n";
  return text;
}

// The first line where two scripts differ, for a failure message.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  auto line = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
  return "\"" + line(a) + "\" instead of \"" + line(b) + "\"";
}

// A press and release on the edit's up arrow.
inline void ClickUpArrow(QSpinBox* edit) {
  QStyleOptionSpinBox option;
  option.initFrom(edit);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                       QStyle::SC_SpinBoxEditField;
  option.frame = edit->hasFrame();
  option.buttonSymbols = edit->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect up = edit->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, edit);
  ASSERT_FALSE(up.isEmpty());
  const int before = edit->value();
  QTest::mouseClick(edit, Qt::LeftButton, {}, up.center());
  ASSERT_EQ(edit->value(), before + 1) << edit->objectName().toStdString();
}

// A click on the check's box (a check wider than its caption takes no click beyond it).
inline void Tick(QCheckBox* check) {
  QStyleOptionButton option;
  option.initFrom(check);
  const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
  const bool before = check->isChecked();
  QTest::mouseClick(check, Qt::LeftButton, {}, box.center());
  ASSERT_NE(check->isChecked(), before) << check->objectName().toStdString();
}

// Opens the list and clicks the item.
inline void PickItem(QComboBox* combo, int index) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // A long list (the installed fonts) opens scrolled to the current item.
  view->scrollTo(view->model()->index(index, 0));
  const QRect item = view->visualRect(view->model()->index(index, 0));
  ASSERT_FALSE(item.isEmpty());
  ASSERT_TRUE(view->viewport()->rect().contains(item.center()));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  ASSERT_EQ(combo->currentIndex(), index);
}

// Where the edit is to be seen.
enum class Seen { InScript, InDefaults };

// Saves the plan, runs `edit` and checks it; then undoes it.
inline void ExpectOneUndoableChange(TMainForm& form, Seen seen, const std::function<void()>& edit) {
  EditorDocument& document = form.Document();
  TMolvexPlan& plan = document.Plan();
  QApplication::processEvents();  // what showing the object set is recorded first
  ASSERT_TRUE(document.Save());
  ASSERT_TRUE(document.Saved());
  ASSERT_FALSE(form.windowTitle().startsWith(QLatin1Char('*')));
  const std::string script = PlanScript(plan);
  const TPlanDefaults defaults = TPlanDefaults::Of(plan);
  const int steps = document.Undo().Stack().index();

  edit();
  QApplication::processEvents();  // the edit is recorded once its handler has returned

  EXPECT_TRUE(form.windowTitle().startsWith(QLatin1Char('*'))) << form.windowTitle().toStdString();
  EXPECT_FALSE(document.Saved());
  if (seen == Seen::InScript)
    EXPECT_NE(PlanScript(plan), script) << "the plan script does not show the edit";
  else
    EXPECT_FALSE(TPlanDefaults::Of(plan) == defaults) << "the plan's values do not show the edit";
  EXPECT_EQ(document.Undo().Stack().index(), steps + 1) << "the edit is not one undo step";

  document.Undo().Undo();
  QApplication::processEvents();
  const std::string undone = PlanScript(plan);
  EXPECT_TRUE(undone == script) << "undo leaves " << FirstDifference(undone, script);
  EXPECT_TRUE(TPlanDefaults::Of(plan) == defaults);
  EXPECT_TRUE(document.Saved()) << "undo does not reach the saved plan";
  EXPECT_FALSE(form.windowTitle().startsWith(QLatin1Char('*')));
}

}  // namespace molvex::test
