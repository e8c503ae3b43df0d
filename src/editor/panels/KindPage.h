#pragma once
// TKindPage: one page of the inspector's kind notebook, the parts the pages are built
// from, and the rules their edits follow. Each kind family's page is a class of its own
// (ShapePages, TextPage, PicturePage, AniPicturePage, AniGifPage, PolygonPage); the
// editor's kind table says which page shows which kind.

#include <QByteArray>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/PictureDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/panels/InspectorState.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanPicture.h"
#include "platform/images/Picture.h"

class QToolButton;

namespace molvex {

class TPlanObject;
struct TPlanObjectClass;

class TKindPage : public QWidget {
  Q_OBJECT

 public:
  // Named "<caption>Page", with the caption as its accessible name.
  TKindPage(const char* caption, EditorDocument& document, const TInspectorState& state,
            QWidget* parent);

  // Fills the page from the object, which is of the class the page's type shows.
  virtual void ShowObject(TPlanObject& object) = 0;
  // "<Custom>" and the plan's standard images, for pages that offer them.
  virtual void RefreshStandardLists() {}

 protected:
  EditorDocument& FDocument;
  const TInspectorState& FState;
};

// A page class as a value: what the editor's kind table names and the notebook makes.
struct TKindPageType {
  const TPlanObjectClass* (*Shows)();  // the objects it shows are of this class
  TKindPage* (*Make)(EditorDocument& document, const TInspectorState& state, QWidget* parent);
};

// The one type of page class P, which declares `using TShows = <plan class>`.
template <class P>
const TKindPageType* KindPageType() {
  static const TKindPageType type{
      &PlanClass<typename P::TShows>,
      [](EditorDocument& document, const TInspectorState& state, QWidget* parent) -> TKindPage* {
        return new P(document, state, parent);
      }};
  return &type;
}

namespace kind_page {

inline constexpr int kCoordinateMax = 10000;
inline constexpr char kCustomItem[] = "<Custom>";

// ---- building ----

// A page is two grids: the corner edits in two pairs, then the rows of longer labels,
// so that a long label does not widen the corner edits' columns. The column is narrow.
struct TPageGrids {
  QGridLayout* Corners;
  QGridLayout* More;
};

TPageGrids NewPageGrids(QWidget* page);

template <class Edit = QSpinBox>
Edit* NewEdit(QWidget* page, const char* name, int minimum = 0, int maximum = kCoordinateMax) {
  auto* edit = new Edit(page);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(0, kCoordinateMax);
  // Room for five digits, also after a frame edit's limit comes down to a few frames.
  edit->setMinimumWidth(edit->sizeHint().width());
  edit->setRange(minimum, maximum);
  edit->setAccelerated(true);
  return edit;
}

QLabel* NewCaption(const char* text, QWidget* buddy);

// A page's four corner edits, named <prefix>X1Edit to <prefix>Y2Edit: X1, Y1 on the
// first row, X2, Y2 on the second.
template <class Edit>
void NewCorners(QWidget* page, QGridLayout* grid, const char* prefix, Edit*& x1, Edit*& y1,
                Edit*& x2, Edit*& y2) {
  const std::array<std::pair<const char*, Edit**>, 4> edits{
      {{"X1", &x1}, {"Y1", &y1}, {"X2", &x2}, {"Y2", &y2}}};
  for (int i = 0; i < 4; ++i) {
    const QByteArray name = QByteArray(prefix) + edits[i].first + "Edit";
    Edit* edit = NewEdit<Edit>(page, name.constData());
    *edits[i].second = edit;
    grid->addWidget(NewCaption((QByteArray(edits[i].first) + ":").constData(), edit), i / 2,
                    (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }
}

// A row of the lower grid: the label, then the field (kept at its own width unless it
// stretches).
void AddRow(QGridLayout* grid, const char* label, QWidget* field, bool stretch);

QComboBox* NewImageCombo(QWidget* page, const char* name);
QToolButton* NewSelectButton(QWidget* page, const char* name, const char* hint);
// "Image:", the combo and the select button.
void AddImageRow(QGridLayout* grid, QComboBox* combo, QToolButton* button);

// ---- showing ----

template <class Box, class Edit>
void ShowCorners(const Box& box, Edit* x1, Edit* y1, Edit* x2, Edit* y2) {
  x1->setValue(box.X1());
  y1->setValue(box.Y1());
  x2->setValue(box.X2());
  y2->setValue(box.Y2());
}

// The item of a standard image name: "<Custom>" for none, no item for a name the list
// does not hold. Names compare as the plan compares them.
int StandardItem(const QComboBox* combo, const QByteArray& name);

// Rebuilds "<Custom>" and the names, keeping the chosen name where it is still listed.
template <class NameAt>
void FillImageCombo(QComboBox* combo, int count, NameAt nameAt) {
  const int previous = combo->currentIndex();
  const QByteArray chosen = combo->currentData().toByteArray();
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItem(QLatin1String(kCustomItem));
  for (int i = 0; i < count; ++i) {
    const QByteArray name = nameAt(i);
    combo->addItem(DecodePlanText(name), name);
  }
  combo->setCurrentIndex(previous <= 0 ? previous : StandardItem(combo, chosen));
}

// ---- editing ----

// A page edit: nothing while the inspector fills its pages or without an active object;
// the change, one step, only for an active object of the page's kind.
template <class Kind, class Change>
void EditActive(EditorDocument& document, const TInspectorState& state, Change change) {
  if (state.Loading) return;
  TPlanObject* active = document.Plan().ActiveObject();
  if (!active) return;
  const TObjectEdit edit(document, active, QString(), TNoChange::Unsaved);
  if (auto* object = dynamic_cast<Kind*>(active)) change(*object);
}

template <class Box, class Edit>
void SetCorners(Box& box, const Edit* x1, const Edit* y1, const Edit* x2, const Edit* y2) {
  box.SetX1(x1->value());
  box.SetY1(y1->value());
  box.SetX2(x2->value());
  box.SetY2(y2->value());
}

// A picture file chosen in a dialog of one graphic type: a file of another type fails
// with that type's own error, so an animated picture never gets a strip it cannot cut
// and an animated GIF never loses its GIF to a file that is none.
Picture LoadPictureFile(const QString& path, std::optional<GraphicKind> kind);

// A picture button of a page: the file the user picks replaces the image of an active
// object of the page's kind (`apply`), one step. A file that cannot be read leaves the
// object as it was, its error going to the error box; the button pressed over another
// kind counts as a change all the same (TNoChange::Unsaved).
template <class Kind, class Apply>
void ChoosePictureFileFor(EditorDocument& document, const FileDialogRequest& request,
                          std::optional<GraphicKind> graphic, Apply apply) {
  document.Run([&document, request, graphic, apply] {
    TPlanObject* active = document.Plan().ActiveObject();
    auto* object = dynamic_cast<Kind*>(active);
    if (!object) {
      if (active) document.Undo().ChangeWithoutStep();
      return;
    }
    const QString name = document.Dialogs().GetOpenFileName(document.Window(), request);
    // The dialog ran an event loop: the object may have gone meanwhile.
    if (name.isEmpty() || document.Plan().ActiveObject() != object) return;
    Picture loaded = LoadPictureFile(name, graphic);
    if constexpr (std::is_base_of_v<TPlanPicture, Kind>) {
      FitLoadedPicture(document.Dialogs(), document.Window(), loaded, *object);
      // Its message ran an event loop as well.
      if (document.Plan().ActiveObject() != object) return;
    }
    const TObjectEdit edit(document, active, QStringLiteral("Choose picture"), TNoChange::Unsaved);
    apply(*object, loaded);
  });
}

// A standard image combo of a page: the chosen name (item 0 is "none chosen") given to
// an active object of the page's kind, one step.
template <class Kind, class Apply>
void ChooseStandardImageFor(EditorDocument& document, const QComboBox* combo, int index, Apply apply) {
  if (index <= 0) return;
  const QByteArray name = combo->itemData(index).toByteArray();
  TPlanObject* active = document.Plan().ActiveObject();
  const TObjectEdit edit(document, active, QStringLiteral("Standard picture"), TNoChange::Unsaved);
  if (auto* object = dynamic_cast<Kind*>(active)) apply(*object, name);
}

}  // namespace kind_page

}  // namespace molvex
