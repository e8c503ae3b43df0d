// Plan, Import: a drawing comes in as new layers of the plan, one undo step, the plan's
// own layers, page colour and current layer left alone.

#include <QRegularExpression>
#include <QUndoStack>

#include "editor/EditorFixture.h"
#include "editor/undo/EditorUndo.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/importers/DrawingFile.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// The drawing as the importer alone makes it: the reference every import is held to.
struct Reference {
  // Standalone fills the plan in place and hands the struct around by unique_ptr, so the plan
  // itself is neither copied nor moved.
  TPlanDocument Plan;
  QStringList LeftOut;
};
// Expected layers, scales and object counts come from the file by way of the importer and loader,
// without the window, so the tests need no numbers written by hand. A failed read is recorded with
// EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value. The result is
// therefore never null, but after a failure it may hold an empty plan.
std::unique_ptr<Reference> Standalone(const QString& file) {
  auto reference = std::make_unique<Reference>();
  TImportResult result;
  QString error;
  EXPECT_TRUE(ImportDrawingFile(file, result, error)) << error.toStdString();
  LoadImportedPlan(reference->Plan, result);
  reference->LeftOut = result.LeftOut;
  return reference;
}

// A layer's objects as blocks, the layer number taken out: what an object is apart from
// where its layer stands in the list.
QByteArray LayerBlocks(TPlanLayer* layer) {
  // The pattern takes in the whole line, so only a bare layer number such as "  Layer=3" is
  // dropped. An object on layer 0 of the drawing stands on layer 1 once it has joined a plan with
  // one layer, and with that line kept, equal objects would compare as different.
  static const QRegularExpression layerLine(QStringLiteral("^\\s*Layer=\\d+$"));
  QByteArray text;
  for (TPlanObject* object : layer->ObjectList()) {
    // A child gets no block of its own here, so a change in a child is noticed only as far as its
    // parent's block shows it.
    if (object->Parent()) continue;
    StringList lines;
    object->WriteBlock(0, lines);
    for (const QByteArray& line : lines)
      if (!layerLine.match(QString::fromLatin1(line)).hasMatch()) text += line + '\n';
  }
  return text;
}

// Commands run through the window's own menu items, with the dialogs answered from queues in
// Dialogs. An answer has to be queued before the item is triggered. Each test then compares the
// window's plan with a Standalone reference, or with the script text and undo count it noted
// beforehand.
class ImportTest : public EditorTest {
 protected:
  TMolvexPlan& Plan() { return *Form->Plan; }
  EditorDocument& Document() { return Form->Document(); }
  QUndoStack& Stack() { return Document().Undo().Stack(); }
  QByteArray Script() { return Plan().Document().PlanScriptText(); }
  void Import(const QString& file) {
    Dialogs.OpenNames.push_back(file);
    Form->Actions().PlanImportItem->trigger();
  }
  void OpenPlan(const QByteArray& script) {
    // The answer is queued only when there are unsaved changes to ask about; queued without need,
    // it would be left for some later question.
    if (!Document().Saved()) Dialogs.Answers.push_back(QMessageBox::No);
    Dialogs.OpenNames.push_back(WriteFile("own.pln", script));
    Form->Actions().PlanOpenItem->trigger();
  }
  QStringList LayerNames() {
    QStringList names;
    for (int i = 0; i < Plan().Layers().Count(); ++i) names << QString::fromUtf8(Plan().Layers()[i]->Name());
    return names;
  }
  // The plan's layers from `base` on hold the reference's layers, object for object.
  void ExpectDrawingAt(int base, const Reference& reference, const QStringList& names) {
    // With base 1 and a drawing of three layers the plan must hold four, and drawing layer 2 is
    // looked up at index 3. The count is asserted first so that the loop can't index past the end;
    // a failure there leaves this helper only, and the calling test goes on.
    const TPlanLayers& drawing = reference.Plan.Layers();
    ASSERT_EQ(Plan().Layers().Count(), base + drawing.Count());
    for (int i = 0; i < drawing.Count(); ++i) {
      SCOPED_TRACE(drawing[i]->Name().toStdString());
      TPlanLayer* layer = Plan().Layers()[base + i];
      // value() gives an empty string when the list of names is too short, so a missing name shows
      // up as a failed comparison and not as an access out of range.
      EXPECT_EQ(QString::fromUtf8(layer->Name()), names.value(i));
      EXPECT_EQ(layer->Visible(), drawing[i]->Visible());
      EXPECT_EQ(LayerBlocks(layer), LayerBlocks(drawing[i]));
    }
  }
  // The suffix goes on every name alike: with " (2)" a layer "Walls" is expected as "Walls (2)".
  static QStringList NamesOf(const Reference& reference, const QString& suffix = QString()) {
    QStringList names;
    for (int i = 0; i < reference.Plan.Layers().Count(); ++i)
      names << QString::fromUtf8(reference.Plan.Layers()[i]->Name()) + suffix;
    return names;
  }
};

