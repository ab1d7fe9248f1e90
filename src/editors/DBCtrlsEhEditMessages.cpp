// TCustomDBEditEh's keys, messages and focus: what it checks before the masked edit sees a key,
// the messages it answers, and what entering and leaving it do.
#include "editors/DBCtrlsEh.h"

#include "platform/data/DataSource.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ImageList.h"

// --- Keys -------------------------------------------------------------------------------------

void TCustomDBEditEh::HolderKeyDown(WORD& Key, TShiftState Shift)
{
    // The in-place host sees each key first and may consume it by zeroing Key.
    if (FInplaceInterface != nullptr)
        FInplaceInterface->EditorKeyDown(this, Key, Shift);
}

void TCustomDBEditEh::KeyDown(WORD& Key, TShiftState Shift)
{
    // The order is host, mask edit, edit-button short-cuts, Ctrl+A, then editing keys; each step
    // may consume the key.
    HolderKeyDown(Key, Shift);
    if (Key == 0)
        return;
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (FireButtonShortCut(Key, Shift)) {
        Key = 0;
        return;
    }
    // Shift must be exactly Ctrl; Key is left set, so later handlers still see it.
    if (Key == 'A' && Shift == ssCtrl) {
        SelectAll();
        return;
    }
    // Delete, Shift+Insert, and Enter or Tab when the edit takes them change the text, so the data
    // link enters edit mode unless the edit is read-only.
    const bool edits = Key == VK_DELETE || (Key == VK_INSERT && Shift == ssShift) ||
                       (Key == VK_RETURN && FWantReturns) || (Key == VK_TAB && FWantTabs);
    if (edits && !ReadOnly())
        FDataLink->TryEdit();
}

void TCustomDBEditEh::KeyPress(Char& Key)
{
    if (FInplaceInterface != nullptr)
        FInplaceInterface->EditorKeyPress(this, Key);
    if (Key.isNull())
        return;
    TCustomMaskEdit::KeyPress(Key);
    if (Key.isNull())
        return;
    const char16_t code = Key.unicode();
    // Printable characters that the field rejects beep and are dropped.
    if (code > 31 && Field() != nullptr && !AcceptsChar(Key)) {
        MessageBeep(0);
        Key = Char();
        return;
    }
    // Backspace (8), Ctrl+V (22), Ctrl+X (24) and printable characters change the text, so they
    // put the record into edit mode.
    if ((code == 8 || code == 22 || code == 24 || code >= 32) && !ReadOnly())
        FDataLink->TryEdit();
    // Esc (27) reloads the record, dropping what was typed, and selects all of it.
    if (code == 27) {
        FDataLink->ReloadRecord();
        SelectAll();
        Key = Char();
    }
}

void TCustomDBEditEh::KeyUp(WORD& Key, TShiftState Shift)
{
    if (FInplaceInterface != nullptr)
        FInplaceInterface->EditorKeyUp(this, Key, Shift);
    if (Key != 0)
        TCustomMaskEdit::KeyUp(Key, Shift);
}

unsigned TCustomDBEditEh::DialogCode()
{
    unsigned code = EditDialogCode;
    if (FWantTabs)
        code |= DLGC_WANTTAB;
    // Wanting returns asks for all keys, so the dialog does not take Enter.
    if (FWantReturns)
        code |= DLGC_WANTALLKEYS;
    // A hosting holder that wants Tab makes the edit want it too.
    if (FInplaceHolder != nullptr && (static_cast<unsigned>(FInplaceHolder->Perform(WM_GETDLGCODE)) & DLGC_WANTTAB))
        code |= DLGC_WANTTAB;
    return code;
}

// --- Messages ---------------------------------------------------------------------------------

bool TCustomDBEditEh::IsMouseButtonMessage(unsigned Msg) const { return Msg >= WM_LBUTTONDOWN && Msg <= WM_MBUTTONDBLCLK; }

bool TCustomDBEditEh::OverStripOrImage(TPoint At) const
{
    // The button strip always counts, the image area only when an image width is set.
    return ButtonAreaRect().Contains(At) || (FImageWidth > 0 && ImageAreaRect().Contains(At));
}

