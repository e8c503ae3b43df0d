// The panels follow the plan document itself: an edit made on the document, not through
// the editor, reaches them and makes no step; two listeners of one document both follow.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFixture.h"
#include "editor/panels/LayersPanel.h"
#include "editor/panels/ObjectInspector.h"

namespace molvex::test {
namespace {

// Layers Default (B1, B2) and Walls (B3).
QByteArray TwoLayerPlan() {
  QByteArray text = "Scale 500,400\r\nNewLayer Default,1,0\r\nNewLayer Walls,1,0\r\n";
  int id = 0;
  for (int layer : {0, 0, 1}) {
    const QByteArray n = QByteArray::number(++id);
    text += "Object Box\r\n  Name=B" + n + "\r\n  Layer=" + QByteArray::number(layer) + "\r\n  ID=" + n +
            "\r\n  X1=10\r\n  Y1=10\r\n  X2=50\r\n  Y2=50\r\nEnd\r\n";
  }
  return text;
}

class DocumentListenersTest : public EditorTest {
 protected:
  void Open() {
    Form->OpenPlanFile(WriteFile("two.pln", TwoLayerPlan()));
    QApplication::processEvents();  // nothing of the open is left to follow
    ASSERT_TRUE(Form->Saved());
  }
  TPlanDocument& Doc() { return Form->Plan->Document(); }
  // The list as the user sees it: names, "-" for a hidden layer, "*" for the current row.
  static QStringList Listed(const TLayersPanel& panel) {
    QStringList rows;
    const QListWidget* list = panel.LayersListBox;
    for (int i = 0; i < list->count(); ++i)
      rows.append(list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "" : "-") +
                  (list->currentRow() == i ? "*" : ""));
    return rows;
  }
  QStringList InspectorLayers() const {
    QStringList items;
    const QComboBox* combo = Form->Inspector().ObjectLayerCombo;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
  }
};

TEST_F(DocumentListenersTest, AnEditOnTheDocumentReachesThePanelsAndMakesNoStep) {
  struct Case {
    const char* Name;
    std::function<void(TPlanDocument&)> Edit;
    QStringList Rows;
    QString Count;  // of the current layer
  };
  const Case cases[] = {
      {"a layer added", [](TPlanDocument& d) { d.Layers().Add("Doors"); }, {"Default*", "Walls", "Doors"},
       "Objects: 2"},
      {"a layer renamed", [](TPlanDocument& d) { d.Layers()[1]->SetName("Rooms"); }, {"Default*", "Rooms"},
       "Objects: 2"},
      {"a layer removed", [](TPlanDocument& d) { d.Layers().Delete(1); }, {"Default*"}, "Objects: 2"},
      {"a layer hidden", [](TPlanDocument& d) { d.Layers()[1]->SetVisible(false); }, {"Default*", "Walls-"},
       "Objects: 2"},
      {"another layer current", [](TPlanDocument& d) { d.SetCurrentLayer(d.Layers()[1]); },
       {"Default", "Walls*"}, "Objects: 1"},
      {"an object deleted", [](TPlanDocument& d) { d.Layers()[0]->Objects(0)->Delete(); },
       {"Default*", "Walls"}, "Objects: 1"},
      {"a plan read", [](TPlanDocument& d) { d.ParsePlanText("NewLayer Ground,1,0\r\nNewLayer Roof,0,0\r\n"); },
       {"Ground*", "Roof-"}, "Objects: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    c.Edit(Doc());
    QApplication::processEvents();
    EXPECT_EQ(Listed(Form->LayersPanel()), c.Rows);
    QStringList names = c.Rows;
    names.replaceInStrings("*", "").replaceInStrings("-", "");
    EXPECT_EQ(InspectorLayers(), names);
    EXPECT_EQ(Form->LayersPanel().LayerObjectCountLabel->text(), c.Count);
    // The document changed on its own: no step, and the save point stays where it was.
    EXPECT_TRUE(Form->Saved());
    EXPECT_FALSE(Form->Actions().EditUndoItem->isEnabled());
  }
}

// A second layers panel and a second view of the same document, beside the window's own:
// an edit through the editor reaches every one of them.
TEST_F(DocumentListenersTest, TwoListenersOfOneDocumentBothFollow) {
  Open();
  TLayersPanel second(Form->Document());
  TMolvexPlan view;
  view.SetDocument(&Doc());
  view.resize(200, 160);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  QSignalSpy painted(&view, &TMolvexPlan::Painted);

  Dialogs.Inputs.push_back(QStringLiteral("Doors"));
  Form->Actions().LayerAddItem->trigger();
  QApplication::processEvents();
  const QStringList rows{"Default", "Walls", "Doors*"};
  EXPECT_EQ(Listed(Form->LayersPanel()), rows);
  EXPECT_EQ(Listed(second), rows);
  EXPECT_EQ(second.LayerObjectCountLabel->text(), "Objects: 0");
  EXPECT_GT(painted.count(), 0);  // the new current layer is drawn on top, in both views

  Form->Actions().EditUndoItem->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Listed(Form->LayersPanel()), (QStringList{"Default*", "Walls"}));
  EXPECT_EQ(Listed(second), (QStringList{"Default*", "Walls"}));
  EXPECT_EQ(second.LayerObjectCountLabel->text(), "Objects: 2");
}

}  // namespace
}  // namespace molvex::test
