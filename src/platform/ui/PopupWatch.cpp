// TPopupCloseWatch on Qt: an application-wide press watcher, the application's focus-change
// signal, and the focus hold's report of a loss it held back.
#include "platform/ui/PopupWatch.h"

#include "platform/ui/FocusHold.h"
#include "platform/ui/WindowHost.h"

#include <QApplication>

// Joins three sources into the watch's two events. TOutsidePressWatcher reports presses outside
// the windows given at Start, while Qt's focus changes and the focus hold's release both go
// through FocusMoved.
class TPopupCloseWatch::TImpl : public QObject {
public:
    TImpl(TPopupCloseWatch& Watch, TWinControl& Popup) : FWatch(Watch), FPopup(Popup)
    {
        // Wired once here, so the watch can be started and stopped again and again.
        FPresses.OnOutside = [this] { Report(FWatch.OnOutsidePress); };
    }

    ~TImpl() override { Stop(); }

    // Each call hands the press watcher the current windows. The connections are made only when
    // absent, so a second Start without Stop does not double the reports.
    void Start(TWinControl* Owner)
    {
        FOwner = Owner;
        if (QWidget* owner = OwnerWindow())
            FPresses.Start({FPopup.Handle(), owner});
        else
            FPresses.Start({FPopup.Handle()});
        if (!FFocusChanges)
            FFocusChanges = QObject::connect(qApp, &QApplication::focusChanged, this,
                                             [this](QWidget*, QWidget* Now) { FocusMoved(Now); });
        if (!FHeldLosses)
            FHeldLosses = QObject::connect(&TFocusHold::Instance(), &TFocusHold::Released, this,
                                           [this] { FocusMoved(nullptr); });
    }

    // The connections are reset to empty so the next Start connects them again. The destructor
    // calls Stop, so a watch left running ends with its owner.
    void Stop()
    {
        FPresses.Stop();
        QObject::disconnect(FFocusChanges);
        QObject::disconnect(FHeldLosses);
        FFocusChanges = {};
        FHeldLosses = {};
        FOwner = nullptr;
    }

private:
    QWidget* OwnerWindow() const
    {
        return FOwner != nullptr && FOwner->HandleAllocated() ? FOwner->Handle() : nullptr;
    }

    static bool Within(const QWidget* Window, const QWidget* Widget)
    {
        return Window != nullptr && (Window == Widget || Window->isAncestorOf(Widget));
    }

    // Now is null when the focus has left the application. While the hold keeps such a loss back,
    // nothing is reported, and Released calls here again with null once the loss counts. The
    // owner's window is looked up on each move, so a window made after Start still counts.
    void FocusMoved(const QWidget* Now)
    {
        // The application lost the activation to the pointer on a drop-down: nothing moved yet.
        if (Now == nullptr && TFocusHold::Instance().Holding())
            return;
        if (Now == nullptr || !(Within(FPopup.Handle(), Now) || Within(OwnerWindow(), Now)))
            Report(FWatch.OnFocusOutside);
    }

    // An unset handler is skipped. A set one runs guarded, with the drop-down as the control it
    // concerns.
    void Report(const std::function<void()>& Event)
    {
        if (Event)
            CallGuarded(&FPopup, Event);
    }

    TPopupCloseWatch& FWatch;
    TWinControl& FPopup;
    TWinControl* FOwner = nullptr;
    TOutsidePressWatcher FPresses;
    QMetaObject::Connection FFocusChanges;
    QMetaObject::Connection FHeldLosses;
};

TPopupCloseWatch::TPopupCloseWatch(TWinControl& Popup) : FImpl(std::make_unique<TImpl>(*this, Popup)) {}

TPopupCloseWatch::~TPopupCloseWatch() = default;

void TPopupCloseWatch::Start(TWinControl* Owner) { FImpl->Start(Owner); }

void TPopupCloseWatch::Stop() { FImpl->Stop(); }
