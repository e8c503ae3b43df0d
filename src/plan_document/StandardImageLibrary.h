#pragma once
// A plan's list of named images that many objects share: the standard pictures and the
// standard animated GIFs are two of these.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <memory>
#include <vector>

#include "plan_objects/NameIndex.h"
#include "platform/images/Picture.h"

namespace molvex {

class TStandardImageLibrary;

// A named image of the plan. Changing its image through SetImage is the change
// notification: the plan copies the new image into every object that uses it.
class TPlanStandardImage {
 public:
  virtual ~TPlanStandardImage() = default;
  const Picture& Image() const { return FImage; }
  void SetImage(const Picture& image);
  const QByteArray& StandardName() const { return FStandardName; }
  // The plan finds the image by its new name; the objects using it keep the old one
  // until they are renamed too (RenameStandardPictureUsers and the like).
  void SetStandardName(const QByteArray& name);

 private:
  friend class TStandardImageLibrary;
  QByteArray FStandardName;
  Picture FImage;
  TStandardImageLibrary* FLibrary = nullptr;  // none once taken out of its library
};

class TPlanStandardPicture : public TPlanStandardImage {};

// An animated GIF with all its frames: a Picture holding a GIF graphic.
class TPlanStandardAniGif : public TPlanStandardImage {};

class TStandardImageLibrary {
 public:
  using TEntries = std::vector<std::unique_ptr<TPlanStandardImage>>;
  // `what` names the entries in messages ("Standard Picture"); `make` makes an empty
  // entry of the library's kind; `changed` runs after an entry's image changed, and
  // `listChanged` after an entry came, went or was renamed.
  TStandardImageLibrary(QByteArray what, std::function<std::unique_ptr<TPlanStandardImage>()> make,
                        std::function<void(TPlanStandardImage*)> changed,
                        std::function<void()> listChanged);
  ~TStandardImageLibrary();
  TStandardImageLibrary(const TStandardImageLibrary&) = delete;
  TStandardImageLibrary& operator=(const TStandardImageLibrary&) = delete;

  int Count() const { return int(FEntries.size()); }
  // Raises "<what> "name" already exists" for a name in the list (ignoring case).
  int Add(const QByteArray& name, const Picture& image);
  int IndexOf(QByteArrayView name) const;
  TPlanStandardImage* At(int index) const;  // none beyond the count
  void Delete(int index);
  void Clear();  // from the last: no entry is renumbered once for every one before it
  // Hands the entries over (for a read that may be cancelled) and takes others back;
  // the entries given stay disconnected until taken back.
  TEntries Take();
  void Restore(TEntries entries);

  TEntries::const_iterator begin() const { return FEntries.begin(); }
  TEntries::const_iterator end() const { return FEntries.end(); }

 private:
  friend class TPlanStandardImage;
  void Renamed(TPlanStandardImage* entry, const QByteArray& oldName);
  void Reindex();

  QByteArray FWhat;
  std::function<std::unique_ptr<TPlanStandardImage>()> FMake;
  std::function<void(TPlanStandardImage*)> FChanged;
  std::function<void()> FListChanged;
  TEntries FEntries;
  TNameIndex FNames;  // the names by position; reading looks up every name it adds
};

}  // namespace molvex
