#pragma once
// Plans to start from: the ones built into the program and the user's own, kept as plan
// files in the templates folder under the user's data folder.

#include <QImage>
#include <QList>
#include <QString>

namespace molvex {

struct TPlanTemplate {
  QString Title;
  QString FileName;  // a resource path for the built-in ones
  bool BuiltIn = false;
};

// The built-in templates first, in a fixed order, then the user's, by name.
QList<TPlanTemplate> AvailablePlanTemplates();
// The folder the user's templates are kept in (not made here).
QString UserTemplatesFolder();
// The file a template called `title` is kept in; empty for a title that cannot name a
// file there (empty, a folder separator, a leading dot).
QString UserTemplateFile(const QString& title);
// A small picture of the template's plan; a null image for one that cannot be read.
QImage TemplatePreview(const TPlanTemplate& entry, QSize size);

}  // namespace molvex
