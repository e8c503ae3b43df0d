// The plan as a document: defaults, clearing, layers, look-ups, selection, settings.

#include <gtest/gtest.h>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Uses a plain TMolvexPlan instead of the fixture's plan, whose scale is already 500 by 400 and
// would hide the starting value of 0. A new plan has one layer from the start, so there is a
// current layer before any script is read.
TEST(PlanDefaults, NewControlHoldsAnEmptyPlan) {
  TMolvexPlan plan;
  ASSERT_EQ(plan.Layers().Count(), 1);
  const TPlanLayer* layer = plan.Layers()[0];
  EXPECT_EQ(layer->Name(), "Default");
  EXPECT_EQ(layer->Index(), 0);
  EXPECT_TRUE(layer->Visible());
  EXPECT_FALSE(layer->ReadOnly());
  EXPECT_EQ(plan.CurrentLayer(), layer);
  EXPECT_EQ(plan.ObjectCount(), 0);
  EXPECT_EQ(plan.Options(), poAutoAnimate | poSavePictures | poSaveStandardPictures);
  EXPECT_EQ(plan.SelectColor(), 0xC0C0C0);
  EXPECT_EQ(plan.ScaleX(), 0);
  EXPECT_EQ(plan.Pen().color, 0xFFFFFF);
  EXPECT_EQ(plan.Pen().width, 1);
  EXPECT_EQ(plan.Brush().color, 0x000000);
  EXPECT_EQ(plan.Brush().style, bsSolid);
  EXPECT_EQ(plan.Font().color, 0xFFFFFF);
  EXPECT_EQ(plan.PrintMargins(), QMargins(50, 50, 50, 50));
}

TEST(PlanDefaults, NewControlWritesFiveLines) {
  TMolvexPlan plan;
  // The order is part of the expectation: settings first, then the layer. Colours with a name are
  // written by that name, 0xFFFFFF as White and 0 as Black. The two numbers after the layer's name
  // are its visible and read-only flags, so a visible, writable layer gives 1,0.
  EXPECT_EQ(plan.PlanStrings(), Lines({"Scale 0,0", "SetPenColor White", "SetBrushColor Black",
                                       "SetLineWidth 1", "NewLayer Default,1,0"}));
}

using PlanDocumentTest = PlanTest;

// Clearing splits the plan's state in two: layers, objects and both lists of standard images go,
// while the scale and the pen stay. Clearing still leaves one layer named Default, and the current
// layer must point at it, not at a layer that has gone.
TEST_F(PlanDocumentTest, ClearPlanKeepsSettings) {
  AddLine(1, 2, 3, 4);
  plan.Layers().Add("Extra");
  plan.AddStandardPicture("Tree", Picture());
  plan.AddStandardAniGif("Tree", Picture());
  TPen pen = plan.Pen();
  pen.color = 0x0000FF;
  plan.SetPen(pen);
  plan.ClearPlan();
  ASSERT_EQ(plan.Layers().Count(), 1);
  EXPECT_EQ(plan.Layers()[0]->Name(), "Default");
  EXPECT_EQ(plan.CurrentLayer(), plan.Layers()[0]);
  EXPECT_EQ(plan.ObjectCount(), 0);
  EXPECT_EQ(plan.StandardPictureCount(), 0);
  EXPECT_EQ(plan.StandardAniGifCount(), 0);
  EXPECT_EQ(plan.ScaleX(), 500);
  EXPECT_EQ(plan.ScaleY(), 400);
  EXPECT_EQ(plan.Pen().color, 0x0000FF);
}

TEST_F(PlanDocumentTest, DeletingALayerRenumbersTheRest) {
  plan.Layers().Add("Second");
  plan.Layers().Add("Third");
  AddLine(0, 0, 1, 1);
  plan.Layers().Delete(1);
  ASSERT_EQ(plan.Layers().Count(), 2);
  EXPECT_EQ(plan.Layers()[1]->Name(), "Third");
  // Third moves from position 2 to 1 and its stored index must follow, because a Layer= line in a
  // script names a layer by this number.
  EXPECT_EQ(plan.Layers()[1]->Index(), 1);
  EXPECT_EQ(plan.Layers().IndexOf("THIRD"), 1);
  EXPECT_EQ(plan.Layers().Find("third"), plan.Layers()[1]);
  EXPECT_EQ(plan.Layers().Find("Second"), nullptr);
}

