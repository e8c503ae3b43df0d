#pragma once
// Plan objects: TPlanObject, the root of every drawable kind, and its kinds.
//
// Ownership: objects live on the heap and are freed only through Delete(), which tears
// the object down (children first, last to first), takes it out of its layer, the
// selection and every plan reference, and then frees it. The destructor is therefore
// not public. A layer owns the objects in its list, a parent owns its children; Parent,
// Layer and Plan are plain references. An object not yet in a layer (just created, or
// the object being drawn) is owned by whoever created it and is freed by its Delete().

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_objects/PropertyList.h"
#include "platform/drawing/GdiTypes.h"

namespace molvex {

class Canvas;  // drawing surface over QPainter
class TPlanContext;
class TPlanLayer;
class TPlanObject;
class TPlanBox;
class TPlanPicture;
class TPlanAniGif;

// The one exception class of the plan control and the plan objects.
class EMolvexPlanException : public std::runtime_error {
 public:
  explicit EMolvexPlanException(const std::string& message) : std::runtime_error(message) {}
  explicit EMolvexPlanException(const QByteArray& message)
      : std::runtime_error(message.toStdString()) {}
  explicit EMolvexPlanException(const char* message) : std::runtime_error(message) {}
  QByteArray Message() const { return QByteArray(what()); }
};

// Raised by LoadFromFile when the host asked to stop the read (TMolvexPlan::CancelReading);
// the plan is then as it was before.
class EPlanReadCancelled : public EMolvexPlanException {
 public:
  EPlanReadCancelled() : EMolvexPlanException("Reading the plan was cancelled") {}
};

// Half the side of a selection handle square, in pixels; the base of all hit tolerances.
inline constexpr int HandleSize = 2;

// Handle numbers reported by HitHandle.
enum THandle : quint8 {
  hNone = 0, hLeft = 1, hTopLeft = 2, hTop = 3, hTopRight = 4, hRight = 5,
  hBottomRight = 6, hBottom = 7, hBottomLeft = 8, hVertex = 9
};

// Gradient settings of an object; GradientFill paints them.
struct TGradientRecord {
  ColorValue StartColor = 0;
  ColorValue EndColor = 0;
  quint8 Direction = 0;  // 0 top to bottom, 1 bottom to top, 2 left to right, 3 right to left
  quint8 Colors = 255;
  bool Active = false;
  bool operator==(const TGradientRecord&) const = default;
};

// The colour drawn instead of pure white for pens and fonts while a plan is printed.
ColorValue WhiteReplacementColor();
void SetWhiteReplacementColor(ColorValue color);

// A kind of plan object as a value: what the kind registry maps type words to and what
// the look-ups and StartDrawNewObject take. PlanClass<T>() gives the one instance of T.
struct TPlanObjectClass {
  const char* ClassName;                       // "TPlanLine"
  TPlanObject* (*Create)(QObject* owner);      // nullptr for an abstract class
  bool (*IsClassOf)(const TPlanObject* obj);   // obj is of this class or derives from it
  const std::type_info* Type;                  // the exact class
};

template <class T>
const TPlanObjectClass* PlanClass() {
  TPlanObject* (*create)(QObject*) = nullptr;
  if constexpr (!std::is_abstract_v<T>) create = [](QObject* owner) -> TPlanObject* { return new T(owner); };
  static const TPlanObjectClass cls{
      T::kClassName, create,
      [](const TPlanObject* obj) { return dynamic_cast<const T*>(obj) != nullptr; }, &typeid(T)};
  return &cls;
}

// Receives plan script lines as up to three pieces to join, so that the writer can
// fill a line list or one text without building each line twice.
using TLineSink = std::function<void(QByteArrayView a, QByteArrayView b, QByteArrayView c)>;
// What a sink does with the pieces: keeps each line apart (a line list), or writes them
// into one text, each followed by CR LF. Such a sink may be given many lines in one piece,
// joined by CR LF: an object's lines as the file it was read from holds them.
enum class TLineJoin { Separate, CrLfText };
// Whether WriteBlockTo first brings each object's property lines up to date with its
// fields, or finds that done already by PrepareLinesForWriting (which many threads
// may do for many objects before one writes them out).
enum class TBlockLines { Fill, Filled };

// Rectangles of the pixel world follow the drawing model of plan files: right and bottom
// edges lie outside. GdiRect builds the QRect covering exactly that area.
inline QRect GdiRect(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}

// Plan units <-> pixels on a W x H surface showing ScaleX x ScaleY plan units. The
// quotient comes first, in extended precision, and the product is cut toward zero.
// A scale of 0 or less (a new plan) maps everything to 0; results are clamped to a
// range where later pixel arithmetic cannot overflow.
inline constexpr int kPixelLimit = 1 << 28;
int PlanToPixelX(int x, int width, int scaleX);
int PlanToPixelY(int y, int height, int scaleY);
// PlanToPixelX/Y for many points at one size: the factors are worked out once, with the
// same arithmetic, so the pixels are the same.
class TPlanToPixel {
 public:
  TPlanToPixel(int width, int height, int scaleX, int scaleY);
  QPoint operator()(QPoint plan) const;

