#pragma once
// An SVG file read into a flat element tree (no recursion, bounded depth and size).
// External entities and references are never fetched: the XML reader has no resolver,
// and entity expansion is limited.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace molvex {

struct TSvgElement {
  QString Name;  // local name
  QHash<QString, QString> Attributes;  // by qualified name ("xlink:href" also as "href")
  QString Text;  // character data directly inside
  QList<int> Children;
  int Parent = -1;
};

struct TSvgDocumentTree {
  QList<TSvgElement> Elements;  // [0] is the root <svg> when read
  QHash<QString, int> ById;
  QStringList Problems;  // what was dropped while reading
  QString Error;         // set when no drawing could be read
};

TSvgDocumentTree ReadSvgTree(const QByteArray& data);

inline constexpr int kMaxSvgDepth = 256;
inline constexpr qsizetype kMaxSvgElements = 1'000'000;

}  // namespace molvex
