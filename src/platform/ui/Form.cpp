// TCustomForm: a top-level window with its focused control, modal showing and closing.
#include "platform/ui/Forms.h"

#include "platform/ui/HintWindow.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalScope.h"
#include "platform/ui/WindowHost.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QWidget>

// Climbs the Parent chain to its root. The result is that root when it is a form, otherwise
// nullptr. A form yields itself, and a null control yields nullptr.
TCustomForm* GetParentForm(const TControl* Control)
{
    while (Control != nullptr && Control->Parent() != nullptr)
        Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

// The form starts hidden and is listed with Screen for its whole lifetime; the destructor removes
// it.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    FVisible = false;
    SetColor(clBtnFace);
    SetControlStyle(ControlStyle() | csAcceptsControls);
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    if (OnDestroy)
        CallGuarded(this, [this] { OnDestroy(this); });
    // Removed only after OnDestroy, so Screen still lists the form while the handler runs.
    Screen->RemoveForm(this);
}

// Border style, border icons, menu and form style become window flags only in CreateWindowHandle,
// so each of their setters rebuilds the window.
void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (Value == FBorderIcons)
        return;
    FBorderIcons = Value;
    RecreateWnd();
}

// The free notification moves from the old menu to the new one, so deleting the menu reaches
// Notification and clears FMenu.
void TCustomForm::SetMenu(TMainMenu* Value)
{
    if (Value == FMenu)
        return;
    if (FMenu != nullptr)
        FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
    RecreateWnd();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Clears the menu and rebuilds the window without its bar, unless the form itself is being
    // destroyed.
    if (Operation == TOperation::opRemove && AComponent != nullptr && AComponent == FMenu) {
        FMenu = nullptr;
        if (!ComponentState().Contains(TComponentStateFlag::csDestroying))
            RecreateWnd();
    }
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (Value == FFormStyle)
        return;
    FFormStyle = Value;
    RecreateWnd();
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // A form never has a parent window; it is always top-level.
    Params.WndParent = nullptr;
    if (FFormStyle == TFormStyle::fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    if (FBorderStyle == TFormBorderStyle::bsToolWindow || FBorderStyle == TFormBorderStyle::bsSizeToolWin)
        Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FBorderStyle == TFormBorderStyle::bsSizeable || FBorderStyle == TFormBorderStyle::bsSizeToolWin)
        Params.Style |= WS_THICKFRAME;
}

QWidget* TCustomForm::CreateWindowHandle(const TCreateParams& Params)
{
    Qt::WindowFlags flags = Qt::Window;
    // bsNone gives a frameless window, bsDialog a dialog, and both tool styles a tool window. Any
    // other style stays a plain window.
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: flags |= Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog: flags = Qt::Dialog; break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    if (FBorderStyle != TFormBorderStyle::bsNone) {
        // Only the buttons asked for: the title bar is customised.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (FBorderIcons.Contains(biMinimize) && FBorderStyle != TFormBorderStyle::bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons.Contains(biMaximize) && FBorderStyle != TFormBorderStyle::bsDialog)
            flags |= Qt::WindowMaximizeButtonHint;
        if (FBorderIcons.Contains(biHelp))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    // The topmost style set by CreateParams for fsStayOnTop becomes Qt's stay-on-top hint.
    if (Params.ExStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    InstallHintTracking();
    auto* widget = new QWidget(nullptr, flags);
    widget->setWindowTitle(Params.Caption);
    // The bar is a child of the window. LayOutMenuBar sizes it whenever the client area is worked
    // out.
    if (FMenu != nullptr) {
        FMenuBar = new QMenuBar(widget);
        FMenu->FillMenuBar(FMenuBar);
    }
    return widget;
}

// Puts the bar across the top of the client area and shrinks the area by its height. Example: an
// area of 0,0 to 400x300 with a bar 22 high puts the bar at 0,0,400,22 and moves the area's top to
// 22.
void TCustomForm::LayOutMenuBar(TRect& ClientArea)
{
    if (!FMenuBar)
        return;
    const int height = FMenuBar->sizeHint().height();
    FMenuBar->setGeometry(ClientArea.Left, ClientArea.Top, ClientArea.Width(), height);
    ClientArea.Top += height;
}

void TCustomForm::Loaded()
{
    // OnCreate fires once the streamed properties are loaded.
    TWinControl::Loaded();
    DoCreate();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

// Looks only at the form's own Visible and Enabled, since a form has no parent to ask.
bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("不能将焦点移到已禁用或不可见的窗口"));
    Handle()->activateWindow();
    FocusActiveControl();
}

// The control must lie inside this form and must not be the form itself. The focusable check is
// skipped while loading, when controls are not shown yet. An inactive form only remembers the
// control; Activated focuses it later.
void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (Control == FActiveControl)
        return;
    if (Control != nullptr &&
        (Control == this || GetParentForm(Control) != this ||
         (!ComponentState().Contains(TComponentStateFlag::csLoading) && !Control->CanFocus())))
        throw EInvalidOperation(QStringLiteral("不能将焦点移到已禁用或不可见的窗口"));
    FActiveControl = Control;
    if (FActive)
        FocusActiveControl();
}

