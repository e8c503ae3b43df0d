// The widget as a monitoring host uses it: the plan fitted with its aspect kept, wheel
// zoom about the pointer, drag pans that are no clicks, clicks that keep the plan's
// order, hits on every visible layer, and the editor's behaviour when none of it is on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

constexpr ColorValue kPage = 0x00FF0000;  // blue, as 0x00BBGGRR
const QColor kPageColor(0, 0, 255), kRoomColor(255, 0, 0), kSensorColor(0, 255, 0);

// A square plan: a red room with a green sensor drawn on it on the first layer, and on
// the second a lamp of its own and a rug over the floor of the first.
const QByteArray kPlan =
    "Scale 400,400\r\nSetPenColor 0\r\nNewLayer Ground,1,0\r\nNewLayer Top,1,0\r\n"
    "Object Box\r\n  Name=Room\r\n  Layer=0\r\n  ID=1\r\n  BrushColor=255\r\n  BrushStyle=0\r\n"
    "  X1=100\r\n  Y1=100\r\n  X2=300\r\n  Y2=300\r\nEnd\r\n"
    "Object Box\r\n  Name=Sensor\r\n  Layer=0\r\n  ID=2\r\n  BrushColor=65280\r\n  BrushStyle=0\r\n"
    "  X1=180\r\n  Y1=180\r\n  X2=220\r\n  Y2=220\r\nEnd\r\n"
    "Object Box\r\n  Name=Floor\r\n  Layer=0\r\n  ID=3\r\n  X1=20\r\n  Y1=320\r\n  X2=80\r\n  Y2=380\r\nEnd\r\n"
    "Object Box\r\n  Name=Lamp\r\n  Layer=1\r\n  ID=4\r\n  X1=320\r\n  Y1=20\r\n  X2=380\r\n  Y2=80\r\nEnd\r\n"
    "Object Box\r\n  Name=Rug\r\n  Layer=1\r\n  ID=5\r\n  X1=30\r\n  Y1=330\r\n  X2=70\r\n  Y2=370\r\nEnd\r\n";

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan.resize(800, 400);
    plan.ParsePlanText(kPlan);
    plan.SetColor(kPage);
    plan.show();
    qRegisterMetaType<TPlanObject*>();
    plan.OnObjectClick = [this](TMolvexPlan*, TPlanObject* o, Qt::MouseButton, Qt::KeyboardModifiers,
                                int, int) { clicks.push_back(o); };
  }
  TPlanObject* Object(const char* name) { return plan.FindObject(name); }
  // An object's view rect holds its shape and a few pixels round it (its handles).
  static void ExpectShownAt(const QRect& view, const QRect& shape) {
    EXPECT_TRUE(view.contains(shape)) << view.x() << "," << view.y() << " " << view.width() << "x" << view.height();
    EXPECT_TRUE(shape.adjusted(-3, -3, 3, 3).contains(view))
        << view.x() << "," << view.y() << " " << view.width() << "x" << view.height();
  }
  QPoint Centre(const char* name) { return plan.ObjectViewRect(Object(name)).center(); }
  void Wheel(QPointF at, int notches) {
    QWheelEvent event(at, plan.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plan, &event);
  }
  // The plan unit (of 400 x 400) shown at a widget point: the view's offset is where the
  // room is shown less where the document has it.
  QPointF PlanPointAt(QPointF at) {
    TPlanObject* room = Object("Room");
    const QPointF offset = plan.ObjectViewRect(room).topLeft() - room->GetBoundsRect().topLeft();
    const QSize size = plan.Document().PixelSize();
    return QPointF((at.x() - offset.x()) / size.width() * 400, (at.y() - offset.y()) / size.height() * 400);
  }
  QColor PixelAt(QPoint at) { return plan.grab().toImage().pixelColor(at); }

  TMolvexPlan plan;
  std::vector<TPlanObject*> clicks;
};

// ---- fitting ----

struct LetterboxCase {
  QSize widget;
  bool keepAspect;
  QRect room;       // where the room is drawn
  QPoint bar;       // a pixel outside the plan (page colour), when letterboxed
};

