// ParsePlan: the plan script reader.

#include <cstring>
#include <exception>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_control/MolvexPlan.h"
#include "plan_control/ScriptText.h"
#include "platform/PictureText.h"

namespace molvex {

namespace {

// Rebuilds a plan from script text, where each line changes a setting, adds an image or layer,
// opens or closes an object, or gives the newest object a property. A string list and raw text
// feed the same loop through a callback that yields the next line. An object's property lines are
// collected first and applied when the next object starts or reading ends. Many malformed settings
// are skipped, but an unknown object kind or a cancelled read ends the loop, and the error is
// rethrown once the last object has been completed.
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

enum Command {
  cScale, cSetPenColor, cSetBrushColor, cSetLineWidth, cSetFont, cBackgroundPicture,
  cStandardPicture, cStandardAniGif, cNewLayer, cObject, cEnd, cProperty
};

struct Keyword {
  QByteArrayView upper;
  Command command;
};

// The trailing blank belongs to the match and to the length cut off, so "SCALE 800,600" leaves
// "800,600". END takes no argument and matches by its three letters. A new keyword with another
// first letter also needs that letter in FindCommand's early test.
constexpr Keyword kKeywords[] = {
    {"SCALE ", cScale},
    {"SETPENCOLOR ", cSetPenColor},
    {"SETBRUSHCOLOR ", cSetBrushColor},
    {"SETLINEWIDTH ", cSetLineWidth},
    {"SETFONT ", cSetFont},
    {"BACKGROUNDPICTURE ", cBackgroundPicture},
    {"STANDARDPICTURE ", cStandardPicture},
    {"STANDARDANIGIF ", cStandardAniGif},
    {"NEWLAYER ", cNewLayer},
    {"OBJECT ", cObject},
    {"END", cEnd},
};

// The line must not be empty, as its first character is read at once. For a property keywordLength
// stays untouched, so callers set it to 0 first and the whole line then counts as the argument.
Command FindCommand(QByteArrayView line, qsizetype& keywordLength) {
  const char first = AsciiUpper(line[0]);
  if (first != 'S' && first != 'B' && first != 'N' && first != 'O' && first != 'E') return cProperty;
  for (const Keyword& k : kKeywords) {
    if (k.upper[0] == first && StartsWithUpper(line, k.upper)) {
      keywordLength = k.upper.size();
      return k.command;
    }
  }
  return cProperty;
}

// Lines of file text as TStringList reads them: CR LF, LF or CR end a line (LF CR is
// two ends); a zero byte ends the text; no empty line after a final line end.
class LineScanner {
 public:
  explicit LineScanner(const QByteArray& text) {
    p_ = text.constData();
    const void* zero = std::memchr(p_, '\0', size_t(text.size()));
    end_ = zero ? static_cast<const char*>(zero) : p_ + text.size();
  }
  bool Next(QByteArrayView& line) {
    if (p_ >= end_) return false;
    // A line end is looked up again only after the scan has passed it. A miss is kept as end_, so
    // text with LF ends alone is searched for CR once, not to its end for every line.
    if (!nextCr_ || nextCr_ < p_) nextCr_ = Find(p_, '\r');
    if (!nextLf_ || nextLf_ < p_) nextLf_ = Find(p_, '\n');
    const char* lineEnd = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    line = QByteArrayView(p_, lineEnd - p_);
    p_ = lineEnd;
    if (p_ < end_ && *p_ == '\r') ++p_;
    if (p_ < end_ && *p_ == '\n') ++p_;
    return true;
  }

