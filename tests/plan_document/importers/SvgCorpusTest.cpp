// Every drawing of the shared SVG corpus, imported and drawn at its reference's size,
// against the reference picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <iostream>

#include "SvgRendering.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Drawings a plan cannot show as their reference does, and why.
// Units the reference renderer does not know draw nothing in the reference, while the
// import reads them as CSS defines them.
const QMap<QString, const char*> kNotExpressible = {
    {"shapes/rect/q-values", "the reference ignores Q units; the import reads them (a quarter millimetre)"},
    {"shapes/rect/rem-values", "the reference ignores rem units; the import reads them (the root's font size)"},
    {"shapes/rect/rlh-values", "the reference ignores rlh units; the import reads them"},
    {"shapes/rect/vw-and-vh-values", "the reference takes vw and vh of its window; the import of the viewBox"},
    {"shapes/rect/vi-and-vb-values", "the reference takes vi and vb of its window; the import of the viewBox"},
    {"shapes/rect/vmin-and-vmax-values", "the reference takes vmin and vmax of its window; the import of the viewBox"},
    {"shapes/rect/ch-values", "ch is a measure of a font's digits; the plan has no font metrics at import"},
    {"shapes/rect/ic-values", "ic is a measure of a font's ideographs; the plan has no font metrics at import"},
    {"shapes/rect/lh-values", "lh is a font's line height; the plan has no font metrics at import"},
};

TEST(SvgCorpusTest, ExpressibleDrawingsMatchTheirReference) {
  MOLVEX_REQUIRE_CORPUS();
  const QString root = CorpusPath(QStringLiteral("svg"));
  QDirIterator it(root, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
  int cases = 0, matching = 0, listed = 0;
  QStringList unexpectedMatches;
  while (it.hasNext()) {
    const QString file = it.next();
    const QString name = QDir(root).relativeFilePath(file).chopped(4);
    QImage reference(file.chopped(4) + QStringLiteral(".png"));
    ASSERT_FALSE(reference.isNull()) << name.toStdString();
    reference = OverWhitePage(reference);
    ++cases;
    const QImage drawn = DrawImportedSvg(ReadFileBytes(file), reference.size());
    ASSERT_FALSE(drawn.isNull()) << name.toStdString() << ": the import failed";
    const qsizetype limit = qsizetype(reference.width()) * reference.height() / 400;
    const qsizetype wrong = MismatchedPixels(drawn, reference);
    const bool matches = wrong <= limit;
    if (kNotExpressible.contains(name)) {
      ++listed;
      if (matches) unexpectedMatches.append(name);
      continue;
    }
    if (matches) ++matching;
    EXPECT_TRUE(matches) << name.toStdString() << ": " << wrong << " pixels differ (at most " << limit << ")";
    if (!matches && qEnvironmentVariableIsSet("MOLVEX_SVG_DIFF_DIR")) {
      const QString base = qEnvironmentVariable("MOLVEX_SVG_DIFF_DIR") + u'/' + QString(name).replace(u'/', u'_');
      drawn.save(base + QStringLiteral("-drawn.png"));
      reference.save(base + QStringLiteral("-ref.png"));
    }
  }
  // The table must not hide a drawing that the import now gets right.
  EXPECT_TRUE(unexpectedMatches.isEmpty()) << "listed as not expressible but matching: "
                                           << unexpectedMatches.join(u' ').toStdString();
  EXPECT_EQ(listed, kNotExpressible.size()) << "a listed drawing is missing from the corpus";
  EXPECT_GT(cases, 100);
  std::cout << "[ corpus   ] " << matching << " of " << cases - listed << " expressible drawings match; " << listed
            << " listed as not expressible\n";
}

}  // namespace
}  // namespace molvex::test
