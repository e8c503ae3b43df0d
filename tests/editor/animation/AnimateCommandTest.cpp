// The animate toggle: the period question, the blink types offered per kind, the values
// stored, cancelling, stopping, and the toggle following the active object.

#include <QImage>
#include <QLineEdit>
#include <QSpinBox>

#include "codecs/TextCase.h"
#include "editor/animation/AnimationFixture.h"
#include "editor/panels/StyleCombos.h"

namespace molvex::test {

namespace {

const QString kPeriodTitle = QStringLiteral("Period");
const QString kPeriodPrompt = QStringLiteral("Enter the animation period (in milliseconds): ");

}  // namespace

TEST_F(AnimationTest, AnimatedGifStartsAtOnceWithoutQuestions) {
  auto* cat = Named<TPlanAniGif>("Running cat");
  Activate(cat);
  ExpectToggle(false);
  Animate();
  EXPECT_TRUE(Dialogs.InputsAsked.isEmpty());
  EXPECT_TRUE(cat->IsBlinking());
  ExpectToggle(true);
  // Running an animation is not a change to the plan, so nothing needs saving afterwards.
  EXPECT_TRUE(Form->Saved());
}

TEST_F(AnimationTest, AnimatedPictureProposesItsIntervalAndAsksNothingElse) {
  auto* lights = Named<TPlanAniPicture>("Lights");
  // Makes sure that the 400 shown below comes from the object and not from the general default of
  // 500.
  ASSERT_EQ(lights->Interval(), 400);
  Activate(lights);
  Dialogs.Inputs.push_back(QStringLiteral("250"));
  Animate();
  ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
  EXPECT_EQ(Dialogs.InputsAsked[0].Title, kPeriodTitle);
  EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, kPeriodPrompt);
  EXPECT_EQ(Dialogs.InputsAsked[0].Shown, "400");
  EXPECT_TRUE(lights->IsBlinking());
  EXPECT_EQ(lights->Interval(), 250);
  // The object's field and the plan's running timer are separate, and both must have taken the new
  // period.
  EXPECT_EQ(TimerInterval(lights), 250);
  ExpectToggle(true);
  EXPECT_TRUE(Form->Saved());
}

// What the answer to the period question gives; absurd periods are kept within
// 50 ms .. one hour so that they neither flood the timer nor look like a dead toggle.
TEST_F(AnimationTest, PeriodAnswers) {
  // Text that is no whole number gives 500, and a number outside the range gives the nearest
  // limit. The last answer does not fit 32 bits, yet it counts as too large and not as unreadable.
  const struct {
    const char* Answer;
    int Period;
  } cases[] = {
      {"250", 250},   {" 300 ", 300},      {"abc", 500},          {"", 500},
      {"12.5", 500},  {"0", 50},           {"-20", 50},           {"49", 50},
      {"50", 50},     {"3600000", 3600000}, {"3600001", 3600000}, {"99999999999", 3600000},
  };
  auto* lights = Named<TPlanAniPicture>("Lights");
  Activate(lights);
  for (const auto& c : cases) {
    // Animate is a toggle: on an object still blinking from the answer before, it would stop it
    // and ask nothing.
    lights->StopBlink();
    Dialogs.Inputs.push_back(QString::fromLatin1(c.Answer));
    Animate();
    ASSERT_TRUE(lights->IsBlinking()) << c.Answer;
    EXPECT_EQ(TimerInterval(lights), c.Period) << c.Answer;
  }
}

TEST_F(AnimationTest, PeriodQuestionStartsAtFiveHundred) {
  Activate(Named("B"));
  // Cancelling is enough here, since the proposed period is recorded before the reply is taken.
  Dialogs.Inputs.push_back(std::nullopt);
  Animate();
  ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
  EXPECT_EQ(Dialogs.InputsAsked[0].Shown, "500");
}

