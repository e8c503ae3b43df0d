#pragma once
// Pieces of SVG text for the named SVG: what one drawing call sequence wrote (see
// SvgWriter.h), and attribute values written safely.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace molvex {

// The definitions (gradients, patterns, clips) and the drawing of one piece.
struct TSvgPiece {
  QByteArray defs;
  QByteArray body;
};

// Appends the piece; the ids of its definitions (d<N>), and the references to them, get
// the prefix "molvex-<idPrefix>-" so that pieces of one document cannot share an id.
void AppendPiece(QByteArray& out, const TSvgPiece& piece, qint64 idPrefix);

// The text as UTF-8 fit for an attribute value in the given quotes: & < > and the quote
// as entities, tab and line breaks as character references, characters XML cannot hold
// as U+FFFD.
void AppendXmlEscaped(QByteArray& out, const QString& text, char quote = '"');

// A letter or _ first, then letters, digits, - _ . only.
bool IsXmlId(const QString& name);

// The properties as a JSON object, in their order; < > & written as \u escapes so the
// text may also stand inside a script.
QString PropertiesJson(const QList<QPair<QString, QString>>& properties);

// data-prop-<key> for each key made only of ASCII letters, digits, - and _ (lower-cased);
// of keys equal after that, the last one's value, as a JSON reader keeps it.
void AppendPropertyAttributes(QByteArray& out, const QList<QPair<QString, QString>>& properties);

}  // namespace molvex
