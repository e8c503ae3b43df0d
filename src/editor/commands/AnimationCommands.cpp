// Object menu and speed bar: animate and stop animating the active object.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

void BindAnimationCommands(EditorActions& a, EditorDocument& document) {
  EditorActions* actions = &a;
  // The toggle follows every shown object.
  QObject::connect(&document, &EditorDocument::ObjectClicked, actions, [actions](TPlanObject* object) {
    const bool blinking = object->IsBlinking();
    actions->ObjectStopBlinkItem->setEnabled(blinking);
    actions->ObjectStartBlinkItem->setEnabled(!blinking);
    QAction* toggle = actions->StartStopAnimateButton;
    toggle->setText(blinking ? QStringLiteral("Stop") : QStringLiteral("Start"));
    toggle->setToolTip(toggle->text());
    QStyle* style = QApplication::style();
    toggle->setIcon(blinking ? QIcon::fromTheme(QStringLiteral("media-playback-stop"),
                                                style->standardIcon(QStyle::SP_MediaStop))
                             : QIcon::fromTheme(QStringLiteral("media-playback-start"),
                                                style->standardIcon(QStyle::SP_MediaPlay)));
  });
}

}  // namespace molvex
