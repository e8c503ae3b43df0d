// The document's change signals: each change signals once, with its area; reads and
// batches do not signal for every object; listeners may disconnect in the middle.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "plan_document/DocumentFixture.h"
#include "plan_objects/PlanObjects.h"

namespace molvex::test {
namespace {

// Inside the object's reach: at least its bounds, at most its bounds grown by its pen
// and the selection marks' margin.
void ExpectAreaOf(const QRect& area, const TPlanObject* object) {
  const QRect bounds = object->GetBoundsRect();
  // The allowance is for each side, so a pen 4 wide lets the area reach 14 pixels past the bounds.
  const int reach = object->Pen().width + 10;
  EXPECT_TRUE(area.contains(bounds)) << "area misses the object";
  EXPECT_TRUE(bounds.adjusted(-reach, -reach, reach, reach).contains(area)) << "area beyond the object";
}

using SignalCounts = std::vector<std::pair<const char*, int>>;

// One row of the table: the change runs once on a fresh document holding the three boxes of the
// fixture.
struct ChangeCase {
  // Serves as the failure text and, with underscores for spaces, as the test's name, so it must be
  // unique and hold just letters, digits and spaces.
  const char* what;
  std::function<void(TPlanDocument&)> change;
  SignalCounts expected;  // every signal not listed must stay silent
};

class SignalCountTest : public DocumentTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SignalCountTest, EachChangeSignalsOnceAndOnlyWhatChanged) {
  const ChangeCase& c = GetParam();
  // The spy is held by pointer because a QSignalSpy is a QObject, which can be neither copied nor
  // moved when the vector grows.
  struct Spy {
    const char* name;
    std::unique_ptr<QSignalSpy> spy;
  };
  std::vector<Spy> spies;
  // The signal is a template parameter because signals with different arguments have different
  // member pointer types.
  const auto watch = [&](const char* name, auto signal) {
    spies.push_back({name, std::make_unique<QSignalSpy>(&doc, signal)});
  };
  // Silence is checked just for the signals watched here. ReadingProgressed is not among them, so
  // the row for a read need not list it.
  watch("AreaChanged", &TPlanDocument::AreaChanged);
  watch("DefaultsChanged", &TPlanDocument::DefaultsChanged);
  watch("LayersChanged", &TPlanDocument::LayersChanged);
  watch("SelectionChanged", &TPlanDocument::SelectionChanged);
  watch("ActiveObjectChanged", &TPlanDocument::ActiveObjectChanged);
  watch("StandardImagesChanged", &TPlanDocument::StandardImagesChanged);
  watch("ObjectAdded", &TPlanDocument::ObjectAdded);
  watch("ObjectRemoved", &TPlanDocument::ObjectRemoved);
  watch("ReadingStarted", &TPlanDocument::ReadingStarted);
  watch("ReadingFinished", &TPlanDocument::ReadingFinished);
  c.change(doc);
  for (const Spy& s : spies) {
    int expected = 0;
    // Names are compared as text with those given to watch. A name in a row that matches none of
    // them is passed over without a failure, so the spelling must agree.
    for (const auto& [name, count] : c.expected)
      if (QByteArray(name) == s.name) expected = count;
    EXPECT_EQ(s.spy->count(), expected) << c.what << ": " << s.name;
  }
}

// The rows of the table are built outside the fixture and are handed just the document, so they
// cannot use its Box helper.
TPlanObject* Named(TPlanDocument& doc, const char* name) { return doc.FindObjectByName(name); }

// The read replaces the three boxes the fixture put in, hence three ObjectRemoved; the three that
// come in are covered by ReadingFinished and give no ObjectAdded.
INSTANTIATE_TEST_SUITE_P(
    Changes, SignalCountTest,
    ::testing::Values(
        ChangeCase{"a pen default", [](TPlanDocument& d) { d.SetPen(TPen{0x123456, psSolid, 3, pmCopy}); },
                   {{"DefaultsChanged", 1}}},
        ChangeCase{"the colour", [](TPlanDocument& d) { d.SetColor(0x808080); },
                   {{"DefaultsChanged", 1}, {"AreaChanged", 1}}},
        ChangeCase{"a new layer", [](TPlanDocument& d) { d.Layers().Add("Second"); }, {{"LayersChanged", 1}}},
        ChangeCase{"selecting one object", [](TPlanDocument& d) { Named(d, "Green")->Select(); },
                   {{"SelectionChanged", 1}, {"ActiveObjectChanged", 1}, {"AreaChanged", 1}}},
        ChangeCase{"selecting three at once",
                   [](TPlanDocument& d) {
                     d.SelectObjects({Named(d, "Red"), Named(d, "Green"), Named(d, "Blue")});
                   },
                   {{"SelectionChanged", 1}, {"ActiveObjectChanged", 1}, {"AreaChanged", 1}}},
        ChangeCase{"a standard picture", [](TPlanDocument& d) { d.AddStandardPicture("Icon", Picture()); },
                   {{"StandardImagesChanged", 1}}},
        ChangeCase{"deleting an object", [](TPlanDocument& d) { Named(d, "Red")->Delete(); },
                   {{"ObjectRemoved", 1}, {"AreaChanged", 1}}},
        ChangeCase{"a read of three objects",
                   [](TPlanDocument& d) { d.ParsePlanText(kThreeBoxes); },
                   {{"ReadingStarted", 1}, {"ReadingFinished", 1}, {"ObjectRemoved", 3}}},
        ChangeCase{"an update of many moves",
                   [](TPlanDocument& d) {
                     // Each move alone would change an area; between BeginUpdate and EndUpdate the
                     // three are gathered into a single AreaChanged.
                     d.BeginUpdate();
                     for (const char* name : {"Red", "Green", "Blue"}) Named(d, name)->MoveBy(5, 5);
                     d.EndUpdate();
                   },
                   {{"AreaChanged", 1}}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
      // GoogleTest takes just letters, digits and underscores in a test name: "a pen default"
      // becomes "a_pen_default".
      QByteArray name = info.param.what;
      name.replace(' ', '_');
      return name.toStdString();
    });

TEST_F(DocumentTest, AnObjectChangeSignalsItsOwnArea) {
  TPlanObject* green = Box("Green");
  QSignalSpy changed(&doc, &TPlanDocument::AreaChanged);
  green->SetPen(TPen{0x00FF00, psSolid, 4, pmCopy});
  // Must stop the test on failure, since the next line reads the first recorded signal.
  ASSERT_EQ(changed.count(), 1);
  // The pen is read after the change, so its new width of 4 sets the allowance.
  ExpectAreaOf(changed.at(0).at(0).toRect(), green);
}

TEST_F(DocumentTest, AMoveInsideABatchSignalsOneAreaCoveringBeforeAndAfter) {
  TPlanObject* red = Box("Red");
  const QRect before = red->GetBoundsRect();
  QSignalSpy changed(&doc, &TPlanDocument::AreaChanged);
  {
    // The batch lasts as long as this object: its destructor at the closing brace lets the
    // gathered signal out.
    TPlanDocument::TBatchedUpdates batch(&doc);
    red->MoveBy(100, 0);
    EXPECT_EQ(changed.count(), 0) << "signalled inside the batch";
  }
  ASSERT_EQ(changed.count(), 1);
  const QRect area = changed.at(0).at(0).toRect();
  const QRect after = red->GetBoundsRect();
  const int reach = red->Pen().width + 10;
  EXPECT_TRUE(area.contains(before));
  EXPECT_TRUE(area.contains(after));
  // The union of both places runs from about x 10 to x 210, as the box is 100 wide and moves by
  // 100. One area has to cover it all, yet go no further than the pen and the marks need.
  EXPECT_TRUE((before | after).adjusted(-reach, -reach, reach, reach).contains(area));
}

// Listeners look at the whole selection: clearing many objects tells them once, when
// the list and every object's flag agree that nothing is selected.
TEST_F(DocumentTest, ClearingASelectionSignalsOnceWhenEverythingIsDeselected) {
  // A list of its own, since the document's selection is empty by the time the objects are
  // checked.
  const QList<TPlanObject*> all{Box("Red"), Box("Green"), Box("Blue")};
  doc.SelectObjects(all);
  ASSERT_EQ(doc.SelectedObjects().Count(), 3);
  // Attached after the selecting, so that the repaint for that is not counted.
  QSignalSpy changed(&doc, &TPlanDocument::AreaChanged);
  int heard = 0;
  // The checks run inside the signal, because looking after Clear has returned would not show what
  // a listener sees at that moment.
  const QMetaObject::Connection listener = QObject::connect(&doc, &TPlanDocument::SelectionChanged, [&] {
    ++heard;
    EXPECT_EQ(doc.SelectedObjects().Count(), 0) << "heard before the list was empty";
    for (const TPlanObject* object : all) EXPECT_FALSE(object->Selected()) << object->Name().constData();
  });
  doc.SelectedObjects().Clear();
  EXPECT_EQ(heard, 1);
  ASSERT_EQ(changed.count(), 1) << "one repaint for the whole selection";
  for (const TPlanObject* object : all)
    EXPECT_TRUE(changed.at(0).at(0).toRect().contains(object->GetBoundsRect())) << object->Name().constData();
  doc.SelectedObjects().Clear();
  EXPECT_EQ(heard, 1) << "an empty selection cleared again changed nothing";
  // The listener expects an empty selection, so it has to go before an object is selected again.
  QObject::disconnect(listener);
  // What was cleared can be selected again, one by one.
  all[1]->Select();
  EXPECT_EQ(doc.SelectedObjects().Count(), 1);
  // Index 0 with a count of 1 shows that nothing of the cleared selection was left in the list.
  EXPECT_EQ(doc.SelectedObjects().IndexOf(all[1]), 0);
}

TEST_F(DocumentTest, AnObjectJoiningALayerSignalsItOnceAndNotWhenItComesToTheFront) {
  QSignalSpy added(&doc, &TPlanDocument::ObjectAdded);
  auto* box = new TPlanBox(&doc);
  box->Properties().SetValue("X2", "40");
  box->Properties().SetValue("Y2", "30");
  box->ApplyProperties();
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added.at(0).at(0).value<TPlanObject*>(), box);
  Box("Red")->Select();  // brought to the front of its list: no new object
  EXPECT_EQ(added.count(), 1);
  // Add returns the index of the new layer, which Layers turns into the layer itself. Changing
  // layers counts as joining one, so the same box is signalled a second time.
  box->SetLayer(doc.Layers().Layers(doc.Layers().Add("Top")));
  EXPECT_EQ(added.count(), 2);
}

TEST_F(DocumentTest, ABigReadSignalsItsEndAndNoObjectOnItsOwn) {
  QByteArray script = "Scale 500,400\r\n";
  // The remainders keep the boxes inside the 500 x 400 plan: number 450 goes from 50,150 to
  // 55,155.
  for (int i = 0; i < 2000; ++i) script += BoxScript("B", "$00FF00", i % 400, i % 300, i % 400 + 5, i % 300 + 5);
  QSignalSpy added(&doc, &TPlanDocument::ObjectAdded);
  QSignalSpy changed(&doc, &TPlanDocument::AreaChanged);
  QSignalSpy finished(&doc, &TPlanDocument::ReadingFinished);
  QSignalSpy progress(&doc, &TPlanDocument::ReadingProgressed);
  doc.ParsePlanText(script);
  EXPECT_EQ(doc.ObjectCount(), 2000);
  EXPECT_EQ(added.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(finished.count(), 1);
  int heard = 0;
  // Set for the second read only, while the progress spy counts both reads.
  doc.ProgressHandler = [&](int) { ++heard; };
  doc.ParsePlanText(script);
  // Each box takes 10 lines of script and the Scale line is one more: 20,001 lines, and one last
  // call at the end make 20,002.
  EXPECT_EQ(heard, 10 * 2000 + 2) << "the host's handler must hear each of the 20,001 lines, then the end";
  // The figures 0 to 100 are 101 signals a read, however many lines share a figure; the handler,
  // by contrast, hears the repeats.
  EXPECT_EQ(progress.count(), 2 * 101);  // each figure once a read
  EXPECT_EQ(finished.count(), 2);
  EXPECT_EQ(progress.last().at(0).toInt(), 100);
}

// ---- listeners that disconnect in the middle of a signal ----

TEST_F(DocumentTest, AListenerMayDisconnectItselfAndAnotherInTheMiddleOfASignal) {
  int first = 0, second = 0, third = 0;
  // Declared ahead of the connections because the first listener refers to both, and c2 is not yet
  // assigned when that listener is made.
  QMetaObject::Connection c1, c2;
  c1 = QObject::connect(&doc, &TPlanDocument::DefaultsChanged, [&] {
    ++first;
    QObject::disconnect(c1);
    QObject::disconnect(c2);
  });
  // Qt calls slots in the order they were connected, so the first listener has dropped this one
  // before its turn comes.
  c2 = QObject::connect(&doc, &TPlanDocument::DefaultsChanged, [&] { ++second; });
  QObject::connect(&doc, &TPlanDocument::DefaultsChanged, [&] { ++third; });
  doc.SetSelectColor(0x00FFFF);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "a listener disconnected earlier in the same signal was still called";
  EXPECT_EQ(third, 1);
  // A second change shows that both disconnections last and that the third listener is still
  // attached.
  doc.SetSelectColor(0xFF00FF);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 2);
}

TEST_F(DocumentTest, AListenerDisconnectingDuringAnObjectsDeletionLeavesTheRestIntact) {
  std::vector<TPlanObject*> seen;
  QMetaObject::Connection once;
  // The variable is captured by reference and filled when connect returns, before any object is
  // deleted.
  once = QObject::connect(&doc, &TPlanDocument::ObjectRemoved, [&](TPlanObject* object) {
    seen.push_back(object);
    QObject::disconnect(once);
  });
  TPlanObject* red = Box("Red");
  red->Delete();
  Box("Green")->Delete();
  ASSERT_EQ(seen.size(), 1u);
  // After Delete the pointer serves just as an address to compare and must not be followed.
  EXPECT_EQ(seen[0], red);
  EXPECT_EQ(doc.ObjectCount(), 1);
  EXPECT_EQ(doc.FindObjectByName("Blue")->Name(), "Blue");
}

// A listener rebuilding a list of the layers at each change would take the square of
// their number if clearing them signalled once for each.
TEST_F(DocumentTest, ClearingManyLayersSignalsTheLayersAFewTimesNotOnceEach) {
  for (int i = 0; i < 200; ++i) doc.Layers().Add("L" + QByteArray::number(i));
  QSignalSpy layers(&doc, &TPlanDocument::LayersChanged);
  doc.ClearPlan();
  // A cleared plan still has one layer.
  EXPECT_EQ(doc.Layers().Count(), 1);
  EXPECT_GE(layers.count(), 1);
  // The bound is a small constant, far below the 200 layers added, so signalling once for each
  // would fail.
  EXPECT_LE(layers.count(), 3);
}

// A listener that rebuilt from the half-read plan at the read's end hears of the plan
// put back.
TEST_F(DocumentTest, ACancelledReadSignalsThePlanItPutsBack) {
  QTemporaryDir dir;
  QFile file(dir.filePath("other.pln"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("NewLayer Other,1,0\r\nNewLayer More,1,0\r\n");
  // Enough script for the progress to pass 50 with boxes still to come, so the cancel falls in the
  // middle of the read.
  for (int i = 0; i < 400; ++i) file.write(BoxScript("B", "$00FF00", 1, 1, 20, 20));
  // Closing writes out what is still buffered; the document opens the file by name and would
  // otherwise miss the tail.
  file.close();
  const auto names = [this] {
    QList<QByteArray> list;
    for (int i = 0; i < doc.Layers().Count(); ++i) list.append(doc.Layers()[i]->Name());
    return list;
  };
  QList<QByteArray> shown;
  // Both listeners overwrite the same list, so it ends up as the layers stood at the last signal
  // heard.
  QObject::connect(&doc, &TPlanDocument::LayersChanged, [&] { shown = names(); });
  QObject::connect(&doc, &TPlanDocument::ReadingFinished, [&] { shown = names(); });
  const QList<QByteArray> before = names();
  // The request is made from inside the read; LoadFromFile then ends it by throwing to its caller.
  doc.ProgressHandler = [this](int percents) {
    if (percents >= 50) doc.CancelReading();
  };
  EXPECT_THROW(doc.LoadFromFile(file.fileName()), EPlanReadCancelled);
  EXPECT_EQ(names(), before);
  // If the last signal came before the old plan was back, this list would still hold the layers of
  // the file, Other and More.
  EXPECT_EQ(shown, before);
}

}  // namespace
}  // namespace molvex::test
