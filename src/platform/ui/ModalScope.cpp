// TModalScope: the mouse taken before a modal box, the activation and focus given back after it.
#include "platform/ui/ModalScope.h"

#include "platform/ui/Controls.h"

#include <QApplication>

TModalScope::TModalScope() : FActiveWindow(QApplication::activeWindow()), FFocused(QApplication::focusWidget())
{
    CancelMouseCapture();
}

TModalScope::~TModalScope()
{
    // A closed box leaves no window active on its own: neither Qt nor every window manager
    // activates the window it belonged to.
    if (FActiveWindow != nullptr && FActiveWindow->isVisible())
        FActiveWindow->activateWindow();
    if (FFocused != nullptr)
        FFocused->setFocus();
}
