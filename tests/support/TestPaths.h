#pragma once
#include <QByteArray>
#include <QString>

namespace molvex::test {

// Folder of the small fixtures kept with the tests.
QString DataPath(const QString& name);
// The shared picture corpus beside the project; empty when it is absent.
QString CorpusDir();
// A corpus file path, or an empty string when the corpus is absent (callers GTEST_SKIP).
QString CorpusPath(const QString& relative);
QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace molvex::test

// Skips the current test with a clear message when the shared corpus is not present.
#define MOLVEX_REQUIRE_CORPUS()                                                       \
  do {                                                                                 \
    if (::molvex::test::CorpusDir().isEmpty())                                         \
      GTEST_SKIP() << "picture corpus ../shared/corpus not found beside the project"; \
  } while (0)
