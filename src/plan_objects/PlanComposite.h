#pragma once
// The composite kind: a dashed box that groups child objects and hands its pen, brush,
// selection and selection colour down to them.

#include "plan_objects/PlanObjects.h"

namespace molvex {

// Kind word "Composite". Its children are the object blocks nested in its block.
class TPlanCompositeObject : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TPlanCompositeObject";

  explicit TPlanCompositeObject(QObject* owner);

  // Pen, brush, selection and selection colour reach every descendant (nested
  // composites pass them on), in list order.
  void SetPen(const TPen& pen) override;
  void SetBrush(const TBrush& brush) override;
  void SetSelected(bool value) override;
  QByteArray GetObjectType() const override;
  bool IsContainer() const override;
  // A copy of the box and common keys, without children.
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void Select() override;
  void SetSelectColor(ColorValue color) override;
  void Deselect() override;
  void RemoveSelectColor() override;

 protected:
  ~TPlanCompositeObject() override = default;
};

}  // namespace molvex
