// TPopupListboxEh and the item behaviour objects of its special items.
#include "controls/ToolCtrlsEh.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/PlatformMetrics.h"

#include <algorithm>

namespace {

// A typed prefix lives this long after its last character, and grows to this many characters.
constexpr std::uint32_t TypedPrefixTimeout = 2000;
constexpr int TypedPrefixMaxLength = 32;

}  // namespace

// --- Item behaviour -------------------------------------------------------------------------

bool TPopupListboxItemEh::DrawsFocusRect(TPopupListboxEh*, int) { return true; }

// The base behaviour paints the item like any other row, its image and text, through the list box;
// an override can draw its extra parts and call DrawItemContent for the rest.
void TPopupListboxItemEh::PaintItem(TPopupListboxEh* ListBox, int Index, TOwnerDrawState State, const TRect& Rect)
{
    ListBox->DrawItemContent(Index, Rect, State);
}

void TPopupListboxItemEh::ItemMouseDown(TPopupListboxEh*, int, TMouseButton, TShiftState, TPoint) {}

void TPopupListboxItemEh::ItemMouseMove(TPopupListboxEh*, int, TShiftState, TPoint) {}

void TPopupListboxItemEh::ItemMouseUp(TPopupListboxEh* ListBox, int Index, bool& CloseList, TMouseButton, TShiftState,
                                      TPoint)
{
    // Whether a release closes the list is left to ClosesListOnSelect, so a behaviour that only
    // changes that answer keeps the base mouse handling. The answer is stored in the list box's
    // FCloseList.
    CloseList = ClosesListOnSelect(ListBox, Index);
}

void TPopupListboxItemEh::ItemKeyPress(TPopupListboxEh*, int, bool&, TShiftState, Char&) {}

bool TPopupListboxItemEh::ClosesListOnSelect(TPopupListboxEh*, int) { return true; }

void TPopupListboxItemEh::Execute(TPopupListboxEh*, int) {}

TPopupListboxItemEh* DefaultPopupListboxItemEh()
{
    // A function-local static, built on the first call and shared by every caller.
    static TPopupListboxItemEh item;
    return &item;
}

// --- The list box ---------------------------------------------------------------------------

TPopupListboxEh::TPopupListboxEh(TComponent* AOwner) : TCustomListBox(AOwner)
{
    // The box starts hidden and owner-drawn with fixed row heights; SetSourceItems switches it to
    // the virtual style when an outside list is given.
    SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    SetTabStop(false);
    SetBorderStyle(TBorderStyle::bsNone);
    SetVisible(false);
    SetControlStyle(ControlStyle() | csNeedsBorderPaint);
    FSizeGrip = new TSizeGripEh(this);
    FSizeGrip->SetParent(this);
    // These virtual-style callbacks read FSourceItems. They are set once here and leave the data
    // untouched while no source list is set.
    OnData = [this](TWinControl* Control, int Index, String& Data) { GetSourceItemText(Control, Index, Data); };
    OnDataObject = [this](TWinControl* Control, int Index, TObject*& DataObject) {
        GetSourceItemObject(Control, Index, DataObject);
    };
}

TPopupListboxEh::~TPopupListboxEh() = default;

void TPopupListboxEh::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    MakeDropDownWindowParams(Params, Ctl3D());
    Params.Style |= WS_CLIPCHILDREN;
    // The 3D border is non-client too: the raised edges painted in the two-pixel frame the window
    // layer keeps for a client edge, so the window's scroll bar lies inside them.
    if (Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void MakeDropDownWindowParams(TCreateParams& Params, bool Ctl3D)
{
    // A popup without a parent window in place of a child, so the list can reach outside the
    // owner's form; WS_EX_NOACTIVATE leaves the focus with the owner.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (!Ctl3D)
        Params.Style |= WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WindowClassStyle |= CS_SAVEBITS;
    Params.WndParent = nullptr;
}

void TPopupListboxEh::SetImageList(TImageList* Value)
{
    if (Value == FImageList)
        return;
    // The old list is unregistered before the new one is watched, so Notification clears
    // FImageList only for the list in use.
    if (FImageList != nullptr)
        FImageList->RemoveFreeNotification(this);
    FImageList = Value;
    if (FImageList != nullptr)
        FImageList->FreeNotification(this);
    Invalidate();
}

void TPopupListboxEh::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImageList)
        FImageList = nullptr;
}

