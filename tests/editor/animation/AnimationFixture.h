#pragma once
// A window over the sample plan of every kind plus a box "B" and a text "T", on a hand
// clock so that nothing blinks by itself, and the user's answers to the blink
// parameters dialog.

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QStackedWidget>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/dialogs/BlinkParamsForm.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanShapes.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {

class AnimationTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Plan().Timers().SetClock([this] { return Now; });
    QByteArray text = ReadFile(QStringLiteral(MOLVEX_SAMPLES_DIR "/kinds.pln"));
    ASSERT_FALSE(text.isEmpty());
    text += "Object Box\r\n  Name=B\r\n  X1=10\r\n  Y1=10\r\n  X2=100\r\n  Y2=80\r\nEnd\r\n"
            "Object Text\r\n  Name=T\r\n  X1=200\r\n  Y1=10\r\n  X2=400\r\n  Y2=60\r\n"
            "  Caption=Hello\r\nEnd\r\n";
    Form->OpenPlanFile(WriteFile("anim.pln", text));
    // Polls for the dialog from inside its own event loop.
    QObject::connect(&DialogTimer, &QTimer::timeout, [this] {
      auto* form = dynamic_cast<TBlinkParamsForm*>(QApplication::activeModalWidget());
      if (!form) return;
      DialogTimer.stop();
      for (int i = 0; i < form->BlinkTypeCombo->count(); ++i)
        OfferedTypes.append(form->BlinkTypeCombo->itemText(i));
      ShownPage = form->BlinkNotebook->currentWidget()->objectName();
      if (DialogFill) DialogFill(*form);
      DialogAnswered = true;
      DialogOk ? form->accept() : form->reject();
    });
    ASSERT_TRUE(Form->Saved());
    // The plan starts its animations as it is read.
    for (const char* name : {"Lights", "Running cat"}) {
      ASSERT_NE(Named(name), nullptr) << name;
      Named(name)->StopBlink();
    }
  }

  TMolvexPlan& Plan() const { return *Form->Plan; }
  EditorActions& Actions() const { return Form->Actions(); }
  TPlanObject* Named(const char* name) const { return Plan().FindObjectByName(QByteArrayView(name)); }
  template <class T>
  T* Named(const char* name) const {
    return dynamic_cast<T*>(Named(name));
  }
  // Makes the object the active one and shows it, as a click on it does. Showing marks
  // the plan changed; the mark is taken back so that the commands' own show.
  void Activate(TPlanObject* object) {
    ASSERT_NE(object, nullptr);
    object->Select();
    Plan().SetActiveObject(object);  // a composite makes its last child the active one
    Form->Document().ShowObject(object);
    Form->Document().SetSaved(true);
  }
  void Animate() { Actions().StartStopAnimateButton->trigger(); }
  // The toggle's face: its hint and which item is enabled.
  void ExpectToggle(bool blinking) const {
    EXPECT_EQ(Actions().StartStopAnimateButton->toolTip(), blinking ? "Stop" : "Start");
    EXPECT_EQ(Actions().ObjectStopBlinkItem->isEnabled(), blinking);
    EXPECT_EQ(Actions().ObjectStartBlinkItem->isEnabled(), !blinking);
  }

  // Answers the next blink parameters dialog: `fill` acts on it as the user would, then
  // Ok (or Cancel). OfferedTypes and ShownPage tell what it showed first.
  void AnswerBlinkDialog(std::function<void(TBlinkParamsForm&)> fill, bool ok) {
    DialogAnswered = false;
    OfferedTypes.clear();
    DialogFill = std::move(fill);
    DialogOk = ok;
    DialogTimer.start(0);
  }
  // Chooses a type in the dialog's list as the user does.
  static void ChooseType(TBlinkParamsForm& form, const QString& type) {
    const int index = form.BlinkTypeCombo->findText(type);
    ASSERT_GE(index, 0) << type.toStdString();
    form.BlinkTypeCombo->setCurrentIndex(index);
    emit form.BlinkTypeCombo->activated(index);
  }
  int TimerInterval(TPlanObject* object) {
    const TimerEvent* event = Plan().TimerEventByHandle(object->BlinkTimer());
    return event ? event->Interval() : -1;
  }

  qint64 Now = 0;
  QTimer DialogTimer;
  std::function<void(TBlinkParamsForm&)> DialogFill;
  bool DialogOk = false;
  bool DialogAnswered = false;
  QStringList OfferedTypes;
  QString ShownPage;
};

}  // namespace molvex::test
