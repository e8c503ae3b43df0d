// DXF import against drawings of known content (tests/data/dxf, written by ezdxf with
// make-dxf.py) and the LibreCAD corpus.

#include <QDirIterator>
#include <QHash>
#include <QMap>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "plan_document/PlanDocument.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/DxfImport.h"
#include "plan_document/importers/ImportFormats.h"
#include "support/TestPaths.h"

using namespace molvex;

namespace {

// One top-level object block of a script, its keys and its nested blocks' kinds.
struct TBlock {
  QString kind;
  QMap<QString, QString> keys;
  QStringList children;
  int Int(const QString& key) const { return keys.value(key).toInt(); }
};

struct TScript {
  QString scale;
  QStringList layers;  // "Name,visible"
  std::vector<TBlock> blocks;

  // The objects of one layer, by the layer's name.
  std::vector<TBlock> OnLayer(const QString& name) const {
    std::vector<TBlock> out;
    int index = -1;
    for (int i = 0; i < layers.size(); ++i)
      if (layers[i].section(u',', 0, 0) == name) index = i;
    for (const TBlock& b : blocks)
      if (b.Int(QStringLiteral("Layer")) == index) out.push_back(b);
    return out;
  }
};

TScript Parse(const QString& script) {
  TScript s;
  int depth = 0;
  for (const QString& raw : script.split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("Scale "))) s.scale = line.mid(6);
    if (line.startsWith(QLatin1String("NewLayer "))) s.layers << line.mid(9).section(u',', 0, 1);
    if (line.startsWith(QLatin1String("Object "))) {
      if (depth == 0)
        s.blocks.push_back({line.mid(7), {}, {}});
      else
        s.blocks.back().children << line.mid(7);
      ++depth;
    } else if (line == QLatin1String("End")) {
      --depth;
    } else if (depth == 1 && line.contains(u'=')) {
      s.blocks.back().keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
  }
  return s;
}

TImportResult Import(const QString& name) {
  TImportResult result;
  QString error;
  EXPECT_TRUE(ImportDxf(test::ReadFileBytes(test::DataPath("dxf/" + name)), result, error)) << error.toStdString();
  return result;
}

class DxfShapes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    result_ = new TImportResult(Import(QStringLiteral("shapes.dxf")));
    script_ = new TScript(Parse(result_->PlanScript));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete script_;
  }
  static TImportResult* result_;
  static TScript* script_;
};
TImportResult* DxfShapes::result_ = nullptr;
TScript* DxfShapes::script_ = nullptr;

}  // namespace

// The frame of 1000 x 500 mm at 10 plan units a millimetre; y turned downwards.
TEST_F(DxfShapes, ExtentsAndUnitsGiveTheScaleAndYPointsDown) {
  EXPECT_EQ(script_->scale, "10001,5001");
  const std::vector<TBlock> walls = script_->OnLayer("Walls");
  ASSERT_FALSE(walls.empty());
  // LINE (100, 100) - (200, 150) mm
  EXPECT_EQ(walls[0].kind, "Line");
  EXPECT_EQ(walls[0].Int("X1"), 1000);
  EXPECT_EQ(walls[0].Int("Y1"), 4000);
  EXPECT_EQ(walls[0].Int("X2"), 2000);
  EXPECT_EQ(walls[0].Int("Y2"), 3500);
}

TEST_F(DxfShapes, LayersKeepNamesAndVisibility) {
  for (const char* layer : {"0,1", "Walls,1", "Hidden,0", "True,1", "Thick,1", "Doors,1"})
    EXPECT_TRUE(script_->layers.contains(QString::fromLatin1(layer))) << layer;
}

