// The named SVG: the part under the layers and then each object drawn as a piece of its
// own, which goes into the object's group. Pieces number their definitions from 1, so
// each object's ids get a prefix of their own.

#include "plan_document/exporters/NamedSvg.h"

#include <QHash>
#include <QTransform>
#include <optional>
#include <vector>

#include "codecs/TextCase.h"
#include "plan_document/ObjectDescription.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/NamedSvgLooks.h"
#include "plan_document/exporters/SvgText.h"
#include "plan_document/exporters/SvgWriter.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Draws each piece through one writer of the drawing's size, kept for the whole drawing
// so that a picture that many objects show is written once, in the shared definitions.
class TPieceDrawer {
 public:
  TPieceDrawer(int W, int H) : FW(W), FH(H), FWriter(W, H, true) {}

  template <class Paint>
  TSvgPiece Draw(Paint&& paint) {
    {
      Canvas canvas(&FWriter);
      if (!canvas.IsActive()) throw EMolvexPlanException("Cannot make the SVG drawing");
      canvas.IntersectClipRect(QRect(0, 0, FW, FH));
      canvas.Lock();
      paint(canvas);
      canvas.Unlock();
    }
    return FWriter.Take();
  }

  QByteArray TakeShared() { return FWriter.TakeShared(); }

 private:
  int FW, FH;
  TSvgWriter FWriter;
};

// The state PaintLayers starts the objects' painting with.
void StartObjectCanvas(Canvas& canvas, const TPlanDocument& plan) {
  canvas.Font = plan.Font();
  canvas.Pen = plan.Pen();
  canvas.Brush = plan.Brush();
  canvas.Brush.color = plan.Color();
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
}

// Layers as PaintLayers draws them: the top layer last.
QList<TPlanLayer*> LayersInDrawingOrder(TPlanDocument& plan) {
  QList<TPlanLayer*> order;
  TPlanLayer* top = plan.TopLayer();
  for (int i = 0; i < plan.Layers().Count(); ++i)
    if (plan.Layers().Layers(i) != top) order.append(plan.Layers().Layers(i));
  if (top) order.append(top);
  return order;
}

// How often each name occurs in the plan, children included (layers list them too).
QHash<QByteArray, int> NameCounts(TPlanDocument& plan) {
  QHash<QByteArray, int> counts;
  for (int i = 0; i < plan.Layers().Count(); ++i)
    for (const TPlanObject* object : plan.Layers().Layers(i)->ObjectList()) ++counts[object->Name()];
  return counts;
}

void AppendObjectOpen(QByteArray& out, const TPlanObject& object, const QHash<QByteArray, int>& names) {
  const QString name = DecodePlanText(object.Name());
  out += "<g class=\"molvex-object\"";
  if (names.value(object.Name()) == 1 && IsXmlId(name) && !name.startsWith(QLatin1String("molvex-"))) {
    out += " id=\"";
    AppendXmlEscaped(out, name);
    out += '"';
  }
  out += " data-name=\"";
  AppendXmlEscaped(out, name);
  out += "\" data-id=\"" + QByteArray::number(object.ID()) + "\" data-kind=\"";
  AppendXmlEscaped(out, KindWord(object));
  out += "\" data-layer=\"";
  AppendXmlEscaped(out, DrawnLayerName(object));
  const QList<QPair<QString, QString>> properties = CustomProperties(object);
  // In single quotes: JSON has many double ones.
  out += "\" data-properties='";
  AppendXmlEscaped(out, PropertiesJson(properties), '\'');
  out += '\'';
  AppendPropertyAttributes(out, properties);
}

void AppendOwnLook(QByteArray& out, const TSvgPiece& piece, qint64 idPrefix) {
  out += "<g class=\"molvex-look\" data-look=\"own\">";
  AppendPiece(out, piece, idPrefix);
  out += "</g>";
}

// One level of the walk through an object's children.
struct TOpenParent {
  TPlanObject* parent;
  qsizetype next;
  bool drawn;  // the parent's drawing asked for its children
  std::optional<QRegion> clip;
};

}  // namespace

