#pragma once
/// \file
/// \brief TMolvexPlan, the plan widget: shows a plan script (`.pln`), reports clicks,
/// hovers and blinks, and lets a host program drive it (alarm blinking, a steady state
/// look, zoom and pan).
///
/// The widget is a view of one plan document. The documented part of this header is the
/// library's interface; the part marked in-tree serves the programs built with the
/// library's sources (the editor) and is not part of the installed interface.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include <molvex/PlanContextOwner.h>
#include <molvex/PlanExport.h>
#include <molvex/PlanTypes.h>
#include <molvex/PlanVersion.h>

class QPainter;
class QPrinter;

namespace molvex {

class TMolvexPlan;
class TPlanObject;
/// \cond MOLVEX_INTERNAL
class Bitmap;
class Canvas;
class Picture;
class TBrush;
class TFont;
class TPen;
class TPlanAniGif;
class TPlanChangeLog;
class TPlanContext;
class TPlanDocument;
class TPlanLayer;
class TPlanLayers;
class TPlanObjectClass;
class TPlanPicture;
class TPlanStandardAniGif;
class TPlanStandardPicture;
class TSelectedObjectList;
class TimerEvent;
class TimerList;
/// \endcond

/// A click on an object: the widget, the object, the button, the modifiers and the
/// pointer position in the plan's pixels.
using TObjectClickEvent = std::function<void(TMolvexPlan* plan, TPlanObject* object,
                                             Qt::MouseButton button,
                                             Qt::KeyboardModifiers shift, int X, int Y)>;
/// An event about one object.
using TPlanNotifyEvent = std::function<void(TMolvexPlan* plan, TPlanObject* object)>;
/// Reading progress, 0 to 100.
using TParseProgressEvent = std::function<void(TMolvexPlan* plan, int percentsCompleted)>;
/// An event without arguments.
using TNotifyEvent = std::function<void(QObject* sender)>;
/// Asks the host for a missing standard picture; true when it added one of that name.
using TNeedStdPictureEvent = std::function<bool(TMolvexPlan* plan, const QByteArray& pictureName)>;
/// Asks the host for a picture object's missing picture.
using TNeedPictureEvent = std::function<void(TMolvexPlan* plan, TPlanPicture* planPicture)>;
/// Asks the host for a missing standard animated GIF; true when it added one of that name.
using TNeedStdAniGifEvent = std::function<bool(TMolvexPlan* plan, const QByteArray& aniGifName)>;
/// Asks the host for an animated GIF object's missing GIF.
using TNeedAniGifEvent = std::function<void(TMolvexPlan* plan, TPlanAniGif* planAniGif)>;
/// A press or release of a button: button, modifiers and position in the plan's pixels.
using TMouseEvent = std::function<void(TMolvexPlan* plan, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, int X, int Y)>;
/// A pointer move: modifiers and position in the plan's pixels.
using TMouseMoveEvent = std::function<void(TMolvexPlan* plan, Qt::KeyboardModifiers shift, int X, int Y)>;
/// Paints over the background and under the layers; area is the part being repainted.
using TPaintUnderLayersEvent = std::function<void(TMolvexPlan* plan, QPainter& painter, const QRect& area)>;

/// The plan widget. Every call is made on the widget's thread, except the alarm calls
/// (BlinkObject and the others of that group), which may come from any thread.
class MOLVEX_PLAN_EXPORT TMolvexPlan : public QWidget, public TPlanContextOwner {
  Q_OBJECT
  Q_INTERFACES(molvex::TPlanContextOwner)

 public:
  /// An empty plan of its own.
  explicit TMolvexPlan(QWidget* parent = nullptr);
  ~TMolvexPlan() override;

  /// \name Plan files
  /// @{