void TPopupListboxEh::SetSourceItems(TStrings* Value)
{
    FSourceItems = Value;
    // Count takes the source list's count as it is now; a later change to that list needs Count
    // set again. Passing nullptr returns to Items with a count of 0.
    SetStyle(Value != nullptr ? TListBoxStyle::lbVirtualOwnerDraw : TListBoxStyle::lbOwnerDrawFixed);
    SetCount(Value != nullptr ? Value->Count() : 0);
    Invalidate();
}

void TPopupListboxEh::GetSourceItemText(TWinControl*, int Index, String& Data)
{
    // An index outside the source list leaves Data as the caller passed it.
    if (FSourceItems != nullptr && Index >= 0 && Index < FSourceItems->Count())
        Data = FSourceItems->Strings(Index);
}

void TPopupListboxEh::GetSourceItemObject(TWinControl*, int Index, TObject*& DataObject)
{
    if (FSourceItems != nullptr && Index >= 0 && Index < FSourceItems->Count())
        DataObject = FSourceItems->Objects(Index);
}

// For example, a 3D frame with FBorderExtra 2 gives 4 pixels; a plain border with FBorderExtra 0
// (after CM_CTL3DCHANGED) gives 2.
int TPopupListboxEh::FrameHeight() const
{
    // A plain border is one pixel on each side; the 3-D border is painted inside the extra.
    return (Ctl3D() ? 0 : 2) + 2 * FBorderExtra;
}

void TPopupListboxEh::SetHeightByRows(int Rows)
{
    // Zero or negative Rows still gives one row. For example, 5 rows of 16 pixels in a 3D frame
    // give 5*16+4 = 84.
    SetHeight(std::max(Rows, 1) * ItemHeight() + FrameHeight());
}

void TPopupListboxEh::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The height is cut to whole rows, at least one. With 16-pixel rows and a frame of 4, a
    // request of 90 gives (90-4)/16 = 5 rows and a height of 84.
    FRowCount = std::max((AHeight - FrameHeight()) / ItemHeight(), 1);
    AHeight = FrameHeight() + FRowCount * ItemHeight();
    // The scroll-bar minimum is skipped while loading or destroying; only the row rounding applies
    // then.
    if (!ComponentState().Contains(TComponentStateFlag::csLoading) &&
        !ComponentState().Contains(TComponentStateFlag::csDestroying)) {
        AWidth = std::max(AWidth, GetSystemMetrics(SM_CXVSCROLL));
        AHeight = std::max(AHeight, GetSystemMetrics(SM_CYHSCROLL));
    }
    TCustomListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TPopupListboxEh::InvalidateItem(int Index)
{
    // An index of -1, as for no hot item, or a box without a window has nothing to repaint.
    if (Index < 0 || !HandleAllocated())
        return;
    const TRect rect = ItemRect(Index);
    InvalidateRect(&rect);
}

TPopupListboxItemEh* TPopupListboxEh::ItemBehaviour(int Index) const
{
    // Item objects count as behaviours only while UseItemObjects is on. An object of another class
    // yields nullptr through dynamic_cast.
    if (!FUseItemObjects)
        return nullptr;
    return dynamic_cast<TPopupListboxItemEh*>(ItemObject(Index));
}

