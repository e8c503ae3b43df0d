// The page's hidden looks: a stored blink drawn in its look with its period, the frames
// of animated pictures with theirs, and nothing of them in the plain export.

#include <gtest/gtest.h>

#include "plan_document/PlanDocument.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_document/exporters/NamedSvg.h"
#include "SvgTree.h"

namespace molvex::test {
namespace {

// Exports plans with and without page looks, parses the SVG back into a tree and checks which
// looks each object carries. ObjectNamed picks an object, LooksOf lists its looks while checking
// which of them are hidden, and Drawn turns a subtree into text that can be searched or compared.
// One test builds its plan from script text; the other loads a sample and also checks that
// exporting leaves the script and the frames shown as they were. The pointers the helpers return
// point into the parsed tree, so the tree has to outlive them.
const SvgElement* ObjectNamed(const SvgElement& root, const QString& name) {
  const SvgElement* found = nullptr;
  root.Walk([&](const SvgElement& element) {
    if (!found && element.IsClass("molvex-object") && element[QStringLiteral("data-name")] == name) found = &element;
  });
  return found;
}

// Checks as well as lists: a look that is shown or hidden wrongly fails the calling test. An
// object without look groups gives an empty list.
QStringList LooksOf(const SvgElement& object) {
  QStringList looks;
  for (const SvgElement* look : object.ChildrenOf("molvex-look")) {
    looks << look->attributes.value(QStringLiteral("data-look"));
    // The look is already in the list here, so the first one sees size 1 and must have no display
    // attribute, while each later one sees 2 or more and must have one.
    EXPECT_EQ(look->Has(QStringLiteral("display")), looks.size() > 1) << looks.last().toStdString();
    if (looks.size() > 1) EXPECT_EQ((*look)[QStringLiteral("display")], QStringLiteral("none"));
  }
  return looks;
}

// The drawing of a look as text, to tell looks apart.
QByteArray Drawn(const SvgElement& look) {
  // One line per element, the given one included, with its name and then key=value without quotes.
  // That is why the tests search for fill=#ff0000 and not for the quoted form.
  QByteArray text;
  look.Walk([&](const SvgElement& element) {
    text += element.name.toUtf8();
    for (auto it = element.attributes.begin(); it != element.attributes.end(); ++it)
      text += ' ' + it.key().toUtf8() + '=' + it.value().toUtf8();
    text += '\n';
  });
  return text;
}

TEST(NamedSvgLooksTest, AStoredBlinkGivesItsLookAndPeriod) {
  TPlanDocument doc;
  doc.SetPixelSize(QSize(500, 400));
  doc.ParsePlanText(
      "Scale 500,400\r\n"
      "Object Box\r\n  Name=Brush\r\n  X2=50\r\n  Y2=50\r\n  BrushColor=$00FF00\r\n  BrushStyle=0\r\n"
      "  $BlinkMode=2\r\n  $BlinkPeriod=400\r\n  $BlinkBrush=Red,0\r\nEnd\r\n"
      "Object Box\r\n  Name=Pen\r\n  X1=60\r\n  X2=90\r\n  Y2=50\r\n  PenColor=$00FF00\r\n"
      "  $BlinkMode=1\r\n  $BlinkPeriod=10\r\n  $BlinkPen=Blue,4,0\r\nEnd\r\n"
      "Object Box\r\n  Name=Unset\r\n  X1=100\r\n  X2=150\r\n  Y2=50\r\n  $BlinkMode=2\r\nEnd\r\n"
      "Object Box\r\n  Name=Plain\r\n  X1=160\r\n  X2=190\r\n  Y2=50\r\nEnd\r\n");
  // The period decides the whole case: with nullptr the object must have neither look groups nor a
  // blink period, and the colour is not read.
  struct Case {
    const char* name;
    const char* period;  // nullptr: no blink look
    const char* colour;  // what the blink look draws with
  };
  const Case cases[] = {
      {"Brush", "400", "fill=#ff0000"},
      {"Pen", "50", "stroke=#0000ff"},  // brought up to the shortest period
      {"Unset", nullptr, nullptr},      // a mode without its look
      {"Plain", nullptr, nullptr},
  };
  const auto page = ParseSvg(NamedSvg(doc, {.pageLooks = true}));
  const auto plain = ParseSvg(NamedSvg(doc));
  // ParseSvg gives null on a parse error, and both trees are dereferenced below.
  ASSERT_TRUE(page && plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SvgElement* object = ObjectNamed(*page, QLatin1String(c.name));
    ASSERT_TRUE(object);
    const QStringList looks = LooksOf(*object);
    // Only an object with a further look has look groups; the others are their own look.
    const QStringList expected = c.period ? QStringList{QStringLiteral("own"), QStringLiteral("blink")} : QStringList();
    EXPECT_EQ(looks, expected);
    EXPECT_EQ(object->Has(QStringLiteral("data-blink-period")), c.period != nullptr);
    if (c.period) {
      EXPECT_EQ((*object)[QStringLiteral("data-blink-period")], QLatin1String(c.period));
      // The blink colour must be in the blink look and missing from the own look. Brush, for
      // example, is $00FF00 in its own look and Red only in its blink, so fill=#ff0000 tells the
      // two apart.
      const QByteArray blink = Drawn(*object->Child("molvex-look", "data-look", QStringLiteral("blink")));
      const QByteArray own = Drawn(*object->Child("molvex-look", "data-look", QStringLiteral("own")));
      EXPECT_TRUE(blink.contains(c.colour)) << blink.toStdString();
      EXPECT_FALSE(own.contains(c.colour)) << own.toStdString();
    }
    const SvgElement* plainObject = ObjectNamed(*plain, QLatin1String(c.name));
    ASSERT_TRUE(plainObject);
    EXPECT_EQ(LooksOf(*plainObject), QStringList());
    // The object's group takes the first line of the text, so a rect below it follows a line
    // break. The space after the name needs at least one attribute on it.
    EXPECT_TRUE(Drawn(*plainObject).contains("\nrect ")) << Drawn(*plainObject).toStdString();
    EXPECT_FALSE(plainObject->Has(QStringLiteral("data-blink-period")));
  }
}

TEST(NamedSvgLooksTest, AnimatedPicturesGiveTheirFramesAndPeriods) {
  TPlanDocument doc;
  doc.LoadFromFile(QStringLiteral(MOLVEX_SAMPLES_DIR "/kinds.pln"));
  doc.SetPixelSize(QSize(doc.ScaleX(), doc.ScaleY()));
  // Taken before the export and compared after it, since the export has to leave the plan
  // unchanged.
  const QByteArray before = doc.PlanScriptText();
  auto* gif = doc.FindObjectByName<TPlanAniGif>("Running cat");
  auto* strip = doc.FindObjectByName<TPlanAniPicture>("Lights");
  ASSERT_TRUE(gif && strip);
  const int gifFrame = gif->FrameIndex(), stripFrame = strip->FrameIndex();
  const auto page = ParseSvg(NamedSvg(doc, {.pageLooks = true}));
  EXPECT_EQ(doc.PlanScriptText(), before);
  // The frames shown are put back.
  EXPECT_EQ(gif->FrameIndex(), gifFrame);
  EXPECT_EQ(strip->FrameIndex(), stripFrame);
  ASSERT_TRUE(page);
  // Counted because the checks for animated kinds run inside the walk and would pass unnoticed if
  // no such object were met.
  int animated = 0;
  page->Walk([&](const SvgElement& object) {
    if (!object.IsClass("molvex-object")) return;
    const QString kind = object[QStringLiteral("data-kind")];
    if (kind != QLatin1String("AniGif") && kind != QLatin1String("AniPicture")) {
      EXPECT_FALSE(object.Has(QStringLiteral("data-frame-period"))) << kind.toStdString();
      return;
    }
    ++animated;
    SCOPED_TRACE(kind.toStdString());
    // A missing attribute splits into one empty string, which fails both the comparison with 400
    // and the minimum of two periods below.
    const QStringList periods = object[QStringLiteral("data-frame-period")].split(u',');
    const QStringList looks = LooksOf(object);
    // Serves as counter and as expected number: the frame looks must be called frame-1, frame-2
    // and so on, in order and without gaps.
    int frames = 0;
    for (const QString& look : looks)
      if (look.startsWith(QLatin1String("frame-"))) EXPECT_EQ(look, QStringLiteral("frame-%1").arg(++frames));
    if (kind == QLatin1String("AniPicture")) {
      EXPECT_EQ(periods, QStringList{QStringLiteral("400")});
      EXPECT_EQ(frames, 3);  // four in the strip, the first is the own look
    } else {
      EXPECT_GE(periods.size(), 2);
      // There is one period per frame, the first frame included. That frame is the own look, so
      // four periods would go with three frame looks.
      EXPECT_EQ(frames, periods.size() - 1);
      for (const QString& period : periods) EXPECT_GE(period.toInt(), 50);
    }
    // Each frame draws something of its own.
    const QByteArray own = Drawn(*object.Child("molvex-look", "data-look", QStringLiteral("own")));
    const QByteArray first = Drawn(*object.Child("molvex-look", "data-look", QStringLiteral("frame-1")));
    EXPECT_NE(own, first);
  });
  EXPECT_EQ(animated, 2);
}

}  // namespace
}  // namespace molvex::test