 private:
  long double FX, FY;
  bool FXValid, FYValid;
};
int PixelToPlanX(int px, int width, int scaleX);
int PixelToPlanY(int py, int height, int scaleY);

class TPlanObject {
 public:
  static constexpr char kClassName[] = "TPlanObject";

  // Raises "Plan object owner is not TMolvexPlan" when the owner is no plan control.
  explicit TPlanObject(QObject* owner);
  TPlanObject(const TPlanObject&) = delete;
  TPlanObject& operator=(const TPlanObject&) = delete;

  // ---- virtual operations, in their fixed order ----
  virtual void SetPen(const TPen& pen);
  virtual void SetBrush(const TBrush& brush);
  virtual void SetLayer(TPlanLayer* layer);
  virtual void SetSelected(bool value);
  virtual QByteArray GetObjectType() const;
  virtual void StoreDragOrigin();
  virtual QRect GetBoundsRect() const = 0;
  // The last step of a kind's Draw: the children are drawn right after Draw returns,
  // without recursing per level (PlanObjectTree.cpp).
  virtual void DrawChildren(Canvas& canvas, int W, int H);
  // Draw without the children: true when Draw asked for them, which are then the
  // caller's to draw (an export drawing each object apart).
  bool DrawWithoutChildren(Canvas& canvas, int W, int H);
  virtual void BlinkStep();
  virtual QRegion CreateRegion() const;
  // Appends the block and its children's blocks; iterative, so nesting depth is no limit.
  virtual void WriteBlock(int indent, StringList& lines);
  // The same block into any sink; WriteBlock is this with a line list.
  void WriteBlockTo(int indent, const TLineSink& sink, TLineJoin join = TLineJoin::Separate,
                    TBlockLines lines = TBlockLines::Fill);
  // What WriteBlockTo does to the property lines of the block and its children before it
  // writes them. Touches nothing but those objects' own lists, so that blocks without
  // a shared child may be prepared on different threads at once.
  void PrepareLinesForWriting();
  virtual bool PlaceNewPoint(int X, int Y, int stage) = 0;
  virtual bool IsContainer() const = 0;
  virtual TPlanObject* Clone(TPlanObject* parent) = 0;
  virtual void Draw(Canvas& canvas, int W, int H) = 0;
  virtual void DragTo(QPoint point);
  virtual void DragHandle(QPoint point) = 0;
  // Brings the property lines up to date with the fields. Big plans are written on all
  // cores, so this may run for different objects at once: it touches nothing but the
  // object's own list.
  virtual void FillProperties();
  // Tears the object down and frees it; the object must not be used afterwards.
  virtual void Delete();
  virtual bool HitTest(int X, int Y) const = 0;
  virtual bool IsStandardProperty(QByteArrayView key) const;
  virtual bool HitHandle(int X, int Y, quint8& handle) const = 0;
  virtual void MoveBy(int dX, int dY);
  virtual void ResizeBy(int dX, int dY) = 0;
  virtual void Invalidate() = 0;
  virtual TPlanObject* ChildAt(int X, int Y, quint8& handle) const;
  virtual void PlanResized();
  virtual void Select();
  virtual void SetSelectColor(ColorValue color);
  virtual void StartBlink(int period);
  virtual void StopBlink();
  virtual void Deselect();
  virtual void RemoveSelectColor();
  virtual void ApplyProperties();
  // The plan-unit coordinates that moving and resizing change, as one list; SetGeometry
  // takes back a list GetGeometry gave and redraws the old and the new area (undo of a
  // drag in the editor). Children keep their own.
  virtual std::vector<int> GetGeometry() const;
  virtual void SetGeometry(const std::vector<int>& values);

