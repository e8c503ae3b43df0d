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
const QMap<QString, const char*> kNotExpressible = {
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
