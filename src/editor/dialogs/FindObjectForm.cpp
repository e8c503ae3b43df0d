/*
 * A modal search form that turns its check boxes and edits into one lookup in the document's plan.
 * FindButtonClick reads the fields, takes a class from the type list and goes to one of the plan's
 * lookups or, for caption text, to FindText. A match is stored in FFoundObject and the form
 * accepts; Execute reads it once exec() returns and clears it again. Missing input shows an error
 * and leaves the form open, while a search without a match closes it as rejected.
 */
#include "editor/dialogs/FindObjectForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/kinds/EditorKinds.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

constexpr char kIDZero[] = "ID of object to find is zero (default value for all new plan objects)";
constexpr char kNameEmpty[] = "Name of object to find is empty";
constexpr char kTextEmpty[] = "Text to find is empty";
constexpr char kNotFound[] = "Can't find object satisfying selected criteria";

// One item of the type list: the caption shown and the class searched for. TypeCombo is filled
// from the same list in the same order, so a combo index is also an index here.
struct TypeItem {
  QString Caption;
  const TPlanObjectClass* Class;
};

// "<Any type>", then the kinds the editor's kind table places in Find, captioned with
// their display names. Each item finds its class and every class derived from it.
const std::vector<TypeItem>& TypeItems() {
  static const std::vector<TypeItem> items = [] {
    std::vector<std::pair<int, TypeItem>> placed;
    for (const TEditorKind& kind : EditorKinds()) {
      if (kind.FindOrder == TEditorKind::kBaseItem) continue;
      const TPlanObjectInfoList::Entry* entry = PlanObjectKinds().EntryOf(kind.Class());
      if (!entry) continue;
      placed.push_back({kind.FindOrder, {QString::fromUtf8(entry->DisplayName), entry->Class}});
    }
    // Stable, so kinds with equal FindOrder keep their order in the kind table: orders 2, 1, 2 for
    // A, B, C give B, A, C.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TypeItem> list{{QStringLiteral("<Any type>"), PlanClass<TPlanObject>()}};
    for (auto& [order, item] : placed) list.push_back(std::move(item));
    return list;
  }();
  return items;
}

}  // namespace

TFindObjectForm::TFindObjectForm(EditorDocument& document, QWidget* parent)
    : QDialog(parent), FDocument(document) {
  setObjectName(QStringLiteral("FindObjectForm"));
  setWindowTitle(QStringLiteral("Find object"));

  auto* group = new QGroupBox(QStringLiteral("Object properties: "), this);
  auto* grid = new QGridLayout(group);
  TypeCombo = new QComboBox(group);
  TypeCombo->setObjectName(QStringLiteral("TypeCombo"));
  for (const TypeItem& item : TypeItems()) TypeCombo->addItem(item.Caption);
  TypeCombo->setCurrentIndex(0);
  auto* typeLabel = new QLabel(QStringLiteral("Type:"), group);
  typeLabel->setBuddy(TypeCombo);
  NameCheck = new QCheckBox(QStringLiteral("Name"), group);
  NameCheck->setObjectName(QStringLiteral("NameCheck"));
  NameCheck->setChecked(true);
  NameEdit = new QLineEdit(group);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  IDCheck = new QCheckBox(QStringLiteral("ID"), group);
  IDCheck->setObjectName(QStringLiteral("IDCheck"));
  IDCheck->setChecked(true);
  IDEdit = new QSpinBox(group);
  IDEdit->setObjectName(QStringLiteral("IDEdit"));
  // A spin box stops at 99 by default; the full int range lets any 32-bit ID be typed, negative
  // ones too. The value starts at 0, which the search treats as no ID.
  IDEdit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(TypeCombo, 0, 1);
  grid->addWidget(NameCheck, 1, 0);
  grid->addWidget(NameEdit, 1, 1);
  grid->addWidget(IDCheck, 2, 0);
  grid->addWidget(IDEdit, 2, 1);
  TextCheck = new QCheckBox(QStringLiteral("Text contains"), group);
  TextCheck->setObjectName(QStringLiteral("TextCheck"));
  TextCheck->setToolTip(QStringLiteral("Finds a text whose caption holds this, in any case; "
                                       "Find again goes on to the next one"));
  TextEdit = new QLineEdit(group);
  TextEdit->setObjectName(QStringLiteral("TextEdit"));
  TextEdit->setVisible(false);
  grid->addWidget(TextCheck, 3, 0);
  grid->addWidget(TextEdit, 3, 1);

  auto* buttons = new QDialogButtonBox(this);
  // ActionRole makes the button box emit neither accepted nor rejected, so a click closes the form
  // only where FindButtonClick decides to.
  FindButton = buttons->addButton(QStringLiteral("&Find"), QDialogButtonBox::ActionRole);
  FindButton->setObjectName(QStringLiteral("FindButton"));
  FindButton->setDefault(true);
  FindButton->setAutoDefault(true);
  CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
  HelpButton = buttons->addButton(QDialogButtonBox::Help);
  HelpButton->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);

  connect(FindButton, &QPushButton::clicked, this, &TFindObjectForm::FindButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // clicked comes from the user, not from setChecked, so code that sets a box itself has to call
  // the handler to bring the edit in step.
  connect(NameCheck, &QCheckBox::clicked, this, &TFindObjectForm::NameCheckClick);
  connect(IDCheck, &QCheckBox::clicked, this, &TFindObjectForm::IDCheckClick);
  connect(TextCheck, &QCheckBox::clicked, this, &TFindObjectForm::TextCheckClick);
}