// A layer's objects go with it wherever their parents and children are listed: a child
// listed in the layer leaves a parent listed elsewhere, and a parent takes its children
// out of the other layer's list.
TEST_F(PlanDocumentTest, DeletingALayerDeletesItsObjectsWhereverTheirFamiliesAreListed) {
  // P, PA and QA are in layer 0; PB, Q and L are in layer 1. PA, PB and Q are children of P, and
  // QA is a child of Q, so the parent links cross between the layers in both directions.
  const QByteArray script =
      "NewLayer A,1,0\r\nNewLayer B,1,0\r\n"
      "Object Composite\r\n  Name=P\r\n  Layer=0\r\n"
      "  Object Line\r\n    Name=PA\r\n    Layer=0\r\n  End\r\n"
      "  Object Line\r\n    Name=PB\r\n    Layer=1\r\n  End\r\n"
      "  Object Composite\r\n    Name=Q\r\n    Layer=1\r\n"
      "    Object Line\r\n      Name=QA\r\n      Layer=0\r\n    End\r\n"
      "  End\r\nEnd\r\n"
      "Object Line\r\n  Name=L\r\n  Layer=1\r\nEnd\r\n";
  const auto names = [](const TPlanLayer* layer) {
    std::vector<QByteArray> listed;
    for (const TPlanObject* object : layer->ObjectList()) listed.push_back(object->Name());
    return listed;
  };
  plan.ParsePlanText(script);
  ASSERT_EQ(names(plan.Layers()[1]), (std::vector<QByteArray>{"PB", "Q", "L"}));
  plan.Layers().Delete(1);
  // Of the six objects PB, Q and L go with their layer, and QA goes with its parent Q although it
  // is listed in layer 0. That leaves P and PA, and P must no longer count PB and Q among its
  // children.
  EXPECT_EQ(plan.ObjectCount(), 2);
  EXPECT_EQ(names(plan.Layers()[0]), (std::vector<QByteArray>{"P", "PA"}));
  ASSERT_EQ(plan.Layers()[0]->Objects(0)->ChildCount(), 1);
  EXPECT_EQ(plan.Layers()[0]->Objects(0)->GetChild(0)->Name(), "PA");

  // Parsing replaces what the plan held, so the second half starts again with all six objects.
  plan.ParsePlanText(script);
  plan.Layers().Delete(0);
  // P goes with layer 0 and takes its whole family along, PB and Q out of the other layer too. L
  // has no parent and stays, in a layer that has now moved from position 1 to 0.
  EXPECT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(names(plan.Layers()[0]), (std::vector<QByteArray>{"L"}));
}

TEST_F(PlanDocumentTest, DeletingTheCurrentLayerLeavesAValidCurrentLayer) {
  plan.Layers().Add("Second");
  plan.SetCurrentLayer(plan.Layers()[1]);
  // An object being drawn is not yet in a layer's list, so deleting the layer's objects does not
  // reach it. Its layer has to be changed separately, or it would still refer to the deleted one.
  plan.StartDrawNewObject(PlanClass<TPlanLine>());
  plan.Layers().Delete(1);
  EXPECT_EQ(plan.CurrentLayer(), plan.Layers()[0]);
  EXPECT_EQ(plan.NewObject()->Layer(), plan.Layers()[0]);
}

TEST_F(PlanDocumentTest, KindRegistryIgnoresCaseButNotBlanks) {
  const TPlanObjectClass* line = PlanClass<TPlanLine>();
  EXPECT_EQ(PlanObjectKinds().FindKind("line"), line);
  EXPECT_EQ(PlanObjectKinds().FindKind("LINE"), line);
  EXPECT_EQ(PlanObjectKinds().FindKind("Line"), line);
  EXPECT_EQ(PlanObjectKinds().FindKind("Lines"), nullptr);
  // The name must match in full apart from case. A trailing blank or an empty name gives null, so
  // a caller has to cut the word out cleanly before asking.
  EXPECT_EQ(PlanObjectKinds().FindKind("Line "), nullptr);
  EXPECT_EQ(PlanObjectKinds().FindKind(""), nullptr);
}