void TPopupListboxEh::CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // Dropping odFocused before the base draw keeps the focus rectangle off items whose behaviour
    // declines it.
    if (TPopupListboxItemEh* item = ItemBehaviour(Index); item != nullptr && !item->DrawsFocusRect(this, Index))
        State.Exclude(odFocused);
    TCustomListBox::CNDrawItem(Index, Rect, State);
}

// The image column stays outside the focus rectangle.
TRect TPopupListboxEh::ItemFocusRect(const TRect& Rect) const
{
    TRect focus = Rect;
    if (FImageList != nullptr)
        focus.Left += FImageList->Width() + 4;
    return focus;
}

void TPopupListboxEh::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (TPopupListboxItemEh* item = ItemBehaviour(Index))
        item->PaintItem(this, Index, State, Rect);
    else
        DrawItemContent(Index, Rect, State);
}

void TPopupListboxEh::DrawItemContent(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (FImageList == nullptr) {
        TCustomListBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    TRect column = Rect;
    // The column is the image width plus 4 pixels, clamped to the row's right edge when the row is
    // narrower.
    column.Right = std::min(Rect.Left + FImageList->Width() + 4, Rect.Right);
    canvas->FillRect(column);
    // The image index defaults to the item index. OnGetImageIndex may change it and receives the
    // box's owner as sender.
    int imageIndex = Index;
    if (OnGetImageIndex)
        OnGetImageIndex(Owner(), Index, imageIndex);
    DrawImageListCentered(canvas, column, FImageList, State.Contains(odSelected), imageIndex);
    // The text cell starts after the image column, so its opaque background leaves the image.
    TRect text = Rect;
    text.Left = column.Right;
    // The text starts one pixel past the image column; ETO_CLIPPED keeps it inside the text cell.
    canvas->ExtTextOut(Rect.Left + FImageList->Width() + 5, Rect.Top, ETO_OPAQUE | ETO_CLIPPED, &text, ItemText(Index));
}

void TPopupListboxEh::PaintBorder(TCanvas* Canvas, TRect Rect)
{
    DrawRaisedPopupBorder(Canvas, Rect);
}

void TPopupListboxEh::KeyPress(Char& Key)
{
    // The item's behaviour sees the key first and may change it or FCloseList. The base handling
    // runs next, then the prefix search.
    if (TPopupListboxItemEh* item = ItemBehaviour(ItemIndex()))
        item->ItemKeyPress(this, ItemIndex(), FCloseList, CurrentShiftState(), Key);
    TCustomListBox::KeyPress(Key);
    SearchTypedPrefix(Key);
}

void TPopupListboxEh::SearchTypedPrefix(Char& Key)
{
    // Backspace and Esc start a new prefix.
    if (Key == Char(8) || Key == Char(27)) {
        FTypedPrefix.clear();
        return;
    }
    // Any printable character counts, Chinese included, not only the single bytes of old.
    if (Key.unicode() < 32 || !Key.isPrint())
        return;
    const std::uint32_t now = GetTickCount();
    // The unsigned subtraction stays correct when the tick counter wraps. For example, a key at
    // 1000 ms followed by one at 2500 ms extends the prefix; a key at 3500 ms starts a new one.
    if (now - FTypedTime > TypedPrefixTimeout)
        FTypedPrefix.clear();
    FTypedTime = now;
    // At 32 characters the prefix stops growing, but the search still runs with it.
    if (FTypedPrefix.size() < TypedPrefixMaxLength)
        FTypedPrefix += Key;
    SelectString(FTypedPrefix);
    // The consumed character is cleared for the caller.
    Key = Char();
}

void TPopupListboxEh::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomListBox::MouseMove(Shift, X, Y);
    const TPoint at = Point(X, Y);
    const bool buttonHeld = Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
    const int index = ItemAtPos(at);
    // The item under the mouse is selected only when the position really changed and no button is
    // held, so a repeated move message does not override a keyboard selection.
    if (at != FLastMousePos && !buttonHeld) {
        if (index >= 0)
            SetItemIndex(index);
        // Both the old and the new hot item are repainted so the highlight moves.
        if (index != FHotItem) {
            InvalidateItem(FHotItem);
            InvalidateItem(index);
            FHotItem = index;
        }
    }
    // The behaviour gets every move, including moves with a button held.
    if (TPopupListboxItemEh* item = ItemBehaviour(index))
        item->ItemMouseMove(this, index, Shift, at);
    FLastMousePos = at;
}

void TPopupListboxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Each press starts with the verdict "close"; a behaviour may clear it.
    FCloseList = true;
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    const int index = ItemAtPos(Point(X, Y));
    if (TPopupListboxItemEh* item = ItemBehaviour(index))
        item->ItemMouseDown(this, index, Button, Shift, Point(X, Y));
}

void TPopupListboxEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FCloseList = true;
    const int index = ItemAtPos(Point(X, Y));
    // The behaviour runs before the base handling, so an OnMouseUp handler, such as the one
    // NewPopupListbox installs, reads the behaviour's verdict.
    if (TPopupListboxItemEh* item = ItemBehaviour(index))
        item->ItemMouseUp(this, index, FCloseList, Button, Shift, Point(X, Y));
    TCustomListBox::MouseUp(Button, Shift, X, Y);
}

void TPopupListboxEh::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
        // The frame is painted here, and the default non-client painting is skipped.
        PaintPopupFrame(reinterpret_cast<HDC>(Message.WParam), this,
                        [this](TCanvas* Canvas, TRect Rect) { PaintBorder(Canvas, Rect); });
        return;
    case WM_SIZE:
        TCustomListBox::Dispatch(Message);
        // After the base handling the grip follows its corner. Every size change, made in code or
        // by dragging, sets FUserSized until the owner clears it.
        FSizeGrip->UpdatePosition();
        FUserSized = true;
        return;
    case WM_SIZEGRIPSIDE: FSizeGrip->SnapToSide(Message.WParam); return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The selected item is repainted so its look follows the mouse entering or leaving.
        InvalidateItem(ItemIndex());
        TCustomListBox::Dispatch(Message);
        return;
    case CM_CTL3DCHANGED:
        // The window layer makes the window again with the new border after this.
        FBorderExtra = Ctl3D() ? 2 : 0;
        // Calling SetBounds again cuts the height to whole rows with the new frame.
        SetBounds(Left(), Top(), Width(), Height());
        return;
    default: TCustomListBox::Dispatch(Message); return;
    }
}

TPopupListboxEh* NewPopupListbox(TComponent* Owner, std::function<void(bool Accept)> CloseUp)
{
    auto* box = new TPopupListboxEh(Owner);
    box->SetVisible(false);
    box->OnMouseUp = [box, CloseUp = std::move(CloseUp)](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        // Only left releases close the list. It accepts when the release lies inside the client
        // area and cancels otherwise.
        if (Button == TMouseButton::mbLeft && box->CloseList())
            CloseUp(box->ClientRect().Contains(Point(X, Y)));
    };
    return box;
}

bool PassHeldPressToDropDown(TControl* Holder, TPoint At, TWinControl* List, const TRect& Area)
{
    // This acts only while the list is shown and Holder holds the mouse capture.
    if (!List->Visible() || !Holder->MouseCapture())
        return false;
    // Holder's point goes through screen coordinates into the list's client coordinates.
    const TPoint inList = List->ScreenToClient(Holder->ClientToScreen(At));
    if (!Area.Contains(inList))
        return false;
    // Holder gets a release at (-1,-1), a point outside it, so its press ends without a click.
    Holder->Perform(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
    ReleaseCapture();
    // The list receives the press at the converted point, as if it had been pressed there.
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inList.X, inList.Y));
    // The moves and the release that follow are the list's.
    if (List->Visible() && GetCaptureControl() != List)
        SetCaptureControl(List);
    return true;
}
