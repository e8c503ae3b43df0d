#pragma once
// A named SVG read back into a small element tree, and look-ups in it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <vector>

namespace molvex::test {

struct SvgElement {
  QString name;
  QHash<QString, QString> attributes;
  std::vector<std::unique_ptr<SvgElement>> children;

  bool Has(const QString& key) const { return attributes.contains(key); }
  QString operator[](const QString& key) const { return attributes.value(key); }
  bool IsClass(const char* cls) const { return attributes.value(QStringLiteral("class")) == QLatin1String(cls); }
  // The direct children of the class, in order.
  std::vector<const SvgElement*> ChildrenOf(const char* cls) const {
    std::vector<const SvgElement*> found;
    for (const auto& child : children)
      if (child->IsClass(cls)) found.push_back(child.get());
    return found;
  }
  // The first direct child of the class with the attribute's value; none when absent.
  const SvgElement* Child(const char* cls, const char* key = nullptr, const QString& value = {}) const {
    for (const SvgElement* child : ChildrenOf(cls))
      if (!key || (*child)[QLatin1String(key)] == value) return child;
    return nullptr;
  }
  // Every element below, depth first, in document order.
  void Walk(const std::function<void(const SvgElement&)>& visit) const {
    std::vector<const SvgElement*> pending{this};
    while (!pending.empty()) {
      const SvgElement* element = pending.back();
      pending.pop_back();
      visit(*element);
      for (auto it = element->children.rbegin(); it != element->children.rend(); ++it) pending.push_back(it->get());
    }
  }
};

// The root element; a parse error fails the test and gives none.
inline std::unique_ptr<SvgElement> ParseSvg(const QByteArray& text) {
  QXmlStreamReader reader(text);
  auto root = std::make_unique<SvgElement>();
  std::vector<SvgElement*> open{root.get()};
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      auto element = std::make_unique<SvgElement>();
      element->name = reader.name().toString();
      for (const QXmlStreamAttribute& attribute : reader.attributes())
        element->attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
      SvgElement* raw = element.get();
      open.back()->children.push_back(std::move(element));
      open.push_back(raw);
    } else if (reader.isEndElement()) {
      open.pop_back();
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
  if (reader.hasError() || root->children.size() != 1) return nullptr;
  return std::move(root->children.front());
}

}  // namespace molvex::test
