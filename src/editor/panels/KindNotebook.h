#pragma once
// TKindNotebook: the inspector's kind pages (`PropertiesNotebook`): one page for each
// page class the editor's kind table names, in the order it first names them, and the
// turn to the page of the object shown. The pages themselves are TKindPage classes.

#include <QStackedWidget>
#include <vector>

namespace molvex {

class EditorDocument;
class TKindPage;
class TPlanObject;
struct TEditorKind;
struct TInspectorState;
struct TKindPageType;

class TKindNotebook : public QStackedWidget {
  Q_OBJECT

 public:
  TKindNotebook(EditorDocument& document, const TInspectorState& state, QWidget* parent = nullptr);

  // Fills the page of the object's kind from the object and turns to it.
  void ShowObject(TPlanObject& object, const TEditorKind& kind);
  // "<Custom>" and the plan's standard pictures / animated GIFs, in list order.
  void RefreshStandardLists();

  // The page of a type; none for a type the kind table does not name.
  TKindPage* PageOf(const TKindPageType* type) const;
  // The page of class P (tests reach its controls through it).
  template <class P>
  P& Page() const {
    for (const TPageEntry& entry : FPages)
      if (auto* page = dynamic_cast<P*>(entry.Page)) return *page;
    qFatal("TKindNotebook: no page of the class asked for");
  }

 private:
  struct TPageEntry {
    const TKindPageType* Type;
    TKindPage* Page;
  };
  std::vector<TPageEntry> FPages;
};

}  // namespace molvex