TEST_F(ImportTest, TheDrawingComesInAsNewLayersAfterThePlansOwn) {
  MOLVEX_REQUIRE_CORPUS();
  const QString files[] = {DataPath("dxf/shapes.dxf"), CorpusPath("svg/shapes/rect/simple-case.svg"),
                           CorpusPath("dxf/sheets/A4H.dxf")};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // Each file starts from a fresh plan. From the second round on, the import before has left
    // unsaved changes, which OpenPlan answers with No.
    OpenPlan(LinePlan(2));
    const QStringList own = LayerNames();
    const auto reference = Standalone(file);
    Import(file);
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
    EXPECT_EQ(LayerNames().mid(0, own.size()), own);
    ExpectDrawingAt(own.size(), *reference, NamesOf(*reference));
    // LinePlan(2) accounts for the 2; the rest must be the drawing's objects, none lost and none
    // doubled.
    EXPECT_EQ(Plan().ObjectCount(), 2 + reference->Plan.ObjectCount());
    EXPECT_EQ(Plan().CurrentLayer(), Plan().Layers()[0]);
    EXPECT_FALSE(Document().Saved());
    Dialogs.LeftOuts.clear();
  }
}

TEST_F(ImportTest, AnEmptyPlanTakesTheDrawingBesideItsEmptyLayer) {
  const QString file = DataPath("dxf/shapes.dxf");
  const auto reference = Standalone(file);
  // No plan is opened here, so the base is whatever number of layers the new window starts with.
  const QStringList own = LayerNames();
  Import(file);
  ExpectDrawingAt(own.size(), *reference, NamesOf(*reference));
}

TEST_F(ImportTest, LayerNamesThePlanHasGetTheNextFreeNumber) {
  const QString file = DataPath("dxf/shapes.dxf");
  const auto reference = Standalone(file);
  // The plan has "Walls" and "Walls (2)" of its own.
  OpenPlan("Scale 500,400\r\nNewLayer Walls,1,0\r\nNewLayer Walls (2),1,0\r\n");
  Import(file);
  QStringList first = NamesOf(*reference);
  // "Walls" and "Walls (2)" are taken, so 3 is the first free number; the drawing's other names
  // stay as they are. The drawing must have a layer "Walls", since indexOf would otherwise give
  // -1, which replace can't take.
  first.replace(first.indexOf("Walls"), "Walls (3)");
  ExpectDrawingAt(2, *reference, first);
  // The same drawing again: each of its names is taken now.
  const int base = Plan().Layers().Count();
  Import(file);
  QStringList second = NamesOf(*reference, " (2)");
  // After the first import the plan holds "Walls", "Walls (2)" and "Walls (3)", so this one layer
  // goes on to 4, while names used once so far get " (2)". The search is for "Walls (2)" because
  // NamesOf has already added the suffix.
  second.replace(second.indexOf("Walls (2)"), "Walls (4)");
  ExpectDrawingAt(base, *reference, second);
}

TEST_F(ImportTest, OneUndoTakesTheWholeImportBackAndRedoBringsItAgain) {
  MOLVEX_REQUIRE_CORPUS();
  OpenPlan(LinePlan(3));
  const QByteArray before = Script();
  // The view's size is noted beside the script, so that the one step is held to restoring both.
  const QSize viewBefore = Plan().size();
  const int steps = Stack().count();
  Import(CorpusPath("dxf/sheets/A4H.dxf"));
  const QByteArray after = Script();
  const QSize viewAfter = Plan().size();
  // An import that changed nothing would let the undo and redo comparisons below pass without
  // proving anything.
  ASSERT_NE(after, before);
  EXPECT_EQ(Stack().count(), steps + 1);
  Document().Undo().Undo();
  EXPECT_EQ(Script(), before);
  EXPECT_EQ(Plan().size(), viewBefore);
  EXPECT_EQ(Plan().ObjectCount(), 3);
  Document().Undo().Redo();
  EXPECT_EQ(Script(), after);
  EXPECT_EQ(Plan().size(), viewAfter);
}

