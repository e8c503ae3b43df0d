/*
 * Converts ASCII DXF text into a plan script. ImportDxf refuses unsuitable input, lets the dime
 * library parse the text into a model and runs one TDxfConverter over it. The converter reads
 * units and layers, then walks the entities twice: the first walk finds the bounds, the second,
 * with the scale they give, writes the objects. Inserts and dimensions recurse through Block with
 * a context that carries transform, layer, colour and weight down to the nested entities. Shapes
 * the plan cannot hold are counted by message and do not make the import fail.
 */
#include "plan_document/importers/DxfImport.h"

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Block.h>
#include <dime/entities/Ellipse.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Entity.h>
#include <dime/entities/Insert.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Vertex.h>
#include <dime/records/Record.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/sections/HeaderSection.h>
#include <dime/sections/TablesSection.h>
#include <dime/tables/LayerTable.h>
#include <dime/tables/Table.h>
#include <dime/tables/TableEntry.h>

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "plan_document/importers/DxfColors.h"

namespace molvex {

namespace {

using TPoints = std::vector<QPointF>;

// Drawing units to millimetres by $INSUNITS; unitless drawings are taken as millimetres,
// what architectural symbols mostly are.
double MillimetresPerUnit(int units) {
  // Code 4, millimetres, and 0, unitless, both take the default of 1.0, as does an unknown code.
  // The factor scales the whole plan: 100 units under code 1 are 2540 mm.
  switch (units) {
    case 1: return 25.4;
    case 2: return 304.8;
    case 3: return 1609344.0;
    case 5: return 10.0;
    case 6: return 1000.0;
    case 7: return 1e6;
    case 8: return 25.4e-6;
    case 9: return 0.0254;
    case 10: return 914.4;
    case 11: return 1e-7;
    case 12: return 1e-6;
    case 13: return 1e-3;
    case 14: return 100.0;
    case 15: return 1e4;
    case 16: return 1e5;
    case 17: return 1e12;
    case 18: return 1.495978707e14;
    case 19: return 9.46073e18;
    case 20: return 3.0857e19;
    default: return 1.0;
  }
}

// Maps a block's local coordinates to those of the drawing around it. The columns (a, b) and (c,
// d) are the images of the x and y unit vectors, so their lengths are the stretch along each axis.
// The default is the identity.
struct TAffine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty

  QPointF Map(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  // Leaves out the translation, for directions such as a caption's baseline and up vectors.
  QPointF MapVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
  // Order matters: scaling by 2 and then moving by 5 takes x = 1 to 7, while moving first and then
  // scaling takes it to 12.
  TAffine Then(const TAffine& o) const {  // this first, then o
    TAffine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
  }
  // The largest stretch, for flattening tolerances in local units.
  double MaxScale() const {
    return std::max(std::hypot(a, b), std::hypot(c, d));
  }
  // Whether circles stay circles (no shear, equal stretch).
  bool IsSimilarity() const {
    // Both tests are relative to the stretch, so tiny and huge inserts are judged alike. A mirror
    // with equal stretch passes, since a circle stays a circle under it.
    const double s1 = std::hypot(a, b), s2 = std::hypot(c, d);
    return std::abs(s1 - s2) <= 1e-9 * std::max(s1, s2) && std::abs(a * c + b * d) <= 1e-9 * s1 * s2;
  }
  bool Mirrors() const { return a * d - b * c < 0; }
};

// A layer as the plan will have it. Its position in FLayers is the number written in the Layer=
// lines, and colour and weight are what its BYLAYER entities take.
struct TLayerInfo {
  QString name;
  std::uint32_t color = 0xFFFFFF;
  int weight = -3;  // hundredths of a millimetre, negative for the default
  bool visible = true;
};

// The attributes a block's entities inherit from the insert that places them.
struct TContext {
  // Local coordinates to model space, with the transforms of the enclosing inserts already
  // included.
  TAffine m;
  int layer = 0;                   // the insert's layer, for entities on layer "0"
  std::uint32_t color = 0xFFFFFF;  // for BYBLOCK
  int weight = -3;
  int depth = 0;
};

// An entity's attributes after BYLAYER and BYBLOCK are resolved. The weight may still be negative,
// which PenWidth turns into the thinnest pen.
struct TStyle {
  int layer = 0;
  std::uint32_t color = 0xFFFFFF;
  int weight = -3;
};

// A true colour (420) as the record holds it, whatever type the library gave it.
bool TrueColor(const dimeRecordHolder* e, std::uint32_t& rgb) {
  // The first 420 record decides. rgb is written only when a value was found, so a caller can put
  // a default there first and let a true colour replace it.
  for (int i = 0; i < e->getNumRecordsInRecordHolder(); ++i) {
    const dimeRecord* r = e->getRecordInRecordHolder(i);
    if (!r || r->getGroupCode() != 420) continue;
    dimeParam p;
    r->getValue(p);
    switch (r->typeId()) {
      case dimeBase::dimeInt32RecordType: rgb = std::uint32_t(p.int32_data) & 0xFFFFFF; return true;
      case dimeBase::dimeInt16RecordType: rgb = std::uint32_t(p.int16_data) & 0xFFFF; return true;
      case dimeBase::dimeStringRecordType:
        if (!p.string_data) return false;
        rgb = std::uint32_t(std::strtoul(p.string_data, nullptr, 10)) & 0xFFFFFF;
        return true;
      default: return false;
    }
  }
  return false;
}

// A number among the records the library kept as they were (line weights and the like).
double KeptNumber(const dimeRecordHolder* e, int code, double fallback) {
  // The type is taken from the record itself, and a string is parsed as a number, so the value is
  // found whatever type the record was kept as.
  for (int i = 0; i < e->getNumRecordsInRecordHolder(); ++i) {
    const dimeRecord* r = e->getRecordInRecordHolder(i);
    if (!r || r->getGroupCode() != code) continue;
    dimeParam p;
    r->getValue(p);
    switch (r->typeId()) {
      case dimeBase::dimeDoubleRecordType: return p.double_data;
      case dimeBase::dimeFloatRecordType: return p.float_data;
      case dimeBase::dimeInt8RecordType: return p.int8_data;
      case dimeBase::dimeInt16RecordType: return p.int16_data;
      case dimeBase::dimeInt32RecordType: return p.int32_data;
      case dimeBase::dimeStringRecordType: return p.string_data ? std::strtod(p.string_data, nullptr) : fallback;
      default: return fallback;
    }
  }
  return fallback;
}

// Index picks among records that repeat a code, such as the vertices of a polyline. The member to
// read is chosen by the type that belongs to the code, so a code of string type gives the
// fallback.
double Number(const dimeRecordHolder* e, int code, double fallback, int index = 0) {
  dimeParam p;
  if (!e->getRecord(code, p, index)) return fallback;
  switch (dimeRecord::getRecordType(code)) {
    case dimeBase::dimeDoubleRecordType: return p.double_data;
    case dimeBase::dimeFloatRecordType: return p.float_data;
    case dimeBase::dimeInt8RecordType: return p.int8_data;
    case dimeBase::dimeInt16RecordType: return p.int16_data;
    case dimeBase::dimeInt32RecordType: return p.int32_data;
    default: return fallback;
  }
}

// A missing record, a code that is not text and a null string all give an empty string, so callers
// need no null check.
QString Text(const dimeRecordHolder* e, int code, int index = 0) {
  dimeParam p;
  if (!e->getRecord(code, p, index) || dimeRecord::getRecordType(code) != dimeBase::dimeStringRecordType ||
      !p.string_data)
    return {};
  return QString::fromUtf8(p.string_data);
}

// One record of an entity the library keeps unparsed (MTEXT, HATCH), for reading in order.
struct TRawRecord {
  int code;
  double number;
  QString text;
};

// Keeps the holder's order and its repeats, which a lookup by code would lose: in a HATCH the
// meaning of a code depends on the records before it. A string record has number 0, and a record
// of an unhandled type stays in its place with number 0 and no text.
std::vector<TRawRecord> RawRecords(const dimeRecordHolder* e) {
  std::vector<TRawRecord> out;
  const int n = e->getNumRecordsInRecordHolder();
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const dimeRecord* r = e->getRecordInRecordHolder(i);
    if (!r) continue;
    dimeParam p;
    r->getValue(p);
    TRawRecord raw{r->getGroupCode(), 0.0, {}};
    switch (r->typeId()) {
      case dimeBase::dimeDoubleRecordType: raw.number = p.double_data; break;
      case dimeBase::dimeFloatRecordType: raw.number = p.float_data; break;
      case dimeBase::dimeInt8RecordType: raw.number = p.int8_data; break;
      case dimeBase::dimeInt16RecordType: raw.number = p.int16_data; break;
      case dimeBase::dimeInt32RecordType: raw.number = p.int32_data; break;
      case dimeBase::dimeStringRecordType:
        if (p.string_data) raw.text = QString::fromUtf8(p.string_data);
        break;
      default: break;
    }
    out.push_back(std::move(raw));
  }
  return out;
}

// MTEXT's inline formatting reduced to its words: paragraphs become line breaks.
QStringList MTextLines(const QString& s) {
  // Example: {\fArial|b0;Room}\P12 loses its braces and the font switch up to the ";", and \P
  // splits the rest into "Room" and "12". A lone backslash at the very end is kept as a character.
  // The result has at least one line, which may be empty.
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    if (ch == u'{' || ch == u'}') continue;
    if (ch != u'\\' || i + 1 >= s.size()) {
      out += ch;
      continue;
    }
    const QChar code = s[++i];
    if (code == u'P' || code == u'X') {
      out += u'\n';
    } else if (code == u'~') {
      out += u' ';
    } else if (code == u'\\' || code == u'{' || code == u'}') {
      out += code;
    } else if (code == u'S') {  // stacked fraction: a^b shown as a/b
      for (++i; i < s.size() && s[i] != u';'; ++i) out += (s[i] == u'^' || s[i] == u'#') ? u'/' : s[i];
    } else if (QStringLiteral("LlOoKkNn").contains(code)) {
      // on/off switches without an argument
    } else {
      while (i < s.size() && s[i] != u';') ++i;  // \f...; \H...; \C...; and the like
    }
  }
  return out.split(u'\n');
}

