// A form's window state and the bounds of its normal state, kept the way the platform keeps a
// window's placement: a maximized or minimized form knows where restoring it puts it.
#include "platform/ui/Forms.h"

#include "platform/ui/QtConvert.h"

#include <QWidget>

namespace {

Qt::WindowState QtWindowState(TWindowState State)
{
    switch (State) {
    case TWindowState::wsMinimized: return Qt::WindowMinimized;
    case TWindowState::wsMaximized: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

// A window minimized from the maximized state is minimized.
TWindowState WindowStateOf(Qt::WindowStates States)
{
    if (States.testFlag(Qt::WindowMinimized))
        return TWindowState::wsMinimized;
    if (States.testFlag(Qt::WindowMaximized))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

}  // namespace

void TCustomForm::SetWindowState(TWindowState Value)
{
    // The window reports the change at once, and WindowStateChanged takes it from there.
    if (Value != FWindowState)
        Handle()->setWindowState(QtWindowState(Value));
}

TRect TCustomForm::NormalBoundsRect() const
{
    return FWindowState == TWindowState::wsNormal ? BoundsRect() : FNormalBounds;
}

void TCustomForm::SetNormalBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (FWindowState == TWindowState::wsNormal)
        SetBounds(ALeft, ATop, AWidth, AHeight);
    else  // kept as the window could hold them, so that their edges never overflow
        FNormalBounds = Bounds(HeldWindowExtent(ALeft), HeldWindowExtent(ATop), HeldWindowExtent(AWidth),
                               HeldWindowExtent(AHeight));
}

// The window's new geometry arrives after its new state: leaving the normal state, the window
// still knows its normal bounds; coming back, the form's own normal bounds are applied, so a
// rectangle set while it was maximized is where it goes.
void TCustomForm::WindowStateChanged()
{
    const TWindowState state = WindowStateOf(Handle()->windowState());
    if (state == FWindowState)
        return;
    const bool wasNormal = FWindowState == TWindowState::wsNormal;
    FWindowState = state;
    if (wasNormal)
        FNormalBounds = FromQRect(Handle()->normalGeometry());
    else if (state == TWindowState::wsNormal)
        SetBoundsRect(FNormalBounds);
}