// Cancelling either question starts nothing; the types offered follow the kind.
TEST_F(AnimationTest, TypesOfferedPerKindAndCancelStartsNothing) {
  const struct {
    const char* Name;
    QStringList Types;
  } cases[] = {
      {"B", {"Pen", "Brush"}},
      {"T", {"Pen", "Brush", "Font", "Text"}},
      {"Own picture", {"Picture"}},
      {"Room", {"Pen", "Brush"}},
  };
  for (const auto& c : cases) {
    TPlanObject* object = Named(c.Name);
    Activate(object);
    Dialogs.Inputs.push_back(QStringLiteral("300"));
    // Arranged before Animate, because the dialog opens and closes inside that call.
    AnswerBlinkDialog(nullptr, false);
    Animate();
    ASSERT_TRUE(DialogAnswered) << c.Name;
    EXPECT_EQ(OfferedTypes, c.Types) << c.Name;
    // The first type offered is the page the dialog opens with.
    EXPECT_EQ(ShownPage, c.Types.first()) << c.Name;
    EXPECT_FALSE(object->IsBlinking()) << c.Name;
    // Mode 0 shows that a cancelled dialog stored no choice either.
    EXPECT_EQ(object->BlinkMode(), 0) << c.Name;
    ExpectToggle(false);

    // The second round cancels the period question, so the type dialog is not reached and no
    // answer is arranged for it.
    Dialogs.Inputs.push_back(std::nullopt);
    Animate();
    EXPECT_FALSE(object->IsBlinking()) << c.Name;
    ExpectToggle(false);
  }
  EXPECT_TRUE(Dialogs.Done());
  EXPECT_TRUE(Form->Saved());
}