// Focuses the active control's widget, or the form's own window when no control is active.
void TCustomForm::FocusActiveControl()
{
    if (FActiveControl != nullptr)
        FActiveControl->Handle()->setFocus(Qt::OtherFocusReason);
    else if (HandleAllocated())
        Handle()->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::FocusControl(TWinControl* Control)
{
    // If the form was already active, SetActiveControl has moved the focus. Otherwise a visible
    // form is activated, and that focuses the control.
    const bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive && Visible())
        SetFocus();
}

// Walks the focus from the old control to Control. CM_EXIT goes up, one control at a time, until a
// control contains Control; CM_ENTER then goes down each control on the way. Example: from C
// inside panel B to D, also in B, C gets CM_EXIT, FFocusedControl becomes B, then D gets CM_ENTER.
// FFocusedControl moves before each message, so handlers see where the walk stands.
bool TCustomForm::SetFocusedControl(TWinControl* Control)
{
    // A control already in its own walk refuses a second, nested one.
    if (Control->ControlState().Contains(csFocusing))
        return false;
    if (Control != this)
        FActiveControl = Control;
    Control->SetControlState(Control->ControlState() | csFocusing);
    // Clears csFocusing on every return, early ones included.
    struct TFocusingGuard {
        TWinControl* Control;
        ~TFocusingGuard() { Control->SetControlState(Control->ControlState() - csFocusing); }
    } guard{Control};
    // A handler that moves the focus elsewhere ends the walk: the newer request wins.
    auto stillWanted = [this, Control] { return FActiveControl == Control || Control == this; };
    // With nothing focused yet, the walk starts from the form.
    if (FFocusedControl == nullptr)
        FFocusedControl = this;
    while (FFocusedControl != nullptr && !FFocusedControl->ContainsControl(Control)) {
        TWinControl* leaving = FFocusedControl;
        FFocusedControl = FFocusedControl->Parent();
        leaving->Perform(CM_EXIT);
        if (!stillWanted())
            return false;
    }
    while (FFocusedControl != Control) {
        TWinControl* entering = Control;
        // Climbs from Control to the child of FFocusedControl on its path, going one level down
        // per pass.
        while (entering->Parent() != FFocusedControl)
            entering = entering->Parent();
        FFocusedControl = entering;
        entering->Perform(CM_ENTER);
        if (!stillWanted())
            return false;
    }
    return true;
}