void TCustomDBEditEh::WndProc(TMessage& Message)
{
    // The holder may take any message before the edit sees it.
    if (HolderHandled(Message))
        return;
    // Read before handling so that the backspace check below knows whether the list was already
    // shown.
    const bool listWasShown = MRUListShown();
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // Hosted, the holder is the form's focused control.
        if (FInplaceHolder != nullptr) {
            TCustomForm* form = GetParentForm(this);
            // If the form refuses, the message is dropped; otherwise only TControl's handling
            // runs, skipping the mask edit's.
            if (form != nullptr && !form->SetFocusedControl(FInplaceHolder))
                return;
            TControl::WndProc(Message);
            return;
        }
        break;
    case WM_KILLFOCUS:
        HideMRUList(false);
        // A child control holding the mouse capture, such as a pressed button, is told to cancel.
        if (TControl* capture = GetCaptureControl(); capture != nullptr && capture->Parent() == this)
            capture->Perform(WM_CANCELMODE);
        break;
    case WM_LBUTTONDOWN: TurnIntoDoubleClick(Message); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        // While the list of recent texts is open it takes the keys, and its close-up gets the
        // accept flag.
        if (RouteKeyToList(Message, FMRUListbox, [this](bool Accept) { FMRUList->ListClosedUp(Accept); }))
            return;
        break;
    case CM_MOUSEWHEEL:
        if (RouteWheelToList(Message, FMRUListbox))
            return;
        break;
    default: break;
    }
    TCustomMaskEdit::WndProc(Message);
    if (FUserTextChanged) {
        // Cleared before the call, so a change that the call causes raises the flag anew.
        FUserTextChanged = false;
        TextChangedByUser();
    }
    // Backspace down to nothing offers every remembered text.
    if (Message.Msg == WM_CHAR && Message.WParam == 8 && !listWasShown && EditText() == EmptyEditText() &&
        FMRUList->Active() && Showing() && !FDroppedDown)
        FMRUList->ListDroppedDown();
}

void TCustomDBEditEh::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_ENTER:
        // The focused state is set before the base handling of entering.
        SetFocusedState(true);
        TCustomMaskEdit::Dispatch(Message);
        return;
    case CM_EXIT: HandleExit(Message); return;
    case WM_GETDLGCODE: Message.Result = DialogCode(); return;
    case CM_GETDATALINK: Message.Result = reinterpret_cast<LRESULT>(FDataLink.get()); return;
    case CM_WANTSPECIALKEY: {
        const auto key = static_cast<WORD>(Message.WParam);
        // An open drop-down (list, calendar, calculator) takes Enter and Esc before the form's
        // default and cancel buttons; the list of recent texts only with an item to take.
        const bool listTakesKey = MRUListShown() ? FMRUListbox->ItemIndex() >= 0 : FDroppedDown;
        if ((key == VK_RETURN || key == VK_ESCAPE) && listTakesKey) {
            Message.Result = 1;
            return;
        }
        TCustomMaskEdit::Dispatch(Message);
        // After the base call, Esc is wanted while there are edits to undo, and Enter when the
        // edit is hosted in-place.
        if ((key == VK_ESCAPE && Modified()) || (key == VK_RETURN && InplaceMode()))
            Message.Result = 1;
        return;
    }
    case CM_HINTSHOW:
        if (!HintShow(Message))
            TCustomMaskEdit::Dispatch(Message);
        return;
    case CM_EDITIMAGECHANGEDEH:
        // The window is recreated only when it exists.
        if (HandleAllocated())
            RecreateWnd();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The border lights while the mouse is over the edit.
        FMouseAbove = Message.Msg == CM_MOUSEENTER;
        RefreshActiveBorder();
        TCustomMaskEdit::Dispatch(Message);
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        SyncEditButtonControls();
        return;
    case CM_FONTCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        ApplyFixedHeight();
        ApplyTextRect();
        return;
    case CM_SYSCOLORCHANGE:
        FlushButtonBitmapCache();
        TCustomMaskEdit::Dispatch(Message);
        return;
    case CM_CANCELMODE:
        if (!OwnsWindow(reinterpret_cast<TControl*>(Message.LParam)))
            HideMRUList(false);
        TCustomMaskEdit::Dispatch(Message);
        return;
    case WM_SETCURSOR:
        // Over the button strip or image the cursor is the arrow, not the text cursor.
        if (OverStripOrImage(ScreenToClient(GetCursorPos()))) {
            ::SetCursor(crArrow);
            Message.Result = 1;
            return;
        }
        TCustomMaskEdit::Dispatch(Message);
        return;
    default: TCustomMaskEdit::Dispatch(Message); return;
    }
}

