// TFocusHold on Qt: where the pointer is comes from the window system (the window at the
// pointer, stacking and all), so a window another application lays over ours counts as theirs.
#include "platform/ui/FocusHold.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

namespace {

// How long a window manager whose focus follows the mouse may take to give the activation back
// once the pointer entered one of the application's windows: its answer comes as a window-system
// event after the entry, not with it.
constexpr int ActivationWaitMs = 250;

// The application's shown top-level window under the pointer; nullptr over other applications.
QWidget* WindowAtPointer() { return QApplication::topLevelAt(QCursor::pos()); }

// The drop-downs of this layer are windows of the kind that takes no focus.
bool IsDropDown(const QWidget* Window) { return Window->windowType() == Qt::ToolTip; }

bool PointerOverDropDown()
{
    const QWidget* window = WindowAtPointer();
    return window != nullptr && IsDropDown(window);
}

// The top-level widget an event was sent to, if it is one.
const QWidget* TopLevel(const QObject* Watched)
{
    if (!Watched->isWidgetType())
        return nullptr;
    const auto* widget = static_cast<const QWidget*>(Watched);
    return widget->isWindow() ? widget : nullptr;
}

}  // namespace

TFocusHold& TFocusHold::Instance()
{
    static TFocusHold hold;
    return hold;
}

TFocusHold::TFocusHold()
{
    FActivationWait.setSingleShot(true);
    FActivationWait.setInterval(ActivationWaitMs);
    connect(&FActivationWait, &QTimer::timeout, this, &TFocusHold::CheckActivation);
}

bool TFocusHold::Hold(QWidget* Widget, Qt::FocusReason Reason, std::function<void(QWidget* Now)> Report)
{
    // Only the activation leaving the application is held, never a focus moved inside it.
    if (Reason != Qt::ActiveWindowFocusReason || QApplication::activeWindow() != nullptr || !PointerOverDropDown())
        return false;
    Release(Widget);
    if (!FWatching) {
        QApplication::instance()->installEventFilter(this);
        // Focus given to a plain Qt window (a message box, a file dialog) ends the hold too.
        FFocusChanges = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
            if (Now != nullptr && Now != FHeld)
                Release(Now);
        });
    }
    FWatching = true;
    FHeld = Widget;
    FReport = std::move(Report);
    return true;
}

bool TFocusHold::TakeBack(QWidget* Widget)
{
    if (!FHeld || Widget != FHeld)
        return false;
    Clear();
    return true;
}

void TFocusHold::Release(QWidget* Now)
{
    const bool held = Holding();
    const std::function<void(QWidget*)> report = std::move(FReport);
    Clear();
    if (!held)
        return;
    if (report)
        report(Now);
    if (Now == nullptr)
        emit Released();
}

void TFocusHold::Clear()
{
    if (FWatching) {
        QApplication::instance()->removeEventFilter(this);
        disconnect(FFocusChanges);
    }
    FWatching = false;
    FActivationWait.stop();
    FHeld = nullptr;
    FReport = nullptr;
}

bool TFocusHold::eventFilter(QObject* Watched, QEvent* Event)
{
    const QWidget* window = TopLevel(Watched);
    if (window == nullptr)
        return false;
    // Qt marks what the pointer left only after the filters saw the leave: look once it is done.
    if (Event->type() == QEvent::Leave)
        QMetaObject::invokeMethod(this, &TFocusHold::CheckPointer, Qt::QueuedConnection);
    else if (Event->type() == QEvent::Enter && !IsDropDown(window))
        FActivationWait.start();
    return false;
}

void TFocusHold::CheckPointer()
{
    if (QApplication::activeWindow() == nullptr && WindowAtPointer() == nullptr)
        Release(nullptr);
}

void TFocusHold::CheckActivation()
{
    if (QApplication::activeWindow() == nullptr)
        Release(nullptr);
}
