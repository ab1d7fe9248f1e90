#pragma once
// Driving windows the way a user does: real Qt key, mouse and input-method events sent to a
// control's widget, which the window layer turns into the platform's messages.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"

#include <optional>

// Qt takes the keyboard's modifiers from the last key press it was sent, and a sent release of
// Ctrl or Shift does not clear them: a press without modifiers, sent to a window made for it,
// lets them go.
inline void ReleaseKeyboardModifiers()
{
    QWidget keyboard;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &press);
}

// One key stroke: press (key-down and its characters), then release (key-up); the modifiers
// held for it are let go afterwards.
inline void SendKey(QWidget* Target, int QtKey, const QString& Text = QString(),
                    Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, QtKey, Modifiers, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QApplication::sendEvent(Target, &release);
    if (Modifiers != Qt::NoModifier)
        ReleaseKeyboardModifiers();
}

// The Qt key a character is typed with on a US keyboard: Qt codes printable ASCII by its
// capital; anything else has no key of its own.
inline int QtKeyOf(QChar Ch)
{
    const char16_t code = Ch.toUpper().unicode();
    return code >= 0x20 && code < 0x7F ? int(code) : int(Qt::Key_unknown);
}

// Types Text one key stroke per character, Shift held for capitals.
inline void TypeText(QWidget* Target, const QString& Text)
{
    for (const QChar ch : Text)
        SendKey(Target, QtKeyOf(ch), QString(ch), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

// An input method committing Text (Chinese typed through a pinyin method arrives this way).
inline void CommitText(QWidget* Target, const QString& Text)
{
    QInputMethodEvent commit;
    commit.setCommitString(Text);
    QApplication::sendEvent(Target, &commit);
}

// One mouse event at a widget point; Button is the button that changed, Buttons those held after.
inline void SendMouse(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButton Button,
                      Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QMouseEvent event(Type, At, Target->mapToGlobal(At), Button, Buttons, Modifiers);
    QApplication::sendEvent(Target, &event);
}

// Press and release of one button at a widget point.
inline void ClickAt(QWidget* Target, QPoint At, Qt::MouseButton Button = Qt::LeftButton)
{
    SendMouse(Target, QEvent::MouseButtonPress, At, Button, Button);
    SendMouse(Target, QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
}

// A click as the window system delivers it: to the widget drawn at the point, which may be a
// child of Window's widget (the line of text a wrapped Qt control holds, say).
inline void ClickWidgetAt(QWidget* Window, QPoint At)
{
    QWidget* target = Window->childAt(At);
    if (target == nullptr)
        target = Window;
    ClickAt(target, target->mapFrom(Window, At));
}

// The middle of characters [Start, Start + Length) of the line of text inside Window, in Window's
// coordinates, from that line's font metrics.
inline QPoint TextPartCenter(QWidget* Window, int Start, int Length)
{
    const auto* line = Window->findChild<QLineEdit*>();
    const QFontMetrics metrics(line->font());
    const QString text = line->text();
    const int x = line->contentsRect().left() + metrics.horizontalAdvance(text.left(Start)) +
                  metrics.horizontalAdvance(text.mid(Start, Length)) / 2;
    return line->mapTo(Window, QPoint(x, line->height() / 2));
}

// The pointer moved by the window system to a point of Widget: it is there for the cursor's
// position, and the top-level window under it sees the move (Qt tells the widgets the pointer
// left and entered).
inline void MovePointerTo(QWidget* Widget, QPoint At)
{
    QWidget* window = Widget->window();
    QCursor::setPos(Widget->mapToGlobal(At));
    QTest::mouseMove(window->windowHandle(), Widget->mapTo(window, At));
}

// The pointer moved by the window system out of Widget's window to a point To on the screen where
// no window of the application lies.
inline void MovePointerOutOf(QWidget* Widget, QPoint To)
{
    QCursor::setPos(To);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Widget->window()->windowHandle(), &leave);
}

// A click as the window system delivers it: to the top-level window at the point of Widget,
// so Qt picks the widget under the pointer with its grabs and popups; the button is held a few
// tens of milliseconds with events handled meanwhile. A drop-down list is a window of its own:
// clicking in it names the list.
inline void ClickInWindow(QWidget* Widget, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                          Qt::MouseButton Button = Qt::LeftButton)
{
    QWidget* window = Widget->window();
    const QPoint point = Widget->mapTo(window, At);
    MovePointerTo(Widget, At);
    QTest::mousePress(window->windowHandle(), Button, Modifiers, point);
    QTest::qWait(30);
    QTest::mouseRelease(window->windowHandle(), Button, Modifiers, point);
    QApplication::processEvents();
}

// The widget of the window Control is drawn on: its own, or its parent's for a control without one.
inline QWidget* WindowWidgetOf(TControl* Control)
{
    while (dynamic_cast<TWinControl*>(Control) == nullptr)
        Control = Control->Parent();
    return static_cast<TWinControl*>(Control)->Handle();
}

// Control's client point At in Widget's coordinates.
inline QPoint ControlPointIn(const QWidget* Widget, const TControl* Control, TPoint At)
{
    const TPoint screen = Control->ClientToScreen(At);
    return Widget->mapFromGlobal(QPoint(screen.X, screen.Y));
}

// A click at Control's client point At (its middle when not given), delivered to the top-level
// window that shows it.
inline void ClickControl(TControl* Control, std::optional<TPoint> At = std::nullopt,
                         Qt::KeyboardModifiers Modifiers = Qt::NoModifier, Qt::MouseButton Button = Qt::LeftButton)
{
    QWidget* widget = WindowWidgetOf(Control);
    const TPoint at = At.value_or(Point(Control->ClientWidth() / 2, Control->ClientHeight() / 2));
    ClickInWindow(widget, ControlPointIn(widget, Control, at), Modifiers, Button);
}

// The button goes down at From's client point and comes up at To's, the pointer moving between
// in steps; while it is held the window it went down in gets every move and the release, also
// over another window, as the window system's implicit grab gives them.
inline void DragControl(TControl* From, TPoint FromAt, TControl* To, TPoint ToAt)
{
    QWidget* top = WindowWidgetOf(From)->window();
    QWindow* window = top->windowHandle();
    const QPoint down = ControlPointIn(top, From, FromAt);
    const QPoint up = ControlPointIn(top, To, ToAt);
    QTest::mouseMove(window, down);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, down);
    QTest::qWait(30);
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, down + (up - down) * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, up);
}

// ASCII text typed on the keyboard while Widget's window is the active one: each key goes to that
// window, which hands it to its focus. Other text comes through the input method (CommitText).
inline void TypeInWindow(QWidget* Widget, const QString& Text)
{
    for (const QChar ch : Text) {
        ASSERT_LT(ch.unicode(), 0x80) << "no key types " << QString(ch).toStdString();
        QTest::keyClick(Widget->window()->windowHandle(), static_cast<char>(ch.unicode()));
    }
}

// A right click as the window system reports it: press, release, then the context-menu request.
inline void RightClickAt(QWidget* Target, QPoint At)
{
    ClickAt(Target, At, Qt::RightButton);
    QContextMenuEvent request(QContextMenuEvent::Mouse, At, Target->mapToGlobal(At));
    QApplication::sendEvent(Target, &request);
}

// A key stroke as the window system delivers it: to the active window, which hands it to its
// focused control.
inline void PressKey(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr);
    QTest::keyClick(active->windowHandle(), Key, Modifiers);
}

// Handles events until Done holds; fails after a generous bound so a lost event cannot hang.
template <class TDone>
void ProcessUntil(TDone Done)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(Done());
}
