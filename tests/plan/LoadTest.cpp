// Load, the non-throwing read a host uses: every failure gives LoadFromFile's message (or
// the editor's for a file that is no plan) and keeps the plan shown; a success signals
// planLoaded.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "PlanFixture.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Compares Load, which returns a flag and an error text, with LoadFromFile, which throws, on files
// written to a temporary folder. SetUp puts a known plan in place, keeps its text in shown and
// counts planLoaded in loaded. Failed loads must leave both as they were, and since LoadFromFile
// may replace the plan, the failure test restores them after each case.
class LoadTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    QObject::connect(&plan, &TMolvexPlan::planLoaded, [this] { ++loaded; });
    plan.ParsePlan(Lines({"Scale 500,400", "NewLayer Ground,1,0", "Object Box", "  Name=House", "  X1=10",
                          "  Y1=10", "  X2=90", "  Y2=90", "End"}));
    // Taken from the plan's own writer instead of the input lines, so later comparisons are like
    // with like and the text can be parsed back.
    shown = plan.PlanScriptText();
  }
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  QTemporaryDir dir;
  QByteArray shown;
  int loaded = 0;
};

TEST_F(LoadTest, AFailedLoadKeepsThePlanAndSaysWhatLoadFromFileSays) {
  const struct Case {
    const char* name;
    // A function, so that the file is written, and the cancelling hook armed, when the case runs;
    // armed earlier, the hook would be in force for the other cases too.
    std::function<QString()> file;
    const char* message;
    bool loadFromFileRaises;  // else it reads the file as an empty plan
  } cases[] = {
      {"missing", [this] { return dir.filePath("none.pln"); }, "not found", true},
      {"a folder", [this] { return dir.path(); }, "not a regular file", true},
      {"no plan command", [this] { return Write("picture.pln", "\x89PNG\r\n\x1a\n...."); },
       "is not a plan file: none of its lines is a plan command", false},
      {"property lines only", [this] { return Write("props.pln", "Name=L1\r\nX1=10\r\n"); },
       "is not a plan file", false},
      {"an unknown object kind",
       [this] { return Write("kind.pln", "Object Line\r\n  X1=1\r\nEnd\r\nObject NoSuchKind\r\nEnd\r\n"); },
       "Unknown plan object", true},
      {"a cancelled read",
       [this] {
         plan.OnParseProgress = [](TMolvexPlan* p, int) { p->CancelReading(); };
         return Write("cancel.pln", "Object Line\r\n  X1=1\r\nEnd\r\nObject Line\r\n  X1=2\r\nEnd\r\n");
       },
       "cancelled", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = c.file();
    QString error;
    EXPECT_FALSE(plan.Load(file, &error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << error.toStdString();
    EXPECT_EQ(plan.PlanScriptText(), shown);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(plan.Load(file));  // no message wanted

    QString raised;
    try {
      plan.LoadFromFile(file);
    } catch (const std::exception& e) {
      raised = QString::fromUtf8(e.what());
    }
    if (c.loadFromFileRaises) {
      // The whole text has to match here; the message checked above is just a fragment of it.
      EXPECT_EQ(raised, error);
    } else {
      EXPECT_TRUE(raised.isEmpty());
      EXPECT_EQ(plan.ObjectCount(), 0);
    }
    // The order matters: with the cancelling hook still armed, parsing shown could be cancelled as
    // well. The count is cleared because LoadFromFile signals too when it succeeds.
    plan.OnParseProgress = nullptr;
    plan.ParsePlanText(shown);
    loaded = 0;
  }
}

TEST_F(LoadTest, ASuccessfulLoadReplacesThePlanAndSignalsOnce) {
  const struct Case {
    const char* name;
    QByteArray bytes;
    int objects;
  } cases[] = {
      {"a plan", "Scale 500,400\r\nObject Line\r\n  X1=1\r\nEnd\r\nObject Box\r\nEnd\r\n", 2},
      {"an empty file", "", 0},
      {"blank lines", "\r\n  \r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loaded = 0;
    // A marker that shows a successful Load doesn't write to the error text.
    QString error = "untouched";
    EXPECT_TRUE(plan.Load(Write("good.pln", c.bytes), &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(plan.ObjectCount(), c.objects);
    EXPECT_EQ(loaded, 1);
    plan.LoadFromFile(dir.filePath("good.pln"));
    EXPECT_EQ(loaded, 2);
  }
}

// The listener's exception goes to handlerFailed, with planLoaded named in the message, and Load
// still returns true, since the plan itself was read.
TEST_F(LoadTest, AThrowingPlanLoadedListenerLeavesLoadTrue) {
  std::vector<QString> failures;
  QObject::connect(&plan, &TMolvexPlan::planLoaded, [] { throw std::runtime_error("listener"); });
  QObject::connect(&plan, &TMolvexPlan::handlerFailed, [&](const QString& m) { failures.push_back(m); });
  EXPECT_TRUE(plan.Load(Write("good.pln", "Object Line\r\nEnd\r\n")));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].contains("planLoaded"));
}

}  // namespace
}  // namespace molvex::test