void TCustomDBEditEh::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == WM_CHAR) {
        const auto ch = Message.WParam;
        // Enter and Tab that the edit does not want, and line feed (10) always, never reach the
        // default handler, so they insert nothing.
        if ((ch == VK_RETURN && !FWantReturns) || (ch == VK_TAB && !FWantTabs) || ch == 10)
            return;
    }
    // Clicks over the strip or image are kept from the mask edit unless the mouse is captured.
    if (IsMouseButtonMessage(Message.Msg) && !MouseCapture() &&
        OverStripOrImage(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))))
        return;
    TCustomMaskEdit::DefaultHandler(Message);
}

bool TCustomDBEditEh::ExecuteAction(TBasicAction* Action)
{
    // The mask edit tries the action first, then the data link.
    return TCustomMaskEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TCustomDBEditEh::UpdateAction(TBasicAction* Action)
{
    return TCustomMaskEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

bool TCustomDBEditEh::HintShow(TMessage& Message)
{
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (FTooltips) {
        TCanvas* canvas = ControlCanvas();
        canvas->Font()->Assign(Font());
        const TRect textRect = ComputeTextRect(ClientRect());
        // Measures the text at the text rectangle's width, wrapping when word wrap is on.
        TRect measured = Rect(0, 0, textRect.Width(), 0);
        canvas->DrawText(Text(), measured, DT_CALCRECT | DT_NOPREFIX | (FWordWrap ? unsigned(DT_WORDBREAK) : 0u));
        // Text wider than the rectangle less 2, or taller than it, is shown in full as a tooltip
        // under the edit; Result 0 lets it show.
        if (measured.Width() > textRect.Width() - 2 || measured.Height() > textRect.Height()) {
            if (!FToolTipsWindow)
                FToolTipsWindow = new TToolTipsWindow(this);
            FToolTipsWindow->Font()->Assign(Font());
            info->HintStr = Text();
            info->HintPos = ClientToScreen(Point(0, Height()));
            info->HintWindow = FToolTipsWindow;
            Message.Result = 0;
            return true;
        }
    }
    // Without its own hint, the hint is suppressed with Result 1; returning false leaves the
    // message to the base.
    if (!FOwnShowHint) {
        Message.Result = 1;
        return true;
    }
    return false;
}

// --- Focus ------------------------------------------------------------------------------------

void TCustomDBEditEh::SetFocusedState(bool Value)
{
    if (Value == FFocused)
        return;
    FFocused = Value;
    RefreshWindowAlignment();
    // The record again: focused the edit shows the field's edit text, else its display text.
    FDataLink->ReloadRecord();
    RefreshActiveBorder();
}

void TCustomDBEditEh::HandleExit(TMessage& Message)
{
    TCustomMaskEdit::Dispatch(Message);
    try {
        // A failed write raises; the rethrow then skips clearing the focused state, so the edit
        // stays focused.
        FDataLink->UpdateRecord();
    } catch (...) {
        // The text stays for correction, with the focus back on it.
        SelectAll();
        if (!Focused())
            SetFocus();
        throw;
    }
    SetFocusedState(false);
}

void TCustomDBEditEh::RefreshActiveBorder()
{
    // Skipped while loading; Loaded calls it once loading ends.
    if (ComponentState().Contains(TComponentStateFlag::csLoading))
        return;
    const bool active = FFocused || FMouseAbove || FAlwaysShowBorder;
    if (active == FBorderActive)
        return;
    FBorderActive = active;
    SyncEditButtonControls();
}

void TCustomDBEditEh::Loaded()
{
    TCustomMaskEdit::Loaded();
    ClearFieldMaxLength();
    RefreshActiveBorder();
}

void TCustomDBEditEh::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomMaskEdit::Notification(AComponent, Operation);
    // Only removals matter: each reference held to the removed component is cleared so that none
    // points at it afterwards.
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == GetDataSource())
        SetDataSource(nullptr);
    if (AComponent == FEditImage->Images())
        FEditImage->SetImages(nullptr);
    if (AComponent == FMRUListbox)
        FMRUListbox = nullptr;
    if (AComponent == FToolTipsWindow)
        FToolTipsWindow = nullptr;
}
