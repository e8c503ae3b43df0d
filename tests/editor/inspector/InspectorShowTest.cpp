// Showing an object in the inspector: header and page of each kind, the common panel,
// the clamped edits, the effects of handlers that run while an object is shown, the
// link rule of read-only texts, and what the inspector does when the plan changes
// under it.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "editor/inspector/InspectorFixture.h"
#include "editor/panels/CustomPropertyGrid.h"
#include "editor/panels/GradientPage.h"
#include "editor/panels/InspectorWidgets.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanText.h"

namespace molvex::test {
namespace {

// The notebook's pages in the order the editor's kind table first names them.
enum Pages { LinePage, BoxPage, CirclePage, TextPage, PicturePage, PolygonPage, AniPicturePage, AniGifPage };

TEST_F(InspectorTest, HiddenUntilTheFirstObjectIsShown) {
  OpenObjects(Block("Line", {"Name=A"}));
  EXPECT_TRUE(Inspector().isHidden());
  EXPECT_EQ(Inspector().objectName(), "PropertiesPanel");
  EXPECT_EQ(Inspector().CurObjectPanel->text(), "Current object");
  Form->Document().ShowObject(nullptr);
  EXPECT_TRUE(Inspector().isHidden());
  Show(Named("A"));
  EXPECT_FALSE(Inspector().isHidden());
  EXPECT_FALSE(Form->Saved());  // showing an object marks the plan changed
  EXPECT_FALSE(Inspector().InspectorLoading());
}

TEST_F(InspectorTest, EachKindShowsItsNameAndPage) {
  struct Case {
    const char* Kind;
    const char* Header;
    int Page;
  };
  const Case cases[] = {
      {"Line", "Line", Pages::LinePage},
      {"Box", "Rectangle", Pages::BoxPage},
      {"Ellipse", "Rectangle", Pages::BoxPage},
      {"Composite", "Rectangle", Pages::BoxPage},
      {"Circle", "Circle", Pages::CirclePage},
      {"Text", "Text", Pages::TextPage},
      {"Picture", "Picture", Pages::PicturePage},
      {"Polygon", "Polygon", Pages::PolygonPage},
      {"PolyLine", "PolyLine", Pages::PolygonPage},
      {"TraceLine", "TraceLine", Pages::PolygonPage},
      {"AniPicture", "Animated picture", Pages::AniPicturePage},
      {"AniGif", "Animated GIF", Pages::AniGifPage},
  };
  QByteArray blocks;
  for (const Case& c : cases) blocks += Block(c.Kind, {(QByteArray("Name=") + c.Kind).constData()});
  // The picture, animated picture and animated GIF have no image: reading asks for each.
  Dialogs.OpenNames = {QString(), QString(), QString()};
  OpenObjects(blocks);
  // Every kind the program knows is in the table.
  ASSERT_EQ(std::size(cases), size_t(PlanObjectKinds().Count()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    Show(Named(c.Kind));
    EXPECT_EQ(Inspector().CurObjectPanel->text(), c.Header);
    EXPECT_EQ(Pages().currentIndex(), c.Page);
  }
}

TEST_F(InspectorTest, CommonPanelShowsNameIdLayerAndReadOnly) {
  OpenObjects(Block("Box", {"Name=Shed", "ID=17", "Layer=1", "ReadOnly=1"}) +
              Block("Box", {"Name=Big", "ID=2500000"}) + Block("Box", {"Name=Negative", "ID=-4"}));
  Show(Named("Shed"));
  EXPECT_EQ(Inspector().ObjectNameEdit->text(), "Shed");
  EXPECT_EQ(Inspector().ObjectIDEdit->value(), 17);
  EXPECT_TRUE(Inspector().ObjectReadOnlyCheck->isChecked());
  EXPECT_EQ(Items(Inspector().ObjectLayerCombo), (QStringList{"Default", "Second"}));
  EXPECT_EQ(Inspector().ObjectLayerCombo->currentText(), "Second");
  EXPECT_EQ(Inspector().ObjectLayerCombo->toolTip(), "Click to change layer");
  // The spin edit holds 0 to 2000000.
  Show(Named("Big"));
  EXPECT_EQ(Inspector().ObjectIDEdit->value(), 2000000);
  Show(Named("Negative"));
  EXPECT_EQ(Inspector().ObjectIDEdit->value(), 0);
  EXPECT_FALSE(Inspector().ObjectReadOnlyCheck->isChecked());
}

// The edits hold 0 to 10000: a line at X1 = -50 shows 0 and keeps -50 until one of the
// four edits changes, which then writes all four.
TEST_F(InspectorTest, LineOutsideTheEditRangeIsWrittenBackClampedOnlyAfterAnEdit) {
  OpenObjects(Block("Line", {"Name=A", "X1=-50", "Y1=20", "X2=12000", "Y2=40"}));
  auto* line = Named<TPlanLine>("A");
  Show(line);
  EXPECT_EQ(Page<TLinePage>().LineX1Edit->value(), 0);
  EXPECT_EQ(Page<TLinePage>().LineX2Edit->value(), 10000);
  EXPECT_EQ(line->X1(), -50);
  EXPECT_EQ(line->X2(), 12000);
  Form->SetSaved(true);
  Page<TLinePage>().LineY2Edit->setValue(41);
  EXPECT_EQ(line->X1(), 0);
  EXPECT_EQ(line->Y1(), 20);
  EXPECT_EQ(line->X2(), 10000);
  EXPECT_EQ(line->Y2(), 41);
  EXPECT_FALSE(Form->Saved());
}

// Each page's edits change the active object of its kind (a box page edit reaches any
// kind derived from the box); another kind is left alone but the plan still counts as
// changed.
TEST_F(InspectorTest, PageEditsChangeTheActiveObjectOfTheirKind) {
  OpenObjects(Block("Ellipse", {"Name=E", "X1=1", "Y1=2", "X2=3", "Y2=4"}) +
              Block("Circle", {"Name=C", "X=50", "Y=60", "Radius=7"}) +
              Block("Text", {"Name=T", "X1=10", "Y1=10", "X2=90", "Y2=30", "Caption=Hi",
                             "Alignment=Left"}) +
              Block("Line", {"Name=L"}));
  auto* ellipse = Named<TPlanBox>("E");
  Show(ellipse);
  Page<TBoxPage>().BoxX2Edit->setValue(300);
  EXPECT_EQ(ellipse->X2(), 300);

  auto* circle = Named<TPlanCircle>("C");
  Show(circle);
  EXPECT_EQ(Page<TCirclePage>().CircleRadiusEdit->value(), 7);
  Page<TCirclePage>().CircleRadiusEdit->setValue(25);
  Page<TCirclePage>().CircleXEdit->setValue(55);
  EXPECT_EQ(circle->Radius(), 25);
  EXPECT_EQ(circle->X(), 55);
  EXPECT_EQ(circle->Y(), 60);

  auto* text = Named<TPlanText>("T");
  Show(text);
  EXPECT_EQ(Page<TTextPage>().TextEdit->text(), "Hi");
  Page<TTextPage>().TextEdit->setText("  Hello world ");
  EXPECT_EQ(text->Caption(), "Hello world");
  Page<TTextPage>().TextAlignmentCombo->setCurrentIndex(1);
  EXPECT_EQ(text->Alignment(), taRightJustify);
  Page<TTextPage>().TextEscapementEdit->setValue(45);
  EXPECT_EQ(text->Escapement(), 45);
  Page<TTextPage>().TextY2Edit->setValue(35);
  EXPECT_EQ(text->Y2(), 35);

  // The line is active; the circle page is not its kind.
  Show(Named("L"));
  Form->SetSaved(true);
  Page<TCirclePage>().CircleYEdit->setValue(99);
  EXPECT_EQ(circle->Y(), 60);
  EXPECT_FALSE(Form->Saved());
}

TEST_F(InspectorTest, ShowingAnObjectChangesNothingThroughThePageEdits) {
  OpenObjects(Block("Text", {"Name=T", "X1=-5", "Y1=10", "X2=90", "Y2=30",
                             "Caption=  padded  ", "Escapement=400"}));
  auto* text = Named<TPlanText>("T");
  const QByteArray caption = text->Caption();
  ASSERT_TRUE(caption.startsWith("  "));
  Show(text);
  EXPECT_EQ(text->Caption(), caption);
  EXPECT_EQ(text->X1(), -5);
  EXPECT_EQ(text->Escapement(), 400);
  EXPECT_EQ(Page<TTextPage>().TextEscapementEdit->value(), 359);
}

TEST_F(InspectorTest, AnimatedGifEditsApplyWhenClicked) {
  Dialogs.OpenNames = {QString()};  // reading asks for the GIF the object lacks
  OpenObjects(Block("AniGif", {"Name=G", "X1=10", "Y1=10", "X2=90", "Y2=90"}));
  auto* gif = Named<TPlanAniGif>("G");
  Show(gif);
  Page<TAniGifPage>().AniGifX2Edit->setValue(120);
  EXPECT_EQ(gif->X2(), 90);
  QTest::mouseClick(Page<TAniGifPage>().AniGifY1Edit, Qt::LeftButton);
  EXPECT_EQ(gif->X2(), 120);
}

TEST_F(InspectorTest, ChildrenAreListedAndSelectable) {
  // A parent of any kind holds children; a composite would pass its selection down.
  OpenObjects(Block("Box", {"Name=Room", "ID=1"}).replace(
                  "End\r\n", Block("Box", {"Name=Desk", "ID=5"}) +
                                 Block("Circle", {"Name=Lamp", "ID=6"}) + "End\r\n") +
              Block("Line", {"Name=Alone"}));
  Show(Named("Room"));
  EXPECT_EQ(Inspector().ObjectChildrenGroupBox->title(), "Child objects: 2");
  EXPECT_EQ(Items(Inspector().ObjectChildrenCombo),
            (QStringList{"Box: Desk (ID: 5)", "Circle: Lamp (ID: 6)"}));
  EXPECT_EQ(Inspector().ObjectChildrenCombo->currentIndex(), 0);
  EXPECT_TRUE(Inspector().ObjectChildSelectButton->isEnabled());
  EXPECT_EQ(Inspector().ObjectChildSelectButton->toolTip(), "Select current child object");
  EXPECT_EQ(Inspector().ObjectParentLabel->text(), "<Has no parent>");

  Inspector().ObjectChildrenCombo->setCurrentIndex(1);
  Inspector().ObjectChildSelectButton->click();
  EXPECT_EQ(Plan().ActiveObject(), Named("Lamp"));
  EXPECT_FALSE(Named("Room")->Selected());
  EXPECT_EQ(Inspector().CurObjectPanel->text(), "Circle");
  EXPECT_EQ(Inspector().ObjectParentLabel->text(), "Room :Box");
  EXPECT_FALSE(Inspector().ObjectChildrenCombo->isEnabled());
  EXPECT_FALSE(Inspector().ObjectChildSelectButton->isEnabled());

  QTest::mouseClick(Inspector().ObjectParentLabel, Qt::LeftButton);
  EXPECT_EQ(Plan().ActiveObject(), Named("Room"));
  EXPECT_FALSE(Named("Lamp")->Selected());
  EXPECT_EQ(Inspector().ObjectNameEdit->text(), "Room");
}

// The children combo keeps the children of the object shown last; one removed since
// is never used.
TEST_F(InspectorTest, ChildSelectAfterTheChildWasRemovedDoesNothing) {
  const QByteArray room = Block("Box", {"Name=Room"}).replace(
      "End\r\n", Block("Box", {"Name=Desk"}) + "End\r\n");
  OpenObjects(room + Block("Line", {"Name=Alone"}));
  TPlanObject* composite = Named("Room");
  Show(composite);
  Named("Desk")->Delete();
  Inspector().ObjectChildSelectButton->click();
  EXPECT_EQ(Plan().ActiveObject(), composite);
  EXPECT_EQ(Inspector().ObjectNameEdit->text(), "Room");

  // The parent gone with its children, nothing active.
  Show(composite);
  composite->Delete();
  ASSERT_EQ(Plan().ActiveObject(), nullptr);
  Inspector().ObjectChildSelectButton->click();
  EXPECT_EQ(Plan().ActiveObject(), nullptr);
  EXPECT_EQ(Inspector().ObjectNameEdit->text(), "Room");
}

TEST_F(InspectorTest, NewAndOpenHideTheInspectorAndForgetTheChildren) {
  const QByteArray room = Block("Composite", {"Name=Room"}).replace(
      "End\r\n", Block("Box", {"Name=Desk"}) + "End\r\n");
  OpenObjects(room);
  Show(Named("Room"));
  Dialogs.Answers.push_back(QMessageBox::No);  // showing an object marked the plan changed
  Form->Actions().PlanNewItem->trigger();
  EXPECT_TRUE(Inspector().isHidden());
  EXPECT_EQ(Inspector().ObjectChildrenCombo->count(), 0);
  Inspector().ObjectChildSelectButton->click();  // disabled: nothing happens

  OpenObjects(room);
  Show(Named("Room"));
  OpenObjects(Block("Line", {"Name=Other"}));
  EXPECT_TRUE(Inspector().isHidden());
  EXPECT_EQ(Inspector().ObjectChildrenCombo->count(), 0);
}

TEST_F(InspectorTest, LayerComboMovesTheActiveObjectAndFollowsTheLayersList) {
  OpenObjects(Block("Box", {"Name=A"}));
  TPlanObject* box = Named("A");
  Show(box);
  EXPECT_EQ(Inspector().ObjectLayerCombo->currentIndex(), 0);
  Form->SetSaved(true);
  Choose(Inspector().ObjectLayerCombo, 1);
  EXPECT_EQ(box->Layer(), Plan().Layers()[1]);
  EXPECT_EQ(Plan().Layers()[1]->IndexOfObject(box), 0);
  EXPECT_FALSE(Form->Saved());

  Plan().Layers().Add("Third");
  EXPECT_EQ(Items(Inspector().ObjectLayerCombo), (QStringList{"Default", "Second", "Third"}));
  Plan().Layers()[0]->SetName("Ground");
  EXPECT_EQ(Items(Inspector().ObjectLayerCombo), (QStringList{"Ground", "Second", "Third"}));

  // A layer removed without a refresh of the list: its name finds nothing, nothing moves.
  Show(box);
  Plan().Layers().Delete(2);
  Choose(Inspector().ObjectLayerCombo, 2);
  EXPECT_EQ(box->Layer(), Plan().Layers()[1]);
}

// Showing an object never rebuilds the layers list.
TEST_F(InspectorTest, ShowingDoesNotRefreshLayers) {
  OpenObjects(Block("Box", {"Name=A"}));
  QSignalSpy layers(&Plan().Document(), &TPlanDocument::LayersChanged);
  Show(Named("A"));
  EXPECT_EQ(layers.count(), 0);
}

TEST_F(InspectorTest, ReadOnlyCheck) {
  OpenObjects(Block("Box", {"Name=Writable"}) + Block("Box", {"Name=Locked", "ReadOnly=1"}));
  // The check turning on while a read-only object is shown deselects it.
  TPlanObject* locked = Named("Locked");
  Show(locked);
  EXPECT_FALSE(locked->Selected());
  EXPECT_TRUE(locked->ReadOnly());

  TPlanObject* writable = Named("Writable");
  Show(writable);
  EXPECT_TRUE(writable->Selected());
  Form->SetSaved(true);
  Inspector().ObjectReadOnlyCheck->click();
  EXPECT_TRUE(writable->ReadOnly());
  EXPECT_FALSE(writable->Selected());
  EXPECT_FALSE(Form->Saved());  // the flag is saved with the object
  Inspector().ObjectReadOnlyCheck->click();
  EXPECT_FALSE(writable->ReadOnly());
}

// The colours edit holds 2 to 255: a count below 2 is written back as 2 only when the
// edit's shown value changes.
TEST_F(InspectorTest, GradientColourCountBelowTwoIsWrittenBackWhenTheShownValueChanges) {
  OpenObjects(Block("Box", {"Name=Zero", "GradientColors=0"}) +
              Block("Box", {"Name=One", "GradientColors=1"}));
  TPlanObject* zero = Named("Zero");
  TPlanObject* one = Named("One");
  Show(zero);  // the edit showed 255 before
  EXPECT_EQ(zero->Gradient().Colors, 2);
  Show(one);  // it already shows 2
  EXPECT_EQ(one->Gradient().Colors, 1);
}

TEST_F(InspectorTest, GradientTabEditsTheActiveObject) {
  OpenObjects(Block("Box", {"Name=A", "GradientStartColor=$0000FF", "GradientEndColor=$00FF00",
                            "GradientDirection=2", "GradientColors=16", "GradientActive=1"}));
  TPlanObject* box = Named("A");
  Show(box);
  TGradientPage& page = *Inspector().GradientPage;
  EXPECT_EQ(Inspector().ObjectPageControl->tabText(1), "Gradient");
  EXPECT_TRUE(page.GradientActiveCheck->isChecked());
  EXPECT_EQ(page.GradientColorsEdit->value(), 16);
  EXPECT_EQ(page.GradientDirectionCombo->currentText(), "Left to Right");
  EXPECT_EQ(page.GradientStartColorPanel->text(), "Click");
  EXPECT_EQ(page.GradientStartColorPanel->palette().color(QPalette::Window), QColor(Qt::red));
  Form->SetSaved(true);

  page.GradientActiveCheck->click();
  EXPECT_FALSE(box->Gradient().Active);
  page.GradientColorsEdit->setValue(40);
  EXPECT_EQ(box->Gradient().Colors, 40);
  Choose(page.GradientDirectionCombo, 3);
  EXPECT_EQ(box->Gradient().Direction, 3);

  Dialogs.Colors.push_back(QColor(0x10, 0x20, 0x30));
  QTest::mouseClick(page.GradientEndColorPanel, Qt::LeftButton);
  ASSERT_EQ(Dialogs.ColorsShown.size(), 1);
  EXPECT_EQ(Dialogs.ColorsShown[0], QColor(Qt::green));
  EXPECT_EQ(box->Gradient().EndColor, 0x302010);
  EXPECT_EQ(page.GradientEndColorPanel->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
  EXPECT_FALSE(Form->Saved());
  Form->SetSaved(true);
  Dialogs.Colors.push_back(std::nullopt);  // cancelled: nothing changes
  QTest::mouseClick(page.GradientStartColorPanel, Qt::LeftButton);
  EXPECT_EQ(box->Gradient().StartColor, 0x0000FF);
  EXPECT_TRUE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

// The border check says whether the pen draws (copy mode); a text whose mode is
// neither copy nor no-operation gets no-operation when the check goes off as it is
// shown.
TEST_F(InspectorTest, BorderCheckFollowsThePenMode) {
  OpenObjects(Block("Text", {"Name=Framed", "PenMode=4"}) + Block("Text", {"Name=Xor", "PenMode=14"}) +
              Block("Text", {"Name=Xor2", "PenMode=14"}) + Block("Text", {"Name=Plain"}));
  Show(Named("Framed"));
  EXPECT_TRUE(Page<TTextPage>().TextBorderCheck->isChecked());
  auto* xorText = Named<TPlanText>("Xor");
  Show(xorText);  // the check goes from on to off
  EXPECT_FALSE(Page<TTextPage>().TextBorderCheck->isChecked());
  EXPECT_EQ(xorText->Pen().mode, pmNop);
  auto* xorText2 = Named<TPlanText>("Xor2");
  Show(xorText2);  // already off: the mode stays
  EXPECT_EQ(xorText2->Pen().mode, pmXor);

  auto* plain = Named<TPlanText>("Plain");
  Show(plain);
  Form->SetSaved(true);
  Page<TTextPage>().TextBorderCheck->click();
  EXPECT_EQ(plain->Pen().mode, pmCopy);
  EXPECT_FALSE(Form->Saved());
  Page<TTextPage>().TextBorderCheck->click();
  EXPECT_EQ(plain->Pen().mode, pmNop);
}

TEST_F(InspectorTest, LinkRuleOfReadOnlyTexts) {
  struct Case {
    const char* Caption;
    bool ReadOnly;
    Qt::MouseButton Button;
    bool Opens;
  };
  const Case cases[] = {
      {"HTTP://example.org/plan", true, Qt::LeftButton, true},
      {"ftp:files.example.org/a.pln", true, Qt::LeftButton, true},
      {"MaIlTo:someone@example.org", true, Qt::LeftButton, true},
      {"http://example.org/a:b", true, Qt::LeftButton, true},
      {"no colon at all", true, Qt::LeftButton, false},
      {":http://example.org", true, Qt::LeftButton, false},
      {"news:comp.lang", true, Qt::LeftButton, false},
      {" http://example.org", true, Qt::LeftButton, false},
      {"http://example.org", false, Qt::LeftButton, false},
      {"http://example.org", true, Qt::RightButton, false},
  };
  QByteArray blocks;
  for (int i = 0; i < int(std::size(cases)); ++i)
    blocks += Block("Text", {("Name=T" + QByteArray::number(i)).constData(),
                             (QByteArray("Caption=") + cases[i].Caption).constData(),
                             cases[i].ReadOnly ? "ReadOnly=1" : "ReadOnly=0"});
  OpenObjects(blocks);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Caption);
    Dialogs.Addresses.clear();
    Plan().DoObjectClick(Named(("T" + QByteArray::number(i)).constData()), c.Button,
                         Qt::NoModifier, 0, 0);
    EXPECT_EQ(Dialogs.Addresses, c.Opens ? QList<QUrl>{QUrl(c.Caption)} : QList<QUrl>{});
  }
}

// Showing ends with UpdateCommands: the commands that need an active object follow.
TEST_F(InspectorTest, ShowingUpdatesTheCommands) {
  OpenObjects(Block("Box", {"Name=A"}));
  QAction* add = Form->Actions().ObjectAddPropertyItem;
  Named("A")->Select();
  EXPECT_FALSE(add->isEnabled());
  Form->Document().ShowObject(Named("A"));
  EXPECT_TRUE(add->isEnabled());
}

}  // namespace
}  // namespace molvex::test