TEST_F(DxfShapes, ColoursAndWeightsResolve) {
  struct Case {
    const char* layer;
    int index;
    const char* pen;
    int width;
  } cases[] = {
      {"Walls", 0, "Lime", 1},        // BYLAYER, layer colour 3
      {"Walls", 1, "Red", 1},         // ACI 1
      {"Walls", 2, "15715755", 1},    // true colour ABCDEF, written $BBGGRR
      {"Walls", 3, "Lime", 10},       // 1.00 mm at 10 units a millimetre
      {"True", 0, "5649426", 1},      // the layer's true colour 123456
      {"Thick", 0, "$FFFFFF", 5},     // the layer's 0.50 mm
      {"Solid", 0, "$FFFF00", 1},     // ACI 4 cyan, $BBGGRR
  };
  for (const Case& c : cases) {
    const std::vector<TBlock> objects = script_->OnLayer(c.layer);
    ASSERT_GT(int(objects.size()), c.index) << c.layer;
    const TBlock& b = objects[size_t(c.index)];
    const QString pen = b.keys.value("PenColor");
    // The script states colours as $BBGGRR; words and decimal forms are the saved file's.
    const QString expected = QString::fromLatin1(c.pen);
    const bool same = pen == expected || (expected == "Lime" && pen == "$00FF00") ||
                      (expected == "Red" && pen == "$0000FF") ||
                      (expected[0].isDigit() && pen == QStringLiteral("$%1").arg(expected.toUInt(), 6, 16, QLatin1Char('0')).toUpper());
    EXPECT_TRUE(same) << c.layer << " " << c.index << ": " << pen.toStdString();
    EXPECT_EQ(b.Int("PenWidth"), c.width) << c.layer << " " << c.index;
  }
}

TEST_F(DxfShapes, EachEntityBecomesItsKind) {
  struct Case {
    const char* layer;
    const char* kind;
    const char* brushStyle;  // "0" filled, "1" outline, "" none checked
  } cases[] = {
      {"Frame", "Polygon", "1"}, {"Open", "PolyLine", "1"}, {"Bulge", "Polygon", "1"},
      {"Circle", "Circle", "1"}, {"Arc", "PolyLine", "1"},  {"Ellipse", "Polygon", "1"},
      {"Spline", "PolyLine", "1"}, {"Text", "Text", ""},    {"MText", "Text", ""},
      {"Solid", "Polygon", "0"}, {"Hatch", "Polygon", "0"}, {"Doors", "Composite", ""},
  };
  for (const Case& c : cases) {
    const std::vector<TBlock> objects = script_->OnLayer(c.layer);
    ASSERT_FALSE(objects.empty()) << c.layer;
    EXPECT_EQ(objects[0].kind, c.kind) << c.layer;
    if (*c.brushStyle) EXPECT_EQ(objects[0].keys.value("BrushStyle"), c.brushStyle) << c.layer;
  }
  EXPECT_EQ(script_->OnLayer("MText").size(), 2u);  // one text a paragraph
  EXPECT_EQ(script_->OnLayer("Hidden").size(), 1u);
}

// Every vertex of a flattened curve lies on the curve, and no chord strays a pixel.
TEST_F(DxfShapes, CurvesAreFlattenedBelowAPixel) {
  struct Case {
    const char* layer;
    double cx, cy, rx, ry;  // plan units
  } cases[] = {
      {"Ellipse", 8000, 800, 600, 300},  // (800, 420) mm, axes 60 and 30 mm
      {"Arc", 8000, 2000, 800, 800},     // (800, 300) mm, radius 80 mm
      {"Bulge", 5500, 2000, 500, 500},   // the half circle round (550, 300) mm
  };
  for (const Case& c : cases) {
    const TBlock b = script_->OnLayer(c.layer).at(0);
    const int n = b.Int("PointCount");
    ASSERT_GT(n, 8) << c.layer;
    auto radial = [&](double x, double y) {
      return std::hypot((x - c.cx) / c.rx, (y - c.cy) / c.ry);
    };
    int onCurve = 0;
    for (int i = 1; i <= n; ++i) {
      const double x = b.Int(QStringLiteral("X%1").arg(i)), y = b.Int(QStringLiteral("Y%1").arg(i));
      const double r = radial(x, y);
      if (std::abs(r - 1) * std::min(c.rx, c.ry) <= 1.0) ++onCurve;
      if (i < n) {
        const double mx = (x + b.Int(QStringLiteral("X%1").arg(i + 1))) / 2;
        const double my = (y + b.Int(QStringLiteral("Y%1").arg(i + 1))) / 2;
        // A chord's middle lies inside the curve by less than a pixel (the bulge's chord
        // closes the half circle and is not part of the arc).
        if (std::abs(radial(mx, my) - 1) < 0.5)
          EXPECT_LT((1 - radial(mx, my)) * std::min(c.rx, c.ry), 1.0) << c.layer << " segment " << i;
      }
    }
    // Every vertex but the bulge's closing chord ends is on the curve.
    EXPECT_EQ(onCurve, n) << c.layer;
  }
}

