// The named SVG's structure: layers as groups in drawing order, every object one group
// with its name, ID, kind, layer and custom properties, children inside their parent,
// ids only where they are safe, hostile texts kept as text.

#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <gtest/gtest.h>

#include "plan_document/ObjectDescription.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/NamedSvg.h"
#include "SvgTree.h"

namespace molvex::test {
namespace {

// Builds plans from script text, exports them and checks the result as a parsed tree, or as raw
// text where counts or spelling matter. Box writes one 30 by 30 object, whose extra lines must
// each bring their own line end; Read loads the script into the fixture's document, and Export or
// NamedSvg then draws from that document. Objects lists the object groups in document order, and
// the larger tests match that list by index against a table of cases, so the table has to follow
// the order of the script.
QByteArray Box(const QByteArray& name, int x, const QByteArray& extra = {}) {
  return "Object Box\r\n  Name=" + name + "\r\n  X1=" + QByteArray::number(x) + "\r\n  Y1=10\r\n  X2=" +
         QByteArray::number(x + 30) + "\r\n  Y2=40\r\n" + extra + "End\r\n";
}

// The test framework makes a new fixture for each test, so each starts with an empty document of
// its own.
class NamedSvgTest : public ::testing::Test {
 protected:
  // The pixel size is the same 500 by 400 as the Scale line, which is also what the viewBox is
  // checked against.
  void Read(const QByteArray& script) {
    doc.SetPixelSize(QSize(500, 400));
    doc.ParsePlanText("Scale 500,400\r\n" + script);
  }
  // Gives null when the export is not well-formed XML, so callers assert the result before they
  // use it.
  std::unique_ptr<SvgElement> Export(const TNamedSvgOptions& options = {}) {
    return ParseSvg(NamedSvg(doc, options));
  }
  TPlanDocument doc;
};

// Every molvex-object, in document order.
std::vector<const SvgElement*> Objects(const SvgElement& root) {
  // The walk visits an element before what is below it, so a parent object comes before its
  // children. The pointers are good only while the tree lives.
  std::vector<const SvgElement*> objects;
  root.Walk([&](const SvgElement& element) {
    if (element.IsClass("molvex-object")) objects.push_back(&element);
  });
  return objects;
}

TEST_F(NamedSvgTest, LayersAreGroupsInDrawingOrderWithTheCurrentLayerLast) {
  // W1 and W2 name no layer and belong to Walls; Layer=1 puts Desk on Furniture and Layer=2 puts
  // Ghost on Hidden, counting from 0 in the order of the NewLayer lines.
  Read("NewLayer Walls,1,0\r\nNewLayer Furniture,1,0\r\nNewLayer Hidden,0,0\r\n" + Box("W1", 10) + Box("W2", 50) +
       Box("Desk", 100, "  Layer=1\r\n") + Box("Ghost", 150, "  Layer=2\r\n"));
  // Looked up by name, so the test does not rest on where the document keeps the layer in its
  // list.
  const int walls = doc.Layers().IndexOf("Walls");
  ASSERT_GE(walls, 0);
  // Walls is declared before the other two, so making it current separates the two orders: in the
  // drawing it must come after Furniture and Hidden.
  doc.SetCurrentLayer(doc.Layers()[walls]);
  const auto svg = Export();
  ASSERT_TRUE(svg);
  EXPECT_EQ((*svg)[QStringLiteral("data-molvex-plan")], QStringLiteral("1"));
  EXPECT_EQ((*svg)[QStringLiteral("viewBox")], QStringLiteral("0 0 500 400"));
  ASSERT_FALSE(svg->children.empty());
  // SVG paints in document order, so the background has to come first or it would cover the
  // layers.
  EXPECT_TRUE(svg->children.front()->IsClass("molvex-background"));
  QStringList order;
  for (const SvgElement* layer : svg->ChildrenOf("molvex-layer")) order << (*layer)[QStringLiteral("data-layer")];
  // Built from the document's own list with Walls taken out and put at the end, so a layer the
  // script does not declare would be expected too.
  QStringList expected;
  for (int i = 0; i < doc.Layers().Count(); ++i)
    if (i != walls) expected << QString::fromUtf8(doc.Layers()[i]->Name());
  expected << QStringLiteral("Walls");
  EXPECT_EQ(order, expected);
  const SvgElement* wallsGroup = svg->Child("molvex-layer", "data-layer", QStringLiteral("Walls"));
  ASSERT_TRUE(wallsGroup);
  const auto objects = wallsGroup->ChildrenOf("molvex-object");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ((*objects[0])[QStringLiteral("data-name")], QStringLiteral("W1"));
  EXPECT_EQ((*objects[1])[QStringLiteral("data-name")], QStringLiteral("W2"));
  // A hidden layer keeps its objects, hidden.
  const SvgElement* hidden = svg->Child("molvex-layer", "data-layer", QStringLiteral("Hidden"));
  ASSERT_TRUE(hidden);
  EXPECT_EQ((*hidden)[QStringLiteral("display")], QStringLiteral("none"));
  EXPECT_TRUE(hidden->Child("molvex-object", "data-name", QStringLiteral("Ghost")));
  // A visible layer carries no display attribute at all, not one with another value.
  EXPECT_FALSE((*wallsGroup).Has(QStringLiteral("display")));
}

TEST_F(NamedSvgTest, EveryObjectIsOneGroupWithItsAttributes) {
  // The objects of a composite stand before its End line. The three End lines after Deep close the
  // circle, then Sub, then Group, so the boxes from Twin on are at the top level again.
  Read(Box("Desk", 10, "  ID=200\r\n  Owner=Reception\r\n") +
       "Object Composite\r\n  Name=Group\r\n  ID=300\r\n  X1=100\r\n  Y1=100\r\n  X2=300\r\n  Y2=300\r\n" +
       Box("Inner", 110) +
       "Object Composite\r\n  Name=Sub\r\n  X1=150\r\n  Y1=150\r\n  X2=250\r\n  Y2=250\r\n"
       "Object Circle\r\n  Name=Deep\r\n  X=200\r\n  Y=200\r\n  Radius=10\r\nEnd\r\nEnd\r\nEnd\r\n" +
       Box("Twin", 200) + Box("twin", 240) + Box("Twin", 280) + Box("1st", 320) + Box("has space", 360) +
       Box("molvex-1-1", 400) + Box("Zürich_1", 440) + Box("", 460));
  struct Case {
    const char* name;
    const char* kind;
    const char* id;  // nullptr: no id attribute
    const char* parent;  // the name of the object whose molvex-children holds it; "" top level
  };
  // In document order, because names repeat and cannot serve as keys: case i is compared with the
  // i-th object group and the i-th object of the plan.
  const Case cases[] = {
      {"Desk", "Box", "Desk", ""},
      {"Group", "Composite", "Group", ""},
      {"Inner", "Box", "Inner", "Group"},
      {"Sub", "Composite", "Sub", "Group"},
      {"Deep", "Circle", "Deep", "Sub"},
      {"Twin", "Box", nullptr, ""},           // two objects of the name
      {"twin", "Box", "twin", ""},            // ids differ in letter case
      {"Twin", "Box", nullptr, ""},
      {"1st", "Box", nullptr, ""},            // no XML ID
      {"has space", "Box", nullptr, ""},      // no XML ID
      {"molvex-1-1", "Box", nullptr, ""},     // the drawing's own ids
      {"Zürich_1", "Box", "Zürich_1", ""},
      {"", "Box", nullptr, ""},
  };
  const auto svg = Export();
  ASSERT_TRUE(svg);
  const auto objects = Objects(*svg);
  // Fatal on a mismatch, since the loop below indexes the objects by case number.
  ASSERT_EQ(objects.size(), std::size(cases));
  EXPECT_EQ(int(objects.size()), doc.ObjectCount());
  // Objects walked in document order are the plan's, each before its children.
  std::vector<const TPlanObject*> planOrder;
  // A stack in place of recursion. Items are pushed in reverse so that the first is popped first:
  // popping Group pushes Sub and then Inner, which gives Inner, Sub, Deep and then the first Twin.
  std::vector<TPlanObject*> pending;
  const QList<TPlanObject*>& listed = doc.Layers()[0]->ObjectList();
  // Objects with a parent are skipped here because they are reached through that parent; otherwise
  // they could be listed twice.
  for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    if (!(*it)->Parent()) pending.push_back(*it);
  while (!pending.empty()) {
    TPlanObject* object = pending.back();
    pending.pop_back();
    planOrder.push_back(object);
    for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it) pending.push_back(*it);
  }
  ASSERT_EQ(planOrder.size(), objects.size());
  // Holds only objects that lie inside another one; a missing entry means the top level.
  std::map<const SvgElement*, QString> parentOf;
  svg->Walk([&](const SvgElement& element) {
    if (!element.IsClass("molvex-object")) return;
    const SvgElement* children = element.Child("molvex-children");
    if (!children)
      return;
    // Only direct children are taken, so Deep is recorded under Sub and not under Group as well.
    for (const SvgElement* child : children->ChildrenOf("molvex-object")) parentOf[child] = element[QStringLiteral("data-name")];
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const SvgElement& object = *objects[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(object[QStringLiteral("data-name")], QString::fromUtf8(c.name));
    EXPECT_EQ(object[QStringLiteral("data-kind")], QLatin1String(c.kind));
    // Compared with the plan's own ID because most cases give none in the script; Desk's explicit
    // 200 is checked after the loop.
    EXPECT_EQ(object[QStringLiteral("data-id")], QString::number(planOrder[i]->ID()));
    EXPECT_EQ(object[QStringLiteral("data-layer")], QString::fromUtf8(doc.Layers()[0]->Name()));
    EXPECT_EQ(object.Has(QStringLiteral("id")), c.id != nullptr);
    if (c.id) EXPECT_EQ(object[QStringLiteral("id")], QString::fromUtf8(c.id));
    // The count comes first because the map's index operator would insert an entry. A null QString
    // equals an empty one, which matches the "" of a top-level case.
    EXPECT_EQ(parentOf.count(&object) ? parentOf[&object] : QString(), QString::fromUtf8(c.parent));
    // Without further looks the object holds its drawing itself, before its children.
    ASSERT_FALSE(object.children.empty());
    EXPECT_TRUE(object.ChildrenOf("molvex-look").empty());
    // The drawing has to come before the children group, so that children are painted over their
    // parent.
    EXPECT_FALSE(object.children.front()->IsClass("molvex-children"));
    EXPECT_EQ(object.Child("molvex-children") != nullptr, !planOrder[i]->Children().isEmpty());
  }
  EXPECT_EQ((*objects[0])[QStringLiteral("data-id")], QStringLiteral("200"));
}

TEST_F(NamedSvgTest, PropertiesAreKeptAsTextWhateverTheyHold) {
  struct Case {
    QByteArray line;     // as the plan script has it
    QString key, value;  // as data-properties gives it
    const char* attribute;  // data-prop-… or nullptr when the key cannot be one
  };
  // The keys without an attribute hold a space, letters outside ASCII or a backslash. They must
  // still appear in data-properties under their exact spelling.
  const Case cases[] = {
      {"Owner=Reception", "Owner", "Reception", "data-prop-owner"},
      {"Markup=<b onclick=\"x\">&amp</b>", "Markup", "<b onclick=\"x\">&amp</b>", "data-prop-markup"},
      {"Quote='it''s' \"so\"", "Quote", "'it''s' \"so\"", "data-prop-quote"},
      {"Script=</script><script>alert(1)</script>", "Script", "</script><script>alert(1)</script>", "data-prop-script"},
      {"CData=a]]>b", "CData", "a]]>b", "data-prop-cdata"},
      {"Ort=Zürich ☃", "Ort", "Zürich ☃", "data-prop-ort"},
      {"Room Name=Lobby", "Room Name", "Lobby", nullptr},
      {"Grüße=1", "Grüße", "1", nullptr},
      {"Tag-2_b=7", "Tag-2_b", "7", "data-prop-tag-2_b"},
      {"Back\\slash=a\\b", "Back\\slash", "a\\b", nullptr},
  };
  QByteArray lines;
  for (const Case& c : cases) lines += "  " + c.line + "\r\n";
  // The blink lines are added so that the counts below show they are left out: ten cases must give
  // ten properties, not twelve.
  Read(Box("P", 10, lines + "  $BlinkMode=2\r\n  $BlinkPeriod=400\r\n"));
  const auto svg = Export();
  ASSERT_TRUE(svg);
  const auto objects = Objects(*svg);
  ASSERT_EQ(objects.size(), 1u);
  const SvgElement& object = *objects[0];
  // The parser has already undone the XML escaping, so what is left has to be plain JSON.
  const QJsonDocument json = QJsonDocument::fromJson(object[QStringLiteral("data-properties")].toUtf8());
  ASSERT_TRUE(json.isObject()) << object[QStringLiteral("data-properties")].toStdString();
  // The host's description and the drawing's agree, stored blinks and standard keys left out.
  EXPECT_EQ(json.object().size(), qsizetype(std::size(cases)));
  EXPECT_EQ(CustomProperties(*doc.FindObjectByName("P")).size(), qsizetype(std::size(cases)));
  // Counting the attributes catches one written for a key that cannot have it: seven of the ten
  // cases expect an attribute, so an eighth would fail.
  int dataProps = 0;
  for (auto it = object.attributes.begin(); it != object.attributes.end(); ++it)
    if (it.key().startsWith(QLatin1String("data-prop-"))) ++dataProps;
  int expectedDataProps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    EXPECT_EQ(json.object().value(c.key).toString(), c.value);
    if (c.attribute) {
      ++expectedDataProps;
      EXPECT_EQ(object[QLatin1String(c.attribute)], c.value);
    }
  }
  EXPECT_EQ(dataProps, expectedDataProps);
}

TEST_F(NamedSvgTest, KeysEqualIgnoringCaseGiveOneAttributeWithTheLastValue) {
  Read(Box("P", 10, "  Owner=first\r\n  OWNER=second\r\n"));
  const QByteArray text = NamedSvg(doc);
  // Both keys become data-prop-owner in lower case, and XML does not allow an attribute twice on
  // one element. The raw text is counted so that a repeat shows up here as a number and not just
  // as a parse error.
  EXPECT_EQ(text.count("data-prop-owner="), 1);
  const auto svg = ParseSvg(text);
  ASSERT_TRUE(svg);
  EXPECT_EQ((*Objects(*svg)[0])[QStringLiteral("data-prop-owner")], QStringLiteral("second"));
}

TEST_F(NamedSvgTest, NamesThatNoXmlCanHoldAreWrittenSafely) {
  // Control characters (a name from a hostile file) cannot stand in XML, even escaped.
  Read(Box("a\x01" "b", 10) + Box("<&\">'", 60));
  const auto svg = Export();
  ASSERT_TRUE(svg);
  const auto objects = Objects(*svg);
  ASSERT_EQ(objects.size(), 2u);
  // The control character is replaced and not dropped, so the name keeps its three characters.
  EXPECT_EQ((*objects[0])[QStringLiteral("data-name")], QStringLiteral("a\uFFFDb"));
  // These characters are legal once escaped, so the parser gives back the name unchanged.
  EXPECT_EQ((*objects[1])[QStringLiteral("data-name")], QStringLiteral("<&\">'"));
}

TEST_F(NamedSvgTest, AHostileFontNameCannotBreakOutOfTheDrawing) {
  // Qt writes the family into an attribute as it is; the drawing must still be one XML
  // document with no element the plan did not make.
  Read("Object Text\r\n  Name=T\r\n  Caption=Hi\r\n  FontName=x\"/><script>alert(1)</script><g a='\r\n"
       "  X1=10\r\n  Y1=10\r\n  X2=200\r\n  Y2=60\r\nEnd\r\n");
  // Searched as raw text first, because the tag must not appear in any place; the parse after it
  // shows that the quote in the name did not break the attribute.
  const QByteArray text = NamedSvg(doc);
  EXPECT_FALSE(text.contains("<script")) << text.toStdString();
  ASSERT_TRUE(ParseSvg(text));
}

TEST_F(NamedSvgTest, ThePlanIsLeftAsItWas) {
  // The plan has a stored blink and a nested object, so the export with page looks has another
  // look to draw and a child to go down to.
  Read(Box("A", 10, "  Owner=x\r\n  $BlinkMode=2\r\n  $BlinkBrush=Red,0\r\n") +
       "Object Composite\r\n  Name=G\r\n  X2=200\r\n  Y2=200\r\n" + Box("In", 20) + "End\r\n");
  const QByteArray before = doc.PlanScriptText();
  // The results are dropped on purpose: only the effect of the two exports on the document
  // matters.
  NamedSvg(doc);
  NamedSvg(doc, {.pageLooks = true});
  EXPECT_EQ(doc.PlanScriptText(), before);
}

TEST_F(NamedSvgTest, DeepNestingFromAFileIsNoLimit) {
  // Deep enough to strain code that calls itself once per level, in reading the plan as well as in
  // writing it.
  constexpr int kDepth = 5000;
  QByteArray text;
  // The composites are opened without being closed, so each one lies inside the one before; the
  // second loop then closes them all.
  for (int i = 0; i < kDepth; ++i) text += "Object Composite\r\n  X2=100\r\n  Y2=100\r\n";
  for (int i = 0; i < kDepth; ++i) text += "End\r\n";
  Read(text);
  const QByteArray svg = NamedSvg(doc);
  EXPECT_EQ(svg.count("class=\"molvex-object\""), doc.ObjectCount());
  // Each opened group needs its closing tag, even 5000 levels down. A group closed within its own
  // tag would upset this count too.
  EXPECT_EQ(svg.count("<g"), svg.count("</g>"));
}

TEST_F(NamedSvgTest, ProgressMayCancel) {
  QByteArray text;
  // The names are all the same and x wraps at 400; only the number of objects matters here.
  for (int i = 0; i < 3000; ++i) text += Box("B", i % 400);
  Read(text);
  qint64 calls = 0, lastTotal = 0;
  NamedSvg(doc, {.progress = [&](qint64, qint64 total) {
                   ++calls;
                   lastTotal = total;
                   // Returning true lets the export go on; the callback further down returns false
                   // and must end it with an exception.
                   return true;
                 }});
  // Only that it is called at all: how often progress is reported is left open, while the total
  // must be the number of objects.
  EXPECT_GT(calls, 0);
  EXPECT_EQ(lastTotal, 3000);
  EXPECT_THROW(NamedSvg(doc, {.progress = [](qint64, qint64) { return false; }}), EMolvexPlanException);
}

}  // namespace
}  // namespace molvex::test