const TPlanObjectClass* TFindObjectForm::ClassOfItem(int index) {
  const std::vector<TypeItem>& items = TypeItems();
  return index >= 0 && size_t(index) < items.size() ? items[size_t(index)].Class : nullptr;
}

TPlanObject* TFindObjectForm::Execute() {
  // An object found in an earlier use may be gone since.
  FFoundObject = nullptr;
  const int result = exec();
  TPlanObject* found = result == QDialog::Accepted ? FFoundObject : nullptr;
  // Cleared so that the form, which outlives this call, keeps no pointer to an object that may be
  // deleted later. FoundObject() is therefore null once Execute has returned.
  FFoundObject = nullptr;
  return found;
}

void TFindObjectForm::NameCheckClick() { NameEdit->setVisible(NameCheck->isChecked()); }

void TFindObjectForm::IDCheckClick() { IDEdit->setVisible(IDCheck->isChecked()); }

void TFindObjectForm::TextCheckClick() {
  TextEdit->setVisible(TextCheck->isChecked());
  if (TextCheck->isChecked()) TextEdit->setFocus();
}

// Walks the objects of all layers as one ring, starting after the active object and ending with
// it. With 5 objects and the active one at index 3 the order is 4, 0, 1, 2, 3, so the active text
// is found again only when no other matches. An empty name or an ID of 0 sets no condition, and a
// null cls accepts any text. Repeating the search moves on only if the found object has become the
// active one.
TPlanObject* TFindObjectForm::FindText(const TPlanObjectClass* cls, const QString& part, const QString& name,
                                       qint32 id) const {
  const TMolvexPlan& plan = FDocument.Plan();
  const QByteArray nameBytes = EncodePlanText(name);
  QList<TPlanObject*> objects;
  for (int i = 0; i < plan.Layers().Count(); ++i) objects += plan.Layers()[i]->ObjectList();
  const qsizetype start = objects.indexOf(plan.ActiveObject()) + 1;  // 0 without one
  for (qsizetype n = 0; n < objects.size(); ++n) {
    TPlanObject* object = objects[(start + n) % objects.size()];
    // The TPlanText test has to come first, as it makes the cast below valid. It applies beside
    // the chosen type, so a type that covers no texts finds nothing.
    if (!PlanClass<TPlanText>()->IsClassOf(object) || (cls && !cls->IsClassOf(object))) continue;
    if (!name.isEmpty() && !SameTextAscii(object->Name(), nameBytes)) continue;
    if (id != 0 && object->ID() != id) continue;
    if (DecodePlanText(static_cast<const TPlanText*>(object)->Caption()).contains(part, Qt::CaseInsensitive))
      return object;
  }
  return nullptr;
}

void TFindObjectForm::ShowError(const QString& text) {
  FDocument.Dialogs().Ask(this, QMessageBox::Critical, text, QMessageBox::Ok);
}

void TFindObjectForm::FindButtonClick() {
  if (!NameCheck->isChecked() && !IDCheck->isChecked() && !TextCheck->isChecked()) return;
  const TPlanObjectClass* cls = ClassOfItem(TypeCombo->currentIndex());
  if (!cls) cls = ClassOfItem(0);
  // The edits show while their boxes are checked; isHidden holds while the form is closed.
  const QString name = NameEdit->isHidden() ? QString() : NameEdit->text().trimmed();
  const qint32 id = IDEdit->isHidden() ? 0 : IDEdit->value();
  const TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* result = nullptr;
  if (TextCheck->isChecked()) {
    // The caption is what is looked for: a name or ID left empty or zero asks nothing more.
    const QString part = TextEdit->text().trimmed();
    if (part.isEmpty()) return ShowError(QLatin1String(kTextEmpty));
    result = FindText(cls, part, NameCheck->isChecked() ? name : QString(), IDCheck->isChecked() ? id : 0);
  } else if (!NameCheck->isChecked()) {
    if (id == 0) return ShowError(QLatin1String(kIDZero));
    result = plan.FindObjectByID(cls, id);
  } else if (!name.isEmpty()) {
    const QByteArray bytes = EncodePlanText(name);
    // An ID left at 0 drops out beside a name: the name Pump with ID 0 is looked up by name alone,
    // with ID 7 by both.
    result = IDCheck->isChecked() && IDEdit->value() != 0
                 ? plan.FindObjectByNameAndID(cls, bytes, IDEdit->value())
                 : plan.FindObjectByName(cls, bytes);
  } else {
    // With the name empty a checked ID alone decides; the name error shows only when the ID is not
    // asked for either.
    if (!IDCheck->isChecked()) return ShowError(QLatin1String(kNameEmpty));
    if (id == 0) return ShowError(QLatin1String(kIDZero));
    result = plan.FindObjectByID(cls, id);
  }
  if (result) {
    FFoundObject = result;
    accept();
    return;
  }
  FDocument.Dialogs().Ask(this, QMessageBox::Information, QLatin1String(kNotFound),
                          QMessageBox::Ok);
  reject();
}

}  // namespace molvex