  /// Reads a plan file, replacing the plan shown, and signals planLoaded. Returns false,
  /// with a message in `error` when given, for a file that is missing, unreadable or not
  /// a plan (none of its lines is a plan command; an empty file is an empty plan), for a
  /// read cancelled from OnParseProgress and for one that fails part-way; the plan shown
  /// then stays as it was. Never throws.
  bool Load(const QString& fileName, QString* error = nullptr);
  /// Reads a plan file as Load does, but raises the error (a std::exception); a file
  /// without any plan command reads as an empty plan.
  void LoadFromFile(const QString& fileName);
  /// Writes the plan script through a temporary file that replaces the target only when
  /// complete; raises "Cannot create file %s" on failure.
  void SaveToFile(const QString& fileName);
  /// The plan script as SaveToFile writes it (lines end in CR LF).
  QByteArray PlanScriptText();
  /// Empties the plan: no layers, no objects.
  void ClearPlan();
  /// The number of objects, composites' children included.
  int ObjectCount() const;
  /// @}

  /// \name Objects
  /// @{

  /// The object the key names, or null. A name matches ignoring ASCII case; of several,
  /// the first in drawing order wins.
  TPlanObject* FindObject(const TObjectKey& key) const;
  /// The object's name, ID, kind, layer and custom properties; `valid` false for null.
  TPlanObjectInfo ObjectInfo(const TPlanObject* object) const;
  /// Every object of the plan in drawing order (layers bottom to top, composites before
  /// their children).
  QList<TPlanObject*> Objects() const;
  /// Where the object is shown, in the widget's pixels: its bounds with the few pixels of
  /// its selection handles round them (empty for null).
  QRect ObjectViewRect(const TPlanObject* object) const;
  /// @}

  /// \name Behaviour
  /// @{

  /// True when the plan cannot be edited with the pointer (clicks still select and fire).
  bool ReadOnly() const;
  /// Makes the plan read-only or editable.
  void SetReadOnly(bool value);
  /// The plan's options, one bit per TPlanOption.
  TPlanOptions Options() const;
  /// Sets the plan's options.
  void SetOptions(TPlanOptions options);
  /// True when the option is set.
  bool HasOption(TPlanOption option) const;
  /// The page colour, 0x00BBGGRR.
  ColorValue Color() const;
  /// Sets the page colour.
  void SetColor(ColorValue color);
  /// @}

  /// \name Viewer mode
  /// What a monitoring host wants: read-only, clicks that never reorder objects
  /// (poKeepOrderOnClick), hits on every visible layer (poHitAllLayers), the plan fitted
  /// with its aspect ratio kept, and zoom (wheel) and pan (drag) built in. Off by
  /// default: the plan then stretches over the widget as the editor shows it. Aspect,
  /// zoom and pan apply to the widget's own plan; a widget showing another widget's plan
  /// keeps it stretched.
  /// @{

  /// Turns viewer mode on (all of the above, then Fit) or off (each back to its default).
  void SetViewerMode(bool on);
  /// True while viewer mode is on.
  bool ViewerMode() const;
  /// When true, the plan is fitted with its aspect ratio kept, letterboxed in the page
  /// colour; when false it stretches over the widget.
  void SetKeepAspect(bool keep);
  /// True when the aspect ratio is kept.
  bool KeepAspect() const;
  /// Lets the wheel zoom (1.25 a notch, about the pointer) and a left drag of more than a
  /// few pixels pan the plan; such a drag is no click.
  void SetZoomPanEnabled(bool enabled);
  /// True when wheel and drag zoom and pan.
  bool ZoomPanEnabled() const;
  /// The zoom factor: 1 shows the whole plan fitted.
  double Zoom() const;
  /// Zooms to the factor (bounded to 1/8 .. 64), keeping the plan point under `anchor`
  /// (widget pixels; the widget's centre when null) in place.
  void SetZoom(double factor, QPointF anchor = QPointF());
  /// Shows the whole plan fitted (zoom 1, no pan).
  void Fit();
  /// Zooms and pans so the object fills most of the widget (four fifths of it, centred);
  /// false for null, an object of another plan, or a widget showing another widget's plan.
  bool ZoomToObject(const TPlanObject* object);
  /// @}

