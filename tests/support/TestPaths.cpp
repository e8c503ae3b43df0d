/*
 * Builds paths to test data and moves whole files to and from memory. The fixture folder is fixed
 * at compile time, while an environment variable can replace the corpus folder at run time. A
 * missing corpus gives empty paths, but failed file access throws.
 */
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace molvex::test {

QString DataPath(const QString& name) {
  return QStringLiteral(MOLVEX_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

QString CorpusDir() {
  const QByteArray env = qgetenv("MOLVEX_CORPUS_DIR");
  const QString dir = env.isEmpty() ? QStringLiteral(MOLVEX_CORPUS_DIR) : QString::fromLocal8Bit(env);
  // A folder without MANIFEST.md counts as absent, even if it exists.
  return QFileInfo(dir + QStringLiteral("/MANIFEST.md")).exists() ? QDir(dir).absolutePath() : QString();
}

QString CorpusPath(const QString& relative) {
  const QString dir = CorpusDir();
  return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + relative;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return f.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace molvex::test
