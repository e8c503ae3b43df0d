#pragma once
// How an object describes itself to the world outside the plan (a host program, an
// exported drawing): its kind word, the layer it is drawn on, its custom properties.

#include <QList>
#include <QPair>
#include <QString>

namespace molvex {

class TPlanObject;

// The type word of the object's kind as the plan script writes it ("Box"); empty for a
// class no registry knows.
QString KindWord(const TPlanObject& object);

// The layer the object is drawn on: a child is drawn with its top parent, on its layer.
QString DrawnLayerName(const TPlanObject& object);

// As the editor's Properties page lists them: keyed lines other than the kind's own
// properties and the program's stored blink set-ups, keys and values trimmed and
// decoded, in their order.
QList<QPair<QString, QString>> CustomProperties(const TPlanObject& object);

}  // namespace molvex
