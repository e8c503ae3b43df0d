// The grid: off by default, drawn on the screen under the layers and never in a
// picture of the plan, thinned where it would be too dense; its switches and spacing
// are asked for, checked and kept in the settings.

#include <QDir>
#include <QSettings>

#include "editor/view/ViewFixture.h"

namespace molvex::test {
namespace {

class GridTest : public ViewTest {
 protected:
  PlanGrid& Grid() const { return Form->Grid(); }
  // What the window shows of the plan.
  QImage Shown() const {
    return Plan().grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The plan as exports and prints draw it.
  QImage Exported() const { return Plan().RenderImage(); }

  // Screenshots for a person to look at, when MOLVEX_SHOT_DIR names a folder.
  void SaveShot(const QString& name) const {
    const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR");
    if (!dir.isEmpty()) Form->grab().save(QDir(dir).filePath(name));
  }
};

TEST_F(GridTest, OffByDefault) {
  EXPECT_FALSE(Grid().Shown());
  EXPECT_FALSE(Grid().Snaps());
  EXPECT_EQ(Grid().Spacing(), kDefaultGridSpacing);
  EXPECT_FALSE(Form->Actions().ViewShowGridItem->isChecked());
  EXPECT_FALSE(Form->Actions().ViewSnapToGridItem->isChecked());
  EXPECT_TRUE(Shown() == Exported());
}

TEST_F(GridTest, DrawnOnTheScreenUnderTheLayersOnly) {
  Form->Actions().ViewShowGridItem->trigger();
  ASSERT_TRUE(Grid().Shown());
  const QImage shown = Shown();
  const QImage exported = Exported();
  EXPECT_FALSE(shown == exported);
  // A grid line (x = 250) away from every object, beside the bare background.
  EXPECT_NE(shown.pixel(250, 20), exported.pixel(250, 20));
  EXPECT_EQ(shown.pixel(253, 23), exported.pixel(253, 23));
  // The box's outline lies on top of the grid where they cross (x = 103, y = 60).
  EXPECT_EQ(shown.pixel(103, 60), exported.pixel(103, 60));
  SaveShot(QStringLiteral("grid-small-plan.png"));

  Form->Actions().ViewShowGridItem->trigger();
  EXPECT_TRUE(Shown() == Exported());
}

TEST_F(GridTest, TooDenseLinesAreLeftOut) {
  struct Case {
    const char* Name;
    int Spacing;
    QSize Size;
    bool Minor, Major;
  };
  const Case cases[] = {
      {"every line", 10, {500, 400}, true, true},
      {"majors only", 2, {500, 400}, false, true},
      {"none", 1, {500, 400}, false, false},
      {"zoomed in: every line", 2, {1500, 1200}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid().SetShown(true);
    Grid().SetSpacing(c.Spacing);
    Plan().resize(c.Size);
    const QImage shown = Shown();
    const QImage exported = Exported();
    const int factor = c.Size.width() / 500;
    // Along an empty row: the pixels of a minor and of a major grid column.
    const int y = 25 * factor + 1;
    const int minor = PlanToPixelX(c.Spacing * 3, c.Size.width(), 500);
    const int major = PlanToPixelX(c.Spacing * kGridMajorEvery * 4, c.Size.width(), 500);
    EXPECT_EQ(shown.pixel(minor, y) != exported.pixel(minor, y), c.Minor);
    EXPECT_EQ(shown.pixel(major, y) != exported.pixel(major, y), c.Major);
  }
}

TEST_F(GridTest, SpacingIsAskedForAndChecked) {
  struct Case {
    const char* Name;
    std::optional<QString> Typed;
    int Result;
    bool Error;
  };
  const Case cases[] = {
      {"accepted", QString("25"), 25, false},
      {"blanks around", QString(" 7 "), 7, false},
      {"largest", QString("1000000"), 1000000, false},
      {"zero", QString("0"), 12, true},
      {"negative", QString("-5"), 12, true},
      {"not a number", QString("ten"), 12, true},
      {"fraction", QString("2.5"), 12, true},
      {"too large", QString("1000001"), 12, true},
      {"beyond integers", QString("99999999999"), 12, true},
      {"empty", QString(""), 12, true},
      {"cancelled", std::nullopt, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid().SetSpacing(12);
    Dialogs.Errors.clear();
    Dialogs.InputsAsked.clear();
    Dialogs.Inputs.push_back(c.Typed);
    Form->Actions().ViewGridSpacingItem->trigger();
    ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
    EXPECT_EQ(Dialogs.InputsAsked[0].Shown, QStringLiteral("12"));
    EXPECT_EQ(Grid().Spacing(), c.Result);
    EXPECT_EQ(!Dialogs.Errors.isEmpty(), c.Error);
    if (c.Error) {
      EXPECT_EQ(Dialogs.Errors.value(0), "Grid spacing must be a whole number from 1 to 1000000");
    }
  }
  EXPECT_TRUE(Form->Saved());
}

TEST_F(GridTest, SwitchesAndSpacingAreKeptInTheSettings) {
  Form->Actions().ViewShowGridItem->trigger();
  Form->Actions().ViewSnapToGridItem->trigger();
  Dialogs.Inputs.push_back(QString("40"));
  Form->Actions().ViewGridSpacingItem->trigger();
  Restart();
  EXPECT_TRUE(Grid().Shown());
  EXPECT_TRUE(Grid().Snaps());
  EXPECT_EQ(Grid().Spacing(), 40);
  EXPECT_TRUE(Form->Actions().ViewShowGridItem->isChecked());
  EXPECT_TRUE(Form->Actions().ViewSnapToGridItem->isChecked());

  Form->Actions().ViewShowGridItem->trigger();
  Restart();
  EXPECT_FALSE(Grid().Shown());
  EXPECT_TRUE(Grid().Snaps());
  {
    QSettings settings(SettingsFile, QSettings::IniFormat);
    EXPECT_EQ(settings.value("Options/ShowGrid").toString(), "0");
    EXPECT_EQ(settings.value("Options/SnapToGrid").toString(), "1");
    EXPECT_EQ(settings.value("Options/GridSpacing").toString(), "40");
  }
}

TEST_F(GridTest, MalformedSettingsFallBackToTheDefaults) {
  struct Case {
    const char* Name;
    QString Show, Spacing;
    bool Shown;
    int Result;
  };
  const Case cases[] = {
      {"good", "1", "15", true, 15},
      {"words", "yes", "ten", false, kDefaultGridSpacing},
      {"zero spacing", "0", "0", false, kDefaultGridSpacing},
      {"negative spacing", "1", "-20", true, kDefaultGridSpacing},
      {"huge spacing", "1", "99999999999", true, kDefaultGridSpacing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form.reset();
    {
      QSettings settings(SettingsFile, QSettings::IniFormat);
      settings.setValue("Options/ShowGrid", c.Show);
      settings.setValue("Options/GridSpacing", c.Spacing);
    }
    Start();
    EXPECT_EQ(Grid().Shown(), c.Shown);
    EXPECT_EQ(Grid().Spacing(), c.Result);
  }
}

}  // namespace
}  // namespace molvex::test