class LetterboxTest : public ViewerTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(LetterboxTest, PlanIsCentredWithBarsInThePageColour) {
  const LetterboxCase& c = GetParam();
  plan.SetKeepAspect(c.keepAspect);
  plan.resize(c.widget);
  ExpectShownAt(plan.ObjectViewRect(Object("Room")), c.room);
  const QImage image = plan.grab().toImage();
  const QPoint inside = c.room.center() + QPoint(c.room.width() / 4, 0);
  EXPECT_EQ(image.pixelColor(inside), kRoomColor);
  // Just outside the room's left and top edges: the plan's own background.
  EXPECT_EQ(image.pixelColor(c.room.left() - 3, c.room.center().y()), kPageColor);
  EXPECT_EQ(image.pixelColor(c.room.center().x(), c.room.top() - 3), kPageColor);
  if (c.keepAspect) {
    EXPECT_EQ(image.pixelColor(c.bar), kPageColor);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LetterboxTest,
    ::testing::Values(
        // Wider than the plan: bars left and right, the square plan 400 wide at x 200.
        LetterboxCase{{800, 400}, true, QRect(300, 100, 200, 200), QPoint(10, 200)},
        // Taller: bars over and under, the plan at y 200.
        LetterboxCase{{400, 800}, true, QRect(100, 300, 200, 200), QPoint(200, 10)},
        // Half the size, still centred.
        LetterboxCase{{400, 200}, true, QRect(150, 50, 100, 100), QPoint(5, 100)},
        // The default stretches the plan over the widget.
        LetterboxCase{{800, 400}, false, QRect(200, 100, 400, 200), QPoint()}));

// ---- zoom ----

struct WheelCase {
  double from;  // the zoom before the wheel turns
  QPointF at;
  int notches;
  double zoom;
};

class WheelZoomTest : public ViewerTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelZoomTest, KeepsThePointUnderThePointer) {
  const WheelCase& c = GetParam();
  plan.SetKeepAspect(true);
  plan.SetZoomPanEnabled(true);
  plan.SetZoom(c.from, QPointF(300, 250));
  const QPointF before = PlanPointAt(c.at);
  Wheel(c.at, c.notches);
  EXPECT_NEAR(plan.Zoom(), c.zoom, 1e-9);
  const QPointF after = PlanPointAt(c.at);
  EXPECT_NEAR(after.x(), before.x(), 0.5);
  EXPECT_NEAR(after.y(), before.y(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Steps, WheelZoomTest,
                         ::testing::Values(WheelCase{2.5, {350, 150}, 1, 3.125},
                                           WheelCase{3, {450, 300}, 2, 4.6875},
                                           WheelCase{4, {300, 250}, -1, 3.2},
                                           WheelCase{8, {100, 390}, 3, 15.625}));

// While the zoomed plan is narrower than the widget it stays centred across; down the
// plan, which overflows, the point under the pointer stays.
TEST_F(ViewerTest, WheelKeepsNarrowPlanCentred) {
  plan.SetKeepAspect(true);
  plan.SetZoomPanEnabled(true);
  const QPointF before = PlanPointAt(QPointF(350, 150));
  Wheel(QPointF(350, 150), 1);
  EXPECT_LE((QRect(QPoint(), plan.Document().PixelSize()).center() +
             (plan.ObjectViewRect(Object("Room")).topLeft() - Object("Room")->GetBoundsRect().topLeft()) -
             plan.rect().center()).x(), 1);
  EXPECT_NEAR(PlanPointAt(QPointF(350, 150)).y(), before.y(), 0.5);
}

TEST_F(ViewerTest, WheelZoomIsBoundedAndOffWithoutZoomPan) {
  plan.SetKeepAspect(true);
  Wheel(QPointF(400, 200), 3);
  EXPECT_EQ(plan.Zoom(), 1.0);  // the wheel is the host's until zoom/pan is on
  plan.SetZoomPanEnabled(true);
  Wheel(QPointF(400, 200), 40);
  EXPECT_EQ(plan.Zoom(), 64.0);
  Wheel(QPointF(400, 200), -80);
  EXPECT_EQ(plan.Zoom(), 1.0 / 8);
  // Zoomed out, the plan stays centred whatever the anchor.
  EXPECT_LE((Centre("Room") - plan.rect().center()).manhattanLength(), 2);
}

TEST_F(ViewerTest, FitRestoresTheWholePlanAfterZoomAndPan) {
  plan.SetViewerMode(true);
  const QRect fitted = plan.ObjectViewRect(Object("Room"));
  plan.SetZoom(3, QPointF(600, 300));
  QTest::mousePress(&plan, Qt::LeftButton, {}, QPoint(400, 200));
  QTest::mouseMove(&plan, QPoint(450, 240));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, QPoint(450, 240));
  ASSERT_NE(plan.ObjectViewRect(Object("Room")), fitted);
  plan.Fit();
  EXPECT_EQ(plan.Zoom(), 1.0);
  EXPECT_EQ(plan.ObjectViewRect(Object("Room")), fitted);
}

// ---- pan ----

TEST_F(ViewerTest, DragPansWithinBoundsAndIsNoClick) {
  plan.SetViewerMode(true);
  plan.SetZoom(3);
  QSignalSpy clicked(&plan, &TMolvexPlan::ObjectClicked);
  const QRect before = plan.ObjectViewRect(Object("Room"));
  const QPoint from = Centre("Room") + QPoint(60, 0);
  QTest::mousePress(&plan, Qt::LeftButton, {}, from);
  QTest::mouseMove(&plan, from + QPoint(15, 10));
  QTest::mouseMove(&plan, from + QPoint(30, 20));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, from + QPoint(30, 20));
  EXPECT_EQ(plan.ObjectViewRect(Object("Room")), before.translated(30, 20));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(clicked.count(), 0);

