// The export registry: the built-in formats in menu order with suffixes of their own,
// formats registered for a while, registrations refused, and the document's SaveTo
// members writing through the registry's functions.

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "plan_document/ExportFormats.h"
#include "plan_document/DocumentFixture.h"

namespace molvex::test {
namespace {

// A copy of the registry's state with one entry per format, in list order. Tests take it before
// and after a registration, so a format added, lost or moved shows up as a difference. Aliases
// don't appear in it and are checked by lookup instead.
QStringList DefaultSuffixes() {
  QStringList suffixes;
  for (const TExportFormat& format : ExportFormats()) suffixes.append(format.DefaultSuffix());
  return suffixes;
}

// A format writing a marker file, for registrations made by the tests.
TExportFormat MarkerFormat(QStringList suffixes, QStringList aliases = {}) {
  // The values fill the struct by position: suffixes, aliases, filter, caption, write function.
  // Filter and caption are both strings, so swapping them would still compile. The filter says
  // *.mark whatever suffixes are passed in.
  return {std::move(suffixes), std::move(aliases), QStringLiteral("Markers (*.mark)"), QStringLiteral("&Marker..."),
          [](TPlanDocument&, const QString& fileName) {
            QFile file(fileName);
            if (file.open(QIODevice::WriteOnly)) file.write("marker");
          }};
}

TEST(ExportFormatsTest, BuiltInFormatsInMenuOrderEachWithSuffixesOfItsOwn) {
  EXPECT_EQ(DefaultSuffixes(),
            QStringList({"bmp", "wmf", "jpg", "gif", "png", "svg", "pdf", "html"}));
  // Shared by all formats in the loop, so a suffix or alias repeated within one format or between
  // two fails.
  QSet<QString> claimed;
  for (const TExportFormat& format : ExportFormats()) {
    SCOPED_TRACE(format.DefaultSuffix().toStdString());
    EXPECT_TRUE(format.Save);
    EXPECT_FALSE(format.MenuCaption.isEmpty());
    EXPECT_TRUE(format.Filter.contains("*." + format.DefaultSuffix()));
    for (const QString& suffix : format.Suffixes + format.Aliases) {
      EXPECT_FALSE(claimed.contains(suffix)) << suffix.toStdString();
      claimed.insert(suffix);
      // Compares addresses, so a lookup must return the registry's own entry and not an equal
      // copy. The upper-case argument shows that lookup ignores case: BMP finds bmp.
      EXPECT_EQ(ExportFormatForSuffix(suffix.toUpper()), &format);
      EXPECT_EQ(ExportFormatForFile("/some/where/plan." + suffix), &format);
    }
  }
  // An empty suffix, a name without a dot and an unknown suffix all give null; no default format
  // steps in.
  EXPECT_EQ(ExportFormatForSuffix(""), nullptr);
  EXPECT_EQ(ExportFormatForFile("plan"), nullptr);
  EXPECT_EQ(ExportFormatForFile("plan.tiff"), nullptr);
}

TEST(ExportFormatsTest, RegisteredFormatJoinsTheEndForItsLifetime) {
  const QStringList before = DefaultSuffixes();
  {
    // The registration lasts as long as this object, so the braces around it decide when the
    // format leaves the list.
    TExportFormatRegistration mark(MarkerFormat({"mark"}, {"mk"}));
    EXPECT_EQ(DefaultSuffixes(), before + QStringList{"mark"});
    const TExportFormat* format = ExportFormatForFile("plan.MK");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->MenuCaption, "&Marker...");
    {
      TExportFormatRegistration second(MarkerFormat({"mark2"}));
      EXPECT_EQ(DefaultSuffixes(), before + QStringList({"mark", "mark2"}));
    }
    // The first stays when a later one goes.
    EXPECT_EQ(DefaultSuffixes(), before + QStringList{"mark"});
  }
  EXPECT_EQ(DefaultSuffixes(), before);
  EXPECT_EQ(ExportFormatForSuffix("mk"), nullptr);
}

TEST(ExportFormatsTest, RegistrationsThatWouldConfuseTheListAreRefused) {
  struct Case {
    const char* what;
    TExportFormat format;
    const char* message;
  };
  // Starts from a format that would be accepted and spoils one field, so the refusal can only come
  // from that field.
  TExportFormat noSave = MarkerFormat({"mark"});
  noSave.Save = nullptr;
  TExportFormat noCaption = MarkerFormat({"mark"});
  noCaption.MenuCaption.clear();
  const Case cases[] = {
      {"a built-in's suffix", MarkerFormat({"mark", "emf"}), "claimed by another format"},
      {"a built-in's alias", MarkerFormat({"mark"}, {"jpeg"}), "claimed by another format"},
      {"the same suffix twice", MarkerFormat({"mark", "mark"}), "claimed by another format"},
      {"a suffix as its alias", MarkerFormat({"mark"}, {"mark"}), "claimed by another format"},
      {"no suffix", MarkerFormat({}), "needs a suffix"},
      {"an empty suffix", MarkerFormat({""}), "lower case"},
      {"upper case", MarkerFormat({"Mark"}), "lower case"},
      {"an upper case alias", MarkerFormat({"mark"}, {"MK"}), "lower case"},
      {"a dot", MarkerFormat({".mark"}), "without a dot"},
      {"no write function", noSave, "needs a suffix, a write function"},
      {"no caption", noCaption, "menu caption"},
  };
  const QStringList before = DefaultSuffixes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The constructor has to throw. If it does not, the failure is recorded and the object is
      // destroyed at the end of the try block, before the list is compared.
      TExportFormatRegistration refused(c.format);
      ADD_FAILURE() << "registered";
    } catch (const EMolvexPlanException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(DefaultSuffixes(), before);
    // Matters most for the case with mark and emf: mark is free and only emf clashes, so a refusal
    // must not leave the first suffix registered.
    EXPECT_EQ(ExportFormatForSuffix("mark"), nullptr);
  }
  // A refused registration took nothing of the formats it clashed with along.
  EXPECT_EQ(ExportFormatForSuffix("jpeg"), ExportFormatForSuffix("jpg"));
  EXPECT_EQ(ExportFormatForSuffix("emf"), ExportFormatForSuffix("wmf"));
}

