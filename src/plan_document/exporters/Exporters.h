#pragma once
// The write functions of the built-in export formats, one family a file; the registry
// (ExportFormats.cpp) and the document's SaveTo... members call them. Each writes the
// document drawn at its pixel size and raises EMolvexPlanException when it cannot.

#include <QString>

namespace molvex {

class TPlanDocument;

// RasterExports.cpp
void WriteBitmapExport(TPlanDocument& plan, const QString& fileName);
void WriteJpegExport(TPlanDocument& plan, const QString& fileName);  // quality 90, baseline
void WriteGifExport(TPlanDocument& plan, const QString& fileName);
void WritePngExport(TPlanDocument& plan, const QString& fileName);
// MetafileExport.cpp: ".wmf" (any letter case) gives a placeable Windows metafile,
// anything else an enhanced one.
void WriteMetafileExport(TPlanDocument& plan, const QString& fileName);
// SvgExport.cpp
void WriteSvgExport(TPlanDocument& plan, const QString& fileName);
// PdfExport.cpp
void WritePdfExport(TPlanDocument& plan, const QString& fileName);
// HtmlExport.cpp: one self-contained interactive page (HtmlPage.h).
void WriteHtmlExport(TPlanDocument& plan, const QString& fileName);

}  // namespace molvex