  /// \name Alarms
  /// Keyed by object name or ID. Callable from any thread: a call from another thread is
  /// queued to the widget's thread, returns true at once, and reports a failure through
  /// errorOccurred. On the widget's thread a failure returns false with the message in
  /// `error` when given. Nothing here changes the plan script.
  /// @{

  /// Blinks the object until stopped or acknowledged: the mode's part alternates
  /// between the object's look and `color` (for Pen and Brush; when invalid, the
  /// object's own blink colour, red when it has none) every `periodMs` milliseconds
  /// (bounded to 50 .. 60000), starting with the blink look. Picture (a picture object
  /// with a blink picture), Font and Caption (texts) use the object's own blink picture,
  /// font or caption; another mode than the kind offers is refused (a picture object
  /// blinks only its picture). A clear outline or
  /// fill is drawn solid while it shows a colour. A blink already running is replaced.
  bool BlinkObject(const TObjectKey& key, TBlinkMode mode, int periodMs,
                   QColor color = QColor(), QString* error = nullptr);
  /// Stops the object's blink; its look returns exactly to what it was before (its state
  /// look, when one is set). An object not blinking stays as it is (true).
  bool StopBlinkObject(const TObjectKey& key, QString* error = nullptr);
  /// Stops the blink as StopBlinkObject does and signals objectAcknowledged when a blink
  /// was stopped (a second acknowledgement signals nothing).
  bool AcknowledgeObject(const TObjectKey& key, QString* error = nullptr);
  /// Gives the object a steady look: pen and brush colours (an invalid colour keeps that
  /// part's own; a clear fill given a colour is drawn solid). A blink alternates with it
  /// and returns to it.
  bool SetObjectState(const TObjectKey& key, QColor pen, QColor brush,
                      QString* error = nullptr);
  /// Returns the object to its own look from the plan.
  bool ClearObjectState(const TObjectKey& key, QString* error = nullptr);
  /// Makes the object seen: its layer shown, and zoomed to as ZoomToObject does.
  bool ShowObject(const TObjectKey& key, QString* error = nullptr);
  /// True while the object blinks through BlinkObject. From another thread the answer
  /// comes from a locked list of the blinking objects' names and IDs, so calls still
  /// queued are not seen yet, and a name matches when any object of that name blinks.
  bool IsObjectBlinking(const TObjectKey& key) const;
  /// @}

  /// \name Pictures and printing
  /// @{

  /// Writes the plan as a PNG picture at the plan's pixel size.
  void SaveToPng(const QString& fileName);
  /// Writes the plan as an SVG drawing.
  void SaveToSvg(const QString& fileName);
  /// Writes the plan as a one-page PDF.
  void SaveToPdf(const QString& fileName);
  /// The plan drawn on an image of the plan's pixel size (RGB32).
  QImage RenderImage();
  /// Prints on one page within the print margins, with a thin black frame round the
  /// plan. The plan keeps its proportions, as large as the margins allow and centred
  /// between them, unless PrintStretched fills them. Raises when the printer cannot start.
  void Print(QPrinter& printer);
  /// True: Print stretches the plan over the margins; false (the default): it keeps
  /// the plan's proportions.
  bool PrintStretched() const;
  /// Sets whether Print stretches the plan over the margins.
  void SetPrintStretched(bool value);
  /// How many bands, one a thread, a window paint is drawn in: 0 (the default) lets the
  /// area, the cores and the number of objects decide; 1 paints on the GUI thread alone.
  int PaintBands() const;
  /// Sets the number of paint bands (negative counts as 0).
  void SetPaintBands(int bands);
  /// @}

  /// \name Events
  /// One handler each, beside the signals (which take any number of listeners). A handler
  /// that throws is stopped at the widget: handlerFailed reports it.
  /// @{