// DXF text codes %%d, %%p, %%c and %%u/%%o (switches, dropped).
QString TextCodes(QString s) {
  s.replace(QStringLiteral("%%d"), QStringLiteral("°"), Qt::CaseInsensitive);
  s.replace(QStringLiteral("%%p"), QStringLiteral("±"), Qt::CaseInsensitive);
  s.replace(QStringLiteral("%%c"), QStringLiteral("Ø"), Qt::CaseInsensitive);
  s.replace(QStringLiteral("%%u"), QString(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("%%o"), QString(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("%%%"), QStringLiteral("%"));
  return s;
}

// Script values are one line each and ";" starts a comment there.
QString ScriptSafe(QString s) {
  // The ";" becomes U+037E, which looks the same but does not start a comment; control characters,
  // line breaks among them, become spaces. The text keeps its length.
  for (QChar& c : s)
    if (c == u';' || c.unicode() < 32) c = (c == u';') ? QChar(0x037E) : QChar(u' ');
  return s;
}

QString LayerNameSafe(QString s) {
  s = ScriptSafe(s);
  // The NewLayer line separates its values by commas, so a comma inside the name would shift the
  // values after it.
  s.replace(u',', u'_');
  return s.trimmed().isEmpty() ? QStringLiteral("Layer") : s;
}

QString ColorText(std::uint32_t rgb) {
  // The plan's colour text is $BBGGRR.
  const std::uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  // Orange, 0xFF8000 as RGB, has its red and blue bytes swapped and comes out as $0080FF; the
  // padding to six digits keeps the leading zeros.
  return QStringLiteral("$%1").arg(bgr, 6, 16, QLatin1Char('0')).toUpper();
}

// Good for one Convert call: layers, bounds and the units factor are not reset between calls. It
// holds references to the model and to the message list, so both must outlive it.
class TDxfConverter {
 public:
  TDxfConverter(dimeModel& model, QStringList& leftOut) : FModel(model), FLeftOut(leftOut) {}

  QString Convert() {
    ReadHeader();
    ReadLayers();
    auto* entities = static_cast<dimeEntitiesSection*>(FModel.findSection("ENTITIES"));
    // First the bounds (coarse arcs), so the second pass knows the scale and flattens
    // finely enough for it.
    FBoundsOnly = true;
    // No text is written in this walk, but layers that the table does not list are already added
    // here and keep their numbers in the second walk.
    WalkModel(entities);
    // A drawing with nothing to measure gets a unit square, so that the scale and the plan size
    // stay defined.
    if (!FHasBounds) FBounds = QRectF(0, 0, 1, 1);
    const double longest = std::max({FBounds.width(), FBounds.height(), 1e-9}) * FMmPerUnit;
    // Starts at ten plan units per millimetre and gives up one decimal place at a time until the
    // longest side fits: 5000 mm are tried as 50,000 units, then as 5,000, and so on.
    double perMm = 10;
    while (perMm > 1e-15 && longest * perMm > TDxfLimits::kMaxPlanExtent) perMm /= 10;
    FPlanUnitsPerMm = perMm;
    FFactor = perMm * FMmPerUnit;
    // A quarter of a plan unit, expressed in drawing units. With millimetres at ten units each
    // FFactor is 10 and the tolerance 0.025 mm.
    FTolerance = 0.25 / FFactor;
    FBoundsOnly = false;
    // The first walk met the same entities, so without this reset left-out shapes would be
    // reported twice and the caps would be reached too early.
    FDropped.clear();
    FObjects = 0;
    FPoints = 0;
    FCapped = false;
    FVisited = 0;
    QString body;
    FOut = &body;
    WalkModel(entities);

    QString script;
    // One more than the extent, because coordinates start at 0: a width of 100 mm at ten units
    // each uses 0 to 1000 and needs 1001.
    const int sx = std::max(1, int(std::ceil(FBounds.width() * FFactor)) + 1);
    const int sy = std::max(1, int(std::ceil(FBounds.height() * FFactor)) + 1);
    script += QStringLiteral("Scale %1,%2\n").arg(sx).arg(sy);
    script += QStringLiteral("SetPenColor White\nSetBrushColor Black\nSetLineWidth 1\nSetFont Arial,10,\n");
    // Written only now, after the walk, because walking can still add layers; placed before the
    // body, because the objects refer to layers by their number in this list.
    for (const TLayerInfo& layer : FLayers)
      script += QStringLiteral("NewLayer %1,%2,0\n").arg(layer.name).arg(layer.visible ? 1 : 0);
    script += body;
    // Each key is a message whose %1 takes the count; the map's order makes the list come out
    // sorted by message.
    for (auto it = FDropped.cbegin(); it != FDropped.cend(); ++it) FLeftOut << it.key().arg(it.value());
    return script;
  }

 private:
  void ReadHeader() {
    auto* header = static_cast<dimeHeaderSection*>(FModel.findSection("HEADER"));
    if (!header) return;
    int groupcodes[4];
    dimeParam params[4];
    // Anything but a 16-bit value leaves the factor at 1, the same as a unitless drawing.
    if (header->getVariable("$INSUNITS", groupcodes, params, 4) >= 1 &&
        dimeRecord::getRecordType(groupcodes[0]) == dimeBase::dimeInt16RecordType)
      FMmPerUnit = MillimetresPerUnit(params[0].int16_data);
  }

  void ReadLayers() {
    auto* tables = static_cast<dimeTablesSection*>(FModel.findSection("TABLES"));
    QSet<QString> seen;
    if (tables) {
      for (int t = 0; t < tables->getNumTables(); ++t) {
        dimeTable* table = tables->getTable(t);
        if (!table || table->tableType() != dimeTableEntry::dimeLayerTableType) continue;
        for (int i = 0; i < table->getNumTableEntries(); ++i) {
          const dimeTableEntry* entry = table->getTableEntry(i);
          if (!entry || entry->typeId() != dimeBase::dimeLayerTableType) continue;
          const auto* layerEntry = static_cast<const dimeLayerTable*>(entry);
          TLayerInfo layer;
          const QString name = layerEntry->getLayerName() ? QString::fromUtf8(layerEntry->getLayerName()) : QString();
          const int aci = layerEntry->getColorNumber();
          const int flags = int(Number(entry, 70, 0));
          // A negative colour number marks a layer that is switched off, and flag bit 1 one that
          // is frozen; both come in as hidden.
          layer.visible = aci >= 0 && !(flags & 1);
          // The sign only says on or off, so the absolute value picks the colour. The clamp keeps
          // a 0 or an oversized number inside the table, and a true colour on the next line
          // replaces the pick.
          layer.color = kDxfIndexColors[std::clamp(std::abs(aci), 1, 255)];
          TrueColor(entry, layer.color);
          layer.weight = int(KeptNumber(entry, 370, -3));
          AddLayer(name, layer);
        }
      }
    }
    // Makes sure that layer number 0, the default of a fresh context, exists.
    if (FLayers.empty()) AddLayer(QStringLiteral("0"), TLayerInfo());
  }

  // Returns the plan's layer number for a DXF name. A name that is already known, in whatever
  // letter case, keeps its first definition, and the new attributes are ignored.
  int AddLayer(const QString& dxfName, TLayerInfo layer) {
    const QString key = dxfName.toUpper();
    if (FLayerIndex.contains(key)) return FLayerIndex.value(key);
    // Plan layer names compare without letter case and hold no ","; keep them apart.
    QString name = LayerNameSafe(dxfName);
    // Example: "A,B" and "A_B" are two DXF layers, but both become "A_B" here, so the second one
    // is named "A_B (2)".
    for (int n = 2; FPlanNames.contains(name.toUpper()); ++n) name = LayerNameSafe(dxfName) + QStringLiteral(" (%1)").arg(n);
    FPlanNames.insert(name.toUpper());
    layer.name = name;
    FLayers.push_back(layer);
    FLayerIndex.insert(key, int(FLayers.size()) - 1);
    return int(FLayers.size()) - 1;
  }

  int LayerOf(const dimeEntity* e, const TContext& ctx) {
    const char* raw = e->getLayerName();
    const QString name = raw ? QString::fromUtf8(raw) : QStringLiteral("0");
    // Layer "0" inside a block means the layer of the insert. At depth 0 it is an ordinary layer
    // and is looked up like the others.
    if (ctx.depth > 0 && name == QLatin1String("0")) return ctx.layer;
    auto it = FLayerIndex.constFind(name.toUpper());
    if (it != FLayerIndex.constEnd()) return it.value();
    return AddLayer(name, TLayerInfo());  // a layer the table does not list
  }

  TStyle StyleOf(const dimeEntity* e, const TContext& ctx) {
    TStyle s;
    s.layer = LayerOf(e, ctx);
    // The reference must be taken after LayerOf, which can append to FLayers and so move its
    // storage.
    const TLayerInfo& layer = FLayers[s.layer];
    // A true colour goes first; otherwise 0 is BYBLOCK and takes the insert's colour, 1 to 255
    // index the table, and other numbers, such as 256 for BYLAYER, take the layer's colour.
    const int aci = e->getColorNumber();
    if (TrueColor(e, s.color))
      ;
    else if (aci == 0)
      s.color = ctx.color;
    else if (aci >= 1 && aci <= 255)
      s.color = kDxfIndexColors[aci];
    else
      s.color = layer.color;
    // An entity without a 370 record counts as -1, by layer; -2 is by block. Other values, -3 for
    // the default weight included, are kept as they are.
    const int weight = int(KeptNumber(e, 370, -1));
    s.weight = weight == -1 ? layer.weight : weight == -2 ? ctx.weight : weight;
    return s;
  }

  int PenWidth(const TStyle& s) const {
    // Weights are hundredths of a millimetre: 50 at ten plan units per millimetre gives a pen of
    // 5. Zero and negative weights draw at width 1.
    if (s.weight <= 0) return 1;
    return std::clamp(int(std::lround(s.weight / 100.0 * FPlanUnitsPerMm)), 1, 1000);
  }

  // Counts one left-out item under its message, which Convert completes and reports. Callers use
  // "return Drop(...)" to leave an entity in one statement.
  void Drop(const QString& what) { FDropped[what] += 1; }

  // ---- walking ----

  void WalkModel(dimeEntitiesSection* entities) {
    if (!entities) return;
    TContext ctx;
    ctx.m.ty = 0;
    for (int i = 0; i < entities->getNumEntities(); ++i) {
      dimeEntity* e = entities->getEntity(i);
      if (!e) continue;
      // Paper space holds the layout sheets around the drawing; their coordinates do not belong to
      // the model's and would distort its bounds.
      if (e->getEntityFlags() & FLAG_PAPERSPACE) {
        Drop(QStringLiteral("%1 paper space entities"));
        continue;
      }
      Entity(e, ctx);
    }
  }

  // Only asks; the caller adds to FObjects and FPoints after a yes. A refusal sets FCapped, which
  // ends the whole walk at the next Entity, so later and smaller shapes are not drawn either. The
  // message is given once, in the second walk.
  bool Room(qint64 points) {
    if (FObjects >= TDxfLimits::kMaxObjects || FPoints + points > TDxfLimits::kMaxPoints) {
      if (!FCapped && !FBoundsOnly)
        FLeftOut << QStringLiteral("The drawing has more than %1 objects or %2 points; the rest was left out.")
                        .arg(TDxfLimits::kMaxObjects)
                        .arg(TDxfLimits::kMaxPoints);
      FCapped = true;
      return false;
    }
    return true;
  }

  // The one entry for model entities and block children alike. Inserts and dimensions come back
  // here through Block, with a deeper context.
  void Entity(dimeEntity* e, const TContext& ctx) {
    if (FCapped) return;
    // Inserts of blocks that draw nothing could still make the walk endless.
    if (++FVisited > kMaxVisited) {
      if (!FBoundsOnly)
        FLeftOut << QStringLiteral("The drawing's blocks place more than %1 entities; the rest was left out.")
                        .arg(kMaxVisited);
      FCapped = true;
      return;
    }
    // The name decides which class the entity is cast to below, so a branch may only cast to the
    // class the library creates for that name.
    const QString type = QString::fromLatin1(e->getEntityName()).toUpper();
    if (type == QLatin1String("LINE"))
      LineEntity(e, ctx);
    else if (type == QLatin1String("LWPOLYLINE"))
      LwPolyline(e, ctx);
    else if (type == QLatin1String("POLYLINE"))
      Polyline(static_cast<dimePolyline*>(e), ctx);
    else if (type == QLatin1String("CIRCLE"))
      CircleEntity(e, ctx);
    else if (type == QLatin1String("ARC"))
      ArcEntity(e, ctx);
    else if (type == QLatin1String("ELLIPSE"))
      EllipseEntity(e, ctx);
    else if (type == QLatin1String("SPLINE"))
      SplineEntity(e, ctx);
    else if (type == QLatin1String("TEXT") || type == QLatin1String("ATTRIB"))
      TextEntity(e, ctx);
    else if (type == QLatin1String("MTEXT"))
      MTextEntity(e, ctx);
    else if (type == QLatin1String("SOLID") || type == QLatin1String("TRACE"))
      SolidEntity(e, ctx);
    else if (type == QLatin1String("HATCH"))
      HatchEntity(e, ctx);
    else if (type == QLatin1String("INSERT"))
      InsertEntity(static_cast<dimeInsert*>(e), ctx);
    else if (type == QLatin1String("DIMENSION"))
      DimensionEntity(e, ctx);
    else
      Drop(QStringLiteral("%1 ") + ScriptSafe(type) + QStringLiteral(" entities (not a plan shape)"));
  }

  // The magnitude limit rejects values that are finite but too large to compute with; NaN and
  // infinity fail the first test.
  static bool Finite(double v) { return std::isfinite(v) && std::abs(v) <= TDxfLimits::kMaxCoordinate; }

  bool Point(const dimeRecordHolder* e, int xCode, QPointF& p, int index = 0) {
    // In DXF the y of a point has the group code of its x plus 10, as in 10/20 or 11/21. A missing
    // coordinate counts as 0, and p keeps its old value when the result is false.
    const double x = Number(e, xCode, 0, index), y = Number(e, xCode + 10, 0, index);
    if (!Finite(x) || !Finite(y)) return false;
    p = QPointF(x, y);
    return true;
  }

  // The counter-clockwise angle from a0 to a1; equal ends (within what a stored float
  // keeps) are a full turn.
  static double Sweep(double a0, double a1) {
    // From 350 to 10 degrees fmod gives -340, and adding a turn makes it the 20 degrees meant.
    // From 0 to 360 it gives 0, which the last line turns into a full circle.
    double d = std::fmod(a1 - a0, 2 * M_PI);
    if (d < 0) d += 2 * M_PI;
    return (d < 1e-5 || d > 2 * M_PI - 1e-5) ? 2 * M_PI : d;
  }

  // Sample count for an arc of radius r (local units) over sweep radians.
  int ArcSegments(double r, double sweep, const TContext& ctx) const {
    sweep = std::abs(sweep);
    // The bounds walk has no scale yet, so it uses steps of 5.625 degrees, 64 for a full circle.
    if (FBoundsOnly) return std::max(1, int(std::ceil(sweep / (M_PI / 32))));
    const double radius = r * ctx.m.MaxScale();
    // An arc no larger than the tolerance is drawn as a single segment. The negated comparison
    // also catches NaN, which would otherwise reach acos.
    if (!(radius > FTolerance)) return 1;
    // The angle at which the chord lies exactly the tolerance inside the arc. At a radius of 100
    // plan units and a tolerance of 0.25 that is acos(0.9975) doubled, about 0.141 radians, so a
    // full circle gets 45 segments.
    const double step = 2 * std::acos(1 - FTolerance / radius);
    return std::clamp(int(std::ceil(sweep / step)), 1, 4096);
  }

  void AppendArc(TPoints& pts, QPointF c, QPointF u, QPointF v, double t0, double t1, int n) {
    // Adds n + 1 points, both ends included. u and v are the half axes, so circles and ellipses
    // share this loop; on a full turn the last point repeats the first, and Shape drops it when
    // closing.
    for (int i = 0; i <= n; ++i) {
      const double t = t0 + (t1 - t0) * i / n;
      pts.push_back(c + u * std::cos(t) + v * std::sin(t));
    }
  }

  // A bulge between two vertices (tan of a quarter of the arc's angle) as points, the
  // start point excluded.
  void AppendBulge(TPoints& pts, QPointF a, QPointF b, double bulge, const TContext& ctx) {
    // A bulge this small is a straight segment, and equal end points have no chord to divide by.
    // In both cases only the end point is added.
    if (!std::isfinite(bulge) || std::abs(bulge) < 1e-9 || std::abs(bulge) > 1e6 || a == b) {
      pts.push_back(b);
      return;
    }
    // Example: a bulge of 0.4142 from (0, 0) to (2, 0) gives a theta of 90 degrees, r = 1.414 and
    // h = 1, so the centre is (1, 1) and the arc runs counter-clockwise from -135 to -45 degrees,
    // below the chord. A negative bulge gives a negative theta and runs clockwise.
    const double theta = 4 * std::atan(bulge);
    const QPointF chord = b - a;
    const double len = std::hypot(chord.x(), chord.y());
    const double r = len / (2 * std::sin(std::abs(theta) / 2));
    const QPointF mid = (a + b) / 2;
    const QPointF normal(-chord.y() / len, chord.x() / len);
    const double h = r * std::cos(theta / 2);  // signed distance centre to chord
    // The normal points to the left of the chord, where the centre of a positive bulge lies. Past
    // a half circle the cosine turns h negative, which moves the centre to the other side without
    // a case of its own.
    const QPointF c = mid + normal * (bulge > 0 ? h : -h) * (bulge > 0 ? 1 : 1);
    const double start = std::atan2(a.y() - c.y(), a.x() - c.x());
    const int n = ArcSegments(r, theta, ctx);
    for (int i = 1; i <= n; ++i) {
      const double t = start + theta * i / n;
      // The last point is b itself and not its computed position, so rounding cannot open a gap to
      // the next segment.
      pts.push_back(i == n ? b : c + QPointF(r * std::cos(t), r * std::sin(t)));
    }
  }

  // ---- output ----

  QPoint ToPlan(QPointF world) const {
    // DXF has y upwards and the plan has it downwards: with bounds from 0 to 50 and a factor of
    // 10, y = 50 becomes 0 and y = 0 becomes 500. The clamp comes before the conversion, since a
    // double outside the range of int has no defined result.
    const double x = (world.x() - FBounds.left()) * FFactor;
    const double y = (FBounds.bottom() - world.y()) * FFactor;
    return QPoint(int(std::clamp(std::round(x), -1e9, 1e9)), int(std::clamp(std::round(y), -1e9, 1e9)));
  }

  void Grow(QPointF p) {
    // A flag is needed because the first point leaves a rectangle of no size, which looks just
    // like one that was never set. Each setter below keeps the opposite edge in place.
    if (!FHasBounds) {
      FBounds = QRectF(p, QSizeF(0, 0));
      FHasBounds = true;
    } else {
      FBounds.setLeft(std::min(FBounds.left(), p.x()));
      FBounds.setRight(std::max(FBounds.right(), p.x()));
      FBounds.setTop(std::min(FBounds.top(), p.y()));
      FBounds.setBottom(std::max(FBounds.bottom(), p.y()));
    }
  }

  // Writes the keys that shapes share, into an object the caller has opened and will end. A filled
  // shape has its brush in the pen's colour.
  void Common(const TStyle& s, bool filled) {
    *FOut += QStringLiteral("  Layer=%1\n  PenColor=%2\n  PenWidth=%3\n")
                 .arg(FLayerOverride >= 0 ? FLayerOverride : s.layer)
                 .arg(ColorText(s.color))
                 .arg(PenWidth(s));
    if (filled)
      *FOut += QStringLiteral("  BrushColor=%1\n  BrushStyle=0\n").arg(ColorText(s.color));
    else
      *FOut += QStringLiteral("  BrushStyle=1\n");
  }

  void Track(const QPoint& p) {
    // A null box means that nothing was drawn yet. Each point counts as a cell of 1 by 1, so even
    // a single point makes the box non-null.
    FPlanBox = FPlanBox.isNull() ? QRect(p, QSize(1, 1)) : FPlanBox.united(QRect(p, QSize(1, 1)));
  }

  // Local points through the context's transform into the plan.
  void Shape(const TPoints& local, bool closed, bool filled, const TStyle& s, const TContext& ctx) {
    // A single point or none has nothing to draw and is passed over without a message.
    if (local.size() < 2) return;
    if (local.size() > size_t(TDxfLimits::kMaxPointsPerObject)) {
      Drop(QStringLiteral("%1 shapes with more than ") + QString::number(TDxfLimits::kMaxPointsPerObject) +
           QStringLiteral(" points"));
      return;
    }
    if (FBoundsOnly) {
      // The first pass counts as the second does, so that neither walks on past the caps.
      if (!Room(qint64(local.size()))) return;
      ++FObjects;
      FPoints += qint64(local.size());
      for (const QPointF& p : local) Grow(ctx.m.Map(p.x(), p.y()));
      return;
    }
    std::vector<QPoint> pts;
    pts.reserve(local.size());
    for (const QPointF& p : local) {
      const QPoint q = ToPlan(ctx.m.Map(p.x(), p.y()));
      // Neighbours that round to the same plan position are merged, so a detail smaller than a
      // plan unit does not pile up equal points.
      if (pts.empty() || pts.back() != q) pts.push_back(q);
    }
    // The closing point is implied by the polygon, so a repeated start is removed. The test for
    // more than one point keeps a collapsed shape from becoming empty.
    if (closed && pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    // A shape that shrank to one position stays visible as a line of no length instead of
    // vanishing.
    if (pts.size() == 1) pts.push_back(pts.front());
    // Asked only after merging, so the second walk pays for the points it really writes.
    if (!Room(qint64(pts.size()))) return;
    ++FObjects;
    FPoints += qint64(pts.size());
    QString& out = *FOut;
    if (pts.size() == 2 && !closed) {
      out += QStringLiteral("Object Line\n  X1=%1\n  Y1=%2\n  X2=%3\n  Y2=%4\n")
                 .arg(pts[0].x()).arg(pts[0].y()).arg(pts[1].x()).arg(pts[1].y());
    } else {
      // A closed shape left with only two points cannot enclose anything and is written as a
      // polyline.
      const bool polygon = closed && pts.size() >= 3;
      out += polygon ? QStringLiteral("Object Polygon\n") : QStringLiteral("Object PolyLine\n");
      for (size_t i = 0; i < pts.size(); ++i)
        out += QStringLiteral("  X%1=%2\n  Y%1=%3\n").arg(i + 1).arg(pts[i].x()).arg(pts[i].y());
      out += QStringLiteral("  PointCount=%1\n").arg(pts.size());
    }
    for (const QPoint& p : pts) Track(p);
    Common(s, filled);
    out += QStringLiteral("End\n");
  }

  // ---- entities ----

  void LineEntity(dimeEntity* e, const TContext& ctx) {
    QPointF a, b;
    if (!Point(e, 10, a) || !Point(e, 11, b)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    Shape({a, b}, false, false, StyleOf(e, ctx), ctx);
  }

  void LwPolyline(dimeEntity* e, const TContext& ctx) {
    // The library keeps the vertex lists; read them as indexed records.
    const int n = int(Number(e, 90, 0));
    std::vector<QPointF> v;
    std::vector<double> bulge;
    const std::vector<TRawRecord> raw = RawRecords(e);
    Q_UNUSED(n);
    // Ends at the first index for which the entity has no group 10 record, whatever count it
    // states.
    for (int i = 0;; ++i) {
      QPointF p;
      dimeParam param;
      if (!e->getRecord(10, param, i)) break;
      if (!Point(e, 10, p, i)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
      if (v.size() >= size_t(TDxfLimits::kMaxPointsPerObject))
        return Drop(QStringLiteral("%1 shapes with more than ") + QString::number(TDxfLimits::kMaxPointsPerObject) +
                    QStringLiteral(" points"));
      v.push_back(p);
      bulge.push_back(Number(e, 42, 0, i));
    }
    Q_UNUSED(raw);
    const bool closed = int(Number(e, 70, 0)) & 1;
    Vertices(v, bulge, closed, false, StyleOf(e, ctx), ctx);
  }

  void Vertices(const std::vector<QPointF>& v, const std::vector<double>& bulge, bool closed, bool filled,
                const TStyle& s, const TContext& ctx) {
    if (v.empty()) return;
    TPoints pts{v[0]};
    // A closed outline has one more segment, from the last vertex back to the first, which uses
    // the last vertex's bulge: four vertices give four segments closed and three open. The check
    // for an empty list above keeps size() - 1 from wrapping round.
    const size_t segments = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
      AppendBulge(pts, v[i], v[(i + 1) % v.size()], i < bulge.size() ? bulge[i] : 0, ctx);
      // One point over the limit is enough: Shape then drops the whole outline and counts it, and
      // the remaining arcs need not be computed.
      if (pts.size() > size_t(TDxfLimits::kMaxPointsPerObject)) break;
    }
    Shape(pts, closed, filled, s, ctx);
  }

  void Polyline(dimePolyline* e, const TContext& ctx) {
    const int flags = int(Number(e, 70, 0));
    // Bits 16 and 64 mark polygon and polyface meshes, whose vertices are not an outline to be
    // joined in order.
    if (flags & (16 | 64)) return Drop(QStringLiteral("%1 3D meshes"));
    std::vector<QPointF> v;
    std::vector<double> bulge;
    const int n = e->getNumCoordVertices();
    for (int i = 0; i < n && i < TDxfLimits::kMaxPointsPerObject; ++i) {
      dimeVertex* vertex = e->getCoordVertex(i);
      if (!vertex) continue;
      QPointF p;
      if (!Point(vertex, 10, p)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
      v.push_back(p);
      bulge.push_back(Number(vertex, 42, 0));
    }
    if (n > TDxfLimits::kMaxPointsPerObject)
      return Drop(QStringLiteral("%1 shapes with more than ") + QString::number(TDxfLimits::kMaxPointsPerObject) +
                  QStringLiteral(" points"));
    Vertices(v, bulge, flags & 1, false, StyleOf(e, ctx), ctx);
  }

  void CircleEntity(dimeEntity* e, const TContext& ctx) {
    QPointF c;
    const double r = Number(e, 40, 0);
    if (!Point(e, 10, c) || !Finite(r)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    const TStyle s = StyleOf(e, ctx);
    // Only a circle that is still round after its inserts can be a Circle object; one scaled 2 by
    // 1 is flattened below and comes out as an ellipse. The bounds walk flattens too, because
    // growing the bounds works on points.
    if (!FBoundsOnly && ctx.m.IsSimilarity() && Room(1)) {
      const QPoint centre = ToPlan(ctx.m.Map(c.x(), c.y()));
      const int radius = int(std::lround(std::min(1e9, std::abs(r) * ctx.m.MaxScale() * FFactor)));
      ++FObjects;
      ++FPoints;
      *FOut += QStringLiteral("Object Circle\n  X=%1\n  Y=%2\n  Radius=%3\n").arg(centre.x()).arg(centre.y()).arg(radius);
      Track(centre - QPoint(radius, radius));
      Track(centre + QPoint(radius, radius));
      Common(s, false);
      *FOut += QStringLiteral("End\n");
      return;
    }
    TPoints pts;
    AppendArc(pts, c, {r, 0}, {0, r}, 0, 2 * M_PI, ArcSegments(r, 2 * M_PI, ctx));
    Shape(pts, true, false, s, ctx);
  }

  void ArcEntity(dimeEntity* e, const TContext& ctx) {
    QPointF c;
    const double r = Number(e, 40, 0);
    double a0 = Number(e, 50, 0) * M_PI / 180, a1 = Number(e, 51, 360) * M_PI / 180;
    if (!Point(e, 10, c) || !Finite(r) || !std::isfinite(a0) || !std::isfinite(a1))
      return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // Makes the end angle greater than the start, as DXF arcs run counter-clockwise. The points
    // are computed in local coordinates and mapped by Shape, so a mirrored insert needs no case
    // here.
    a1 = a0 + Sweep(a0, a1);
    TPoints pts;
    AppendArc(pts, c, {r, 0}, {0, r}, a0, a1, ArcSegments(r, a1 - a0, ctx));
    Shape(pts, false, false, StyleOf(e, ctx), ctx);
  }

  void EllipseEntity(dimeEntity* entity, const TContext& ctx) {
    const auto* e = static_cast<const dimeEllipse*>(entity);
    const QPointF c(e->getCenter().x, e->getCenter().y);
    const QPointF major(e->getMajorAxisEndpoint().x, e->getMajorAxisEndpoint().y);
    const double ratio = e->getMinorMajorRatio();
    double t0 = e->getStartParam(), t1 = e->getEndParam();
    if (!Finite(c.x()) || !Finite(c.y()) || !Finite(major.x()) || !Finite(major.y()) || !Finite(ratio) ||
        !std::isfinite(t0) || !std::isfinite(t1))
      return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // The major axis turned by 90 degrees and shortened: (4, 0) with a ratio of 0.5 gives (0, 2).
    // The start and end parameters are already radians, unlike the angles of an ARC.
    const QPointF minor(-major.y() * ratio, major.x() * ratio);
    t1 = t0 + Sweep(t0, t1);
    const bool full = t1 - t0 >= 2 * M_PI;
    const double r = std::hypot(major.x(), major.y());
    TPoints pts;
    AppendArc(pts, c, major, minor, t0, t1, ArcSegments(r, t1 - t0, ctx));
    Shape(pts, full, false, StyleOf(entity, ctx), ctx);
  }

  // Control points evaluated by de Boor's rule per knot span, weights included.
  void SplineEntity(dimeEntity* entity, const TContext& ctx) {
    const auto* e = static_cast<const dimeSpline*>(entity);
    // The upper bound belongs with the arrays of 11 in DeBoor, which hold degree + 1 values; the
    // two must change together.
    const int degree = std::clamp(int(e->getDegree()), 1, 10);
    std::vector<QPointF> ctrl;
    std::vector<double> knots, weights;
    const int nCtrl = e->getNumControlPoints(), nKnots = e->getNumKnots(), nFit = e->getNumFitPoints();
    if (nCtrl > TDxfLimits::kMaxPointsPerObject || nFit > TDxfLimits::kMaxPointsPerObject)
      return Drop(QStringLiteral("%1 shapes with more than ") + QString::number(TDxfLimits::kMaxPointsPerObject) +
                  QStringLiteral(" points"));
    for (int i = 0; i < nCtrl; ++i) {
      const dimeVec3f& q = e->getControlPoint(i);
      if (!Finite(q.x) || !Finite(q.y)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
      ctrl.push_back({q.x, q.y});
      weights.push_back(e->hasWeights() && i < e->getNumWeights() ? e->getWeight(i) : 1.0);
    }
    // A usable vector has at most the greatest number of control points plus 11 knots. Reading up
    // to 12 more keeps a longer list too long, so the size test below still rejects it.
    for (int i = 0; i < nKnots && i < TDxfLimits::kMaxPointsPerObject + 12; ++i) knots.push_back(e->getKnotValue(i));
    const TStyle s = StyleOf(entity, ctx);
    const bool closed = e->getFlags() & 1;
    if (ctrl.size() < size_t(degree) + 1 || knots.size() != ctrl.size() + degree + 1) {
      // Without a usable knot vector, fit points (or the control polygon) stand in.
      std::vector<QPointF> fit;
      for (int i = 0; i < nFit; ++i) {
        const dimeVec3f& q = e->getFitPoint(i);
        if (Finite(q.x) && Finite(q.y)) fit.push_back({q.x, q.y});
      }
      const TPoints& pts = fit.size() >= 2 ? fit : ctrl;
      if (pts.size() < 2) return Drop(QStringLiteral("%1 splines without points"));
      // Only a note that the curve is approximate: the shape is still drawn on the next line.
      Drop(QStringLiteral("%1 splines drawn through their fit or control points"));
      return Shape(pts, closed, false, s, ctx);
    }
    // With positive weights the sum DeBoor divides by stays above zero.
    for (double w : weights)
      if (!(w > 0) || !std::isfinite(w)) return Drop(QStringLiteral("%1 splines with bad weights"));
    TPoints pts;
    // The curve is defined from knot "degree" to knot "number of control points". A cubic with 4
    // control points and the knots 0,0,0,0,1,1,1,1 has the single span 3, with u from 0 to 1.
    for (size_t span = size_t(degree); span < ctrl.size(); ++span) {
      const double u0 = knots[span], u1 = knots[span + 1];
      // Repeated knots make spans of no length, which contribute no points. The negated comparison
      // skips NaN as well.
      if (!(u1 > u0) || !std::isfinite(u0) || !std::isfinite(u1)) continue;
      double len = 0;
      for (size_t k = span - degree; k < span; ++k)
        len += std::hypot(ctrl[k + 1].x() - ctrl[k].x(), ctrl[k + 1].y() - ctrl[k].y());
      len *= ctx.m.MaxScale();
      const double tol = FBoundsOnly ? len / 64 + 1e-12 : FTolerance;
      // The length of the control polygon over this span stands for its curvature: 100 plan units
      // at a tolerance of 0.25 give sqrt(400) = 20 steps. In the bounds walk the tolerance is a
      // 64th of the length, which gives 8. The tiny addend avoids dividing by zero.
      const int n = std::clamp(int(std::ceil(std::sqrt(len / (tol + 1e-300)))), 1, 256);
      // Later spans start at 1, since their first point is the last one of the span before.
      for (int i = pts.empty() ? 0 : 1; i <= n; ++i) {
        pts.push_back(DeBoor(degree, span, u0 + (u1 - u0) * i / n, ctrl, weights, knots));
        if (pts.size() > size_t(TDxfLimits::kMaxPointsPerObject)) break;
      }
      if (pts.size() > size_t(TDxfLimits::kMaxPointsPerObject)) break;
    }
    Shape(pts, closed, false, s, ctx);
  }

  static QPointF DeBoor(int p, size_t span, double u, const std::vector<QPointF>& ctrl,
                        const std::vector<double>& w, const std::vector<double>& t) {
    // Works on coordinates multiplied by their weights, with the weights blended alongside in h,
    // and divides at the end; that is how a rational spline can follow a true circle. Needs p of
    // at most 10 and u within the given span.
    double x[11], y[11], h[11];
    for (int j = 0; j <= p; ++j) {
      const size_t k = span - p + j;
      h[j] = w[k];
      x[j] = ctrl[k].x() * w[k];
      y[j] = ctrl[k].y() * w[k];
    }
    // Each round blends neighbours and leaves one value fewer, until the point is in the last
    // slot. j runs downwards because slot j needs the previous round's value of slot j - 1.
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        const size_t k = span - p + j;
        const double den = t[k + p - r + 1] - t[k];
        const double a = den > 0 ? (u - t[k]) / den : 0;
        x[j] = (1 - a) * x[j - 1] + a * x[j];
        y[j] = (1 - a) * y[j - 1] + a * y[j];
        h[j] = (1 - a) * h[j - 1] + a * h[j];
      }
    return h[p] != 0 ? QPointF(x[p] / h[p], y[p] / h[p]) : QPointF(x[p], y[p]);
  }

  void SolidEntity(dimeEntity* e, const TContext& ctx) {
    // A triangle is stored with its fourth corner equal to the third. In the order used below the
    // two are neighbours, and Shape merges them.
    QPointF p[4];
    for (int i = 0; i < 4; ++i)
      if (!Point(e, 10 + i, p[i])) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // A solid's corners go 1, 2, 4, 3 round its outline.
    Shape({p[0], p[1], p[3], p[2]}, true, true, StyleOf(e, ctx), ctx);
  }

  void HatchEntity(dimeEntity* e, const TContext& ctx) {
    const std::vector<TRawRecord> r = RawRecords(e);
    bool solid = false;
    // The first 70 record is the solid-fill flag; the search stops there so that a later one
    // cannot overrule it.
    for (const TRawRecord& rec : r)
      if (rec.code == 70) {
        solid = rec.number == 1;
        break;
      }
    if (!solid) return Drop(QStringLiteral("%1 pattern hatches"));
    const TStyle s = StyleOf(e, ctx);
    // Boundary loops follow the 91 count; each loop starts with its 92 flags.
    size_t i = 0;
    while (i < r.size() && r[i].code != 91) ++i;
    int loops = 0;
    while (i < r.size()) {
      while (i < r.size() && r[i].code != 92 && r[i].code != 75) ++i;
      if (i >= r.size() || r[i].code == 75) break;
      const int flags = int(r[i].number);
      ++i;
      TPoints pts;
      // Takes the next record only if it has the expected code and then moves on; otherwise it
      // gives the fallback and stays, so an optional record that is absent does not throw the
      // reading out of step. The order of the calls must therefore be the order of the records.
      auto num = [&](int code, double fallback) {
        if (i < r.size() && r[i].code == code) return r[i++].number;
        return fallback;
      };
      // Flag bit 2 marks a loop given as a polyline with bulges; other loops are lists of single
      // edges.
      if (flags & 2) {
        const bool bulges = num(72, 0) != 0;
        const bool closed = num(73, 1) != 0;
        Q_UNUSED(closed);
        const int count = int(num(93, 0));
        std::vector<QPointF> v;
        std::vector<double> b;
        // The stated count is only an upper bound: the loop also ends with the records and at the
        // point limit.
        for (int k = 0; k < count && i < r.size() && k < TDxfLimits::kMaxPointsPerObject; ++k) {
          const double x = num(10, 0), y = num(20, 0);
          if (!Finite(x) || !Finite(y)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
          v.push_back({x, y});
          b.push_back(bulges ? num(42, 0) : 0);
        }
        if (!v.empty()) {
          pts.push_back(v[0]);
          // The outline is closed whatever the closed flag says, because a fill needs it. The last
          // segment returns to v[0], and Shape removes the repeated point.
          for (size_t k = 0; k < v.size(); ++k) AppendBulge(pts, v[k], v[(k + 1) % v.size()], b[k], ctx);
        }
      } else {
        const int edges = int(num(93, 0));
        for (int k = 0; k < edges && i < r.size() && pts.size() < size_t(TDxfLimits::kMaxPointsPerObject); ++k) {
          const int type = int(num(72, 0));
          if (type == 1) {
            const double x0 = num(10, 0), y0 = num(20, 0), x1 = num(11, 0), y1 = num(21, 0);
            if (!Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1)) return;
            // Both ends are added although the next edge normally starts where this one stops;
            // Shape merges the equal neighbours.
            pts.push_back({x0, y0});
            pts.push_back({x1, y1});
          } else if (type == 2 || type == 3) {
            const double cx = num(10, 0), cy = num(20, 0);
            double mx = 0, my = 0, ratio = 1, radius = 0;
            if (type == 2) {
              // A circular arc is treated as an ellipse with the major axis (radius, 0) and a
              // ratio of 1, so both kinds share the code below.
              radius = num(40, 0);
              mx = radius;
            } else {
              mx = num(11, 0);
              my = num(21, 0);
              ratio = num(40, 1);
              radius = std::hypot(mx, my);
            }
            double a0 = num(50, 0) * M_PI / 180, a1 = num(51, 360) * M_PI / 180;
            const bool ccw = num(73, 1) != 0;
            if (!Finite(cx) || !Finite(cy) || !Finite(radius) || !Finite(ratio) || !std::isfinite(a0) ||
                !std::isfinite(a1))
              return;
            if (!ccw) {
              a0 = -a0;
              a1 = -a1;
            }
            if (a1 <= a0) a1 += 2 * M_PI;
            const QPointF u(mx, my), v(-my * ratio, mx * ratio);
            AppendArc(pts, {cx, cy}, u, ccw ? v : -v, a0, a1, ArcSegments(radius, a1 - a0, ctx));
          } else {
            // Spline edges: their control points outline them closely enough for a fill.
            const int ctrl = int(num(96, 0) * 0 + 0);
            Q_UNUSED(ctrl);
            // Stops on a 72, 92 or 97 record without taking it, so the next edge or loop can begin
            // on its own record.
            while (i < r.size() && r[i].code != 72 && r[i].code != 97 && r[i].code != 92) {
              if (r[i].code == 10 && i + 1 < r.size() && r[i + 1].code == 20 && Finite(r[i].number) &&
                  Finite(r[i + 1].number))
                pts.push_back({r[i].number, r[i + 1].number});
              ++i;
            }
          }
        }
      }
      // At most 1000 loops of one hatch are drawn.
      if (++loops > 1000) break;
      Shape(pts, true, true, s, ctx);
    }
    if (loops > 1) Drop(QStringLiteral("%1 hatches with islands (each loop filled on its own)"));
  }

  void TextEntity(dimeEntity* e, const TContext& ctx) {
    QPointF p;
    if (!Point(e, 10, p)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // When either alignment differs from 0 the anchor is the second point, 11/21; the first point
    // is used only if that one is out of range.
    const int h = int(Number(e, 72, 0)), v = int(Number(e, 73, 0));
    QPointF second;
    if ((h != 0 || v != 0) && Point(e, 11, second)) p = second;
    const double height = Number(e, 40, 1);
    const double rotation = Number(e, 50, 0);
    const QString caption = TextCodes(Text(e, 1));
    // Vertical alignment 0 and 1 are the baseline and bottom, 2 middle, 3 top.
    const double rise = v == 3 ? -height : v == 2 ? -height / 2 : 0;
    // The number is an index into kAlign in TextKeys, not DXF's own code: centre (1) and middle
    // (4) become 2, right (2) becomes 1, and the rest stay left at 0.
    const int align = (h == 1 || h == 4) ? 2 : h == 2 ? 1 : 0;
    Caption(caption, p, height, rotation, rise, align, StyleOf(e, ctx), ctx);
  }

  void MTextEntity(dimeEntity* e, const TContext& ctx) {
    const std::vector<TRawRecord> r = RawRecords(e);
    QString text, last;
    QPointF p, dir(1, 0);
    double height = 1, rotation = 0;
    int attach = 1;
    for (size_t i = 0; i < r.size(); ++i) {
      switch (r[i].code) {
        case 1: last = r[i].text; break;
        // Long text comes as a series of 3 records and ends with one 1 record, so that last piece
        // is held back and appended after the loop.
        case 3: text += r[i].text; break;
        case 10: p.setX(r[i].number); break;
        case 20: p.setY(r[i].number); break;
        case 11: dir.setX(r[i].number); break;
        case 21: dir.setY(r[i].number); break;
        case 40: height = r[i].number; break;
        case 50: rotation = r[i].number; break;
        case 71: attach = int(r[i].number); break;
        default: break;
      }
    }
    text += last;
    if (!Finite(p.x()) || !Finite(p.y())) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // A direction vector other than the default wins over the rotation angle, whichever of the two
    // came later in the records.
    if (dir != QPointF(1, 0) && std::isfinite(dir.x()) && std::isfinite(dir.y()))
      rotation = std::atan2(dir.y(), dir.x()) * 180 / M_PI;
    const QStringList lines = MTextLines(text);
    // The attachment points 1 to 9 run row by row from the top left: 6 gives row 1 and column 2,
    // the middle right.
    const int rowAttach = (std::clamp(attach, 1, 9) - 1) / 3;  // 0 top, 1 middle, 2 bottom
    const int colAttach = (std::clamp(attach, 1, 9) - 1) % 3;
    const double spacing = height * 5 / 3;
    const double total = spacing * (lines.size() - 1) + height;
    // The distance from the anchor down to the first baseline. Three lines of height 3 have a
    // spacing of 5 and a total of 13: attached at the top the first baseline is 3 below, in the
    // middle 3.5 above, and at the bottom 10 above, which puts the last baseline on the anchor.
    const double topToFirstBase = rowAttach == 0 ? height : rowAttach == 1 ? height - total / 2 : height - total;
    const double a = rotation * M_PI / 180;
    const int align = colAttach == 1 ? 2 : colAttach == 2 ? 1 : 0;
    for (qsizetype k = 0; k < lines.size() && k < 10'000; ++k) {
      const double down = topToFirstBase + spacing * k;
      // (sin a, -cos a) is "down" in the frame of the turned text; for unturned text it is (0,
      // -1), as y points upwards here.
      const QPointF base = p + QPointF(std::sin(a) * down, -std::cos(a) * down);
      Caption(lines[k], base, height, rotation, 0, align, StyleOf(e, ctx), ctx);
    }
  }

  // A one-line caption whose baseline starts (or is centred or ends, by align) at p.
  void Caption(const QString& caption, QPointF p, double height, double rotation, double rise, int align,
               const TStyle& s, const TContext& ctx) {
    // Blank lines of an MTEXT end here, but they keep their place, because the caller has already
    // computed each baseline from the line number.
    if (caption.trimmed().isEmpty()) return;
    if (!Finite(height) || !std::isfinite(rotation)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    // The text's own frame mapped into the world: baseline direction and up direction.
    const double a = rotation * M_PI / 180;
    // Mapping directions and not the angle lets a rotated, mirrored or unevenly scaled insert turn
    // the caption as it turns its other shapes.
    const QPointF along = ctx.m.MapVector(std::cos(a), std::sin(a));
    const QPointF up = ctx.m.MapVector(-std::sin(a), std::cos(a));
    const double hWorld = std::abs(height) * std::hypot(up.x(), up.y());
    const QPointF base = ctx.m.Map(p.x(), p.y() + 0) + up * (rise / std::max(1e-300, std::hypot(up.x(), up.y())));
    const double wWorld = hWorld * 0.62 * caption.size();  // a rough width, for the frame only
    const double deg = std::atan2(along.y(), along.x()) * 180 / M_PI;
    // The bounds grow by the start and the estimated end of the baseline only.
    if (FBoundsOnly) {
      if (!Room(1)) return;
      ++FObjects;
      Grow(base);
      Grow(base + QPointF(std::cos(deg * M_PI / 180), std::sin(deg * M_PI / 180)) * wWorld);
      return;
    }
    if (!Room(1)) return;
    ++FObjects;
    ++FPoints;
    // Cap height to a font size: the em is about 1.4 cap heights, a point 4/3 pixel.
    const double capPx = hWorld * FFactor;
    // A cap height of 40 plan units gives 40 * 1.4 * 0.75 = 42 points, and so an em of 56 units.
    // For five characters the cell is then 56 * 0.8 * 5 + 8 = 232 wide and 74 high.
    const int fontSize = std::clamp(int(std::lround(capPx * 1.4 * 0.75)), 1, 4000);
    const double emPx = fontSize / 0.75;
    const double wPx = emPx * 0.8 * caption.size() + 8;
    const double hPx = emPx * 1.25 + 4;
    int escapement = int(std::lround(deg));
    // Brings the angle into 0 to 359, as % keeps the sign in C++: -90 becomes 270.
    escapement = ((escapement % 360) + 360) % 360;
    const QPoint b = ToPlan(base);
    int x1, y1;
    const double th = escapement * M_PI / 180;
    // The top-left of the text cell sits one ascent above the baseline start.
    const double ascent = emPx * 0.95 + 2;
    const QPointF topLeft(b.x() - std::sin(th) * ascent, b.y() - std::cos(th) * ascent);
    if (escapement == 0) {
      // The frame moves left by half its width for centred text and by all of it for right-aligned
      // text, so the anchor stays at the middle or right edge.
      const double shift = align == 2 ? wPx / 2 : align == 1 ? wPx : 0;
      x1 = int(std::lround(topLeft.x() - 2 - shift));
      y1 = int(std::lround(topLeft.y() - 2));
    } else {
      // The frame is the turned cell's bounding box; the caption starts where the text
      // kind puts a turned caption in its frame.
      const double W = std::abs(std::cos(th)) * wPx + std::abs(std::sin(th)) * hPx;
      const double H = std::abs(std::sin(th)) * wPx + std::abs(std::cos(th)) * hPx;
      // From the frame's top left to where the caption starts. At 90 degrees W is the cell's
      // height and H its width, and the offset is (0, H): the text starts at the bottom left and
      // reads upwards.
      QPointF offset;
      if (escapement <= 90)
        offset = {0, std::sin(th) * H};
      else if (escapement <= 180)
        offset = {std::abs(std::cos(th)) * W, H};
      else if (escapement <= 270)
        offset = {W, H + std::sin(th) * H};
      else
        offset = {W - std::abs(std::cos(th)) * W, 0};
      x1 = int(std::lround(topLeft.x() - offset.x()));
      y1 = int(std::lround(topLeft.y() - offset.y()));
      const int x2 = x1 + int(std::ceil(W)), y2 = y1 + int(std::ceil(H));
      Track({x1, y1});
      Track({x2, y2});
      *FOut += QStringLiteral("Object Text\n  X1=%1\n  Y1=%2\n  X2=%3\n  Y2=%4\n").arg(x1).arg(y1).arg(x2).arg(y2);
      TextKeys(caption, fontSize, s, 0, escapement);
      return;
    }
    const int x2 = x1 + int(std::ceil(wPx)), y2 = y1 + int(std::ceil(hPx));
    Track({x1, y1});
    Track({x2, y2});
    *FOut += QStringLiteral("Object Text\n  X1=%1\n  Y1=%2\n  X2=%3\n  Y2=%4\n").arg(x1).arg(y1).arg(x2).arg(y2);
    TextKeys(caption, fontSize, s, align, 0);
  }

  void TextKeys(const QString& caption, int fontSize, const TStyle& s, int align, int escapement) {
    // Indexed by the align number of the callers, so the order is fixed. The keys below also end
    // the object that Caption opened.
    static const char* const kAlign[] = {"Left", "Right", "Center"};
    *FOut += QStringLiteral("  Layer=%1\n  Caption=%2\n  FontName=Arial\n  FontSize=%3\n  FontColor=%4\n"
                            "  Alignment=%5\n  Escapement=%6\nEnd\n")
                 .arg(FLayerOverride >= 0 ? FLayerOverride : s.layer)
                 .arg(ScriptSafe(caption))
                 .arg(fontSize)
                 .arg(ColorText(s.color))
                 .arg(QLatin1String(kAlign[align]))
                 .arg(escapement);
  }

  // A dimension draws its anonymous block where it stands.
  void DimensionEntity(dimeEntity* e, const TContext& ctx) {
    const QString name = Text(e, 2);
    dimeBlock* block = name.isEmpty() ? nullptr : FModel.findBlock(name.toUtf8().constData());
    if (!block) return Drop(QStringLiteral("%1 dimensions without their block"));
    // The identity is used because the dimension's block is drawn in the coordinates of the
    // dimension itself, without an insertion point.
    Block(block, TAffine(), StyleOf(e, ctx), ctx, name);
  }

  void InsertEntity(dimeInsert* e, const TContext& ctx) {
    dimeBlock* block = e->getBlock();
    const QString name = Text(e, 2);
    if (!block) return Drop(QStringLiteral("%1 inserts of missing blocks"));
    QPointF at;
    if (!Point(e, 10, at)) return Drop(QStringLiteral("%1 entities with enormous coordinates"));
    const double sx = Number(e, 41, 1), sy = Number(e, 42, 1), rot = Number(e, 50, 0) * M_PI / 180;
    if (!Finite(sx) || !Finite(sy) || !std::isfinite(rot) || sx == 0 || sy == 0)
      return Drop(QStringLiteral("%1 inserts with a bad scale"));
    const int cols = std::max(1, int(Number(e, 70, 1))), rows = std::max(1, int(Number(e, 71, 1)));
    const double dx = Number(e, 44, 0), dy = Number(e, 45, 0);
    // Multiplied in 64 bits, as the product of two large counts would overflow an int and could
    // slip under the limit.
    if (qint64(cols) * rows > TDxfLimits::kMaxArrayCopies)
      return Drop(QStringLiteral("%1 insert arrays of more than ") + QString::number(TDxfLimits::kMaxArrayCopies) +
                  QStringLiteral(" copies"));
    QPointF base;
    // The result may be ignored: if the base point is out of range, base stays at (0, 0).
    Point(block, 10, base);
    const TStyle style = StyleOf(e, ctx);
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        if (FCapped) return;
        TAffine local;
        local.tx = -base.x();
        local.ty = -base.y();
        TAffine scale;
        scale.a = sx;
        scale.d = sy;
        TAffine turn;
        turn.a = std::cos(rot);
        turn.b = std::sin(rot);
        turn.c = -std::sin(rot);
        turn.d = std::cos(rot);
        TAffine place;
        place.tx = at.x();
        place.ty = at.y();
        TAffine cell;  // array cells are spaced in the insert's turned frame
        cell.tx = col * dx;
        cell.ty = row * dy;
        // Example: base (1, 0), x scale 2, column 1 at a spacing of 5, a turn of 90 degrees and
        // insertion at (10, 0) take the point (3, 0) to (2, 0), (4, 0), (9, 0), (0, 9) and finally
        // (10, 9). The cell comes after the scale, so the spacing is not stretched.
        Block(block, local.Then(scale).Then(cell).Then(turn).Then(place), style, ctx, name);
      }
  }

  void Block(dimeBlock* block, const TAffine& placement, const TStyle& style, const TContext& ctx,
             const QString& name) {
    // The set holds only the blocks now being walked, from the outermost insert inwards. A block
    // is removed when its walk ends, so it can be placed again beside itself but not within
    // itself.
    if (FActiveBlocks.contains(block)) {
      if (!FBoundsOnly || true) Drop(QStringLiteral("%1 inserts of block \"") + ScriptSafe(name) +
                                     QStringLiteral("\" inside itself (refused)"));
      return;
    }
    if (ctx.depth >= TDxfLimits::kMaxInsertDepth)
      return Drop(QStringLiteral("%1 inserts nested deeper than ") + QString::number(TDxfLimits::kMaxInsertDepth) +
                  QStringLiteral(" blocks"));
    TContext inner;
    // The placement applies first, then the transforms of the enclosing inserts; the other way
    // round, nested blocks would land in the wrong place.
    inner.m = placement.Then(ctx.m);
    inner.layer = style.layer;
    inner.color = style.color;
    inner.weight = style.weight;
    inner.depth = ctx.depth + 1;
    FActiveBlocks.insert(block);
    // The bounds need no composite, and FOut is still null in this walk, so the children are only
    // visited.
    if (FBoundsOnly) {
      for (int i = 0; i < block->getNumEntities() && !FCapped; ++i)
        if (dimeEntity* e = block->getEntity(i)) Entity(e, inner);
      FActiveBlocks.remove(block);
      return;
    }
    // The children go to a buffer of their own: the composite's frame comes first.
    QString children;
    QString* outer = FOut;
    const QRect outerBox = FPlanBox;
    const int outerOverride = FLayerOverride;
    FOut = &children;
    FPlanBox = QRect();
    // The outermost insert sets the layer, and nested ones keep it, so children at any depth end
    // up on one layer.
    FLayerOverride = ctx.depth == 0 ? style.layer : outerOverride;
    const int before = FObjects;
    for (int i = 0; i < block->getNumEntities() && !FCapped; ++i)
      if (dimeEntity* e = block->getEntity(i)) Entity(e, inner);
    FActiveBlocks.remove(block);
    const QRect box = FPlanBox;
    FOut = outer;
    FLayerOverride = outerOverride;
    FPlanBox = outerBox;
    // A block that drew nothing leaves no empty composite behind; the buffer is simply dropped.
    if (FObjects == before || box.isNull()) return;
    // The composite counts as an object itself, in addition to its children.
    ++FObjects;
    *FOut += QStringLiteral("Object Composite\n");
    // Names beginning with "*" belong to anonymous blocks, such as those of dimensions, and would
    // mean nothing to a user.
    if (!name.isEmpty() && !name.startsWith(u'*')) *FOut += QStringLiteral("  Name=%1\n").arg(ScriptSafe(name));
    *FOut += QStringLiteral("  X1=%1\n  Y1=%2\n  X2=%3\n  Y2=%4\n  Layer=%5\n  PenColor=%6\n  PenStyle=5\n  BrushStyle=1\n")
                 .arg(box.left())
                 .arg(box.top())
                 .arg(box.right() + 1)
                 .arg(box.bottom() + 1)
                 .arg(FLayerOverride >= 0 ? FLayerOverride : style.layer)
                 .arg(ColorText(style.color));
    *FOut += children;
    *FOut += QStringLiteral("End\n");
    // Passes this box on to the enclosing composite, whose own box was put back above, so that its
    // frame covers the nested one too.
    Track(box.topLeft());
    Track(box.bottomRight());
  }

  dimeModel& FModel;
  QStringList& FLeftOut;
  std::vector<TLayerInfo> FLayers;
  QHash<QString, int> FLayerIndex;  // upper-case DXF name -> plan layer
  // Upper-case plan names already taken. Kept apart from FLayerIndex, since different DXF names
  // can turn into the same plan name.
  QSet<QString> FPlanNames;
  QSet<const dimeBlock*> FActiveBlocks;
  QMap<QString, int> FDropped;  // what was left out, by a message with %1 for the count
  double FMmPerUnit = 1;
  double FPlanUnitsPerMm = 10;
  // Plan units per drawing unit, set between the two walks; ToPlan multiplies by it.
  double FFactor = 1;
  // The greatest deviation allowed when flattening curves, in drawing units.
  double FTolerance = 0.25;
  bool FBoundsOnly = true;
  bool FCapped = false;
  QRectF FBounds;  // drawing units, y up: top() is the least y
  bool FHasBounds = false;
  // What the composite now being written covers, in plan units; Block saves it, clears it and puts
  // it back.
  QRect FPlanBox;
  int FLayerOverride = -1;  // inside a composite every child is on the composite's layer
  int FObjects = 0;
  qint64 FPoints = 0;
  // Four times the object limit leaves room for entities that draw nothing, while still ending a
  // walk through blocks that multiply each other.
  static constexpr qint64 kMaxVisited = 4 * qint64(TDxfLimits::kMaxObjects);
  qint64 FVisited = 0;  // entities walked, inserted copies included
  // Where objects are written: the script's body, or the buffer of the composite being built. It
  // is null in the bounds walk, so a method that writes must have returned before that when
  // FBoundsOnly is set.
  QString* FOut = nullptr;
};

// The library reads from a stream and reports errors on stderr; the text is ours.
bool LooksLikeDxf(const QByteArray& data) {
  // A drawing whose first SECTION comes after the first 4096 bytes is refused, empty data as well.
  const QByteArray head = data.left(4096);
  return head.contains("SECTION") || head.contains("section");
}

}  // namespace

bool ImportDxf(const QByteArray& data, TImportResult& result, QString& error) {
  // Cleared first, so a refused file does not leave the script or the messages of an earlier
  // import behind.
  result = TImportResult();
  if (data.size() > TDxfLimits::kMaxInputBytes) {
    error = QStringLiteral("The DXF file is larger than %1 MB.").arg(TDxfLimits::kMaxInputBytes / (1024 * 1024));
    return false;
  }
  // The library's binary reader stops the program on a malformed header (an assertion).
  if (data.startsWith("AutoCAD Binary DXF")) {
    error = QStringLiteral("Binary DXF files cannot be imported; save the drawing as ASCII DXF.");
    return false;
  }
  if (!LooksLikeDxf(data)) {
    error = QStringLiteral("The file is not a DXF drawing.");
    return false;
  }
  QByteArray copy = data;  // the library's stream wants a writable buffer of its own
  // The stream reads straight from the buffer of copy, which must therefore live and stay
  // unchanged until fclose.
  FILE* stream = fmemopen(copy.data(), size_t(copy.size()), "rb");
  if (!stream) {
    error = QStringLiteral("The DXF file could not be read.");
    return false;
  }
  bool read = false;
  dimeModel model;
  {
    // The inner scope ends the library's input object while the stream it reads from is still
    // open.
    dimeInput input;
    if (input.setFileHandle(stream)) read = model.read(&input);
  }
  std::fclose(stream);
  if (!read) {
    error = QStringLiteral("The file is not a DXF drawing the importer can read.");
    return false;
  }
  // The converter appends its messages straight to the result. From here on the import succeeds,
  // even if there was nothing in the drawing that the plan can show.
  TDxfConverter converter(model, result.LeftOut);
  result.PlanScript = converter.Convert();
  return true;
}

}  // namespace molvex