  // A far drag stops where the plan's edge meets the widget's.
  QTest::mousePress(&plan, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseMove(&plan, QPoint(790, 395));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, QPoint(790, 395));
  // The plan is 1200 x 1200 at zoom 3: its top-left corner stops at the widget's.
  EXPECT_EQ(plan.ObjectViewRect(Object("Room")), Object("Room")->GetBoundsRect());

  // A press that moves a pixel or two is still a click.
  const QPoint room(350, 350);
  QTest::mousePress(&plan, Qt::LeftButton, {}, room);
  QTest::mouseMove(&plan, room + QPoint(2, 1));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, room + QPoint(2, 1));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], Object("Room"));
  EXPECT_EQ(clicked.count(), 1);
}

// The areas the document invalidates are repainted where the view shows them.
TEST_F(ViewerTest, InvalidatedAreaIsRepaintedWhereItIsShown) {
  struct PaintSpy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } spy;
  plan.SetViewerMode(true);
  plan.SetZoom(1.5);
  QCoreApplication::processEvents();
  plan.installEventFilter(&spy);
  TPlanObject* sensor = Object("Sensor");
  const QRect shown = plan.ObjectViewRect(sensor) & plan.rect();
  ASSERT_FALSE(shown.isEmpty());
  // Where the document has the sensor is inside the widget too, elsewhere.
  ASSERT_TRUE(plan.rect().contains(sensor->GetBoundsRect()));
  ASSERT_FALSE(shown.intersects(sensor->GetBoundsRect()));
  plan.Invalidate(sensor->GetBoundsRect());
  QCoreApplication::processEvents();
  EXPECT_TRUE(spy.painted.contains(shown));
  EXPECT_FALSE(spy.painted.intersects(sensor->GetBoundsRect()));
}

// ---- hitting through the view ----

struct ZoomClickCase {
  double zoom;
  QPointF anchor;
  const char* target;
};

class ZoomedClickTest : public ViewerTest, public ::testing::WithParamInterface<ZoomClickCase> {};

