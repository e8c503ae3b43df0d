/*
 * Declares three pages of one pattern: the constructor creates the edits, ShowObject fills them
 * from an object of the kind named by TShows, and a private handler writes them back to the active
 * object. The edits are the only state these classes add.
 */
#pragma once
// The inspector pages of lines and shapes: a line's ends, a box's corners (rectangles,
// ellipses and composites), a circle's centre and radius.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanShapes.h"

namespace molvex {

class TLinePage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanLine;
  TLinePage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;

  // Null until the constructor has run NewCorners; the page is their Qt parent, so they must not
  // be deleted separately.
  QSpinBox* LineX1Edit = nullptr;
  QSpinBox* LineY1Edit = nullptr;
  QSpinBox* LineX2Edit = nullptr;
  QSpinBox* LineY2Edit = nullptr;

 private:
  void LineEditChange();
};

class TBoxPage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanBox;
  TBoxPage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;

  QSpinBox* BoxX1Edit = nullptr;
  QSpinBox* BoxY1Edit = nullptr;
  QSpinBox* BoxX2Edit = nullptr;
  QSpinBox* BoxY2Edit = nullptr;

 private:
  void BoxEditChange();
};

class TCirclePage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanCircle;
  TCirclePage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;

  QSpinBox* CircleXEdit = nullptr;
  QSpinBox* CircleYEdit = nullptr;
  QSpinBox* CircleRadiusEdit = nullptr;

 private:
  // One handler serves all three edits and takes no value, reading each edit afresh instead.
  void CircleEditChange();
};

}  // namespace molvex
