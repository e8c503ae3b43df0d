#pragma once
// A main window with a plan read from script text, the clipboard at hand, and a record
// of the objects the editor showed.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <functional>
#include <vector>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFixture.h"
#include "plan_control/MolvexPlan.h"

namespace molvex::test {

class ObjectsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    QObject::connect(&Form->Document(), &EditorDocument::ObjectClicked, Form.get(),
                     [this](TPlanObject* object) { Shown.push_back(object); });
  }

  void Open(const QByteArray& script) {
    Form->OpenPlanFile(WriteFile("plan.pln", script));
    Shown.clear();
  }
  TMolvexPlan& Plan() const { return *Form->Plan; }
  EditorActions& Actions() const { return Form->Actions(); }
  TPlanObject* Object(int layer, int index) const {
    return Plan().Layers()[layer]->Objects(index);
  }
  // Makes an object the active one as a click would, without showing it (a composite
  // selects its children, so the active object is set besides).
  void Activate(TPlanObject* object) {
    if (TPlanObject* active = Plan().ActiveObject()) active->Deselect();
    object->Select();
    Plan().SetActiveObject(object);
    Form->Document().UpdateCommands();
  }
  void Deactivate() {
    if (TPlanObject* active = Plan().ActiveObject()) active->Deselect();
    Plan().SetActiveObject(nullptr);
  }
  // The object the editor showed last: what a command ended with.
  TPlanObject* LastShown() const { return Shown.empty() ? nullptr : Shown.back(); }
  static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
  // Runs `inside` once the modal dialog that `action` opens is up.
  template <class Dialog>
  void WithDialog(QAction* action, std::function<void(Dialog&)> inside) {
    bool reached = false;
    // A timer of this call only: should no dialog come up, it never fires later.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      reached = true;
      inside(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    timer.start(0);
    action->trigger();
    EXPECT_TRUE(reached);
  }
  static QByteArray Block(TPlanObject* object) {
    StringList lines;
    object->WriteBlock(0, lines);
    return lines.join("\n");
  }

  std::vector<TPlanObject*> Shown;
};

}  // namespace molvex::test
