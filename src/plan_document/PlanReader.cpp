// ParsePlan: the plan script reader.

#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_document/BlockNesting.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/ScriptScanner.h"
#include "plan_document/ScriptText.h"
#include "plan_objects/PropertyLineTable.h"
#include "platform/system/PopulatedHeap.h"
#include "platform/images/PictureText.h"

namespace molvex {

namespace {

QByteArrayView Limit(QByteArrayView s, qsizetype limit) {
  return s.size() > limit ? s.first(limit) : s;
}

// The text after the first ",", or empty when there is none.
QByteArrayView AfterComma(QByteArrayView s) {
  const qsizetype comma = s.indexOf(',');
  return comma < 0 ? QByteArrayView() : s.sliced(comma + 1);
}

// The text up to the first ",", or all of it.
QByteArrayView UpToComma(QByteArrayView s) {
  const qsizetype comma = s.indexOf(',');
  return comma < 0 ? s : s.first(comma);
}

using K = TScriptCommandKind;

// Where the reader takes a script's commands from, and how objects get their lines.
// A list of lines: every line is given, property lines are copied into their object.
class TListSource {
 public:
  explicit TListSource(const StringList& lines) : lines_(lines) {}
  bool Next(TScriptCommand& command) {
    while (next_ < lines_.size()) {
      ++next_;
      if (ReadScriptCommand(lines_[next_ - 1], next_, command)) return true;
    }
    return false;
  }
  void AddProperty(TPlanObject* object, QByteArrayView line) { object->Properties().Append(line); }
  void HandOver(TPlanObject*, size_t, size_t, quint32) {}
  size_t PropertyCount() const { return 0; }
  quint32 TailFacts() const { return kNoLineFacts; }

 private:
  const StringList lines_;  // shared, not copied: a handler may replace the caller's list
  qsizetype next_ = 0;
};

// File text whose property lines were filed into one table by a scanner: objects
// borrow their slice of it and keep their lines where they are in the text.
class TScannedSource {
 public:
  TScannedSource(const QByteArray& text, TPropertyLineBlock* block)
      : text_(text), block_{block}, scanner_(text, block, text.size() >= kConcurrentFrom) {}
  bool Next(TScriptCommand& command) { return scanner_.Next(command); }
  void AddProperty(TPlanObject*, QByteArrayView) {}
  void HandOver(TPlanObject* object, size_t first, size_t end, quint32 facts) {
    if (end > first) object->Properties().AdoptShared(text_, block_.block, first, end - first, facts);
  }
  size_t PropertyCount() const { return scanner_.PropertyCount(); }
  quint32 TailFacts() const { return scanner_.TailFacts(); }

 private:
  // Below this a second thread costs more than it saves.
  static constexpr qsizetype kConcurrentFrom = 1 << 20;
  // The reader's own reference to the block, dropped only after the scanner stopped.
  struct TBlockReference {
    TPropertyLineBlock* block;
    ~TBlockReference() { block->Unref(); }
  };
  const QByteArray& text_;
  TBlockReference block_;
  TScriptScanner scanner_;
};

// File text too big for a shared table's 32-bit places: lines are shared one by one.
class TTextSource {
 public:
  explicit TTextSource(const QByteArray& text) : text_(text), lines_(text) {}
  bool Next(TScriptCommand& command) {
    QByteArrayView line;
    while (lines_.Next(line))
      if (ReadScriptCommand(line, ++lineNumber_, command)) return true;
    return false;
  }
  void AddProperty(TPlanObject* object, QByteArrayView line) { object->Properties().AppendShared(text_, line); }
  void HandOver(TPlanObject*, size_t, size_t, quint32) {}
  size_t PropertyCount() const { return 0; }
  quint32 TailFacts() const { return kNoLineFacts; }

