/*
 * Holds the constant table that ties plan object classes to their tool, inspector page, Find item
 * and after-draw step, and finds rows in it. Callers walk the table through a span or ask for the
 * row of a class or an object. An object is matched by its exact type first, and only then by the
 * base classes that the kind registry knows. The table is static, so the returned pointers stay
 * valid and need no freeing.
 */
#include "editor/kinds/EditorKinds.h"

#include <typeinfo>

#include "editor/panels/AniGifPage.h"
#include "editor/panels/AniPicturePage.h"
#include "editor/panels/NewObjectSetup.h"
#include "editor/panels/PicturePage.h"
#include "editor/panels/PolygonPage.h"
#include "editor/panels/ShapePages.h"
#include "editor/panels/TextPage.h"
#include "editor/panels/ToolTable.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanObjectKinds.h"

namespace molvex {

namespace {

constexpr int kNoTool = TEditorKind::kNoTool;
constexpr int kBaseItem = TEditorKind::kBaseItem;

// Palette rows of two: line | rectangle, circle | text, ellipse | polygon, polyline |
// trace line, picture | animated picture, animated GIF (the select tool comes first).
// Find lists: line, rectangle, circle, text, polygon, picture, animated picture,
// animated GIF (after "<Any type>").
const TEditorKind kEditorKinds[] = {
    {&PlanClass<TPlanLine>, "DrawLineButton", TToolGlyph::Line, 0,
     &KindPageType<TLinePage>, "Line", 0, nullptr, TDrawGesture::TwoPoints},
    {&PlanClass<TPlanBox>, "DrawBoxButton", TToolGlyph::Rectangle, 1,
     &KindPageType<TBoxPage>, "Rectangle", 1, nullptr, TDrawGesture::TwoCorners},
    {&PlanClass<TPlanEllipse>, "DrawEllipseButton", TToolGlyph::Ellipse, 4,
     &KindPageType<TBoxPage>, "Rectangle", kBaseItem, nullptr, TDrawGesture::TwoCorners},
    // Composites are made by grouping objects, not by drawing.
    {&PlanClass<TPlanCompositeObject>, nullptr, TToolGlyph::Generic, kNoTool,
     &KindPageType<TBoxPage>, "Rectangle", kBaseItem, nullptr, TDrawGesture::None},
    {&PlanClass<TPlanCircle>, "DrawCircleButton", TToolGlyph::Circle, 2,
     &KindPageType<TCirclePage>, "Circle", 2, nullptr, TDrawGesture::CentreAndRadius},
    {&PlanClass<TPlanText>, "DrawTextButton", TToolGlyph::Text, 3,
     &KindPageType<TTextPage>, "Text", 3, &SetUpNewText, TDrawGesture::TwoCorners},
    {&PlanClass<TPlanPicture>, "DrawPictureButton", TToolGlyph::Picture, 8,
     &KindPageType<TPicturePage>, "Picture", 5, &SetUpNewPicture, TDrawGesture::TwoCorners},
    {&PlanClass<TPlanPolygon>, "DrawPolygonButton", TToolGlyph::Polygon, 5,
     &KindPageType<TPolygonPage>, "Polygon", 4, nullptr, TDrawGesture::ClosedOutline},
    {&PlanClass<TPlanPolyLine>, "DrawPolyLineButton", TToolGlyph::PolyLine, 6,
     &KindPageType<TPolygonPage>, "PolyLine", kBaseItem, nullptr, TDrawGesture::OpenChain},
    {&PlanClass<TPlanTraceLine>, "DrawTraceLineButton", TToolGlyph::TraceLine, 7,
     &KindPageType<TPolygonPage>, "TraceLine", kBaseItem, nullptr, TDrawGesture::OpenChain},
    {&PlanClass<TPlanAniPicture>, "DrawAniPictureButton", TToolGlyph::FilmStrip, 9,
     &KindPageType<TAniPicturePage>, "Animated picture", 6, &SetUpNewAniPicture, TDrawGesture::TwoCorners},
    {&PlanClass<TPlanAniGif>, "DrawAniGifButton", TToolGlyph::Gif, 10,
     &KindPageType<TAniGifPage>, "Animated GIF", 7, &SetUpNewAniGif, TDrawGesture::TwoCorners},
};

}  // namespace

std::span<const TEditorKind> EditorKinds() { return kEditorKinds; }

// Compares descriptor addresses, so a class matches only through the very descriptor that the
// row's Class function returns.
const TEditorKind* EditorKindOf(const TPlanObjectClass* cls) {
  for (const TEditorKind& kind : kEditorKinds)
    if (kind.Class() == cls) return &kind;
  return nullptr;
}

const TEditorKind* EditorKindOf(const TPlanObject& object, const TPlanObjectInfoList& kinds) {
  // On a reference to a polymorphic object typeid gives the run-time type, not TPlanObject.
  const std::type_info& type = typeid(object);
  // The exact pass comes first and does not use the registry, so a class with its own row gets it
  // whatever the list holds.
  for (const TEditorKind& kind : kEditorKinds)
    if (*kind.Class()->Type == type) return &kind;
  for (int i = kinds.Count() - 1; i >= 0; --i) {
    // Walks from the last entry to the first: if an object matches a base at 0 and a derived class
    // at 3, the one at 3 is tried first.
    const TPlanObjectClass* cls = kinds.Entries(i).Class;
    // An entry without a class or without a membership test cannot be matched and is passed over.
    if (!cls || !cls->IsClassOf || !cls->IsClassOf(&object)) continue;
    // A matching class that has no row does not end the search; an earlier base may still have
    // one.
    if (const TEditorKind* kind = EditorKindOf(cls)) return kind;
  }
  // Neither the type nor a registered base has a row, so callers must be ready for null.
  return nullptr;
}

const TEditorKind* EditorKindOf(const TPlanObject& object) {
  return EditorKindOf(object, PlanObjectKinds());
}

}  // namespace molvex