  // ---- other operations ----
  // Raises "Object named "X" already exists" when another object of the layer has it.
  void SetName(const QByteArray& name);
  void SetReadOnly(bool value);
  void SetVisible(bool value);
  void SetParent(TPlanObject* parent);
  int ChildCount() const { return int(FChildren.size()); }
  TPlanObject* GetChild(int index) const { return FChildren.at(index); }
  const QList<TPlanObject*>& Children() const { return FChildren; }
  void BringChildToFront(TPlanObject* child);
  // Puts a child at a position among the children (clamped), keeping the others' order.
  void MoveChildTo(TPlanObject* child, int index);
  bool HasSelectColor() const { return FSelectColor != -1; }
  bool IsBlinking() const { return FBlinkTimer != 0; }

  // ---- fields ----
  TPlanContext* Plan() const { return FPlan; }
  TPlanObject* Parent() const { return FParent; }
  TPlanLayer* Layer() const { return FLayer; }
  qint32 ID() const { return FID; }
  void SetID(qint32 id) { FID = id; }
  const QByteArray& Name() const { return FName; }
  bool Selected() const { return FSelected; }
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  ColorValue SelectColor() const { return FSelectColor; }
  bool Visible() const { return FVisible; }
  bool Destroying() const { return FDestroying; }
  bool ReadOnly() const { return FReadOnly; }
  TPropertyList& Properties() { return FProperties; }
  const TPropertyList& Properties() const { return FProperties; }
  qint16 Cursor() const { return FCursor; }
  void SetCursor(qint16 cursor) { FCursor = cursor; }
  TGradientRecord& Gradient() { return FGradient; }
  const TGradientRecord& Gradient() const { return FGradient; }
  int BlinkTimer() const { return FBlinkTimer; }
  quint8 BlinkMode() const { return FBlinkMode; }
  void SetBlinkMode(quint8 mode) { FBlinkMode = mode; }
  TPen& BlinkPen() { return BlinkLook().blinkPen; }
  TPen& SavedPen() { return BlinkLook().savedPen; }
  TBrush& BlinkBrush() { return BlinkLook().blinkBrush; }
  TBrush& SavedBrush() { return BlinkLook().savedBrush; }
  int BlinkPhase() const { return FBlinkPhase; }

  // Custom properties: the lines whose key IsStandardProperty does not know.
  StringList CustomProperties() const;

  // Plan point -> pixel with the control's size, or with a given surface size.
  QPoint PlanToPixel(int x, int y) const;
  QPoint PlanToPixel(int x, int y, int W, int H) const;
  // Sets x, y from a control pixel point; a coordinate whose pixel value is unchanged
  // keeps its exact plan value.
  void PixelToPlan(QPoint pixel, int& x, int& y) const;

  // The layer whose object list holds the object, or none (kept by the layer).
  TPlanLayer* ListedIn() const { return FListedIn; }

 protected:
  virtual ~TPlanObject();

  // The pen width that geometry uses: the stored width kept within 0 .. 1,000,000, so that
  // a hand-written width cannot overflow pixel arithmetic.
  int GeometryPenWidth() const;
  // The owner a copy of this object is made with: the one its plan hands out.
  QObject* CopyOwner() const;
  // Shared tail of Clone: copies the property lines into the copy, which then applies them.
  void CopyPropertiesTo(TPlanObject* copy, TPlanObject* parent);
  // The first steps of every Clone: a new object of kind T for the same plan, joined to
  // parent, with this object's property lines applied; freed again when that fails.
  template <class T>
  T* NewCopyWithProperties(TPlanObject* parent) {
    auto* copy = new T(CopyOwner());
    try {
      CopyPropertiesTo(copy, parent);
    } catch (...) {
      copy->Delete();
      throw;
    }
    return copy;
  }
  // Marks a pixel rectangle of the plan control for repainting (nothing while destroying).
  void InvalidateRect(const QRect& rect) const;
 public:
  // Repaints the object's area when only its look changed (a blink or frame step, the
  // selection marks): the layer index is not told, so it does not re-place anything.
  // Invalidate is for changes that may move the bounds.
  void Repaint();
 protected:
  // A coordinate setter of a kind: an equal value does nothing, otherwise the old and the
  // new area are both invalidated.
  void SetCoordinate(int& field, int value) {
    if (value == field) return;
    Invalidate();
    field = value;
    Invalidate();
  }
  // Blink modes 1 (pen) and 2 (brush) of a step, shared by every kind that blinks; `old`
  // is the phase before the step.
  void StepPenAndBrush(int old);
  // Fires OnObjectBlink for a step; false when the handler stopped or deleted the object
  // (it took the event away): the step must then not touch the object any more.
  bool FireBlinkEvent();
  // Reads an integer key of the property list into a field; an absent key or one that is
  // not integer text leaves the field as it is.
  void ReadIntProperty(TPropertyKey key, int& field) const;
  // Sets an integer key of the property list, as decimal text.
  void WriteIntProperty(TPropertyKey key, qint64 value);
  // The control's size in pixels.
  int PlanWidth() const;
  int PlanHeight() const;

