#pragma once
// Input as the window system delivers it: a button pressed, held and released at a point of a
// top-level window (Qt picks the widget under it, with its grabs and popups), and keys given to
// the active window, which hands them to its focus. A drop-down is a window of its own and is
// clicked in its own window.
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

// How long a clicking finger holds the button; events are handled meanwhile.
constexpr int ClickHoldMs = 30;

// The pointer moves to Widget's point At, the button goes down there, is held, and comes up.
inline void ClickInWindow(const QWidget* Widget, QPoint At)
{
    QWindow* window = Widget->window()->windowHandle();
    const QPoint at = Widget->mapTo(Widget->window(), At);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(ClickHoldMs);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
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

// A click at Control's client point At (its middle when not given), in the window that shows it.
inline void ClickControl(TControl* Control, std::optional<TPoint> At = std::nullopt)
{
    QWidget* widget = WindowWidgetOf(Control);
    ClickInWindow(widget, ControlPointIn(widget, Control, At.value_or(Point(Control->ClientWidth() / 2,
                                                                             Control->ClientHeight() / 2))));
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
    QTest::qWait(ClickHoldMs);
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, down + (up - down) * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, up);
}

// One key stroke given to the active window.
inline void KeyToActiveWindow(Qt::Key Key)
{
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr) << "no active window takes the key";
    QTest::keyClick(active->windowHandle(), Key);
}