TEST_P(ZoomedClickTest, ClickHitsTheObjectUnderThePointer) {
  const ZoomClickCase& c = GetParam();
  plan.SetViewerMode(true);
  plan.SetZoom(c.zoom, c.anchor);
  const QPoint at = Centre(c.target);
  ASSERT_TRUE(plan.rect().contains(at));
  QTest::mouseClick(&plan, Qt::LeftButton, {}, at);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], Object(c.target));
  // What is painted there is the object, however big the zoomed plan is.
  if (QByteArray(c.target) == "Sensor") {
    EXPECT_EQ(PixelAt(at), kSensorColor);
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedClickTest,
                         ::testing::Values(ZoomClickCase{1, {}, "Sensor"},
                                           ZoomClickCase{2.5, {350, 120}, "Sensor"},
                                           ZoomClickCase{4, {400, 250}, "Sensor"},
                                           ZoomClickCase{64, {}, "Sensor"},
                                           ZoomClickCase{0.5, {}, "Lamp"},
                                           ZoomClickCase{3, {560, 40}, "Lamp"}));

TEST_F(ViewerTest, ZoomToObjectCentresAndFillsMostOfTheWidget) {
  plan.SetKeepAspect(true);
  EXPECT_FALSE(plan.ZoomToObject(nullptr));
  ASSERT_TRUE(plan.ZoomToObject(Object("Sensor")));
  const QRect sensor = plan.ObjectViewRect(Object("Sensor"));
  EXPECT_LE((sensor.center() - plan.rect().center()).manhattanLength(), 2);
  // The sensor is square; the widget's height limits it.
  EXPECT_NEAR(sensor.height(), 0.8 * plan.height(), 3);
  EXPECT_NEAR(plan.Zoom(), 8.0, 0.3);  // 40 of 400 units shown 320 of 400 pixels high
}

TEST_F(ViewerTest, ShowObjectShowsItsLayerAndZoomsToIt) {
  plan.SetViewerMode(true);
  TPlanLayer* ground = plan.Layers().Layers(0);
  TPlanLayer* top = plan.Layers().Layers(1);
  ground->SetVisible(false);
  QString error;
  ASSERT_TRUE(plan.ShowObject(TObjectKey::ById(2), &error)) << error.toStdString();
  EXPECT_TRUE(ground->Visible());
  EXPECT_LE((Centre("Sensor") - plan.rect().center()).manhattanLength(), 2);
  EXPECT_GT(plan.Zoom(), 4.0);
  // Near the plan's corner the pan stops at the edge, the lamp still in sight.
  top->SetVisible(false);
  ASSERT_TRUE(plan.ShowObject("lamp", &error)) << error.toStdString();
  EXPECT_TRUE(top->Visible());
  EXPECT_TRUE(plan.rect().contains(plan.ObjectViewRect(Object("Lamp"))));

  EXPECT_FALSE(plan.ShowObject("Nothing", &error));
  EXPECT_EQ(error, "No object with name 'Nothing'");
  EXPECT_FALSE(plan.ShowObject(TObjectKey::ById(99), &error));
  EXPECT_EQ(error, "No object with ID 99");
  EXPECT_FALSE(plan.ShowObject("Nothing"));  // no message wanted
}

// ---- clicks that keep the plan ----

class KeepOrderTest : public ViewerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeepOrderTest, ReadOnlyClickOnTheRoom) {
  const bool keep = GetParam();
  plan.resize(400, 400);  // plan units are pixels
  plan.SetReadOnly(true);
  if (keep) plan.SetOptions(plan.Options() | poKeepOrderOnClick);
  const QByteArray script = plan.PlanScriptText();
  QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(120, 200));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], Object("Room"));
  EXPECT_EQ(plan.ActiveObject(), Object("Room"));
  EXPECT_EQ(plan.PlanScriptText() == script, keep);
  // The room came to the front unless the order is kept.
  QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(200, 200));
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1], Object(keep ? "Sensor" : "Room"));
  if (keep) {
    EXPECT_EQ(plan.PlanScriptText(), script);
  }
}

INSTANTIATE_TEST_SUITE_P(Option, KeepOrderTest, ::testing::Bool());

