#pragma once
// DXF drawings in as plan scripts, read through the dime library (BSD licence).
// Model space only; what the plan cannot hold is named in the result's LeftOut.

#include <QByteArray>
#include <QString>

#include "plan_document/importers/ImportedDrawing.h"

namespace molvex {

// What a hostile file can make the importer build. Past a cap the import goes on with
// what it has and says what it dropped.
struct TDxfLimits {
  static constexpr qsizetype kMaxInputBytes = 256 * 1024 * 1024;
  static constexpr int kMaxObjects = 500'000;         // plan objects, composites included
  static constexpr int kMaxPointsPerObject = 100'000;
  static constexpr qint64 kMaxPoints = 8'000'000;     // over the whole plan
  static constexpr int kMaxInsertDepth = 16;          // blocks inside blocks
  static constexpr int kMaxArrayCopies = 10'000;      // rows times columns of one insert
  static constexpr int kMaxPlanExtent = 20'000;       // plan units on the longer side
  static constexpr double kMaxCoordinate = 1e15;      // drawing units; beyond, an entity is dropped
};

// False when the data is no DXF drawing the library can read; error then says so for
// the user. True with a complete plan script otherwise, even when parts were left out.
bool ImportDxf(const QByteArray& data, TImportResult& result, QString& error);

}  // namespace molvex
