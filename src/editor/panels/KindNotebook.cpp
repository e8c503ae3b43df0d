#include "editor/panels/KindNotebook.h"

#include "editor/kinds/EditorKinds.h"
#include "editor/panels/KindPage.h"

namespace molvex {

TKindNotebook::TKindNotebook(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : QStackedWidget(parent) {
  setObjectName(QStringLiteral("PropertiesNotebook"));
  for (const TEditorKind& kind : EditorKinds()) {
    const TKindPageType* type = kind.Page ? kind.Page() : nullptr;
    if (!type || PageOf(type)) continue;
    TKindPage* page = type->Make(document, state, this);
    addWidget(page);
    FPages.push_back({type, page});
  }
  setCurrentIndex(0);
}

TKindPage* TKindNotebook::PageOf(const TKindPageType* type) const {
  for (const TPageEntry& entry : FPages)
    if (entry.Type == type) return entry.Page;
  return nullptr;
}

void TKindNotebook::ShowObject(TPlanObject& object, const TEditorKind& kind) {
  TKindPage* page = kind.Page ? PageOf(kind.Page()) : nullptr;
  if (!page) return;
  // The kind's row names a page of its class or of a base, so the page's casts hold.
  page->ShowObject(object);
  setCurrentWidget(page);
}

void TKindNotebook::RefreshStandardLists() {
  for (const TPageEntry& entry : FPages) entry.Page->RefreshStandardLists();
}

}  // namespace molvex
