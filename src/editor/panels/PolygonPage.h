#pragma once
// The inspector page of polygons, polylines and trace lines: their points are edited on
// the plan, so the page has no controls.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanPolygons.h"

namespace molvex {

class TPolygonPage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanPolygon;
  TPolygonPage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
      : TKindPage("Polygon", document, state, parent) {}
  void ShowObject(TPlanObject&) override {}
};

}  // namespace molvex