 private:
  const char* Find(const char* from, char ch) const {
    const void* hit = std::memchr(from, ch, size_t(end_ - from));
    return hit ? static_cast<const char*>(hit) : end_;
  }
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  const char* nextCr_ = nullptr;
  const char* nextLf_ = nullptr;
};

// A line without its surrounding blanks and control characters and without a comment
// after ";".
QByteArrayView CommandPart(QByteArrayView line) {
  // Trimming comes before the cut, so blanks in front of the ";" remain: "END ;x" becomes "END ".
  line = TrimControls(line);
  const qsizetype semicolon = line.indexOf(';');
  return semicolon >= 0 ? line.first(semicolon) : line;
}

}  // namespace

// True at the first keyword other than END. Property lines and END prove nothing, since any other
// text falls into the property case and ordinary words can begin with "end".
bool HoldsPlanCommand(const QByteArray& text) {
  LineScanner scanner(text);
  QByteArrayView line;
  while (scanner.Next(line)) {
    line = CommandPart(line);
    if (line.isEmpty()) continue;
    qsizetype keywordLength = 0;
    const Command command = FindCommand(line, keywordLength);
    if (command != cProperty && command != cEnd) return true;
  }
  return false;
}

void TMolvexPlan::ParsePlan(const StringList& lines) {
  // A copy (shared, not duplicated): a handler may replace the caller's list meanwhile.
  const StringList copy = lines;
  qsizetype i = 0;
  ParseLines(copy.size(), nullptr, [&]() -> QByteArrayView { return copy[i++]; });
}

void TMolvexPlan::ParsePlanText(const QByteArray& text) {
  const QByteArray keep = text;  // the lines are views into it
  // The full size, including bytes after a zero byte that the scanner does not read.
  FLastScriptSize = text.size();
  qsizetype count = 0;
  {
    // A first pass only counts the lines, because ParseLines needs the total for its percentages
    // and as its loop bound.
    LineScanner counter(keep);
    QByteArrayView line;
    while (counter.Next(line)) ++count;
  }
  LineScanner scanner(keep);
  ParseLines(count, &keep, [&]() -> QByteArrayView {
    QByteArrayView line;
    scanner.Next(line);
    return line;
  });
}

template <class NextLine>
void TMolvexPlan::ParseLines(qsizetype count, const QByteArray* shared, NextLine nextLine) {
  // An empty script leaves the existing layers and objects in place.
  if (count <= 0) return;
  CancelDrawNewObject();
  FLayers->Clear();
  FCurrentLayer = nullptr;

  TPlanObject* pending = nullptr;
  std::vector<TPlanObject*> openBlocks;

  // The pending object's lines from shared text, handed over in one piece so that its
  // list is allocated once at its final size.
  std::vector<QByteArrayView> pendingLines;

  auto applyPending = [&]() {
    if (!pending) return;
    TPlanObject* object = pending;
    // Cleared before anything can throw, so an object whose properties fail is not applied a
    // second time after the loop.
    pending = nullptr;
    if (shared) object->Properties().AppendShared(*shared, pendingLines);
    pendingLines.clear();
    object->ApplyProperties();
  };

  std::exception_ptr error;
  try {
    for (qsizetype i = 1; i <= count; ++i) {
      QByteArrayView line = nextLine();
      DoParseProgress(int(i * 100 / count));
      // Checked right after the progress call, so a cancel requested by its handler stops the read
      // before this line takes effect.
      if (FCancelReadRequested) throw EPlanReadCancelled();
      line = CommandPart(line);
      if (line.isEmpty()) continue;

      qsizetype keywordLength = 0;
      const Command command = FindCommand(line, keywordLength);
      const QByteArrayView arg = line.sliced(keywordLength);
      switch (command) {
        case cScale: {
          const QByteArrayView a = Limit(arg, 255);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          qint32 x = 0;
          qint32 y = 0;
          if (!TryStrToInt(a.first(comma), x)) break;
          // Zero and negative scales become 500: "800,0" gives 800 by 500. An unreadable second
          // number keeps the old FScaleY, though FScaleX has already changed.
          FScaleX = x <= 0 ? 500 : x;
          if (TryStrToInt(Limit(a.sliced(comma + 1), 255), y)) FScaleY = y <= 0 ? 500 : y;
          break;
        }
        case cSetPenColor:
          FPen.color = ColorFromText(Limit(arg, 1000));
          break;
        case cSetBrushColor:
          FBrush.color = ColorFromText(Limit(arg, 1000));
          break;
        case cSetLineWidth: {
          qint32 width = 0;
          // A negative or unreadable width keeps the current one, and 0 ends up as 1.
          if (TryStrToInt(Limit(arg, 1000), width) && width >= 0) FPen.width = width;
          if (FPen.width == 0) FPen.width = 1;
          break;
        }
        case cSetFont: {
          const QByteArrayView a = Limit(arg, 1000);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          // The name is taken even if the size then proves unreadable; size and style stay as they
          // were in that case. With a valid size the style starts from 0, so "Arial,10" clears
          // earlier styles.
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
        case cBackgroundPicture: {
          // The argument is not limited in length here because it carries the picture's hex data.
          // The form is type, optional flag, data; without the second comma the picture is opaque,
          // and any flag other than exactly "0" means transparent.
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
        case cStandardPicture: {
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
            // A picture that failed to load is still added, empty, so its name exists for later
            // lookups.
            AddStandardPicture(name, picture);
          } catch (const EMolvexPlanException&) {
            // A name in use keeps the picture already there.
          }
          break;
        }
        case cStandardAniGif: {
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
        case cNewLayer: {
          const QByteArrayView a = Limit(arg, 255);
          const qsizetype comma = a.indexOf(',');
          if (comma < 0) break;
          try {
            const QByteArray name = a.first(comma).toByteArray();
            // A repeated name reuses its layer and updates the flags. "Base,1,0" makes Base
            // visible and not read-only; without a third part the read-only state is left alone.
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
        case cObject: {
          AddDefaultLayerIfNone();
          // The previous object gets its properties before the new one is created, so a parent is
          // complete before its first child exists.
          applyPending();
          const QByteArrayView kind = Limit(arg, 255);
          const TPlanObjectClass* cls = PlanObjectKinds().FindKind(kind);
          if (!cls || !cls->Create)
            throw EMolvexPlanException("Unknown plan object: " + kind.toByteArray());
          TPlanObject* object = cls->Create(this);
          pending = object;
          // The innermost open block is the parent. For OBJECT A, OBJECT B, END, OBJECT C, both B
          // and C become children of A.
          object->SetParent(openBlocks.empty() ? nullptr : openBlocks.back());
          openBlocks.push_back(object);
          break;
        }
        case cEnd:
          // END closes the block but leaves the object pending; a surplus END is ignored.
          if (!openBlocks.empty()) openBlocks.pop_back();
          break;
        // Properties go to the newest object, not the innermost open block, so an object's own
        // lines must precede its children. Those before the first OBJECT are dropped.
        case cProperty:
          // Lines read from file text stay where they are in it until an edit needs them.
          if (pending && shared)
            pendingLines.push_back(line);
          else if (pending)
            pending->Properties().Append(line);
          break;
      }
    }
  } catch (...) {
    // Held back so that the steps below also run after a failure, leaving the plan with a layer
    // and its last object with the properties read so far.
    error = std::current_exception();
  }

  if (!FCancelReadRequested) DoParseProgress(100);  // a cancelled read never finished
  AddDefaultLayerIfNone();
  if (pending) {
    if (error) {
      // A second failure here is swallowed so that the caller sees the error that stopped the
      // read.
      try {
        applyPending();
      } catch (...) {
      }
    } else {
      applyPending();
    }
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace molvex
