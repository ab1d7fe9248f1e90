// TFocusHold on Qt: where the pointer is comes from the window system (the window at the
// pointer, stacking and all), so a window another application lays over ours counts as theirs.
#include "platform/ui/FocusHold.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

namespace {

// The application's shown top-level window under the pointer; nullptr over other applications.
QWidget* WindowAtPointer() { return QApplication::topLevelAt(QCursor::pos()); }

// The drop-downs of this layer are windows of the kind that takes no focus.
bool PointerOverDropDown()
{
    const QWidget* window = WindowAtPointer();
    return window != nullptr && window->windowType() == Qt::ToolTip;
}

}  // namespace

TFocusHold& TFocusHold::Instance()
{
    static TFocusHold hold;
    return hold;
}

bool TFocusHold::Hold(QWidget* Widget, std::function<void(QWidget* Now)> Report)
{
    if (QApplication::activeWindow() != nullptr || !PointerOverDropDown())
        return false;
    if (!FWatching)
        QApplication::instance()->installEventFilter(this);
    FWatching = true;
    FHeld = Widget;
    FReport = std::move(Report);
    return true;
}

bool TFocusHold::Resume(QWidget* Widget)
{
    if (!FHeld) {
        Clear();
        return false;
    }
    if (Widget == FHeld) {
        Clear();
        return true;
    }
    Release(Widget);
    return false;
}

void TFocusHold::Release(QWidget* Now)
{
    const std::function<void(QWidget*)> report = std::move(FReport);
    Clear();
    if (report)
        report(Now);
}

void TFocusHold::Clear()
{
    if (FWatching)
        QApplication::instance()->removeEventFilter(this);
    FWatching = false;
    FHeld = nullptr;
    FReport = nullptr;
}

bool TFocusHold::eventFilter(QObject* Watched, QEvent* Event)
{
    // Qt marks what the pointer left only after the filters saw the leave: look once it is done.
    if (Event->type() == QEvent::Leave && Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow())
        QMetaObject::invokeMethod(this, &TFocusHold::CheckPointer, Qt::QueuedConnection);
    return false;
}

void TFocusHold::CheckPointer()
{
    if (!FHeld) {
        Clear();
        return;
    }
    if (QApplication::activeWindow() != nullptr || WindowAtPointer() != nullptr)
        return;
    Release(nullptr);
    emit Released();
}
