#pragma once
// A main window with a plan of given object blocks, and the inspector it shows them in.

#include <QComboBox>
#include <QSpinBox>
#include <initializer_list>

#include "editor/EditorFixture.h"
#include "editor/panels/AniGifPage.h"
#include "editor/panels/AniPicturePage.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/panels/KindNotebook.h"
#include "editor/panels/ObjectInspector.h"
#include "editor/panels/PicturePage.h"
#include "editor/panels/ShapePages.h"
#include "editor/panels/TextPage.h"

namespace molvex::test {

// One object block: "Object <kind>", the given "Key=Value" lines, "End".
inline QByteArray Block(const char* kind, std::initializer_list<const char*> lines) {
  QByteArray block = QByteArray("Object ") + kind + "\r\n";
  for (const char* line : lines) block += QByteArray("  ") + line + "\r\n";
  return block + "End\r\n";
}

class InspectorTest : public EditorTest {
 protected:
  TObjectInspector& Inspector() const { return Form->Inspector(); }
  TKindNotebook& Pages() const { return *Form->Inspector().PropertiesNotebook; }
  // The page of class P, whose controls the tests drive.
  template <class P>
  P& Page() const {
    return Pages().Page<P>();
  }
  TMolvexPlan& Plan() const { return *Form->Plan; }

  // Opens a plan with the layers "Default" and "Second" and the given blocks; the
  // plan is saved afterwards.
  void OpenObjects(const QByteArray& blocks) {
    Form->OpenPlanFile(WriteFile("objects.pln", "Scale 500,400\r\nNewLayer Default,1,0\r\n"
                                                "NewLayer Second,1,0\r\n" + blocks));
    ASSERT_TRUE(Form->Saved());
  }
  TPlanObject* Named(const char* name) const { return Plan().FindObjectByName(QByteArrayView(name)); }
  template <class T>
  T* Named(const char* name) const {
    return dynamic_cast<T*>(Named(name));
  }
  // Selects the object and shows it, as a click on it does.
  void Show(TPlanObject* object) {
    ASSERT_NE(object, nullptr);
    object->Select();
    Form->Document().ShowObject(object);
  }
  // An item chosen from a drop-down list by the user.
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
  }
};

}  // namespace molvex::test
