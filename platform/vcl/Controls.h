#pragma once

// What every control has beyond its Qt widget: hint, colour, tab order and tab stop, alignment and
// anchors in its parent, and the key-press translation the forms and edits share. Controls are Qt
// widgets: geometry, fonts, visibility and enabling are the widget's own API.

#include "Events.h"
#include "Graphics.h"

#include <QWidget>

class QKeyEvent;
class TForm;

// Names a control and makes it a component of the form it is in (see TForm::Components); every
// control class of the runtime does this in its constructor.
void nameControl(QWidget *control, const QString &name);
// Whether the object is a component: a control named by nameControl, or a TComponent.
bool isComponent(const QObject *object);

// The hint the application's hint event shows for the control and the control's tooltip.
void setHint(QWidget *control, const QString &hint);
QString hint(const QWidget *control);

// Background colour of the control: the text area of edits, combo boxes and grids, the
// background of anything else (which its children show through).
void setColor(QWidget *control, TColor color);
// The colour last set, or clBtnFace when none was.
TColor color(const QWidget *control);

// Position among its siblings in the tab order (smaller first); siblings without one keep their
// creation order. See TForm::FindNextControl.
void setTabOrder(QWidget *control, int position);
int tabOrder(const QWidget *control);
// Whether Tab stops at the control (its Qt focus policy).
void setTabStop(QWidget *control, bool tabStop);
bool tabStop(const QWidget *control);

// Alignment in the parent's client area, in the original order: top ones from the top down,
// bottom ones from the bottom up, then left, right, and the client one takes what is left.
// The parent re-aligns when it or an aligned child changes size or visibility.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
void setAlign(QWidget *control, TAlign align);
TAlign align(const QWidget *control);

// The edges of its parent a control keeps its distance to when the parent is resized: anchored
// left and right it stretches, right only it moves, neither it keeps its centre's offset from the
// parent's centre (likewise top and bottom). The distances are taken when the anchors are set
// and again whenever the control was moved or resized by anything but its anchors. Aligned
// controls follow their alignment instead.
enum TAnchorKind : unsigned { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
using TAnchors = unsigned;
void setAnchors(QWidget *control, TAnchors anchors);
// The anchors last set, or akLeft | akTop when none were.
TAnchors anchors(const QWidget *control);

// The form the control belongs to (its nearest enclosing form), or nullptr.
TForm *parentForm(const QWidget *control);

// The character a key press types, as the original key-press event sees it (Tab, Enter,
// Escape and Backspace included); QChar(0) for keys that type none.
QChar keyChar(const QKeyEvent *event);
// Runs a key-press handler for the event through dispatch. Returns true when the handler
// swallowed the key (set it to 0); a changed key is delivered to the receiver instead.
bool runKeyPress(QObject *sender, QObject *receiver, QKeyEvent *event, const TKeyPressEvent &handler);
// Whether the event is a key a handler changed, on its way to the control (previewed already).
bool isRedeliveredKey(const QKeyEvent *event);
// Whether Shift is down: for the key being handled, as it was pressed; otherwise right now.
bool isShiftDown();
