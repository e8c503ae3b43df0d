// Layer menu: Add, Remove, Rename, Move up and down.

#include <QAction>
#include <optional>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/undo/ArrangeSteps.h"
#include "editor/undo/EditorUndo.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

namespace {

constexpr auto kWarning = QMessageBox::Warning;
// RemoveLayer and the retry question in CheckedLayerName both offer these three buttons and test
// only for Yes, so No and Cancel have the same effect.
constexpr auto kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// A layer line keeps its name up to the first comma, so a comma typed into a name would
// cut the name (and shift the flags) at the next reading.
QString LayerNameFromAnswer(const QString& answer) {
  // Commas inside the answer go as well as outer spaces: " Walls, north " becomes "Walls north".
  // An answer of commas alone comes out empty, which the caller has to handle.
  QString name = answer.trimmed();
  name.remove(QLatin1Char(','));
  return name;
}

// Checks an answer and asks again while the name is another layer's (or empty, unless
// allowed); nullopt: the user gave up. `self` may keep its own name (a rename).
std::optional<QString> CheckedLayerName(EditorDocument& document, const QString& title,
                                        const QString& prompt, QString answer,
                                        const TPlanLayer* self, bool allowEmpty) {
  // Each pass cleans the answer, looks the name up and either returns it or explains the problem
  // and asks for another. A new answer goes through the same checks, so what is returned has
  // passed them, however many tries it took.
  EditorDialogs& dialogs = document.Dialogs();
  for (;;) {
    QString name = LayerNameFromAnswer(answer);
    // The lookup uses the encoded plan bytes, the form in which AddLayer and RenameLayer store the
    // name.
    const TPlanLayer* existing = document.Plan().Layers().Find(EncodePlanText(name));
    QString problem;
    // With `self` null, as AddLayer passes it, any layer found is a conflict. RenameLayer passes
    // the current layer, so confirming its unchanged name is accepted.
    if (!name.isEmpty() && existing && existing != self)
      problem = QStringLiteral("Layer named %1 already exists. Enter the new name?").arg(name);
    else if (name.isEmpty() && !allowEmpty)
      problem = QStringLiteral("Layer name can not be an empty string. Enter the new name?");
    else
      return name;
    if (dialogs.Ask(document.Window(), kWarning, problem, kYesNoCancel) != QMessageBox::Yes)
      return std::nullopt;
    // The input box opens again with the cleaned name, not with what was typed, so the user sees
    // what was compared.
    answer = name;
    if (!dialogs.InputQuery(document.Window(), title, prompt, answer)) return std::nullopt;
  }
}

void AddLayer(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  TPlanLayers& layers = plan.Layers();
  int n = layers.Count() ? layers[layers.Count() - 1]->Index() + 1 : 0;
  while (layers.Find("Layer " + QByteArray::number(n))) ++n;
  const QString title = QStringLiteral("Add new layer");
  const QString prompt = QStringLiteral("Enter new layer name: ");
  QString answer = QStringLiteral("Layer %1").arg(n);
  if (!document.Dialogs().InputQuery(document.Window(), title, prompt, answer)) return;
  const std::optional<QString> name = CheckedLayerName(document, title, prompt, answer, nullptr, false);
  if (!name) return;
  const int position = layers.Add(EncodePlanText(*name));
  // The step sees the layer that was current, which its undo makes current again.
  document.Undo().LayerAdded(position, QStringLiteral("Add layer %1").arg(*name));
  plan.SetCurrentLayer(layers[position]);
  document.UpdateCommands();
  plan.Repaint();
}

void RemoveLayer(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  TPlanLayers& layers = plan.Layers();
  TPlanLayer* current = plan.CurrentLayer();
  if (layers.Count() <= 1 || !current) return;
  const QString name = DecodePlanText(current->Name());
  const int count = current->Count();
  const QString question =
      count <= 0 ? QStringLiteral(" Remove the layer %1 ?").arg(name)
                 : QStringLiteral("Layer %1 has %2 child object(s). When the layer will be removed, "
                                  "all these objects will be removed too. Do you want to remove "
                                  "layer %3?")
                       .arg(name)
                       .arg(count)
                       .arg(name);
  if (document.Dialogs().Ask(document.Window(), QMessageBox::Question, question, kYesNoCancel) !=
      QMessageBox::Yes)
    return;
  document.Undo().RemoveLayer(current->Index(), QStringLiteral("Remove layer %1").arg(name));
  plan.Repaint();
  document.NotifyObjectsChanged();
}

void RenameLayer(EditorDocument& document) {
  TPlanLayer* current = document.Plan().CurrentLayer();
  if (!current) return;
  const QString title = QStringLiteral("Rename layer");
  const QString prompt = QStringLiteral("Enter the new layer name: ");
  QString answer = DecodePlanText(current->Name());
  if (!document.Dialogs().InputQuery(document.Window(), title, prompt, answer)) return;
  // Two layers of one name would become one at the next reading: a taken name is
  // refused as Add refuses it.
  const std::optional<QString> name = CheckedLayerName(document, title, prompt, answer, current, true);
  if (!name) return;
  // A name given that leaves the layer as it was counts as a change all the same.
  bool renamed = false;
  if (!name->isEmpty()) {
    const TLayerState before = EditorUndo::StateOf(current);
    current->SetName(EncodePlanText(*name));
    renamed = document.Undo().LayerChanged(current->Index(), before, QStringLiteral("Rename layer %1").arg(*name));
  }
  if (!renamed) document.Undo().ChangeWithoutStep();
}

// One place up (-1) or down (+1) the list: the order of the layers' lines and of drawing.
void MoveLayer(EditorDocument& document, int by) {
  TMolvexPlan& plan = document.Plan();
  TPlanLayer* current = plan.CurrentLayer();
  if (!current || plan.ReadOnly()) return;
  const int from = current->Index();
  const int to = from + by;
  if (to < 0 || to >= plan.Layers().Count()) return;
  EditorUndo& undo = document.Undo();
  undo.Settle();
  plan.Layers().Move(from, to);
  const QString name = DecodePlanText(current->Name());
  undo.Record(new TLayerMoveCommand(undo.Context(), by < 0 ? QStringLiteral("Move layer %1 up").arg(name)
                                                          : QStringLiteral("Move layer %1 down").arg(name),
                                    from, to));
  document.UpdateCommands();
}

}  // namespace

void BindLayerCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* d = &document;
  for (QAction* item : {a.LayerAddItem, a.LayerAddButton}) document.Command(item, [d] { AddLayer(*d); });
  for (QAction* item : {a.LayerDeleteItem, a.LayerDeleteButton})
    document.Command(item, [d] { RemoveLayer(*d); });
  for (QAction* item : {a.LayerRenameItem, a.LayerRenameButton})
    document.Command(item, [d] { RenameLayer(*d); });
  document.Command(a.LayerMoveUpItem, [d] { MoveLayer(*d, -1); });
  document.Command(a.LayerMoveDownItem, [d] { MoveLayer(*d, 1); });
  EditorActions* actions = &a;
  QObject::connect(&document, &EditorDocument::CommandsChanged, actions, [actions, d] {
    const bool several = d->Plan().Layers().Count() > 1;
    actions->LayerDeleteItem->setEnabled(several);
    actions->LayerDeleteButton->setEnabled(several);
    const TPlanLayer* current = d->Plan().CurrentLayer();
    actions->LayerMoveUpItem->setEnabled(current && current->Index() > 0);
    actions->LayerMoveDownItem->setEnabled(current && current->Index() + 1 < d->Plan().Layers().Count());
  });
}

}  // namespace molvex