TEST_F(DxfShapes, InsertsPlaceTheirBlockWithScaleAndRotation) {
  const std::vector<TBlock> doors = script_->OnLayer("Doors");
  ASSERT_EQ(doors.size(), 1u);
  const TBlock& door = doors[0];
  EXPECT_EQ(door.keys.value("Name"), "Door");
  EXPECT_EQ(door.children, QStringList({"Line", "Composite", "Circle"}));
  // The line (0,0)-(10,0) turned by 90°, twice as large, at (500, 450) mm: up 20 mm.
  const QString script = result_->PlanScript;
  const qsizetype at = script.indexOf(QLatin1String("Object Line"), script.indexOf(QLatin1String("Object Composite")));
  ASSERT_GE(at, 0);
  const TScript child = Parse(script.mid(at).section(QLatin1String("End\n"), 0, 0) + "End\n");
  ASSERT_EQ(child.blocks.size(), 1u);
  EXPECT_EQ(child.blocks[0].Int("X1"), 5000);
  EXPECT_EQ(child.blocks[0].Int("Y1"), 500);
  EXPECT_EQ(child.blocks[0].Int("X2"), 5000);
  EXPECT_EQ(child.blocks[0].Int("Y2"), 300);
  // BYBLOCK takes the insert's colour 2 (yellow).
  EXPECT_EQ(child.blocks[0].keys.value("PenColor"), "$00FFFF");
}

TEST_F(DxfShapes, PaperSpaceIsLeftOutAndSaidSo) {
  EXPECT_TRUE(result_->LeftOut.filter(QStringLiteral("paper space")).size() == 1) << result_->LeftOut.join('\n').toStdString();
}

TEST(DxfHostile, RefusedOrCutWithAMessage) {
  struct Case {
    const char* file;
    const char* message;  // a part of a LeftOut line
  } cases[] = {
      {"self-insert.dxf", "inside itself"},
      {"deep.dxf", "nested deeper than 16"},
      {"fan-out.dxf", "the rest was left out"},
      {"enormous.dxf", "enormous coordinates"},
  };
  for (const Case& c : cases) {
    const TImportResult result = Import(QString::fromLatin1(c.file));
    EXPECT_FALSE(result.LeftOut.filter(QString::fromLatin1(c.message)).isEmpty())
        << c.file << ": " << result.LeftOut.join('\n').toStdString();
    EXPECT_TRUE(result.PlanScript.startsWith(QLatin1String("Scale "))) << c.file;
  }
}

TEST(DxfHostile, NotADrawingIsRefused) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("hello, world\n"),
      QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n"),  // cut short
      QByteArray(5000, '\xff'),
      QByteArray("AutoCAD Binary DXF\r\n\x1a\x00\xff\xff\xff\xff\x00\x00", 28),
  };
  for (const QByteArray& data : cases) {
    TImportResult result;
    QString error;
    EXPECT_FALSE(ImportDxf(data, result, error)) << data.left(40).toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(DxfCorpus, EveryDrawingImportsAndReadsAsAPlan) {
  int files = 0;
  QDirIterator it(test::CorpusPath("dxf"), {"*.dxf"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    TImportResult result;
    QString error;
    ASSERT_TRUE(ImportDrawingFile(path, result, error)) << error.toStdString();
    TPlanDocument plan;
    LoadImportedPlan(plan, result);
    EXPECT_GT(plan.ObjectCount(), 0) << path.toStdString();
    ++files;
  }
  EXPECT_GE(files, 60);
}

TEST(ImportFormatsRegistry, FindsDxfBySuffixInAnyCase) {
  for (const char* name : {"a.dxf", "B.DXF", "/x/y/c.Dxf", "d.svg", "E.SVG"})
    EXPECT_NE(ImportFormatForFile(QString::fromLatin1(name)), nullptr) << name;
  for (const char* name : {"a.pln", "dxf", "a.dxf.txt"})
    EXPECT_EQ(ImportFormatForFile(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_TRUE(ImportFilters().constFirst().contains(QLatin1String("*.dxf")));
  EXPECT_TRUE(ImportFilters().constFirst().contains(QLatin1String("*.svg")));
}