TEST_F(PlanDocumentTest, LookupsByClassNameAndID) {
  plan.Layers().Add("Second");
  TPlanLine* a = AddLine(0, 0, 1, 1, "Door");
  a->SetID(7);
  plan.SetCurrentLayer(plan.Layers()[1]);
  TPlanLine* b = AddLine(0, 0, 1, 1, "door");
  b->SetID(8);
  // Both names match without regard to case. The object in the first layer wins, although the
  // second layer is the current one.
  EXPECT_EQ(plan.FindObjectByName("DOOR"), a);
  EXPECT_EQ(plan.FindObjectByName<TPlanLine>("door"), a);
  EXPECT_EQ(plan.FindObjectByID(8), b);
  // The search must not stop at the first matching name: it passes Door with ID 7 and goes on to
  // the one with ID 8.
  EXPECT_EQ(plan.FindObjectByNameAndID("Door", 8), b);
  EXPECT_EQ(plan.FindObjectByNameAndID("Door", 9), nullptr);
  EXPECT_EQ(plan.FindObjectByName("Window"), nullptr);
  EXPECT_EQ(plan.ObjectCount(), 2);
}

TEST_F(PlanDocumentTest, SelectionListHasNoDuplicates) {
  TPlanLine* a = AddLine(0, 0, 1, 1);
  TSelectedObjectList& list = plan.SelectedObjects();
  // Add returns the position of the new entry, or -1 when the object is already listed, so a
  // refusal cannot be mistaken for position 0.
  EXPECT_EQ(list.Add(a), 0);
  EXPECT_EQ(list.Add(a), -1);
  EXPECT_EQ(list.Count(), 1);
  list.Delete(5);  // a bad position is swallowed
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(PlanDocumentTest, SelectingBringsToFrontOfCurrentLayerOnly) {
  TPlanLine* a = AddLine(0, 0, 1, 1);
  TPlanLine* b = AddLine(0, 0, 1, 1);
  a->Select();
  EXPECT_TRUE(a->Selected());
  EXPECT_EQ(plan.ActiveObject(), a);
  // The end of a layer's list is its front. Selecting moves a from position 0 to 1, which puts b
  // at 0.
  EXPECT_EQ(plan.Layers()[0]->Objects(1), a);
  EXPECT_EQ(plan.SelectedObjects().Count(), 1);

  plan.Layers().Add("Other");
  plan.SetCurrentLayer(plan.Layers()[1]);
  EXPECT_FALSE(a->Selected());            // SetCurrentLayer deselects the active object
  EXPECT_EQ(plan.ActiveObject(), a);      // which stays active
  b->Select();                            // b is not in the current layer: order unchanged
  EXPECT_EQ(plan.Layers()[0]->Objects(0), b);
}

// The plan refers to an object in four places: active, hover, last hover and the selection.
// Deletion must clear them all, or a later use would reach a freed object.
TEST_F(PlanDocumentTest, DeletingAnObjectClearsEveryReference) {
  TPlanLine* a = AddLine(0, 0, 1, 1);
  a->Select();
  plan.SetHoverObject(a);
  plan.SetLastHoverObject(a);
  a->Delete();
  EXPECT_EQ(plan.ActiveObject(), nullptr);
  EXPECT_EQ(plan.HoverObject(), nullptr);
  EXPECT_EQ(plan.LastHoverObject(), nullptr);
  EXPECT_EQ(plan.SelectedObjects().Count(), 0);
  EXPECT_EQ(plan.ObjectCount(), 0);
}

TEST_F(PlanDocumentTest, DeletingAParentDeletesChildrenInAllLayers) {
  plan.ParsePlan(Lines({"NewLayer A,1,0", "NewLayer B,1,0", "Object Line", "Object Line",
                        "Layer=1", "End", "Object Line", "End", "End", "Object Line", "End"}));
  EXPECT_EQ(plan.ObjectCount(), 4);
  TPlanObject* parent = plan.Layers()[0]->Objects(0);
  ASSERT_EQ(parent->ChildCount(), 2);
  parent->Delete();
  EXPECT_EQ(plan.ObjectCount(), 1);
  // The child with Layer=1 was the one object in this layer. It goes with its parent although the
  // parent is listed in layer 0.
  EXPECT_EQ(plan.Layers()[1]->Count(), 0);
}

// Zero and negative values are dropped without an error, so the setters cannot bring back the 0
// that a new plan starts with.
TEST_F(PlanDocumentTest, ScaleSettersIgnoreNonPositiveValues) {
  plan.SetScaleX(0);
  plan.SetScaleY(-5);
  EXPECT_EQ(plan.ScaleX(), 500);
  EXPECT_EQ(plan.ScaleY(), 400);
}

TEST_F(PlanDocumentTest, UnmatchedEndUpdateStaysAtZero) {
  plan.EndUpdate();
  // The lock is a count that stops at zero. If it fell to -1, the next BeginUpdate would only
  // bring it back to 0 and hold nothing.
  EXPECT_EQ(plan.UpdateLock(), 0);
  plan.BeginUpdate();
  plan.BeginUpdate();
  plan.EndUpdate();
  EXPECT_EQ(plan.UpdateLock(), 1);
}

TEST_F(PlanDocumentTest, AssignCopiesAPlanAndIgnoresOtherSources) {
  QObject other;
  AddLine(1, 2, 3, 4);
  plan.Assign(&other);
  EXPECT_EQ(plan.ObjectCount(), 1);

  plan.Layers().Add("Top");
  plan.SetCurrentLayer(plan.Layers()[1]);
  AddLine(5, 6, 7, 8, "Copied");
  plan.AddStandardPicture("Pic", Picture());
  // These options leave out poSaveStandardPictures, yet the copy below must have the standard
  // picture: what Assign copies does not depend on what the source is set to save.
  plan.SetOptions(poSaveBackgroundPicture);
  TMolvexPlan copy;
  copy.Assign(&plan);
  EXPECT_EQ(copy.ObjectCount(), 2);
  EXPECT_EQ(copy.ScaleX(), 500);
  EXPECT_EQ(copy.Options(), poSaveBackgroundPicture);
  EXPECT_EQ(copy.StandardPictureCount(), 1);
  // The current layer is carried over by position and must be one of the copy's own layers, not a
  // pointer into the source.
  EXPECT_EQ(copy.CurrentLayer(), copy.Layers()[1]);
  EXPECT_NE(copy.FindObjectByName("copied"), nullptr);
  EXPECT_EQ(plan.Options(), poSaveBackgroundPicture);  // the source's options come back
  plan.Assign(&plan);                                  // onto itself: nothing happens
  EXPECT_EQ(plan.ObjectCount(), 2);
}

TEST_F(PlanDocumentTest, ObjectAtHitsOnlyTheVisibleCurrentLayer) {
  TPlanLine* a = AddLine(10, 10, 100, 10);
  plan.Layers().Add("Empty");
  plan.SetPointerPos(QPoint(50, 10));
  quint8 handle = 99;
  plan.SetCurrentLayer(plan.Layers()[1]);
  EXPECT_EQ(plan.ObjectAt(handle), nullptr);
  plan.SetCurrentLayer(plan.Layers()[0]);
  EXPECT_EQ(plan.ObjectAt(handle), a);
  // Zero means the line itself was hit, away from its ends. The starting value of 99 shows that
  // the call really wrote the handle.
  EXPECT_EQ(handle, 0);
  plan.Layers()[0]->SetVisible(false);
  EXPECT_EQ(plan.ObjectAt(handle), nullptr);
}

TEST_F(PlanDocumentTest, LayerHitSkipsInvisibleReadOnlyObjects) {
  TPlanLine* lower = AddLine(10, 10, 100, 10);
  TPlanLine* upper = AddLine(10, 10, 100, 10);
  upper->SetVisible(false);
  upper->SetReadOnly(true);
  quint8 handle = 0;
  // An object is passed over when it is both hidden and read-only. Hidden alone is not enough:
  // once upper is writable again, it is hit before lower because it lies in front.
  EXPECT_EQ(plan.Layers()[0]->ObjectAt(50, 10, handle), lower);
  upper->SetReadOnly(false);
  EXPECT_EQ(plan.Layers()[0]->ObjectAt(50, 10, handle), upper);
  EXPECT_EQ(plan.Layers()[0]->ObjectAt(10, 10, handle), upper);
  EXPECT_EQ(handle, hLeft);
}

TEST_F(PlanDocumentTest, DrawingANewObjectStartsHiddenAndCancels) {
  plan.StartDrawNewObject(PlanClass<TPlanLine>());
  ASSERT_NE(plan.NewObject(), nullptr);
  EXPECT_FALSE(plan.NewObject()->Visible());
  EXPECT_EQ(plan.NewObject()->Layer(), plan.CurrentLayer());
  // The new object knows its layer but is not in the layer's list until drawing is finished, so it
  // is not counted and cancelling has to dispose of it separately.
  EXPECT_EQ(plan.ObjectCount(), 0);
  plan.SetNewObjectClicks(1);
  plan.CancelDrawNewObject();
  EXPECT_EQ(plan.NewObject(), nullptr);
  EXPECT_EQ(plan.NewObjectClicks(), 0);
  plan.StartDrawNewObject(PlanClass<TPlanObject>());  // abstract: nothing to draw
  EXPECT_EQ(plan.NewObject(), nullptr);
}

TEST_F(PlanDocumentTest, ObjectNeedsAPlanOwner) {
  QObject notAPlan;
  try {
    // No delete is needed: when a constructor throws, the language frees the memory that new had
    // obtained.
    new TPlanLine(&notAPlan);
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_STREQ(e.what(), "Plan object owner is not TMolvexPlan");
  }
  EXPECT_THROW(new TPlanLine(nullptr), EMolvexPlanException);
}

TEST_F(PlanDocumentTest, StandardImageNamesAreUnique) {
  EXPECT_EQ(plan.AddStandardPicture("Tree", Picture()), 0);
  try {
    plan.AddStandardPicture("TREE", Picture());
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    // The message quotes the name as the caller gave it, TREE, not the stored spelling Tree.
    EXPECT_STREQ(e.what(), "Standard Picture \"TREE\" already exists");
  }
  EXPECT_EQ(plan.IndexOfStandardPicture("tree"), 0);
  EXPECT_EQ(plan.AddStandardAniGif("tree", Picture()), 0);  // the lists are separate
  try {
    plan.AddStandardAniGif("Tree", Picture());
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_STREQ(e.what(), "Standard AniGif \"Tree\" already exists");
  }
  // Positions outside the list give null when read and do nothing when deleted, so callers may
  // pass an index without checking it first.
  EXPECT_EQ(plan.StandardPictures(1), nullptr);
  EXPECT_EQ(plan.StandardPictures(-1), nullptr);
  plan.DeleteStandardPicture(3);
  EXPECT_EQ(plan.StandardPictureCount(), 1);
  plan.DeleteStandardPicture(0);
  EXPECT_EQ(plan.StandardPictureCount(), 0);
}

TEST_F(PlanDocumentTest, ReadOnlySettingsDeselect) {
  TPlanLine* a = AddLine(0, 0, 1, 1);
  a->Select();
  plan.Layers()[0]->SetReadOnly(true);
  EXPECT_FALSE(a->Selected());
  a->Select();
  plan.SetReadOnly(true);
  EXPECT_FALSE(a->Selected());
  // Losing the selection does not end being the active object; code that uses ActiveObject cannot
  // take it to be selected.
  EXPECT_EQ(plan.ActiveObject(), a);
}

TEST_F(PlanDocumentTest, MovingAnObjectToAnotherLayer) {
  TPlanLine* a = AddLine(0, 0, 1, 1);
  TPlanLine* b = AddLine(0, 0, 1, 1);
  a->Select();
  plan.Layers().Add("Other");
  TPlanLayer* other = plan.Layers()[1];
  b->SetLayer(other);
  a->SetLayer(other);
  // Moving to another layer drops both the selection and the active object, whereas turning on
  // read-only drops just the selection.
  EXPECT_EQ(plan.ActiveObject(), nullptr);
  EXPECT_FALSE(a->Selected());
  EXPECT_EQ(plan.Layers()[0]->Count(), 0);
  ASSERT_EQ(other->Count(), 2);
  // A moved object goes to the end of the new layer's list, so the order of the moves, b and then
  // a, decides which lies in front.
  EXPECT_EQ(other->Objects(1), a);
  EXPECT_EQ(other->IndexOfObject(b), 0);
  EXPECT_EQ(plan.Layers()[0]->IndexOfObject(b), -1);
  a->FillProperties();
  EXPECT_EQ(a->Properties().Value("Layer"), "1");
  other->DeleteObject(7);  // a bad position deletes nothing
  EXPECT_EQ(other->Count(), 2);
}

}  // namespace
}  // namespace molvex::test