  TObjectClickEvent OnObjectClick;         ///< an object was clicked
  TPlanNotifyEvent OnObjectDblClick;       ///< an object was double-clicked
  TPlanNotifyEvent OnObjectMouseMove;      ///< the pointer moved over an object
  TPlanNotifyEvent OnObjectMouseEnter;     ///< the pointer entered an object
  TPlanNotifyEvent OnObjectMouseLeave;     ///< the pointer left an object
  TPlanNotifyEvent OnAfterDrawNewObject;   ///< an object drawn with the pointer is done
  TPlanNotifyEvent OnBeforeDrawNewObject;  ///< an object is about to be drawn
  TParseProgressEvent OnParseProgress;     ///< reading progress
  TNotifyEvent OnAfterPaint;               ///< the window was painted
  TNeedStdPictureEvent OnNeedStdPicture;   ///< a standard picture is missing
  TNeedPictureEvent OnNeedPicture;         ///< an object's picture is missing
  TNeedStdAniGifEvent OnNeedStdAniGif;     ///< a standard animated GIF is missing
  TNeedAniGifEvent OnNeedAniGif;           ///< an object's animated GIF is missing
  TPlanNotifyEvent OnObjectBlink;          ///< an object took a blink step
  /// An object is about to be freed, then each of its descendants, whatever deletes it;
  /// not while the plan itself goes. A host that keeps pointers to objects forgets them here.
  TPlanNotifyEvent OnDeleteObject;
  /// Window painting only (never printing, export or the desktop picture): a host's
  /// screen aids such as a grid. None by default. A big window keeps what is drawn under
  /// the current layer as a picture, so when this drawing changes, call InvalidateAll()
  /// (a bare QWidget::update() shows the kept picture).
  TPaintUnderLayersEvent OnPaintUnderLayers;
  TMouseEvent OnMouseDown;      ///< a button went down over the plan
  TMouseMoveEvent OnMouseMove;  ///< the pointer moved over the plan
  TMouseEvent OnMouseUp;        ///< a button went up
  TNotifyEvent OnDblClick;      ///< the plan was double-clicked
  /// @}

 signals:
  /// An object was clicked (after OnObjectClick).
  void objectClicked(molvex::TPlanObject* object);
  /// An object was double-clicked.
  void objectDoubleClicked(molvex::TPlanObject* object);
  /// The pointer came onto an object, or left every object or the widget (null, once).
  /// Straight from one object to another, only the new one is signalled.
  void objectHovered(molvex::TPlanObject* object);
  /// An object took a blink step.
  void objectBlinked(molvex::TPlanObject* object);
  /// An alarm blink was acknowledged (AcknowledgeObject).
  void objectAcknowledged(molvex::TPlanObject* object);
  /// An object joined the plan.
  void objectAdded(molvex::TPlanObject* object);
  /// An object is about to be freed.
  void objectRemoved(molvex::TPlanObject* object);
  /// Layers were added, removed, renamed, reordered, shown or hidden.
  void layersChanged();
  /// The selection changed.
  void selectionChanged();
  /// A plan was read (a successful Load or LoadFromFile).
  void planLoaded();
  /// A handler of an event or a slot connected directly to a signal threw; the message
  /// names the event and the exception ("MouseButtonRelease event: ..."). A listener
  /// of this signal that throws is not reported again.
  void handlerFailed(const QString& message);
  /// An alarm call queued from another thread failed.
  void errorOccurred(const QString& message);

  /// \cond MOLVEX_INTERNAL
  // The view's own events with every argument, each right after its On... hook.
  void ObjectClicked(molvex::TPlanObject* object, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);
  void ObjectDoubleClicked(molvex::TPlanObject* object);
  void ObjectMouseMoved(molvex::TPlanObject* object);
  void ObjectMouseEntered(molvex::TPlanObject* object);
  void ObjectMouseLeft(molvex::TPlanObject* object);
  void NewObjectStarting(molvex::TPlanObject* object);  // OnBeforeDrawNewObject
  void NewObjectDrawn(molvex::TPlanObject* object);     // OnAfterDrawNewObject
  void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMoved(Qt::KeyboardModifiers shift, int x, int y);
  void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void DoubleClicked();
  void Painted();  // OnAfterPaint

  /// \endcond