// The bytes of an export, without the time stamps a PDF carries.
QByteArray Written(const QString& fileName) {
  QFile file(fileName);
  // An unreadable file gives empty bytes. Two of them would compare equal, which is why the caller
  // also checks the size.
  if (!file.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression stamp(R"(\(D:[0-9+\-Z']*\))");
  // Latin-1 maps each byte to one character and back, so binary formats pass through the text
  // replacement unchanged.
  return QString::fromLatin1(file.readAll()).replace(stamp, "()").toLatin1();
}

TEST_F(DocumentTest, SaveToMembersWriteWhatTheirFormatsWrite) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* suffix;
    void (TPlanDocument::*member)(const QString&);
  } members[] = {
      {"bmp", &TPlanDocument::SaveToBitmap}, {"wmf", &TPlanDocument::SaveToMetafile},
      {"emf", &TPlanDocument::SaveToMetafile}, {"jpg", &TPlanDocument::SaveToJpeg},
      {"gif", &TPlanDocument::SaveToGif},    {"png", &TPlanDocument::SaveToPng},
      {"svg", &TPlanDocument::SaveToSvg},    {"pdf", &TPlanDocument::SaveToPdf},
  };
  for (const auto& m : members) {
    SCOPED_TRACE(m.suffix);
    const TExportFormat* format = ExportFormatForSuffix(m.suffix);
    ASSERT_NE(format, nullptr);
    const QString byMember = dir.filePath(QStringLiteral("member.") + m.suffix);
    const QString byFormat = dir.filePath(QStringLiteral("format.") + m.suffix);
    (doc.*m.member)(byMember);
    // Both exports draw on the same document, so the first must leave it as it was for the bytes
    // to match.
    format->Save(doc, byFormat);
    const QByteArray bytes = Written(byMember);
    EXPECT_GT(bytes.size(), 100);
    // A plain comparison, because EXPECT_EQ would print the contents of both files on failure.
    EXPECT_TRUE(bytes == Written(byFormat));
  }
}

}  // namespace
}  // namespace molvex::test
