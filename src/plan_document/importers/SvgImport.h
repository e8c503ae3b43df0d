#pragma once
// SVG drawings into plan scripts.

#include <QByteArray>
#include <QString>

#include "plan_document/importers/ImportedDrawing.h"

namespace molvex {

// The drawing as a plan script on one new layer; what the plan cannot hold is
// approximated or left out and listed in result.LeftOut. False (with error) when the
// data is no SVG or nothing of it can be read.
bool ImportSvg(const QByteArray& data, TImportResult& result, QString& error);

}  // namespace molvex
