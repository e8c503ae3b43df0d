// Object menu and speed bar: animate and stop animating the active object; the demo
// reaction to blinking.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QStyle>
#include <algorithm>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/AnimationPeriod.h"
#include "editor/commands/EditorCommands.h"
#include "editor/dialogs/BlinkParamsForm.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanShapes.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// Blink modes the dialog's types store (texts add their own two).
constexpr quint8 kBlinkPen = 1;
constexpr quint8 kBlinkBrush = 2;
constexpr quint8 kBlinkPicture = 3;

// Button and items as the object's animation stands.
void ShowToggle(EditorActions& actions, bool blinking) {
  actions.ObjectStopBlinkItem->setEnabled(blinking);
  actions.ObjectStartBlinkItem->setEnabled(!blinking);
  QAction* toggle = actions.StartStopAnimateButton;
  toggle->setText(blinking ? QStringLiteral("Stop") : QStringLiteral("Start"));
  toggle->setToolTip(toggle->text());
  QStyle* style = QApplication::style();
  toggle->setIcon(blinking ? QIcon::fromTheme(QStringLiteral("media-playback-stop"),
                                              style->standardIcon(QStyle::SP_MediaStop))
                           : QIcon::fromTheme(QStringLiteral("media-playback-start"),
                                              style->standardIcon(QStyle::SP_MediaPlay)));
}

// The blink parameters dialog for the object; false when the user cancelled (or the
// object stopped being the active one while the dialog was open).
bool AskBlinkParams(EditorDocument& document, TPlanObject& object) {
  TBlinkParamsForm form(document.Dialogs(), document.Window());
  auto* picture = dynamic_cast<TPlanPicture*>(&object);
  auto* text = dynamic_cast<TPlanText*>(&object);
  if (picture) {
    form.BlinkTypeCombo->addItem(QStringLiteral("Picture"));
    form.SetPicture(picture->BlinkPicture());
  } else {
    form.BlinkTypeCombo->addItems({QStringLiteral("Pen"), QStringLiteral("Brush")});
    form.SetPen(object.BlinkPen());
    form.SetBrush(object.BlinkBrush());
    if (text) {
      form.BlinkTypeCombo->addItems({QStringLiteral("Font"), QStringLiteral("Text")});
      form.SetBlinkFont(text->BlinkFont());
      form.SetCaption(DecodePlanText(text->BlinkCaption()));
    }
  }
  if (form.exec() != QDialog::Accepted) return false;
  if (document.Plan().ActiveObject() != &object) return false;
  const QString type = form.BlinkType();
  if (picture) {
    picture->SetBlinkMode(kBlinkPicture);
    picture->BlinkPicture() = form.GetPicture();
  } else if (type == QLatin1String("Pen")) {
    object.SetBlinkMode(kBlinkPen);
    TPen& pen = object.BlinkPen();
    pen.color = form.PenColor();
    pen.width = form.PenWidth();
    pen.style = form.PenStyle();
  } else if (type == QLatin1String("Brush")) {
    object.SetBlinkMode(kBlinkBrush);
    TBrush& brush = object.BlinkBrush();
    brush.color = form.BrushColor();
    brush.style = form.BrushStyle();
  } else if (text && type == QLatin1String("Font")) {
    text->SetBlinkMode(TPlanText::kBlinkFont);
    text->BlinkFont() = form.BlinkFont();
  } else if (text && type == QLatin1String("Text")) {
    text->SetBlinkMode(TPlanText::kBlinkCaption);
    text->BlinkCaption() = EncodePlanText(form.Caption());
  }
  return true;
}

// Starting or stopping changes no content of the plan: no change mark.
void StartStopAnimateButtonClick(EditorDocument& document, EditorActions& actions) {
  TMolvexPlan& plan = document.Plan();
  TPlanObject* object = plan.ActiveObject();
  if (!object) return;
  if (object->IsBlinking()) {
    object->StopBlink();
    ShowToggle(actions, object->IsBlinking());
    return;
  }
  auto* gif = dynamic_cast<TPlanAniGif*>(object);
  auto* strip = dynamic_cast<TPlanAniPicture*>(object);
  int period = kDefaultAnimationPeriod;
  if (!gif) {
    QString answer = QString::number(strip ? strip->Interval() : kDefaultAnimationPeriod);
    if (!document.Dialogs().InputQuery(document.Window(), QStringLiteral("Period"),
                                       QStringLiteral("Enter the animation period (in milliseconds): "),
                                       answer))
      return;
    // The question ran an event loop: the object may no longer be the active one.
    if (plan.ActiveObject() != object) return;
    period = AnimationPeriodFromText(answer);
  }
  if (!gif && !strip && !AskBlinkParams(document, *object)) return;
  object->StartBlink(period);
  // A GIF without frames does not start: the toggle tells what really happened.
  ShowToggle(actions, object->IsBlinking());
}

// The demo: a GIF named "Running cat" runs to the right and starts again at 47.
void PlanObjectBlink(TPlanObject* object) {
  auto* cat = dynamic_cast<TPlanAniGif*>(object);
  if (!cat || cat->Name() != QByteArrayLiteral("Running cat")) return;
  cat->MoveBy(5, 0);
  if (cat->X1() >= 465) cat->MoveBy(47 - cat->X1(), 0);
}

}  // namespace

void BindAnimationCommands(EditorActions& a, EditorDocument& document) {
  EditorActions* actions = &a;
  EditorDocument* d = &document;
  for (QAction* item : {a.StartStopAnimateButton, a.ObjectStartBlinkItem, a.ObjectStopBlinkItem})
    document.Command(item, [d, actions] { StartStopAnimateButtonClick(*d, *actions); });
  // The toggle follows every shown object, and the active one whenever commands change.
  QObject::connect(&document, &EditorDocument::ObjectClicked, actions,
                   [actions](TPlanObject* object) { ShowToggle(*actions, object->IsBlinking()); });
  QObject::connect(&document, &EditorDocument::CommandsChanged, actions, [actions, d] {
    if (const TPlanObject* active = d->Plan().ActiveObject()) ShowToggle(*actions, active->IsBlinking());
  });
  QObject::connect(&document.Plan().Document(), &TPlanDocument::ObjectBlink, actions, &PlanObjectBlink);
}

}  // namespace molvex