 public:
  /// \cond MOLVEX_INTERNAL
  // ---- in-tree: the document shown and the model it holds ----
  TPlanDocument& Document();
  const TPlanDocument& Document() const;
  // Shows another document (owned by the caller, which keeps it alive while shown), or
  // the control's own again for none. Pointer state goes; the window repaints.
  void SetDocument(TPlanDocument* document);
  bool OwnsDocument() const;
  TPlanContext* PlanContext() override;

  // ---- document ----
  // Asks the running LoadFromFile to stop at its next progress step; ignored otherwise.
  void CancelReading();
  void ParsePlan(const StringList& lines);
  // Reads a plan script from file text (lines end at CR LF, LF or CR; a zero byte ends
  // the text) without building a list of lines first.
  void ParsePlanText(const QByteArray& text);
  void WritePlan(StringList& lines);
  // Copies a plan control; a source of another class is ignored.
  void Assign(QObject* source);
  // Hook after stored properties are loaded: parses the PlanStrings storage.
  void Loaded();
  void BeginUpdate();
  void EndUpdate();
  int UpdateLock() const;

  TPlanObject* FindObjectByID(const TPlanObjectClass* cls, qint32 id) const;
  TPlanObject* FindObjectByName(const TPlanObjectClass* cls, QByteArrayView name) const;
  TPlanObject* FindObjectByNameAndID(const TPlanObjectClass* cls, QByteArrayView name,
                                     qint32 id) const;
  // By kind; defined in the in-tree header.
  template <class T = TPlanObject>
  T* FindObjectByID(qint32 id) const;
  template <class T = TPlanObject>
  T* FindObjectByName(QByteArrayView name) const;
  template <class T = TPlanObject>
  T* FindObjectByNameAndID(QByteArrayView name, qint32 id) const;
  // PlanStrings: reading writes the current plan into the storage and returns it;
  // writing replaces the storage, parses it and repaints.
  StringList PlanStrings();
  void SetPlanStrings(const StringList& lines);

  // ---- properties ----
  int ScaleX() const;
  int ScaleY() const;
  void SetScaleX(int value);
  void SetScaleY(int value);
  const TPen& Pen() const;
  void SetPen(const TPen& pen);
  const TBrush& Brush() const;
  void SetBrush(const TBrush& brush);
  const TFont& Font() const;  // default font of new text objects
  void SetFont(const TFont& font);
  bool Transparent() const;
  void SetTransparent(bool value);
  const Picture& BackgroundPicture() const;
  Picture& BackgroundPictureRef();
  void SetBackgroundPicture(const Picture& picture);
  ColorValue SelectColor() const;
  void SetSelectColor(ColorValue color);
  bool DoubleBuffered() const;
  void SetDoubleBuffered(bool value);

  // ---- state ----
  TPlanLayers& Layers();
  const TPlanLayers& Layers() const;
  TPlanLayer* CurrentLayer() const;
  void SetCurrentLayer(TPlanLayer* layer);
  TPlanObject* ActiveObject() const;
  void SetActiveObject(TPlanObject* object);
  // Selects many objects at once (adding to the selection): as Select on each, but the
  // layer list is reordered once, for the last one, which becomes the active object.
  void SelectObjects(const QList<TPlanObject*>& objects);
  TSelectedObjectList& SelectedObjects();
  const TSelectedObjectList& SelectedObjects() const;
  QPoint PointerPos() const;
  void SetPointerPos(QPoint pos);
  QPoint PressPoint() const;
  void SetPressPoint(QPoint pos);
  quint8 PressedHandle() const;
  void SetPressedHandle(quint8 handle);
  TPlanObject* NewObject() const;
  // Hands the object being drawn over (or drops the reference); deletes nothing.
  void SetNewObject(TPlanObject* object);
  int NewObjectClicks() const;
  void SetNewObjectClicks(int clicks);
  TPlanObject* HoverObject() const;
  TPlanObject* LastHoverObject() const;
  void SetHoverObject(TPlanObject* object);
  void SetLastHoverObject(TPlanObject* object);
  bool DragArmed() const;
  void SetDragArmed(bool value);
  bool SelectionMoved() const;
  void SetSelectionMoved(bool value);
  bool Printing() const;
  void SetPrinting(bool value);
  QMargins PrintMargins() const;
  // True while the control or its document is being destroyed: objects then skip
  // invalidation and selection changes.
  bool IsDestroying() const;