// Coordinates keep the drawing's units: the plan's coordinate space grows to a larger
// drawing and the view with it, so the plan's own objects keep their size on the screen;
// a smaller drawing leaves both alone.
TEST_F(ImportTest, ThePlansCoordinateSpaceGrowsToHoldALargerDrawing) {
  MOLVEX_REQUIRE_CORPUS();
  const QString sheet = CorpusPath("dxf/sheets/A4H.dxf");
  const auto reference = Standalone(sheet);
  const int wide = reference->Plan.ScaleX(), high = reference->Plan.ScaleY();
  // The cases below start from a plan 500 wide, so the sheet has to be clearly wider for growth to
  // be seen.
  ASSERT_GT(wide, 1000);
  // Width and height grow independently, each to the larger of plan and drawing. The first case
  // grows both, the second grows the width and keeps a height already 100 above the sheet's, and
  // the third exceeds the sheet both ways and stays as it is.
  const struct {
    QByteArray scale;
    QSize expected;
  } cases[] = {
      {"Scale 500,400", {wide, high}},
      {"Scale 500," + QByteArray::number(high + 100), {wide, high + 100}},
      {"Scale " + QByteArray::number(wide + 7) + "," + QByteArray::number(high + 9), {wide + 7, high + 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale.toStdString());
    OpenPlan(c.scale + "\r\nNewLayer Default,1,0\r\n");
    const QSize view = Plan().size();
    const QSize scale(Plan().ScaleX(), Plan().ScaleY());
    Import(sheet);
    EXPECT_EQ(QSize(Plan().ScaleX(), Plan().ScaleY()), c.expected);
    // The view grows by the same ratio as the scale: a view 500 wide at scale 500 would become 500
    // * 2000 / 500 = 2000 for a drawing 2000 wide. Multiplying before dividing matters, as these
    // are whole numbers and the ratio alone would be cut off.
    EXPECT_EQ(Plan().width(), view.width() * c.expected.width() / scale.width());
    EXPECT_EQ(Plan().height(), view.height() * c.expected.height() / scale.height());
    ExpectDrawingAt(1, *reference, NamesOf(*reference));
  }
}

TEST_F(ImportTest, AReadOnlyCurrentLayerStaysAsItWas) {
  OpenPlan(LinePlan(2));
  TPlanLayer* own = Plan().Layers()[0];
  Plan().SetCurrentLayer(own);
  // The lock is set before the import, which must neither need a writable current layer nor lift
  // the lock to do its work.
  own->SetReadOnly(true);
  const QByteArray ownObjects = LayerBlocks(own);
  const auto reference = Standalone(DataPath("dxf/shapes.dxf"));
  Import(DataPath("dxf/shapes.dxf"));
  EXPECT_EQ(Plan().CurrentLayer(), own);
  EXPECT_TRUE(own->ReadOnly());
  EXPECT_EQ(LayerBlocks(own), ownObjects);
  ExpectDrawingAt(1, *reference, NamesOf(*reference));
}

TEST_F(ImportTest, ThePlanKeepsItsPageColour) {
  MOLVEX_REQUIRE_CORPUS();
  OpenPlan("Scale 500,400\r\nSetPlanColor $00123456\r\nNewLayer Default,1,0\r\n");
  const ColorValue page = Plan().Color();
  // The plan's page must differ from white, or a white page brought in by the drawing would go
  // unnoticed.
  ASSERT_NE(page, ColorValue(0xFFFFFF));
  Import(CorpusPath("svg/shapes/rect/simple-case.svg"));  // a white page of its own
  EXPECT_EQ(Plan().Color(), page);
  // The colour proves something only if the drawing did come in, which the added layers show.
  EXPECT_GT(Plan().Layers().Count(), 1);
}

TEST_F(ImportTest, WhatWasLeftOutIsListedOnce) {
  MOLVEX_REQUIRE_CORPUS();
  const auto reference = Standalone(DataPath("dxf/shapes.dxf"));
  // The drawing has to contain something the importer leaves out, or there would be no list to
  // check.
  ASSERT_FALSE(reference->LeftOut.isEmpty());
  Import(DataPath("dxf/shapes.dxf"));
  ASSERT_EQ(Dialogs.LeftOuts.size(), 1);
  EXPECT_EQ(Dialogs.LeftOuts[0].Lines, reference->LeftOut);
  EXPECT_TRUE(Dialogs.LeftOuts[0].Text.contains("shapes.dxf"));
  // A drawing that came in whole shows no list.
  Import(CorpusPath("svg/shapes/rect/simple-case.svg"));
  EXPECT_EQ(Dialogs.LeftOuts.size(), 1);
}

TEST_F(ImportTest, ARefusedFileSaysWhyAndLeavesThePlan) {
  const QString bad = WriteFile("bad.dxf", "not a drawing");
  const QString badSvg = WriteFile("bad.svg", "<svg");
  const QString other = WriteFile("notes.txt", "Scale 10,10\r\n");
  // Two files have a known suffix but broken contents, one has a suffix that isn't a drawing's,
  // and the last is never written. The text is only a fragment the message must contain; for the
  // broken files that is their name.
  const struct {
    QString file;
    const char* says;
  } cases[] = {
      {bad, "bad.dxf"}, {badSvg, "bad.svg"}, {other, "not a drawing format"}, {Path("gone.dxf"), "not found"},
  };
  OpenPlan(LinePlan(2));
  const QByteArray before = Script();
  const int steps = Stack().count();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Emptied in each round, so that the count of one below belongs to this file alone.
    Dialogs.Errors.clear();
    Import(c.file);
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].contains(c.says)) << Dialogs.Errors[0].toStdString();
    EXPECT_EQ(Script(), before);
    EXPECT_EQ(Stack().count(), steps);
  }
  EXPECT_TRUE(Dialogs.LeftOuts.isEmpty());
}

