// The Export menu is built from the export registry: the classic items keep their names,
// captions and order, every registered format has an item, and a format registered by a
// host gets one of its own that writes through its function.

#include <QMenu>

#include "editor/export/ExportFixture.h"
#include "plan_document/ExportFormats.h"

namespace molvex::test {
namespace {

QList<QAction*> MenuItems(const EditorActions& a) {
  QList<QAction*> items;
  for (QAction* action : a.ExportMenu->actions())
    if (!action->isSeparator()) items.append(action);
  return items;
}

class ExportMenuTest : public ExportFixture {};

TEST_F(ExportMenuTest, ClassicItemsKeepTheirNamesCaptionsAndOrder) {
  const struct {
    QAction* EditorActions::*Item;
    const char* Name;
    const char* Caption;
  } classic[] = {
      {&EditorActions::ExportBitmapItem, "ExportBitmapItem", "&Bitmap..."},
      {&EditorActions::ExportMetafileItem, "ExportMetafileItem", "&Metafile..."},
      {&EditorActions::ExportJpegItem, "ExportJpegItem", "&Jpeg..."},
      {&EditorActions::ExportGIFItem, "ExportGIFItem", "&GIF..."},
      {&EditorActions::ExportPngItem, "ExportPngItem", "&PNG..."},
      {&EditorActions::ExportSvgItem, "ExportSvgItem", "&SVG..."},
      {&EditorActions::ExportPdfItem, "ExportPdfItem", "P&DF..."},
  };
  const QList<QAction*> items = MenuItems(A());
  // The classic items first, then the formats that came since.
  ASSERT_EQ(items.size(), qsizetype(std::size(classic)) + 1);
  EXPECT_EQ(items.last()->objectName(), "ExportHtmlItem");
  EXPECT_EQ(items.last()->text(), "&HTML page...");
  for (size_t i = 0; i < std::size(classic); ++i) {
    SCOPED_TRACE(classic[i].Name);
    QAction* item = A().*classic[i].Item;
    EXPECT_EQ(items[i], item);
    EXPECT_EQ(item->objectName(), classic[i].Name);
    EXPECT_EQ(item->text(), classic[i].Caption);
    EXPECT_TRUE(item->shortcut().isEmpty());
  }
}

// The page asks for its file name as every format does, and nothing more.
TEST_F(ExportMenuTest, HtmlPageItemAsksOnlyForTheFileName) {
  const QString name = Path("plan.html");
  Dialogs.SaveNames.push_back(name);
  MenuItems(A()).last()->trigger();
  EXPECT_EQ(Dialogs.Errors, QStringList());
  ASSERT_EQ(Dialogs.SaveDialogs.size(), 1);
  EXPECT_EQ(Dialogs.SaveDialogs[0].Filter, "HTML Pages (*.html *.htm)");
  EXPECT_EQ(Dialogs.SaveDialogs[0].DefaultSuffix, "html");
  const QByteArray page = ReadFile(name);
  EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
  EXPECT_NE(page.indexOf(R"(viewBox="0 0 500 400")"), -1);  // the control's size
  EXPECT_TRUE(Dialogs.Done());
}

// A host's own format, registered before the window is made.
class HostFormatTest : public ExportFixture {
 protected:
  std::vector<QSize> WrittenSizes;
  TExportFormatRegistration Tiff{
      {{"tiff"}, {"tif"}, "TIFF Images (*.tiff)", "&TIFF...",
       [this](TPlanDocument& plan, const QString& fileName) {
         WrittenSizes.push_back(plan.PixelSize());
         QFile file(fileName);
         if (file.open(QIODevice::WriteOnly)) file.write("tiff");
       }}};
};

TEST_F(HostFormatTest, EveryRegisteredFormatHasAnItemInMenuOrder) {
  const QList<QAction*> items = MenuItems(A());
  ASSERT_EQ(A().ExportItems.size(), ExportFormats().size());
  ASSERT_EQ(items.size(), qsizetype(ExportFormats().size()));
  for (size_t i = 0; i < ExportFormats().size(); ++i) {
    const TExportFormat& format = ExportFormats()[i];
    SCOPED_TRACE(format.DefaultSuffix().toStdString());
    EXPECT_EQ(A().ExportItems[i].Item, items[i]);
    EXPECT_EQ(A().ExportItems[i].Format.Suffixes, format.Suffixes);
    EXPECT_EQ(A().ExportItems[i].Format.Filter, format.Filter);
    EXPECT_EQ(items[i]->text(), format.MenuCaption);
    EXPECT_TRUE(items[i]->isVisible()) << "no command bound";
  }
  EXPECT_EQ(items.last()->objectName(), "ExportTiffItem");
  EXPECT_EQ(items.last()->text(), "&TIFF...");
}

TEST_F(HostFormatTest, ItsItemAsksForAFileAndWritesThroughItsFunction) {
  const QString name = Path("plan.tiff");
  Dialogs.SaveNames.push_back(name);
  MenuItems(A()).last()->trigger();
  EXPECT_EQ(Dialogs.Errors, QStringList());
  ASSERT_EQ(Dialogs.SaveDialogs.size(), 1);
  EXPECT_EQ(Dialogs.SaveDialogs[0].Filter, "TIFF Images (*.tiff)");
  EXPECT_EQ(Dialogs.SaveDialogs[0].DefaultSuffix, "tiff");
  EXPECT_EQ(WrittenSizes, std::vector<QSize>{QSize(500, 400)});  // the control's size
  EXPECT_EQ(ReadFile(name), "tiff");
  EXPECT_TRUE(Form->Saved());

  // The classic items still write their own formats beside it.
  Dialogs.SaveNames.push_back(Path("plan.png"));
  A().ExportPngItem->trigger();
  EXPECT_TRUE(ReadFile(Path("plan.png")).startsWith("\x89PNG"));
  EXPECT_EQ(WrittenSizes.size(), 1u);
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
