#pragma once
// TFocusHold: the focus kept, as the system's code sees it, while the application lost the
// activation only because the pointer went onto one of its drop-downs. A drop-down takes no
// focus, so a window manager whose focus follows the mouse takes the activation away from the
// application as the pointer moves from the edit onto its list. That loss is held back (no
// WM_KILLFOCUS, no drop-down closed) until the focus comes back or moves to another widget (of a
// hosted window or a plain Qt one), the pointer leaves the application's windows while the
// activation stays elsewhere, or the pointer enters an ordinary window of the application that
// the window manager does not activate: then another program really took the activation. Qt side
// of the window layer.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class TFocusHold : public QObject {
    Q_OBJECT

public:
    static TFocusHold& Instance();

    // Widget loses the focus for Reason. True when the loss is held: Report reports it later,
    // with the widget focused then, if the hold is given up. An earlier held loss is reported
    // first, Widget having had the focus since.
    bool Hold(QWidget* Widget, Qt::FocusReason Reason, std::function<void(QWidget* Now)> Report);
    // Widget takes the focus back: true when its own loss was held, which ends the hold without
    // a report: its focus never left as the system's code sees it.
    bool TakeBack(QWidget* Widget);
    // Reports the held loss, if any, with Now taking the focus (nullptr: none).
    void Release(QWidget* Now);
    bool Holding() const { return !FHeld.isNull(); }

signals:
    // The held loss was reported with the focus nowhere.
    void Released();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TFocusHold();
    void Clear();
    // Gives the hold up when the pointer is over none of the application's windows.
    void CheckPointer();
    // Gives the hold up when the application is still inactive after the pointer entered one of
    // its ordinary windows.
    void CheckActivation();

    QPointer<QWidget> FHeld;
    std::function<void(QWidget*)> FReport;
    // Watching the pointer and the focus while a loss is held.
    bool FWatching = false;
    QMetaObject::Connection FFocusChanges;
    QTimer FActivationWait;
};
