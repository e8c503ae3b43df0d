// The interactive HTML page: one file that names no address and fetches nothing, with
// its script, style and the drawing inline; the plan's texts and the title reach it only
// escaped; the script keeps to what the page promises (no markup from data, ES2017).

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "plan_document/DocumentFixture.h"
#include "plan_document/ExportFormats.h"
#include "plan_document/exporters/HtmlPage.h"
#include "plan_document/exporters/PlanPageFiles.h"

namespace molvex::test {
namespace {

// A drawing of the named form, written by hand: a box with a stored blink and a picture
// of two frames, with a property that tries to end the page's script.
const QByteArray kNamedSvg = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="300" height="200" viewBox="0 0 300 200" data-molvex-plan="1">
 <g class="molvex-background"><rect width="300" height="200" fill="#ffffff"/></g>
 <g class="molvex-layer" data-layer="Furniture">
  <g class="molvex-object" id="Desk" data-name="Desk" data-id="200" data-kind="Box" data-layer="Furniture"
     data-properties='{"Owner":"&lt;/script&gt;&lt;b&gt;&apos;x&apos;"}' data-prop-owner="&lt;/script&gt;&lt;b&gt;&apos;x&apos;" data-blink-period="400">
   <g class="molvex-look" data-look="own"><rect x="10" y="10" width="100" height="50" fill="#00ff00" stroke="#000000"/></g>
   <g class="molvex-look" data-look="blink" display="none"><rect x="10" y="10" width="100" height="50" fill="#ff0000"/></g>
   <g class="molvex-children"></g>
  </g>
  <g class="molvex-object" data-name="Lamp 2" data-id="201" data-kind="Picture" data-layer="Furniture"
     data-properties='{}' data-frame-period="100,250">
   <g class="molvex-look" data-look="own"><image x="150" y="20" width="1" height="1" xlink:href="data:image/png;base64,iVBORw0KGgo="/></g>
   <g class="molvex-look" data-look="frame-1" display="none"><rect x="150" y="20" width="1" height="1" fill="url(#shade)"/></g>
   <g class="molvex-children"></g>
  </g>
 </g>
</svg>
)svg";

int CountOf(const QByteArray& text, const char* what) {
  return QString::fromUtf8(text).count(QString::fromUtf8(what), Qt::CaseInsensitive);
}

// The inline drawing, from its start tag to its end tag.
QByteArray InlineSvg(const QByteArray& page) {
  const qsizetype start = page.indexOf("<svg");
  const qsizetype end = page.lastIndexOf("</svg>");
  return start < 0 || end < start ? QByteArray() : page.mid(start, end + 6 - start);
}

// Every fault of a page that could make it fetch anything or run what it should not.
void ExpectSelfContained(const QByteArray& page, int objects) {
  EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\n"));
  EXPECT_EQ(CountOf(page, "<!DOCTYPE"), 1);
  EXPECT_EQ(CountOf(page, "<?xml"), 0);
  // The one "http" is the meta element that tells the browser to fetch nothing.
  EXPECT_EQ(CountOf(page, "http"), 1) << "an address in the page";
  EXPECT_NE(page.indexOf(R"(<meta http-equiv="Content-Security-Policy" content="default-src 'none';)"), -1);
  EXPECT_EQ(CountOf(page, "//"), CountOf(QByteArray(kPlanPageScript), "//")) << "a link outside the script";

  static const QRegularExpression link(R"(\b(src|href)\s*=\s*["']?([^"'\s>]*))",
                                       QRegularExpression::CaseInsensitiveOption);
  for (auto it = link.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
    const QString value = it.next().captured(2);
    EXPECT_TRUE(value.startsWith("data:") || value.startsWith('#')) << value.toStdString();
  }
  static const QRegularExpression url(R"(url\(\s*["']?(.{0,5}))", QRegularExpression::CaseInsensitiveOption);
  for (auto it = url.globalMatch(QString::fromUtf8(page)); it.hasNext();) {
    const QString start = it.next().captured(1);
    EXPECT_TRUE(start.startsWith("data:") || start.startsWith('#')) << start.toStdString();
  }

  // The real script and style, once each, and no other script or style element.
  EXPECT_EQ(page.count(kPlanPageScript), 1);
  EXPECT_EQ(page.count(kPlanPageStyle), 1);
  EXPECT_EQ(CountOf(page, "<script"), 1);
  EXPECT_EQ(CountOf(page, "</script"), 1);
  EXPECT_EQ(CountOf(page, "<style"), 1);
  EXPECT_EQ(CountOf(page, "<iframe"), 0);
  EXPECT_EQ(CountOf(page, "<link"), 0);
  EXPECT_EQ(CountOf(page, "@import"), 0);

  // The drawing parses as XML (the HTML parser gives it its namespaces) with every object.
  const QByteArray svg = InlineSvg(page);
  ASSERT_FALSE(svg.isEmpty());
  QXmlStreamReader xml(svg);
  xml.setNamespaceProcessing(false);
  int found = 0;
  bool root = true;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (root) {
      EXPECT_EQ(xml.attributes().value("data-molvex-plan"), QLatin1String("1"));
    }
    root = false;
    if (xml.attributes().value("class") == QLatin1String("molvex-object")) ++found;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(found, objects);
}