QByteArray NamedSvg(TPlanDocument& plan, const TNamedSvgOptions& options) {
  const int W = options.width > 0 ? options.width : plan.PixelWidth();
  const int H = options.height > 0 ? options.height : plan.PixelHeight();
  const QByteArray w = QByteArray::number(W), h = QByteArray::number(H);
  QByteArray out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
         " version=\"1.2\" baseProfile=\"tiny\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + ' ' + h + "\" data-molvex-plan=\"1\">\n";
  // The shared pictures go first, before any use of them (not every reader looks ahead).
  const qsizetype sharedAt = out.size();
  TPieceDrawer drawer(W, H);
  qint64 pieces = 0;  // numbers the pieces' definitions apart

  out += "<g class=\"molvex-background\"";
  out += kSvgWriterDefaults;
  out += '>';
  AppendPiece(out, drawer.Draw([&](Canvas& canvas) { plan.PaintUnderLayers(canvas); }), ++pieces);
  out += "</g>\n";

  const bool drawing = plan.UpdateLock() == 0;
  const bool clipChildren = plan.HasOption(poChildrenClipping);
  const QHash<QByteArray, int> names = NameCounts(plan);
  const QList<TPlanLayer*> layers = LayersInDrawingOrder(plan);
  qint64 total = 0, done = 0;
  for (TPlanLayer* layer : layers) total += layer->ObjectList().size();
  std::vector<TOpenParent> stack;

  // Opens the object's group and writes its looks; its children follow when it has any.
  const auto writeObject = [&](TPlanObject* object, bool drawn, const std::optional<QRegion>& clip) {
    AppendObjectOpen(out, *object, names);
    bool childrenWanted = false;
    const TSvgPiece own = drawer.Draw([&](Canvas& canvas) {
      if (!drawn) return;
      StartObjectCanvas(canvas, plan);
      if (clip) canvas.SetClipRegion(*clip);
      childrenWanted = object->DrawWithoutChildren(canvas, W, H);
    });
    if (options.pageLooks) AppendTimingAttributes(out, plan, *object);
    out += '>';
    const qint64 ownPrefix = ++pieces;
    QByteArray further;
    if (options.pageLooks && drawn)
      AppendPageLooks(further, plan, *object, [&](const std::function<void(Canvas&, int, int)>& paint) {
        const TSvgPiece piece = drawer.Draw([&](Canvas& canvas) {
          StartObjectCanvas(canvas, plan);
          if (clip) canvas.SetClipRegion(*clip);
          paint(canvas, W, H);
        });
        return std::pair<TSvgPiece, qint64>(piece, ++pieces);
      });
    // An object of one look is its own look: a group less for each of 100,000 objects.
    if (further.isEmpty()) {
      AppendPiece(out, own, ownPrefix);
    } else {
      AppendOwnLook(out, own, ownPrefix);
      out += further;
    }
    // No line breaks between objects: each would be one more node of the page's tree.
    if (object->Children().isEmpty()) {
      out += "</g>";
      return;
    }
    out += "<g class=\"molvex-children\">";
    TOpenParent level{object, 0, drawn && childrenWanted && object->IsContainer(), clip};
    if (level.drawn && clipChildren) {
      QRegion area = object->CreateRegion();
      // The region is in control pixels; a drawing of another size gets it scaled.
      const int PW = plan.PixelWidth(), PH = plan.PixelHeight();
      if ((PW != W || PH != H) && PW > 0 && PH > 0)
        area = QTransform::fromScale(double(W) / PW, double(H) / PH).map(area);
      level.clip = clip ? area & *clip : area;
    }
    stack.push_back(std::move(level));
  };

  for (TPlanLayer* layer : layers) {
    out += "<g class=\"molvex-layer\" data-layer=\"";
    AppendXmlEscaped(out, DecodePlanText(layer->Name()));
    out += '"';
    if (!layer->Visible()) out += " display=\"none\"";
    out += kSvgWriterDefaults;
    out += ">\n";
    // Copy: an object's drawing must not invalidate the iteration.
    const QList<TPlanObject*> objects = layer->ObjectList();
    for (TPlanObject* top : objects) {
      if (options.progress && (++done & 1023) == 0 && !options.progress(done, total))
        throw EMolvexPlanException("The SVG drawing was cancelled");
      if (top->Parent()) continue;
      writeObject(top, drawing, std::nullopt);
      while (!stack.empty()) {
        TOpenParent& level = stack.back();
        if (level.next >= level.parent->Children().size()) {
          out += "</g></g>";
          stack.pop_back();
          continue;
        }
        TPlanObject* child = level.parent->Children()[level.next++];
        const bool drawn = level.drawn;
        const std::optional<QRegion> clip = level.clip;
        writeObject(child, drawn, clip);  // may grow the stack: `level` is not used after
      }
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  const QByteArray shared = drawer.TakeShared();
  if (!shared.isEmpty()) out.insert(sharedAt, "<defs>" + shared + "</defs>\n");
  return out;
}

}  // namespace molvex