// Each type stores its own values and blink mode, and the animation starts with the
// period given.
TEST_F(AnimationTest, EachTypeStoresItsValues) {
  const QString bitmap = Path("blink.bmp");
  // An odd size makes the loaded picture easy to recognise in the check.
  QImage image(12, 9, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(bitmap));
  TFont chosenFont;
  chosenFont.name = "Serif";
  chosenFont.size = 17;
  chosenFont.style = fsBold;

  // Fill works on the open dialog as a user would, and Check then reads the object, so each row
  // covers the way from control to stored value.
  const struct {
    const char* Name;
    const char* Type;
    quint8 Mode;
    std::function<void(TBlinkParamsForm&)> Fill;
    std::function<void(TPlanObject&)> Check;
  } cases[] = {
      {"B", "Pen", 1,
       [this](TBlinkParamsForm& form) {
         // Queued before the click, because the click opens the colour dialog at once.
         Dialogs.Colors.push_back(QColor(Qt::red));
         form.PenColorPanelClick();
         form.PenWidthEdit->setValue(7);
         form.PenStyleCombo->setCurrentIndex(psDot);
       },
       [](TPlanObject& object) {
         // Stored colours keep red in the lowest byte, so red reads as 0x0000FF and the blue of
         // the next case as 0xFF0000.
         EXPECT_EQ(object.BlinkPen().color, 0x0000FF);
         EXPECT_EQ(object.BlinkPen().width, 7);
         EXPECT_EQ(object.BlinkPen().style, psDot);
       }},
      {"B", "Brush", 2,
       [this](TBlinkParamsForm& form) {
         Dialogs.Colors.push_back(QColor(Qt::blue));
         form.BrushColorPanelClick();
         form.BrushStyleCombo->setCurrentIndex(bsCross);
       },
       [](TPlanObject& object) {
         EXPECT_EQ(object.BlinkBrush().color, 0xFF0000);
         EXPECT_EQ(object.BlinkBrush().style, bsCross);
       }},
      {"T", "Font", TPlanText::kBlinkFont,
       [this, chosenFont](TBlinkParamsForm& form) {
         Dialogs.Fonts.push_back(chosenFont);
         form.FontPanelClick();
       },
       [chosenFont](TPlanObject& object) {
         EXPECT_EQ(dynamic_cast<TPlanText&>(object).BlinkFont(), chosenFont);
       }},
      {"T", "Text", TPlanText::kBlinkCaption,
       [](TBlinkParamsForm& form) { form.TextEdit->setText(QStringLiteral("Blink, blink")); },
       [](TPlanObject& object) {
         EXPECT_EQ(dynamic_cast<TPlanText&>(object).BlinkCaption(), "Blink, blink");
       }},
      {"Own picture", "Picture", 3,
       [this, bitmap](TBlinkParamsForm& form) {
         Dialogs.OpenNames.push_back(bitmap);
         form.SelectPictureButtonClick();
       },
       [](TPlanObject& object) {
         EXPECT_EQ(dynamic_cast<TPlanPicture&>(object).BlinkPicture().size(), QSize(12, 9));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    TPlanObject* object = Named(c.Name);
    // Two of the objects appear in two cases; without this the second Animate would stop the first
    // animation.
    object->StopBlink();
    Activate(object);
    Dialogs.Inputs.push_back(QStringLiteral("300"));
    // The captures by reference hold because the function runs inside Animate, within the same
    // pass of the loop.
    AnswerBlinkDialog(
        [&](TBlinkParamsForm& form) {
          ChooseType(form, QString::fromLatin1(c.Type));
          EXPECT_EQ(form.BlinkNotebook->currentWidget()->objectName(), c.Type);
          c.Fill(form);
        },
        true);
    Animate();
    ASSERT_TRUE(DialogAnswered);
    ASSERT_TRUE(object->IsBlinking());
    EXPECT_EQ(object->BlinkMode(), c.Mode);
    EXPECT_EQ(TimerInterval(object), 300);
    c.Check(*object);
    ExpectToggle(true);
  }
  EXPECT_TRUE(Dialogs.Done());
  EXPECT_TRUE(Form->Saved());
}

// The dialog opens with the object's blink look on its pages.
TEST_F(AnimationTest, DialogShowsTheObjectsBlinkLook) {
  auto* text = Named<TPlanText>("T");
  // Each value is set on the object before the dialog opens, as the dialog fills its pages from
  // there.
  text->BlinkPen() = TPen{0x00FF00, psDash, 4};
  text->BlinkBrush().color = 0x808080;
  text->BlinkBrush().style = bsVertical;
  text->BlinkCaption() = "Other";
  text->BlinkFont().name = "Mono";
  Activate(text);
  Dialogs.Inputs.push_back(QStringLiteral("500"));
  AnswerBlinkDialog(
      [this](TBlinkParamsForm& form) {
        EXPECT_EQ(form.PenColor(), 0x00FF00);
        EXPECT_EQ(form.PenWidthEdit->value(), 4);
        EXPECT_EQ(form.PenStyleCombo->currentIndex(), psDash);
        EXPECT_EQ(form.BrushColor(), 0x808080);
        EXPECT_EQ(form.BrushStyleCombo->currentIndex(), bsVertical);
        EXPECT_EQ(form.TextEdit->text(), "Other");
        EXPECT_EQ(form.BlinkFont().name, "Mono");
        // The colour dialog starts with the panel's colour.
        Dialogs.Colors.push_back(std::nullopt);
        // The colour dialog is cancelled; what matters is the colour it was given, which is
        // checked after the dialog has closed.
        form.PenColorPanelClick();
      },
      false);
  Animate();
  ASSERT_TRUE(DialogAnswered);
  ASSERT_EQ(Dialogs.ColorsShown.size(), 1);
  EXPECT_EQ(Dialogs.ColorsShown[0], QColor(0, 255, 0));
}

TEST_F(AnimationTest, SecondClickStops) {
  TPlanObject* box = Named("B");
  Activate(box);
  Dialogs.Inputs.push_back(QStringLiteral("300"));
  // Accepts the dialog as it opened, with no values filled in.
  AnswerBlinkDialog(nullptr, true);
  Animate();
  ASSERT_TRUE(box->IsBlinking());
  Actions().ObjectStopBlinkItem->trigger();
  EXPECT_FALSE(box->IsBlinking());
  // The timer must be gone from the plan as well; a cleared flag alone would leave it firing.
  EXPECT_EQ(Plan().Timers().EventByHandle(box->BlinkTimer()), nullptr);
  ExpectToggle(false);
  EXPECT_TRUE(Form->Saved());
}

TEST_F(AnimationTest, NothingHappensWithoutAnActiveObject) {
  Plan().SetActiveObject(nullptr);
  // No reply is queued, so a question asked here would fail the test by itself too.
  Animate();
  EXPECT_TRUE(Dialogs.InputsAsked.isEmpty());
}

// A second animation leaves the first running; the toggle shows the active object's.
TEST_F(AnimationTest, ToggleFollowsTheActiveObject) {
  auto* cat = Named<TPlanAniGif>("Running cat");
  TPlanObject* box = Named("B");
  Activate(cat);
  Animate();
  ExpectToggle(true);
  Activate(box);
  // The cat is still running, but the toggle speaks for the box, which is not.
  ExpectToggle(false);
  Dialogs.Inputs.push_back(QStringLiteral("300"));
  AnswerBlinkDialog(nullptr, true);
  Animate();
  EXPECT_TRUE(box->IsBlinking());
  EXPECT_TRUE(cat->IsBlinking());
  ExpectToggle(true);
  Activate(Named("T"));
  ExpectToggle(false);
  Activate(cat);
  ExpectToggle(true);
  Animate();  // stops the cat only
  EXPECT_FALSE(cat->IsBlinking());
  EXPECT_TRUE(box->IsBlinking());
  ExpectToggle(false);
  // A change of the active object that commands notice.
  Plan().SetActiveObject(box);
  // The box was made active straight on the plan, so the toggle is brought up to date through the
  // document's own refresh.
  Form->Document().UpdateCommands();
  ExpectToggle(true);
}

}  // namespace molvex::test