  // The object under PointerPos in the current layer (only that layer is hit, unless
  // poHitAllLayers: then every visible layer, the topmost as painted first).
  TPlanObject* ObjectAt(quint8& handle) const;
  void StartDrawNewObject(const TPlanObjectClass* cls);
  void CancelDrawNewObject();

  // ---- standard images ----
  int AddStandardPicture(const QByteArray& name, const Picture& picture);
  int AddStandardAniGif(const QByteArray& name, const Picture& gif);
  int IndexOfStandardPicture(QByteArrayView name) const;
  int IndexOfStandardAniGif(QByteArrayView name) const;
  // None beyond the count.
  TPlanStandardPicture* StandardPictures(int index) const;
  TPlanStandardAniGif* StandardAniGifs(int index) const;
  int StandardPictureCount() const;
  int StandardAniGifCount() const;
  void DeleteStandardPicture(int index);
  void DeleteStandardAniGif(int index);
  void ClearStandardPictures();
  void ClearStandardAniGifs();
  // Objects using the name (compared ignoring case), composites' children included.
  int StandardPictureUsage(QByteArrayView name) const;
  int StandardAniGifUsage(QByteArrayView name) const;
  // Every user of the old name takes the new one (and with it the image of that name).
  void RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName);
  void RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName);
  // Ask the host for a missing standard image; the answer says whether the host added
  // one of that name. The asking object repeats its look-up once on true and never asks
  // again for the same request.
  bool NeedStdPicture(const QByteArray& name, TPlanPicture* object);
  void NeedPicture(TPlanPicture* object);
  bool NeedStdAniGif(const QByteArray& name, TPlanAniGif* object);
  void NeedAniGif(TPlanAniGif* object);

  virtual void DoObjectClick(TPlanObject* object, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int X, int Y);
  virtual void DoObjectDblClick(TPlanObject* object);
  virtual void DoObjectMouseMove(TPlanObject* object);
  virtual void DoObjectMouseEnter(TPlanObject* object);
  virtual void DoObjectMouseLeave(TPlanObject* object);
  virtual void DoAfterDrawNewObject(TPlanObject* object);
  virtual void DoBeforeDrawNewObject(TPlanObject* object);
  virtual void DoParseProgress(int percentsCompleted);
  virtual void DoAfterPaint();
  virtual bool DoNeedStdPicture(const QByteArray& pictureName);
  virtual void DoNeedPicture(TPlanPicture* planPicture);
  virtual bool DoNeedStdAniGif(const QByteArray& aniGifName);
  virtual void DoNeedAniGif(TPlanAniGif* planAniGif);
  virtual void DoObjectBlink(TPlanObject* object);

  // ---- timers and blinking ----
  // Adds an enabled event whose ticks call the handler; returns its handle (1, 2, 3 ...,
  // never reused). Kinds with steps of their own (frame strips, GIFs) give their own
  // handler; the object form calls the object's BlinkStep.
  int AddTimerEvent(int interval, bool repeating, std::function<void()> handler);
  int AddTimerEvent(int interval, bool repeating, TPlanObject* handler);
  // An unknown handle is ignored; safe from inside a tick.
  void RemoveTimerEvent(int handle);
  // The event (interval and enabled flag can change while it runs), or none.
  TimerEvent* TimerEventByHandle(int handle);
  TimerList& Timers();
  // Redraws the object's area right away (synchronously) rather than at the next paint.
  void DrawObjectAtOnce(TPlanObject* object);

  // ---- pointer ----
  // The pointer handlers, callable without a window system event: Shift holds the
  // modifiers, Buttons the buttons held (after the change for press and release).
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void MouseMove(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int X, int Y);
  void DblClick();
  // The pointer shape last chosen by the handlers, as a cursor number (crDefault = 0).
  int PointerCursor() const;

  // ---- invalidation ----
  // Every invalidation of the plan goes through the document, which logs it for the
  // layers' spatial indexes and has its views repaint the area (QWidget::update only
  // repaints this window).
  void InvalidateAll();
  void Invalidate(const QRect& rect);
  void Invalidate(const QRegion& region);
  TPlanChangeLog& ChangeLog();
  const TPlanChangeLog& ChangeLog() const;
  // The object and its descendants may have changed their geometry.
  void NoteGeometryChanged(TPlanObject* object);
  // While one lives, invalidations are not logged: the operations inside name the
  // objects they change with NoteGeometryChanged.
  class TKnownChanges;  // defined in the in-tree header plan_control/MolvexPlan.h
  class TBatchedUpdates;  // defined in the in-tree header plan_control/MolvexPlan.h

  // ---- painting and sizing (filled in by the drawing code) ----
  virtual void Paint();
  // Size change handling: every object of every layer gets PlanResized, then a repaint.
  virtual void Resize();
  // QWidget's sizing, shadowed so that the plan takes the new size at once even while
  // the control is hidden (Qt then delivers the resize event only when it is shown).
  void resize(int w, int h) { resize(QSize(w, h)); }
  void resize(const QSize& size);
  void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }
  void setGeometry(const QRect& rect);
  // Repaints the whole control.
  void Repaint();

  // ---- drawing, printing and export ----
  // Draws the plan on a canvas of W x H pixels: background (unless printing), the image
  // behind a transparent control, the background picture, the layers with the current
  // one on top. Nothing while the update lock is held. In window painting only,
  // OnPaintUnderLayers runs between the background and the layers.
  void PaintTo(Canvas& canvas, int W, int H);
  // PaintTo in two steps: everything under the layers, then the layers alone (each
  // raises nothing and draws nothing while the update lock is held).
  void PaintUnderLayers(Canvas& canvas);
  void PaintLayers(Canvas& canvas, int W, int H);
  // A printer ready for Print: the default printer, or a PDF file when the system has
  // no printer configured.
  static void ChooseOutput(QPrinter& printer, const QString& pdfFallback);
  // ".wmf" (any letter case) gives a placeable Windows metafile, anything else an
  // enhanced one.
  void SaveToMetafile(const QString& fileName);
  void SaveToBitmap(const QString& fileName);
  void SaveToJpeg(const QString& fileName);  // quality 90, baseline
  void SaveToGif(const QString& fileName);
  // The plan drawn at the document's size, owned by the caller.
  std::unique_ptr<Bitmap> MakeBitmap();
  // Shows the layers over the whole screen, at screen size, until the next click or key.
  void PaintToDesktop();


 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  /// \endcond

 private:
  struct TPrivate;
  void Follow(TPlanDocument* document);
  void Unfollow(TPlanDocument* document);
  // A document area in this view's pixels (the same unless the view shows it scaled).
  QRect ViewArea(const QRect& area) const;
  bool Scaled() const;
  // The pointer event's position in the document's pixels.
  QPoint EventPos(const QMouseEvent* event) const;
  void SetPointerCursor(int cursor);
  // Finishing a drawing: FillProperties, selection, OnAfterDrawNewObject.
  void FinishNewObject(bool clearSelection, bool repaint);
  // The drawn object's PlaceNewPoint, as a known geometry change.
  bool PlaceNewPoint(TPlanObject* drawn, int X, int Y, int stage);
  int WindowPaintBands(const QRect& area) const;
  void PaintWindowInBands(QPainter& painter, const QRect& area, int bands);

  TPlanDocument* FDocument = nullptr;
  // Everything else the view keeps, so that it can grow without changing this layout.
  std::unique_ptr<TPrivate> FImpl;
};

}  // namespace molvex