 private:
  const QByteArray& text_;
  TScriptLines lines_;
  qsizetype lineNumber_ = 0;
};

}  // namespace

bool HoldsPlanCommand(const QByteArray& text) {
  TScriptLines lines(text);
  QByteArrayView line;
  TScriptCommand command;
  while (lines.Next(line))
    if (ReadScriptCommand(line, 0, command) && command.kind != K::Property && command.kind != K::End) return true;
  return false;
}

void TPlanDocument::ParsePlan(const StringList& lines) {
  const TReadScope reading(this);
  TListSource source(lines);
  ParseLines(lines.size(), source);
}

void TPlanDocument::ParsePlanText(const QByteArray& text) {
  const QByteArray keep = text;  // the lines are views into it
  if (keep.isEmpty() || keep.front() == '\0') return;  // no line at all
  const TReadScope reading(this);
  // The table is sized for the worst case, so that the scanner can start at once: its
  // untouched pages cost nothing, and the tail is given back when the scan ends. Lines
  // are counted (for the progress) meanwhile.
  TPropertyLineBlock* block = nullptr;
  if (keep.size() <= qsizetype(std::numeric_limits<quint32>::max()))
    block = TPropertyLineBlock::Create(MostScriptPropertyLines(keep.size()));
  if (!block) {
    TTextSource source(keep);
    ParseLines(CountScriptLines(keep), source);
    return;
  }
  TScannedSource source(keep, block);
  ParseLines(CountScriptLines(keep), source);
}

template <class Source>
void TPlanDocument::ParseLines(qsizetype count, Source& source) {
  if (count <= 0) return;
  CancelDrawNewObject();
  FLayers->Clear();
  FCurrentLayer = nullptr;

  TPlanObject* pending = nullptr;
  size_t pendingFirst = 0;  // where the pending object's property lines start
  // What is known of the pending object's lines: the facts of their one run, or of
  // several runs together (whose keys were not compared with each other).
  quint32 pendingFacts = kNoLineFacts;
  int pendingRuns = 0;
  size_t runStart = 0;  // where the run of lines up to the next command starts
  const auto endRun = [&](size_t end, quint32 facts) {
    if (end == runStart) return;
    runStart = end;
    if (!pending) return;
    pendingFacts = pendingRuns++ == 0 ? facts : pendingFacts & facts & ~quint32(kKeysDistinct);
  };
  size_t propertiesSoFar = 0;
  TBlockNesting<TPlanObject*> blocks;
  TPopulatedHeap heap;

  auto applyPending = [&](size_t propertiesEnd) {
    if (!pending) return;
    TPlanObject* object = pending;
    pending = nullptr;
    source.HandOver(object, pendingFirst, propertiesEnd, pendingRuns > 0 ? pendingFacts : kNoLineFacts);
    object->ApplyProperties();
  };

  qsizetype reported = 0;
  // Progress for every line up to `line`, as if read one by one.
  auto reportUpTo = [&](qsizetype line) {
    while (reported < line) {
      ++reported;
      DoParseProgress(int(reported * 100 / count));
      if (FCancelReadRequested) throw EPlanReadCancelled();
    }
  };

  std::exception_ptr error;
  try {
    TScriptCommand c;
    qsizetype commands = 0;
    while (source.Next(c)) {
      reportUpTo(c.lineNumber);
      propertiesSoFar = c.propertiesBefore;
      endRun(c.propertiesBefore, c.runFacts);
      if ((++commands & 255) == 0) heap.AdviseNewHeap();
      const QByteArrayView arg = c.argument;
      switch (c.kind) {
        case K::Scale: {
          const QByteArrayView a = Limit(arg, 255);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          qint32 x = 0;
          qint32 y = 0;
          if (!TryStrToInt(a.first(comma), x)) break;
          FScaleX = x <= 0 ? 500 : x;
          if (TryStrToInt(Limit(a.sliced(comma + 1), 255), y)) FScaleY = y <= 0 ? 500 : y;
          break;
        }
        case K::SetPenColor:
          FPen.color = ColorFromText(Limit(arg, 1000));
          break;
        case K::SetBrushColor:
          FBrush.color = ColorFromText(Limit(arg, 1000));
          break;
        case K::SetPlanColor:
          FColor = ColorFromText(Limit(arg, 1000));
          break;
        case K::SetLineWidth: {
          qint32 width = 0;
          if (TryStrToInt(Limit(arg, 1000), width) && width >= 0) FPen.width = width;
          if (FPen.width == 0) FPen.width = 1;
          break;
        }
        case K::SetFont: {
          const QByteArrayView a = Limit(arg, 1000);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          FFont.name = a.first(comma).toByteArray();
          const QByteArrayView rest = Limit(a.sliced(comma + 1), 255);
          qint32 size = 0;
          if (!TryStrToInt(UpToComma(rest), size)) break;
          FFont.size = size;
          FFont.style = 0;
          const QByteArrayView styles = Limit(AfterComma(rest), 255);
          if (!styles.isEmpty()) FFont.style |= FontStyleFromText(styles);
          break;
        }
        case K::BackgroundPicture: {
          const qsizetype comma = arg.indexOf(',');
          if (comma < 0) break;
          const QByteArrayView type = arg.first(comma);
          QByteArrayView rest = arg.sliced(comma + 1);
          bool transparent = false;
          const qsizetype flagEnd = rest.indexOf(',');
          if (flagEnd >= 0) {
            transparent = rest.first(flagEnd) != "0";
            rest = rest.sliced(flagEnd + 1);
          }
          try {
            PictureFromText(type, &FBackgroundPicture, HexToStream(rest));
          } catch (...) {
            // The background keeps its previous picture.
          }
          if (!FBackgroundPicture.isEmpty()) FBackgroundPicture.setTransparent(transparent);
          break;
        }
        case K::StandardPicture: {
          const qsizetype comma = arg.indexOf(',');
          if (comma < 0) break;
          const QByteArray name = arg.first(comma).toByteArray();
          QByteArrayView rest = arg.sliced(comma + 1);
          const qsizetype typeEnd = rest.indexOf(',');
          if (typeEnd < 0) break;
          const QByteArrayView type = rest.first(typeEnd);
          rest = rest.sliced(typeEnd + 1);
          bool transparent = false;
          const qsizetype flagEnd = rest.indexOf(',');
          if (flagEnd >= 0) {
            transparent = rest.first(flagEnd) != "0";
            rest = rest.sliced(flagEnd + 1);
          }
          Picture picture;
          try {
            PictureFromText(type, &picture, HexToStream(rest));
          } catch (...) {
          }
          if (!picture.isEmpty()) picture.setTransparent(transparent);
          try {
            AddStandardPicture(name, picture);
          } catch (const EMolvexPlanException&) {
            // A name in use keeps the picture already there.
          }
          break;
        }
        case K::StandardAniGif: {
          const qsizetype comma = arg.indexOf(',');
          if (comma < 0) break;
          const QByteArray name = arg.first(comma).toByteArray();
          Picture gif;
          try {
            gif.loadFromBytes(GraphicKind::Gif, HexToStream(arg.sliced(comma + 1)));
          } catch (...) {
          }
          try {
            AddStandardAniGif(name, gif);
          } catch (const EMolvexPlanException&) {
          }
          break;
        }
        case K::NewLayer: {
          const QByteArrayView a = Limit(arg, 255);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          try {
            const QByteArray name = a.first(comma).toByteArray();
            TPlanLayer* layer = FLayers->Find(name);
            if (!layer) layer = FLayers->Layers(FLayers->Add(name));
            if (FLayers->Count() == 1) FCurrentLayer = layer;
            const QByteArrayView rest = Limit(a.sliced(comma + 1), 255);
            layer->SetVisible(UpToComma(rest) != "0");
            const QByteArrayView rest2 = Limit(AfterComma(rest), 255);
            if (!rest2.isEmpty()) layer->SetReadOnly(UpToComma(rest2) != "0");
          } catch (...) {
          }
          break;
        }
        case K::Object: {
          AddDefaultLayerIfNone();
          applyPending(c.propertiesBefore);
          const QByteArrayView kind = BlockKindWord(arg);
          const TPlanObjectClass* cls = BlockKind(kind);
          if (!cls)
            throw EMolvexPlanException("Unknown plan object: " + kind.toByteArray());
          TPlanObject* object = cls->Create(this);
          pending = object;
          pendingFirst = c.propertiesBefore;
          pendingRuns = 0;
          object->SetParent(blocks.Parent());
          blocks.Open(object);
          break;
        }
        case K::End:
          blocks.Close();
          break;
        case K::Property:
          if (TPlanObject* object = blocks.LinesTo()) source.AddProperty(object, c.line);
          break;
      }
    }
    reportUpTo(count);
    propertiesSoFar = source.PropertyCount();
    endRun(propertiesSoFar, source.TailFacts());
  } catch (...) {
    error = std::current_exception();
  }

  if (!FCancelReadRequested) DoParseProgress(100);  // a cancelled read never finished
  AddDefaultLayerIfNone();
  if (pending) {
    if (error) {
      try {
        applyPending(propertiesSoFar);
      } catch (...) {
      }
    } else {
      applyPending(propertiesSoFar);
    }
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace molvex
