// Objects take the document as their owner like a plan control; anything else that
// hands out no plan context is refused with the control's message.

#include <QTimer>

#include "plan_document/DocumentFixture.h"
#include "plan_objects/PlanObjects.h"

namespace molvex::test {
namespace {

TEST_F(DocumentTest, AnObjectMadeWithTheDocumentBelongsToIt) {
  auto* box = new TPlanBox(&doc);
  EXPECT_EQ(box->Plan(), static_cast<TPlanContext*>(&doc));
  EXPECT_EQ(DocumentOf(box), &doc);
  EXPECT_EQ(box->Layer(), doc.CurrentLayer());
  EXPECT_EQ(box->Pen().color, doc.Pen().color);
  box->Delete();
}

TEST(DocumentOwnerRefusal, OwnersWithoutAPlanAreRefused) {
  QObject plain;
  QTimer timer;
  for (QObject* owner : {static_cast<QObject*>(nullptr), &plain, static_cast<QObject*>(&timer)}) {
    try {
      new TPlanBox(owner);
      ADD_FAILURE() << "an owner without a plan was taken";
    } catch (const EMolvexPlanException& e) {
      EXPECT_STREQ(e.what(), "Plan object owner is not TMolvexPlan");
    }
  }
}

}  // namespace
}  // namespace molvex::test