TEST_F(ViewerTest, KeepOrderStopsReadOnlyDrags) {
  plan.resize(400, 400);
  plan.SetReadOnly(true);
  plan.SetOptions(plan.Options() | poKeepOrderOnClick);
  const QByteArray script = plan.PlanScriptText();
  QTest::mousePress(&plan, Qt::LeftButton, {}, QPoint(120, 200));
  QTest::mouseMove(&plan, QPoint(160, 240));
  QTest::mouseMove(&plan, QPoint(200, 260));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, QPoint(200, 260));
  EXPECT_EQ(plan.PlanScriptText(), script);
}

// ---- hits on every layer ----

struct LayerHitCase {
  bool allLayers;
  int current;         // index of the current layer
  bool topVisible;     // the second layer shown
  QPoint at;           // plan units = pixels
  const char* expect;  // null for no hit
};

class AllLayersTest : public ViewerTest, public ::testing::WithParamInterface<LayerHitCase> {};

TEST_P(AllLayersTest, PressFindsTheTopmostDrawnObject) {
  const LayerHitCase& c = GetParam();
  plan.resize(400, 400);
  plan.SetCurrentLayer(plan.Layers().Layers(c.current));
  plan.Layers().Layers(1)->SetVisible(c.topVisible);
  if (c.allLayers) plan.SetOptions(plan.Options() | poHitAllLayers);
  QTest::mouseMove(&plan, QPoint(0, 0));  // a move to where the pointer is goes unseen
  QTest::mouseMove(&plan, c.at);
  TPlanObject* expected = c.expect ? Object(c.expect) : nullptr;
  EXPECT_EQ(plan.HoverObject(), expected);
  QTest::mouseClick(&plan, Qt::LeftButton, {}, c.at);
  EXPECT_EQ(clicks.empty() ? nullptr : clicks[0], expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, AllLayersTest,
    ::testing::Values(
        // The lamp lies on the second layer only.
        LayerHitCase{true, 0, true, {350, 50}, "Lamp"},
        LayerHitCase{false, 0, true, {350, 50}, nullptr},
        LayerHitCase{true, 0, false, {350, 50}, nullptr},
        // Floor and rug overlap; the current layer is drawn on top.
        LayerHitCase{true, 0, true, {50, 350}, "Floor"},
        LayerHitCase{true, 1, true, {50, 350}, "Rug"},
        LayerHitCase{true, 1, false, {50, 350}, "Floor"},
        LayerHitCase{false, 1, true, {200, 200}, nullptr},
        LayerHitCase{true, 1, true, {200, 200}, "Sensor"}));

// What is hit is what is seen: hits on every layer leave the drawing as it is (the current
// layer on top), and the press finds what is drawn there.
TEST_F(ViewerTest, HitsOnEveryLayerFindWhatIsDrawnOnTop) {
  plan.resize(400, 400);
  TBrush red = Object("Floor")->Brush(), blue = red;
  red.color = 0x0000FF;
  red.style = bsSolid;
  blue.color = 0xFF0000;
  blue.style = bsSolid;
  Object("Floor")->SetBrush(red);
  Object("Rug")->SetBrush(blue);
  plan.SetOptions(plan.Options() | poHitAllLayers);
  for (int current : {0, 1}) {
    plan.SetCurrentLayer(plan.Layers().Layers(current));
    const QColor shown(plan.RenderImage().pixel(50, 350));
    EXPECT_EQ(shown, current == 0 ? QColor(Qt::red) : QColor(Qt::blue));
    clicks.clear();
    QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(50, 350));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], Object(shown == QColor(Qt::red) ? "Floor" : "Rug"));
  }
}

// A monitoring host's read-only click, through the window system and the host signal: an
// object of a layer that is not current answers, and the plan script stays as it was.
TEST_F(ViewerTest, ViewerModeClickOnALayerNotCurrentReachesTheHostAndKeepsTheScript) {
  plan.SetViewerMode(true);
  plan.SetCurrentLayer(plan.Layers().Layers(0));
  const QByteArray script = plan.PlanScriptText();
  std::vector<TPlanObject*> heard;
  QObject::connect(&plan, &TMolvexPlan::objectClicked, [&](TPlanObject* o) { heard.push_back(o); });
  // The room's middle is the sensor's; the room is clicked near its corner.
  for (const char* name : {"Lamp", "Room", "Sensor"}) {
    const QRect at = plan.ObjectViewRect(Object(name));
    QTest::mouseClick(&plan, Qt::LeftButton, {}, name == std::string("Room") ? at.topLeft() + QPoint(12, 12) : at.center());
  }
  EXPECT_EQ(heard, (std::vector<TPlanObject*>{Object("Lamp"), Object("Room"), Object("Sensor")}));
  EXPECT_EQ(plan.PlanScriptText(), script);
}