QByteArray ExportedPage(TPlanDocument& plan, const QString& fileName) {
  const TExportFormat* format = ExportFormatForFile(fileName);
  EXPECT_NE(format, nullptr);
  if (!format) return {};
  format->Save(plan, fileName);
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HtmlExportDocumentTest : public DocumentTest {};

TEST_F(HtmlExportDocumentTest, PagesAreOneFileThatFetchesNothing) {
  QTemporaryDir dir;
  {
    SCOPED_TRACE("the hand-made drawing");
    ExpectSelfContained(PlanPageHtml(kNamedSvg, "Plan"), 2);
  }
  for (const char* name : {"plan.html", "plan.HTM"}) {
    SCOPED_TRACE(name);
    const QByteArray page = ExportedPage(doc, dir.filePath(name));
    ExpectSelfContained(page, 3);
    EXPECT_NE(page.indexOf(R"(id="Green" data-name="Green")"), -1);
    EXPECT_NE(page.indexOf("<title>plan</title>"), -1);
    EXPECT_NE(page.indexOf(R"(viewBox="0 0 500 400")"), -1);
  }
}

TEST(HtmlPageTest, TitleAndDrawingTextsStayText) {
  const QByteArray page = PlanPageHtml(kNamedSvg, R"(</title><script>alert("t")</script> & 'q')");
  EXPECT_NE(page.indexOf("<title>&lt;/title&gt;&lt;script&gt;alert(&quot;t&quot;)&lt;/script&gt; "
                         "&amp; &#39;q&#39;</title>"),
            -1);
  EXPECT_EQ(CountOf(page, "<script"), 1);
  EXPECT_EQ(CountOf(page, "</title"), 1);
  // The drawing's escaped texts pass as they are.
  EXPECT_NE(page.indexOf(R"(data-prop-owner="&lt;/script&gt;&lt;b&gt;&apos;x&apos;")"), -1);
  EXPECT_EQ(CountOf(page, "<b>"), 0);
}

TEST(HtmlPageTest, ADrawingWithoutItsStartTagGivesAPageWithoutADrawing) {
  for (const QByteArray& broken : {QByteArray(), QByteArray("<?xml version=\"1.0\"?>"),
                                   QByteArray("<svg data-molvex-plan=\"1\""), QByteArray("not a drawing")}) {
    SCOPED_TRACE(broken.toStdString());
    const QByteArray page = PlanPageHtml(broken, "Plan");
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\n"));
    EXPECT_EQ(page.count(kPlanPageScript), 1);
    EXPECT_EQ(CountOf(page, "<?xml"), 0);
  }
}

// A plan whose caption holds what would end the script, open a new one or close an XML
// text section: it reaches the page as text only.
TEST(HtmlExportTest, PlanTextsReachThePageEscaped) {
  const QByteArray hostile = R"(</script><script>alert(1)</script>]]>"q" 'a' &amp;)";
  TPlanDocument plan;
  plan.SetPixelSize(QSize(400, 100));
  plan.ParsePlanText("Scale 400,100\r\nObject Text\r\n  Name=Sign\r\n  X1=0\r\n  Y1=0\r\n  X2=400\r\n"
                     "  Y2=100\r\n  FontSize=10\r\n  Caption=" + hostile + "\r\n  Note=" + hostile +
                     "\r\nEnd\r\n");
  QTemporaryDir dir;
  const QByteArray page = ExportedPage(plan, dir.filePath("sign.html"));
  ExpectSelfContained(page, 1);
  EXPECT_EQ(page.count("]]>"), 0);
  // In the drawn caption, the properties and the property's own attribute: every time
  // escaped.
  EXPECT_EQ(page.count("alert(1)"), 3);
  for (qsizetype at = page.indexOf("alert(1)"); at >= 0; at = page.indexOf("alert(1)", at + 1)) {
    const QByteArray before = page.left(at);
    EXPECT_TRUE(before.endsWith("&lt;/script&gt;&lt;script&gt;") ||
                before.endsWith(R"(\u003c/script\u003e\u003cscript\u003e)"))
        << page.mid(at - 60, 100).toStdString();
  }
  EXPECT_NE(page.indexOf(R"(data-prop-note="&lt;/script&gt;)"), -1);
}

// The page's own files: nothing in them may end their element early, build markup from
// data, reach the network or need more than ES2017.
TEST(HtmlPageTest, ScriptAndStyleKeepToThePageRules) {
  const QByteArray script = kPlanPageScript, style = kPlanPageStyle;
  EXPECT_GT(script.size(), 1000);
  EXPECT_GT(style.size(), 100);
  const char* notInScript[] = {"</script", "<!--", "innerHTML", "outerHTML", "insertAdjacentHTML",
                               "document.write", "eval(", "new Function", "fetch(", "XMLHttpRequest",
                               "import(", "WebSocket", "sendBeacon", "?.", "??", "..."};
  for (const char* text : notInScript) EXPECT_EQ(CountOf(script, text), 0) << text;
  for (const char* text : {"</style", "url(", "@import", "@font-face"})
    EXPECT_EQ(CountOf(style, text), 0) << text;
  // What the host calls and the drawing's names rely on.
  for (const char* text : {"window.molvexPlan", "planobjectclick", "postMessage", "data-blink-period",
                           "data-frame-period", "molvex-look", "'pen', 'brush', 'picture', 'font', 'caption'"})
    EXPECT_NE(script.indexOf(text), -1) << text;
}

}  // namespace
}  // namespace molvex::test
