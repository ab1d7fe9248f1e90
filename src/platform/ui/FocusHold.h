#pragma once
// TFocusHold: the focus kept, as the system's code sees it, while the application lost the
// activation only because the pointer went onto one of its drop-downs. A drop-down takes no
// focus, so a window manager whose focus follows the mouse takes the activation away from the
// application as the pointer moves from the edit onto its list. That loss is held back (no
// WM_KILLFOCUS, no drop-down closed) until the focus comes back, moves to another widget, or the
// pointer leaves the application's windows while the activation stays elsewhere. Qt side of the
// window layer.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class TFocusHold : public QObject {
    Q_OBJECT

public:
    static TFocusHold& Instance();

    // Widget loses the focus. True when the loss is held: Report reports it later, with the
    // widget focused then, if the hold is given up.
    bool Hold(QWidget* Widget, std::function<void(QWidget* Now)> Report);
    // Widget takes the focus. True when it is the held one, whose focus never left as the system's
    // code sees it; another widget ends the hold, the held loss reported first.
    bool Resume(QWidget* Widget);
    bool Holding() const { return !FHeld.isNull(); }

signals:
    // The held loss was reported with the focus nowhere: the pointer left the application's
    // windows while another application kept the activation.
    void Released();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Release(QWidget* Now);
    void Clear();
    // Gives the hold up when the pointer is over none of the application's windows.
    void CheckPointer();

    QPointer<QWidget> FHeld;
    std::function<void(QWidget*)> FReport;
    // Watching the pointer leave the application's windows.
    bool FWatching = false;
};