// ---- viewer mode as a whole, and the defaults ----

TEST_F(ViewerTest, ViewerModeOnAndOffAgain) {
  const TPlanOptions options = plan.Options();
  plan.SetViewerMode(true);
  EXPECT_TRUE(plan.ViewerMode());
  EXPECT_TRUE(plan.ReadOnly());
  EXPECT_TRUE(plan.HasOption(poKeepOrderOnClick));
  EXPECT_TRUE(plan.HasOption(poHitAllLayers));
  EXPECT_TRUE(plan.KeepAspect());
  EXPECT_TRUE(plan.ZoomPanEnabled());
  EXPECT_EQ(plan.Document().PixelSize(), QSize(400, 400));
  plan.SetZoom(5);
  plan.SetViewerMode(false);
  EXPECT_FALSE(plan.ViewerMode());
  EXPECT_FALSE(plan.ReadOnly());
  EXPECT_EQ(plan.Options(), options);
  EXPECT_FALSE(plan.KeepAspect());
  EXPECT_FALSE(plan.ZoomPanEnabled());
  EXPECT_EQ(plan.Zoom(), 1.0);
  EXPECT_EQ(plan.Document().PixelSize(), plan.size());
  EXPECT_EQ(plan.ObjectViewRect(Object("Room")), Object("Room")->GetBoundsRect());
}

TEST_F(ViewerTest, ResizedViewerKeepsThePlanFitted) {
  plan.SetViewerMode(true);
  plan.resize(400, 800);
  ExpectShownAt(plan.ObjectViewRect(Object("Room")), QRect(100, 300, 200, 200));
  QTest::mouseClick(&plan, Qt::LeftButton, {}, Centre("Sensor"));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], Object("Sensor"));
}

TEST_F(ViewerTest, ViewOfAnotherDocumentStaysStretched) {
  TMolvexPlan second;
  second.resize(400, 200);
  second.SetDocument(&plan.Document());
  second.SetViewerMode(true);
  EXPECT_FALSE(second.ZoomToObject(Object("Room")));
  second.SetZoom(4);
  EXPECT_EQ(second.Zoom(), 1.0);
  EXPECT_EQ(plan.Document().PixelSize(), plan.size());  // the owner's layout is its own
  ExpectShownAt(second.ObjectViewRect(Object("Room")), QRect(100, 50, 200, 100));
  EXPECT_FALSE(second.grab().toImage().isNull());
  second.SetDocument(nullptr);  // its own again, laid out as viewer mode asks
  EXPECT_EQ(second.Document().PixelSize(),
            QSize(second.ScaleX(), second.ScaleY()).scaled(second.size(), Qt::KeepAspectRatio));
}

TEST_F(ViewerTest, EditorClickStillSelectsAndBringsToFront) {
  plan.resize(400, 400);
  QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(120, 200));
  EXPECT_EQ(plan.ActiveObject(), Object("Room"));
  const QList<TPlanObject*>& ground = plan.Layers().Layers(0)->ObjectList();
  EXPECT_EQ(ground.last(), Object("Room"));
  // A drag still moves the selection: no pan without zoom/pan.
  const int left = Object("Room")->GetBoundsRect().left();
  QTest::mousePress(&plan, Qt::LeftButton, {}, QPoint(120, 200));
  QTest::mouseMove(&plan, QPoint(140, 200));
  QTest::mouseMove(&plan, QPoint(160, 200));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, QPoint(160, 200));
  EXPECT_EQ(Object("Room")->GetBoundsRect().left(), left + 40);
}

}  // namespace
}  // namespace molvex::test
