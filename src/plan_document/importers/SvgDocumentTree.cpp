/*
 * Turns SVG bytes into a flat list of elements that refer to one another by index, so later code
 * can walk it without recursion. One pass over the token stream keeps the indices of the open
 * elements on a stack, whose top is the parent of whatever comes next. Trouble before the first
 * stored element ends in Error; malformed XML after it ends in Problems, and what was read so far
 * is kept.
 */
#include "plan_document/importers/SvgDocumentTree.h"

#include <QXmlStreamReader>

namespace molvex {

TSvgDocumentTree ReadSvgTree(const QByteArray& data) {
  TSvgDocumentTree tree;
  QXmlStreamReader xml(data);
  // Each entity may expand to this many characters at most, so nested entities cannot
  // multiply into gigabytes.
  xml.setEntityExpansionLimit(4096);
  QList<int> open;
  int skippedDepth = 0;  // elements below the depth limit, still open
  qsizetype tooDeep = 0, tooMany = 0, unresolved = 0;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      // Once an element is refused its subtree goes with it: skippedDepth counts starts and ends
      // until it is back at zero, and just the topmost refused element is counted as a problem.
      if (skippedDepth > 0 || open.size() >= kMaxSvgDepth || tree.Elements.size() >= kMaxSvgElements) {
        if (skippedDepth == 0) (open.size() >= kMaxSvgDepth ? tooDeep : tooMany)++;
        ++skippedDepth;
        continue;
      }
      if (tree.Elements.isEmpty() && xml.name() != u"svg") {
        tree.Error = QStringLiteral("the file is no SVG drawing (its first element is <%1>)").arg(xml.name());
        return tree;
      }
      TSvgElement element;
      element.Name = xml.name().toString();
      for (const QXmlStreamAttribute& a : xml.attributes()) {
        element.Attributes.insert(a.qualifiedName().toString(), a.value().toString());
        // A prefixed href is stored a second time as plain "href". A real href wins in either
        // order: insert overwrites the alias, and the contains test keeps the alias from replacing
        // it.
        if (a.name() == u"href" && a.qualifiedName() != u"href" && !element.Attributes.contains(QStringLiteral("href")))
          element.Attributes.insert(QStringLiteral("href"), a.value().toString());
      }
      element.Parent = open.isEmpty() ? -1 : open.last();
      const int index = int(tree.Elements.size());
      if (element.Parent >= 0) tree.Elements[element.Parent].Children.append(index);
      // Taken out here because the append below moves the element away.
      const QString id = element.Attributes.value(QStringLiteral("id"));
      tree.Elements.append(std::move(element));
      // With a duplicate id the first element keeps it.
      if (!id.isEmpty() && !tree.ById.contains(id)) tree.ById.insert(id, index);
      open.append(index);
    } else if (token == QXmlStreamReader::EndElement) {
      if (skippedDepth > 0) --skippedDepth;
      else if (!open.isEmpty()) open.removeLast();
    } else if (token == QXmlStreamReader::Characters && skippedDepth == 0 && !open.isEmpty()) {
      QString& text = tree.Elements[open.last()].Text;
      // Tested before appending, so the text can pass the limit by one chunk.
      if (text.size() < 100000) text += xml.text();
    } else if (token == QXmlStreamReader::EntityReference) {
      ++unresolved;  // an external entity: left unread
    }
  }
  if (xml.hasError()) {
    const QString where = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    if (tree.Elements.isEmpty()) {
      tree.Error = data.trimmed().isEmpty() ? QStringLiteral("the file is empty")
                                            : QStringLiteral("the file is no readable SVG (%1)").arg(where);
      return tree;
    }
    tree.Problems.append(QStringLiteral("The file could not be read past %1; what follows is left out").arg(where));
  } else if (tree.Elements.isEmpty()) {
    tree.Error = QStringLiteral("the file holds no SVG element");
    return tree;
  }
  if (tooDeep) tree.Problems.append(QStringLiteral("%1 element(s) nested deeper than %2 levels left out").arg(tooDeep).arg(kMaxSvgDepth));
  if (tooMany) tree.Problems.append(QStringLiteral("Elements past the first %1 left out").arg(kMaxSvgElements));
  if (unresolved) tree.Problems.append(QStringLiteral("%1 reference(s) to external entities left unread").arg(unresolved));
  return tree;
}

}  // namespace molvex
