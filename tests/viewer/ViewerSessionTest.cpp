// The session on a real plan widget in-process: pointer clicks and hovers become events.

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <molvex/MolvexPlan.h>

#include "viewer/ViewerRun.h"
#include "viewer/ViewerSession.h"

using namespace molvex;
using namespace molvex::viewer;

namespace {

// Gives each test a fresh plan and session and records what the session emits. FPlan is declared
// before FSession because the session is built on a pointer to it and must be destroyed first.
class ViewerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same size as the plan's 500 by 400 scale, so the tests can use plan coordinates as
    // widget positions.
    FPlan.resize(500, 400);
    FPlan.ParsePlanText(molvex::test::kViewerPlan);
    FPlan.show();
    // Both lists grow together, so FTargets[i] is the receiver of FEvents[i].
    QObject::connect(&FSession, &TViewerSession::Event, [this](int target, const QByteArray& line) {
      FTargets.append(target);
      FEvents.append(QJsonDocument::fromJson(line).object());
    });
  }

  TMolvexPlan FPlan;
  TViewerSession FSession{&FPlan};
  QList<int> FTargets;
  QList<QJsonObject> FEvents;
};

}  // namespace

TEST_F(ViewerSession, AClickOnAnObjectTellsEveryoneWhatItIs) {
  // Inside Desk, which spans 10 to 200 across and 10 to 150 down.
  QTest::mouseClick(&FPlan, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
  QList<QJsonObject> clicks;
  for (qsizetype i = 0; i < FEvents.size(); ++i)
    if (FEvents[i].value("event") == "click") {
      clicks.append(FEvents[i]);
      EXPECT_EQ(FTargets[i], TViewerSession::kEveryone);
    }
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0].value("name").toString(), "Desk");
  EXPECT_EQ(clicks[0].value("id").toInt(), 200);
  EXPECT_EQ(clicks[0].value("layer").toString(), "Main");
  EXPECT_EQ(clicks[0].value("kind").toString(), "Box");
}

TEST_F(ViewerSession, HoverNamesTheObjectAndThenNothing) {
  QTest::mouseMove(&FPlan, QPoint(100, 80));
  // Clear of both Desk and the Wall line at y 390, so the hover ends with a null name.
  QTest::mouseMove(&FPlan, QPoint(300, 250));
  QStringList hovers;
  for (const QJsonObject& event : FEvents)
    if (event.value("event") == "hover")
      hovers.append(event.value("name").isNull() ? "(none)" : event.value("name").toString());
  EXPECT_EQ(hovers, (QStringList{"Desk", "(none)"}));
}

TEST_F(ViewerSession, ACommandsErrorGoesBackToItsSenderOnly) {
  TViewerCommand blink;
  blink.kind = TCommandKind::Blink;
  blink.object.name = "Nope";
  // Apply works at once, without the event loop, so the error can be checked on the next line.
  FSession.Apply(3, blink);
  ASSERT_EQ(FEvents.size(), 1);
  EXPECT_EQ(FTargets[0], 3);
  EXPECT_EQ(FEvents[0].value("cmd").toString(), "blink");
  blink.object.name = "Desk";
  FSession.Apply(3, blink);
  // Still one event: a command that succeeds sends no reply.
  EXPECT_EQ(FEvents.size(), 1);
}

TEST_F(ViewerSession, QueuedLinesAreAppliedInOrderOnLaterTurns) {
  FSession.HandleLine(1, "{\"cmd\":\"stop\",\"name\":\"A\"}");
  FSession.HandleLine(2, "nonsense");
  // The notice of an overlong line takes its turn in the same queue, between the lines around it.
  FSession.HandleTooLong(1, 1);
  FSession.HandleLine(1, "{\"cmd\":\"stop\",\"name\":\"B\"}");
  // Nothing is parsed or answered inside HandleLine; even the nonsense line waits for the event
  // loop.
  EXPECT_TRUE(FEvents.isEmpty());
  QCoreApplication::processEvents();
  QStringList seen;
  for (qsizetype i = 0; i < FEvents.size(); ++i)
    seen.append(QString::number(FTargets[i]) + " " + FEvents[i].value("message").toString());
  EXPECT_EQ(seen, (QStringList{"1 No object with name 'A'", "2 not JSON: illegal value at offset 1",
                               "1 line longer than 65536 bytes dropped", "1 No object with name 'B'"}));
}

TEST_F(ViewerSession, QuitStopsTheQueue) {
  int quits = 0;
  QObject::connect(&FSession, &TViewerSession::QuitRequested, [&] { ++quits; });
  FSession.HandleLine(0, "{\"cmd\":\"quit\"}");
  FSession.HandleLine(0, "{\"cmd\":\"stop\",\"name\":\"A\"}");
  QCoreApplication::processEvents();
  EXPECT_EQ(quits, 1);
  // Had the stop after quit been applied, its unknown object A would have produced an error event
  // here.
  EXPECT_TRUE(FEvents.isEmpty());
}
