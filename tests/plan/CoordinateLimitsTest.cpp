// Plan coordinates are 32-bit: moving, resizing or cloning an object at their limits
// stops there rather than wrapping to the far end (which was also undefined behaviour).

#include <climits>
#include <string>
#include <vector>

#include "plan/PlanFixture.h"
#include "plan_objects/PlanObjects.h"

namespace molvex::test {
namespace {

struct KindCase {
  const char* Kind;
  // The object's coordinate lines; every value is within 8 of a limit.
  const char* Lines;
};

const KindCase kKinds[] = {
    {"Line", "  X1=2147483640\r\n  Y1=-2147483641\r\n  X2=2147483645\r\n  Y2=-2147483646\r\n"},
    {"Box", "  X1=2147483640\r\n  Y1=-2147483641\r\n  X2=2147483645\r\n  Y2=-2147483646\r\n"},
    {"Ellipse", "  X1=2147483640\r\n  Y1=-2147483641\r\n  X2=2147483645\r\n  Y2=-2147483646\r\n"},
    {"Text", "  X1=2147483640\r\n  Y1=-2147483641\r\n  X2=2147483645\r\n  Y2=-2147483646\r\n  Caption=A\r\n"},
    {"Circle", "  X=2147483640\r\n  Y=-2147483641\r\n  Radius=5\r\n"},
    {"Polygon", "  X1=2147483640\r\n  Y1=-2147483641\r\n  X2=2147483645\r\n  Y2=-2147483646\r\n"
                "  X3=2147483641\r\n  Y3=-2147483640\r\n"},
};

// Each value either moved by `delta` or stopped at the limit on the side it moved to.
void ExpectMovedOrStopped(const std::vector<int>& before, const std::vector<int>& after,
                          const std::vector<long long>& deltas) {
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE("value " + std::to_string(i));
    const long long wanted = std::clamp<long long>(before[i] + deltas[i], INT_MIN, INT_MAX);
    EXPECT_EQ(after[i], wanted);
  }
}

class CoordinateLimitsTest : public PlanTest {
 protected:
  TPlanObject* Read(const KindCase& kind) {
    plan.ClearPlan();
    plan.ParsePlanText("NewLayer Default,1,0\r\nObject " + QByteArray(kind.Kind) +
                       "\r\n  Name=O\r\n  Layer=0\r\n" + QByteArray(kind.Lines) + "End\r\n");
    return plan.FindObjectByName("O");
  }
};

// Moves of +100 in X and -100 in Y push every value past a limit for one of the axes:
// X values are near the top, Y values near the bottom.
TEST_F(CoordinateLimitsTest, MovesAndClonesStopAtTheLimits) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.Kind);
    TPlanObject* object = Read(kind);
    ASSERT_NE(object, nullptr);
    const std::vector<int> start = object->GetGeometry();
    // Circles keep their radius; everything else is points in X, Y order.
    std::vector<long long> moveDeltas, cloneDeltas;
    for (size_t i = 0; i < start.size(); ++i) {
      const bool radius = std::string(kind.Kind) == "Circle" && i == 2;
      moveDeltas.push_back(radius ? 0 : (i % 2 == 0 ? 100 : -100));
      cloneDeltas.push_back(radius ? 0 : 4);
    }
    object->MoveBy(100, -100);
    ExpectMovedOrStopped(start, object->GetGeometry(), moveDeltas);

    // Back to the file's values; the clone's offset goes up and to the right, into the
    // top of X.
    object->SetGeometry(start);
    TPlanObject* copy = object->Clone(nullptr);
    ExpectMovedOrStopped(start, copy->GetGeometry(), cloneDeltas);
  }
}

// A handle resize adds to the far corner (a circle's radius), which stops at the limit too.
TEST_F(CoordinateLimitsTest, ResizesStopAtTheLimits) {
  for (const KindCase& kind : kKinds) {
    if (std::string(kind.Kind) == "Polygon") continue;  // points are dragged, not resized
    SCOPED_TRACE(kind.Kind);
    TPlanObject* object = Read(kind);
    ASSERT_NE(object, nullptr);
    const std::vector<int> start = object->GetGeometry();
    object->ResizeBy(INT_MAX, INT_MIN);
    const std::vector<int> after = object->GetGeometry();
    ASSERT_EQ(after.size(), start.size());
    if (std::string(kind.Kind) == "Circle") {
      EXPECT_EQ(after[2], INT_MAX);
    } else {
      EXPECT_EQ(after[2], INT_MAX);  // X2
      EXPECT_EQ(after[3], INT_MIN);  // Y2
      EXPECT_EQ(after[0], start[0]);
    }
  }
}

}  // namespace
}  // namespace molvex::test
