#pragma once
// TModalScope: what a modal box (message box, file dialog, modal form) does around its showing,
// as the platform's boxes do. It takes the mouse from the control holding the capture; when the
// scope ends, the window that was active is activated again and the focus goes back to the window
// that had it, if they still exist, so the user's next key or click goes where it went before.
#include <QPointer>
#include <QWidget>

class TModalScope {
public:
    TModalScope();
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    QPointer<QWidget> FActiveWindow;
    QPointer<QWidget> FFocused;
};