// A control being removed hands the focused state to its parent. The active control is forgotten
// whenever Control contains it, even when nothing is removed.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing)
{
    if (Removing && Control->ContainsControl(FFocusedControl))
        FFocusedControl = Control->Parent();
    if (Control->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
}

void TCustomForm::Activated(bool Active)
{
    if (Active == FActive)
        return;
    // The state is stored before CM_ACTIVATE or CM_DEACTIVATE goes out, so SetActiveControl called
    // from a handler focuses at once.
    FActive = Active;
    Perform(Active ? CM_ACTIVATE : CM_DEACTIVATE);
    if (Active) {
        FocusActiveControl();
        if (OnActivate)
            OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    Handle()->activateWindow();
}

TModalResult TCustomForm::ShowModal()
{
    // A form already shown, or already modal, is refused.
    if (Visible() || FModal)
        throw EInvalidOperation(QStringLiteral("不能将可见的窗口设为模态"));
    const TModalScope modal;
    FModal = true;
    FModalResult = mrNone;
    Handle()->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    // Each pass waits for at least one event, then checks the result. CloseModal may set it back
    // to mrNone, and then the loop goes on. Terminating the application also ends the loop, and
    // mrNone is returned.
    do {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (FModalResult != mrNone)
            CloseModal();
    } while (FModalResult == mrNone && !Application->Terminated());
    Hide();
    Handle()->setWindowModality(Qt::NonModal);
    FModal = false;
    return FModalResult;
}

// A veto from OnCloseQuery, or a caNone action from OnClose, cancels the result and keeps the form
// open. Any other action lets it stand, and ShowModal hides the form.
void TCustomForm::CloseModal()
{
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        FModalResult = mrNone;
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Close()
{
    // A modal form only sets mrCancel; the loop in ShowModal then asks the close questions.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // The main form defaults to caFree and other forms to caHide; OnClose may change either.
    TCloseAction action = Application->MainForm() == this ? TCloseAction::caFree : TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    // Closing the main form ends the application; the form itself is freed by its owner.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: Handle()->showMinimized(); break;
    // caFree reaches here: the form is deleted later through the posted CM_RELEASE.
    default: Release(); break;
    }
}

// Posting lets the handlers on the stack, the one calling Close among them, return before the form
// is deleted.
void TCustomForm::Release()
{
    PostMessage(this, CM_RELEASE);
}

void TCustomForm::PlaceOnScreen()
{
    const TCustomForm* center = nullptr;
    // Main-form and owner-form centring use that form's bounds. Screen and desktop centring use
    // the work area, and every other position keeps the bounds as they are.
    switch (FPosition) {
    case TPosition::poMainFormCenter: center = Application->MainForm(); break;
    case TPosition::poOwnerFormCenter: center = dynamic_cast<const TCustomForm*>(Owner()); break;
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter: break;
    default: return;
    }
    // A missing centre form, or the form itself, falls back to the work area. Example: work area
    // 0,0 to 1920x1040 with a 400x300 form gives left 760 and top 370.
    const TRect area = center != nullptr && center != this ? center->BoundsRect() : Screen->WorkAreaRect();
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

// The control holding the window focus, when it lies within the form's focused control: a
// control may keep itself the focused one while a child of its own (a cell editor) has the
// window focus, and that child must see the wheel first; what it leaves goes to its parents.
static TWinControl* WheelTarget(TWinControl* FocusedControl)
{
    // Climbs from Qt's focus widget to the first widget that belongs to a control. A control
    // outside the focused control's tree gives way to the focused control.
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget())
        if (TWinControl* control = FindControl(widget))
            return FocusedControl->ContainsControl(control) ? control : FocusedControl;
    return FocusedControl;
}

void TCustomForm::MouseWheelHandler(TMessage& Message)
{
    // The wheel goes as CM_MOUSEWHEEL to the control found, and its answer becomes the form's
    // answer.
    if (FFocusedControl != nullptr && FFocusedControl != this)
        Message.Result = WheelTarget(FFocusedControl)->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    else
        TWinControl::MouseWheelHandler(Message);
}

IDialogButton* TCustomForm::DialogButton(WORD Key) const
{
    // Return goes first to a focused dialog button of any kind. Otherwise, and always for Escape,
    // the first focusable default or cancel button in tab order answers.
    if (Key == VK_RETURN)
        if (auto* focused = dynamic_cast<IDialogButton*>(FActiveControl))
            return focused;
    std::vector<TWinControl*> controls;
    GetTabOrderList(controls);
    for (TWinControl* control : controls) {
        auto* button = dynamic_cast<IDialogButton*>(control);
        if (button != nullptr && control->CanFocus() &&
            (Key == VK_RETURN ? button->IsDefaultButton() : button->IsCancelButton()))
            return button;
    }
    return nullptr;
}

void TCustomForm::HandleDialogKey(TMessage& Message)
{
    const auto key = static_cast<WORD>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    // Return and Escape without modifiers press the matching button. A result of 1 marks the key
    // as handled.
    if ((key == VK_RETURN || key == VK_ESCAPE) && shift.Empty()) {
        if (IDialogButton* button = DialogButton(key)) {
            button->PressButton();
            Message.Result = 1;
            return;
        }
    }
    if (!shift.Intersects(ssAlt | ssCtrl)) {
        // Tab steps forward through the tab order, and Shift+Tab steps back.
        if (key == VK_TAB) {
            SelectNext(FActiveControl, !shift.Contains(ssShift), true);
            Message.Result = 1;
            return;
        }
        // The arrows step among the siblings of the active control inside its parent: right and
        // down go forward.
        if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && FActiveControl != nullptr &&
            FActiveControl->Parent() != nullptr) {
            FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
            Message.Result = 1;
            return;
        }
    }
    // Any key left over is handed to the child controls.
    Broadcast(Message);
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETTEXT:
        // The base stores the text first, and then it becomes the window title.
        TWinControl::Dispatch(Message);
        if (HandleAllocated())
            Handle()->setWindowTitle(FText);
        return;
    case CM_DIALOGKEY: HandleDialogKey(Message); return;
    // The rectangle comes through LParam; the menu bar takes its height off the top, and the base
    // never sees the message.
    case WM_NCCALCSIZE: LayOutMenuBar(*reinterpret_cast<TRect*>(Message.LParam)); return;
    case CM_SHOWINGCHANGED:
        if (Showing()) {
            PlaceOnScreen();
            if (OnShow)
                OnShow(this);
        } else if (OnHide) {
            OnHide(this);
        }
        return;
    // Nothing may touch the form after this line.
    case CM_RELEASE: delete this; return;
    default: TWinControl::Dispatch(Message); return;
    }
}
