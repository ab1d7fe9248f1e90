#pragma once
// Driving windows the way a user does: real Qt key, mouse and input-method events sent to a
// control's widget, which the window layer turns into the platform's messages.
#include <QAbstractItemView>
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

#include "platform/ui/Button.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/QtConvert.h"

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

// The pointer moved to a point of Widget: the cursor is there, and Widget's window sees the move.
inline void MovePointerTo(QWidget* Widget, QPoint At)
{
    QCursor::setPos(Widget->mapToGlobal(At));
    QTest::mouseMove(Widget->window()->windowHandle(), Widget->mapTo(Widget->window(), At));
}

// The pointer moved out of Widget's window to a screen point To where the application has none.
inline void MovePointerOutOf(QWidget* Widget, QPoint To)
{
    QCursor::setPos(To);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Widget->window()->windowHandle(), &leave);
}

// How long a click holds its button down, events handled meanwhile: long enough for what a press
// opens (a list, a menu) to show before the release, short enough for a suite of many clicks.
inline constexpr int ButtonHoldMs = 10;

// A click as the window system delivers it: to the top-level window at the point of Widget, so
// Qt picks the widget under the pointer with its grabs and popups; the button is held a moment.
inline void ClickInWindow(QWidget* Widget, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                          Qt::MouseButton Button = Qt::LeftButton)
{
    QWindow* window = Widget->window()->windowHandle();
    const QPoint point = Widget->mapTo(Widget->window(), At);
    MovePointerTo(Widget, At);
    QTest::mousePress(window, Button, Modifiers, point);
    QTest::qWait(ButtonHoldMs);
    QTest::mouseRelease(window, Button, Modifiers, point);
    QApplication::processEvents();
}

// The top-level widget that shows Control.
inline QWidget* TopWidgetOf(TControl* Control)
{
    while (dynamic_cast<TWinControl*>(Control) == nullptr)
        Control = Control->Parent();
    return static_cast<TWinControl*>(Control)->Handle()->window();
}

// A click at Control's client point At (its middle when not given), through its window.
inline void ClickControl(TControl* Control, std::optional<TPoint> At = std::nullopt,
                         Qt::KeyboardModifiers Modifiers = Qt::NoModifier, Qt::MouseButton Button = Qt::LeftButton)
{
    QWidget* top = TopWidgetOf(Control);
    const TPoint at = At.value_or(Point(Control->ClientWidth() / 2, Control->ClientHeight() / 2));
    ClickInWindow(top, top->mapFromGlobal(ToQPoint(Control->ClientToScreen(at))), Modifiers, Button);
}

// The button goes down at From's client point and comes up at To's: the window it went down in
// gets every move and the release, also over another window, as the implicit grab gives them.
inline void DragControl(TControl* From, TPoint FromAt, TControl* To, TPoint ToAt)
{
    QWidget* top = TopWidgetOf(From);
    const QPoint down = top->mapFromGlobal(ToQPoint(From->ClientToScreen(FromAt)));
    const QPoint up = top->mapFromGlobal(ToQPoint(To->ClientToScreen(ToAt)));
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, down);
    QTest::qWait(ButtonHoldMs);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(top->windowHandle(), down + (up - down) * step / 4);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, up);
}

// The point a release or click picks item Index of List at.
inline TPoint ItemPoint(const TCustomListBox* List, int Index)
{
    const TRect rect = List->ItemRect(Index);
    return Point(rect.Left + 5, (rect.Top + rect.Bottom) / 2);
}

// Calendar's client point on a day of the month it shows (the fourth of its fourth week), Day.
inline TPoint CalendarDayPoint(TWinControl* Calendar, int& Day)
{
    auto* days = Calendar->Handle()->findChild<QAbstractItemView*>();
    const QModelIndex cell = days->model()->index(days->model()->rowCount() - 3, 3);
    Day = days->model()->data(cell).toInt();
    return Calendar->ScreenToClient(FromQPoint(days->viewport()->mapToGlobal(days->visualRect(cell).center())));
}

// A default and a cancel button on Form, both counting their clicks in Clicks.
inline void AddDefaultAndCancelButtons(TWinControl* Form, int& Clicks)
{
    for (const bool isDefault : {true, false}) {
        auto* button = new TButton(Form);
        button->SetParent(Form);
        button->SetDefault(isDefault);
        button->SetCancel(!isDefault);
        button->OnClick = [&Clicks](TObject*) { ++Clicks; };
    }
}

// ASCII text typed while Widget's window is the active one: each key goes to that window, which
// hands it to its focus. Other text comes through the input method (CommitText).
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

// A key stroke to the active window, which hands it to its focus.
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