TEST_F(ImportTest, TheFileDialogOffersTheDrawingFormats) {
  Dialogs.OpenNames.push_back(QString());  // cancelled
  const QByteArray before = Script();
  Form->Actions().PlanImportItem->trigger();
  ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
  const QString filter = Dialogs.OpenDialogs[0].Filter;
  // The joint filter has to come first, since a Qt file dialog starts on the first filter unless
  // told otherwise.
  EXPECT_TRUE(filter.startsWith("Drawings (*.dxf *.svg)")) << filter.toStdString();
  EXPECT_TRUE(filter.contains("(*.dxf)") && filter.contains("(*.svg)"));
  EXPECT_EQ(Script(), before);
}

// The progress dialog runs through the phases; a cancel in any of them leaves the plan
// as it was, with no step and no message.
TEST_F(ImportTest, ACancelledImportLeavesThePlanAsItWas) {
  MOLVEX_REQUIRE_CORPUS();
  const QString sheet = CorpusPath("dxf/sheets/A4H.dxf");
  ASSERT_GT(Standalone(sheet)->Plan.ObjectCount(), 4 * 256);  // the objects join in several rounds
  OpenPlan(LinePlan(2));
  const QByteArray before = Script();
  const QSize view = Plan().size();
  const int steps = Stack().count();
  // A cancel at 0 comes with the first report, before much has been done; the later values stop
  // the import further along, where there is more to take back.
  for (const int at : {0, 30, 45, 60, 80, 90}) {
    SCOPED_TRACE(at);
    Dialogs.Progresses.clear();
    Dialogs.CancelProgressAt = at;
    Import(sheet);
    EXPECT_EQ(Script(), before);
    EXPECT_EQ(Plan().size(), view);
    EXPECT_EQ(Stack().count(), steps);
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
    EXPECT_TRUE(Dialogs.LeftOuts.isEmpty());
    ASSERT_EQ(Dialogs.Progresses.size(), 1);
    // The last value reported shows that the import got as far as the cancel point and didn't stop
    // earlier. It may lie above it, because progress moves in jumps: from 44 to 47, say, when the
    // cancel is set at 45. value() gives 0 for an empty list, where back() would be undefined.
    EXPECT_GE(Dialogs.Progresses[0].Values.value(Dialogs.Progresses[0].Values.size() - 1), at);
  }
  // Not cancelled, it runs to the end.
  Dialogs.CancelProgressAt.reset();
  Dialogs.Progresses.clear();
  Import(sheet);
  ASSERT_EQ(Dialogs.Progresses.size(), 1);
  const QList<int>& values = Dialogs.Progresses[0].Values;
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 100);
  // Equal neighbours are allowed; only a step backwards fails.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_GT(values.size(), 6);
  // The cancelled runs added nothing, so this import's step is the only one since the count was
  // taken.
  EXPECT_EQ(Stack().count(), steps + 1);
}

}  // namespace
}  // namespace molvex::test
