// The page text. Everything dynamic in it is in the drawing (escaped there) or the
// title (escaped here); the script reads object data from the drawing's attributes,
// never as markup, and the page embeds no JSON.

#include "plan_document/exporters/HtmlPage.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "plan_document/exporters/PlanPageFiles.h"

namespace molvex {

namespace {

QByteArray HtmlEscaped(const QString& text) {
  QByteArray out;
  const QByteArray utf8 = text.toUtf8();
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// From the <svg> element on: a declaration or doctype has no place inside HTML. The
// namespace declarations of its start tag go too: the HTML parser gives inline SVG its
// namespaces by itself, and the page then names no address at all.
QByteArray SvgElement(const QByteArray& svg) {
  const qsizetype start = svg.indexOf("<svg");
  if (start < 0) return QByteArray();
  QByteArray element = svg.mid(start).trimmed();
  const qsizetype tagEnd = element.indexOf('>');
  if (tagEnd < 0) return element;
  static const QRegularExpression declaration(QStringLiteral(R"(\s+xmlns(:[A-Za-z_][\w.-]*)?="[^"]*")"));
  const QString tag = QString::fromUtf8(element.left(tagEnd)).remove(declaration);
  return tag.toUtf8() + element.mid(tagEnd);
}

// The script element's text exactly, as the browser hashes it.
QByteArray ScriptBody() { return QByteArray("\n") + kPlanPageScript; }

QByteArray ScriptHash() {
  return QCryptographicHash::hash(ScriptBody(), QCryptographicHash::Sha256).toBase64();
}

}  // namespace

QByteArray PlanPageHtml(const QByteArray& namedSvg, const QString& title) {
  QByteArray page;
  page.reserve(namedSvg.size() + sizeof kPlanPageScript + sizeof kPlanPageStyle + 2048);
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          // The page is whole in itself: the browser is told to fetch nothing.
          // Only the page's own script may run, named by its hash: markup that a hostile
          // plan might smuggle into the drawing could not run a script or a handler.
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "img-src data:; font-src data:; style-src 'unsafe-inline'; "
          "script-src 'sha256-" + ScriptHash() + "'\">\n"
          "<meta name=\"generator\" content=\"Molvex Plan Editor\">\n<title>";
  page += HtmlEscaped(title);
  page += "</title>\n<style>\n";
  page += kPlanPageStyle;
  page += "</style>\n</head>\n<body>\n<div id=\"molvex-view\">\n";
  page += SvgElement(namedSvg);
  page += "\n</div>\n<div id=\"molvex-controls\">"
          "<button type=\"button\" data-zoom=\"in\" title=\"Zoom in\" aria-label=\"Zoom in\">+</button>"
          "<button type=\"button\" data-zoom=\"out\" title=\"Zoom out\" aria-label=\"Zoom out\">&#8722;</button>"
          "<button type=\"button\" data-zoom=\"fit\" title=\"Fit to the window\">fit</button></div>\n"
          "<div id=\"molvex-tooltip\" role=\"tooltip\" hidden></div>\n<script>";
  page += ScriptBody();
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace molvex