  // Fields in an order that leaves no gaps: a big plan holds millions of them.
  TPlanContext* FPlan = nullptr;
  TPlanObject* FParent = nullptr;
  QList<TPlanObject*> FChildren;
  TPlanLayer* FLayer = nullptr;
  qint32 FID = 0;
  ColorValue FSelectColor = -1;
  QByteArray FName;
  TPen FPen;
  TBrush FBrush;
  TPropertyList FProperties;
  TGradientRecord FGradient;
  int FBlinkTimer = 0;
  int FBlinkPhase = 0;
  qint16 FCursor = 0;
  bool FSelected = false;
  bool FVisible = true;
  bool FDestroying = false;
  bool FReadOnly = false;
  quint8 FBlinkMode = 0;
  // The pens and brushes a blink alternates between. Few objects ever blink, and a
  // million objects must not carry them all: made at the first use.
  struct TBlinkLook {
    TPen blinkPen;
    TPen savedPen;
    TBrush blinkBrush;
    TBrush savedBrush;
  };
  TBlinkLook& BlinkLook();
  std::unique_ptr<TBlinkLook> FBlinkLook;

 private:
  friend class TPlanLayer;
  friend class TPlanLayers;
  friend class TAlarmLooks;  // shows a host's alarm looks and puts the own ones back
  void DeleteChildrenAndFree();
  // PrepareLinesForWriting for this object alone: lines written after blanks lose them,
  // and FillProperties.
  void PrepareOwnLines();
  TPlanLayer* FListedIn = nullptr;
};

// A straight segment between two points in plan units; kind word "Line".
class TPlanLine : public TPlanObject {
 public:
  static constexpr char kClassName[] = "TPlanLine";

  explicit TPlanLine(QObject* owner);

  QByteArray GetObjectType() const override;
  void StoreDragOrigin() override;
  QRect GetBoundsRect() const override;
  QRegion CreateRegion() const override;
  bool PlaceNewPoint(int X, int Y, int stage) override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void DragTo(QPoint point) override;
  void DragHandle(QPoint point) override;
  void FillProperties() override;
  bool HitTest(int X, int Y) const override;
  bool IsStandardProperty(QByteArrayView key) const override;
  bool HitHandle(int X, int Y, quint8& handle) const override;
  void MoveBy(int dX, int dY) override;
  void ResizeBy(int dX, int dY) override;
  void Invalidate() override;
  void ApplyProperties() override;
  std::vector<int> GetGeometry() const override;
  void SetGeometry(const std::vector<int>& values) override;

  int X1() const { return FX1; }
  int Y1() const { return FY1; }
  int X2() const { return FX2; }
  int Y2() const { return FY2; }
  void SetX1(int value);
  void SetY1(int value);
  void SetX2(int value);
  void SetY2(int value);
  QPoint P1() const { return PlanToPixel(FX1, FY1); }
  QPoint P2() const { return PlanToPixel(FX2, FY2); }
  QPoint DragOrigin1() const { return FDragOrigin[0]; }
  QPoint DragOrigin2() const { return FDragOrigin[1]; }

 protected:
  ~TPlanLine() override = default;

 private:
  // Invalidates what the old area no longer shares with the new one, then the new area.
  void InvalidateMoved(const QRect& oldArea);
  QRect InvalidationRect() const;

  int FX1 = 0;
  int FY1 = 0;
  int FX2 = 0;
  int FY2 = 0;
  QPoint FDragOrigin[2];
};

}  // namespace molvex

// Box, ellipse, circle and the shared drawing frame.
#include "plan_objects/PlanShapes.h"  // IWYU pragma: export
// Polygon, polyline and trace line.
#include "plan_objects/PlanPolygons.h"  // IWYU pragma: export
