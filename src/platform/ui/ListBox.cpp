// TCustomListBox: rows painted on the canvas, selection by mouse, keys and code.
#include "platform/ui/ListBox.h"

#include <QFontMetrics>

#include <algorithm>

// The string list is owned by the control, and its change hook routes every edit of the items
// through ItemsChanged, so the selection and the top row are checked again after each edit.
TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetColor(clWindow);
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() = default;

int TCustomListBox::ItemHeight() const
{
    // An FItemHeight of 0 means the height comes from the font: the font's line height plus 2
    // pixels, so a 16-pixel font gives 18-pixel rows.
    return FItemHeight > 0 ? FItemHeight : QFontMetrics(Font()->Handle()).height() + 2;
}

void TCustomListBox::SetItemHeight(int Value)
{
    // A negative value becomes 0, which returns to the font-derived height. The top row is clamped
    // again because the number of visible rows may have changed.
    Value = std::max(Value, 0);
    if (Value == FItemHeight)
        return;
    FItemHeight = Value;
    SetTopIndex(FTopIndex);
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    // Switching to or from the virtual style changes what Count returns, so the selection and the
    // top row are validated again.
    ItemsChanged();
}

int TCustomListBox::Count() const
{
    return FStyle == TListBoxStyle::lbVirtualOwnerDraw ? FVirtualCount : FItems->Count();
}

void TCustomListBox::SetCount(int Value)
{
    // The count is stored even in the other styles and takes effect when SetStyle switches to the
    // virtual one.
    FVirtualCount = std::max(Value, 0);
    if (FStyle == TListBoxStyle::lbVirtualOwnerDraw)
        ItemsChanged();
}

String TCustomListBox::ItemText(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    if (FStyle != TListBoxStyle::lbVirtualOwnerDraw)
        return FItems->Strings(Index);
    // In the virtual style the text comes from OnData; it is empty when no handler is assigned.
    String data;
    if (OnData)
        OnData(const_cast<TCustomListBox*>(this), Index, data);
    return data;
}

TObject* TCustomListBox::ItemObject(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    if (FStyle != TListBoxStyle::lbVirtualOwnerDraw)
        return FItems->Objects(Index);
    TObject* data = nullptr;
    if (OnDataObject)
        OnDataObject(const_cast<TCustomListBox*>(this), Index, data);
    return data;
}

int TCustomListBox::SelectString(const String& Prefix)
{
    // A linear, case-insensitive scan that selects the first match. When nothing matches it
    // returns -1 and leaves the selection as it was.
    const int count = Count();
    for (int index = 0; index < count; ++index)
        if (ItemText(index).startsWith(Prefix, Qt::CaseInsensitive)) {
            SetItemIndex(index);
            return index;
        }
    return -1;
}

TRect TCustomListBox::ItemRect(int Index) const
{
    const int height = ItemHeight();
    // Rows above the top row get a negative top. For example, index 2 with top row 5 and height 18
    // gives -54.
    const int top = (Index - FTopIndex) * height;
    return Rect(0, top, ClientWidth(), top + height);
}

// At least one row, so clamping and paging still move in a control shorter than a row.
int TCustomListBox::VisibleRows() const { return std::max(ClientHeight() / ItemHeight(), 1); }

int TCustomListBox::ItemAtPos(TPoint Pos) const
{
    if (Pos.Y < 0 || Pos.X < 0 || Pos.X >= ClientWidth())
        return -1;
    // For example, Y=40 with 18-pixel rows and top row 3 gives index 5. Points below the last item
    // fall past Count and give -1.
    const int index = FTopIndex + Pos.Y / ItemHeight();
    return index < Count() ? index : -1;
}

void TCustomListBox::SetItemIndex(int Value)
{
    // Out-of-range values clear the selection, and MakeVisible ignores -1.
    FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
    MakeVisible(FItemIndex);
    Invalidate();
}

void TCustomListBox::SetTopIndex(int Value)
{
    // The highest top row still fills the last page. With 10 items and 4 visible rows the range is
    // 0..6, and it is 0 whenever all items fit.
    FTopIndex = std::clamp(Value, 0, std::max(Count() - VisibleRows(), 0));
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::MakeVisible(int Index)
{
    if (Index < 0)
        return;
    // Scrolls as little as needed. With top 0 and 4 visible rows, index 6 becomes the last visible
    // row, so the top row becomes 3.
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleRows())
        SetTopIndex(Index - VisibleRows() + 1);
}

void TCustomListBox::UpdateScrollBar()
{
    // Without a window there is no scroll bar yet; CreateWnd sends the values later.
    if (!HandleAllocated())
        return;
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // An empty list gives a range that ends at -1.
    info.nMax = Count() - 1;
    info.nPage = static_cast<unsigned>(VisibleRows());
    info.nPos = FTopIndex;
    SetScrollInfo(SB_VERT, info);
}

void TCustomListBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Items and rows set before the window existed reach its scroll bar now.
    UpdateScrollBar();
}

void TCustomListBox::ItemsChanged()
{
    // A selection past the new end is cleared before the top row is clamped.
    if (FItemIndex >= Count())
        FItemIndex = -1;
    SetTopIndex(FTopIndex);
}

void TCustomListBox::UserSelect(int Index)
{
    // Unlike SetItemIndex, this path fires Click, so code that sets ItemIndex raises no click.
    if (Index < 0)
        return;
    SetItemIndex(Index);
    Click();
}

void TCustomListBox::Paint()
{
    const int height = ItemHeight();
    const int count = Count();
    // Also paints a partly visible last row. Rows past the last item get -1, which only fills the
    // background.
    for (int row = 0; row * height < ClientHeight(); ++row) {
        const int index = FTopIndex + row;
        TOwnerDrawState state;
        if (index == FItemIndex) {
            state.Include(odSelected);
            if (PaintsFocused())
                state.Include(odFocused);
        }
        CNDrawItem(index < count ? index : -1, Rect(0, row * height, ClientWidth(), (row + 1) * height), state);
    }
}

void TCustomListBox::CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    // Highlight colours are set on the canvas before DrawItem, so an owner-draw handler paints
    // with them.
    if (State.Contains(odSelected)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    }
    if (Index < 0) {
        canvas->FillRect(Rect);
        return;
    }
    DrawItem(Index, Rect, State);
    if (State.Contains(odFocused))
        canvas->DrawFocusRect(ItemFocusRect(Rect));
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // OnDrawItem is used only in the owner-draw styles; the standard style always draws the text
    // inset by 2 and 1 pixels.
    if (OnDrawItem && FStyle != TListBoxStyle::lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, ItemText(Index));
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const int last = Count() - 1;
    switch (Key) {
    case VK_UP: UserSelect(std::max(FItemIndex - 1, 0)); break;
    case VK_DOWN: UserSelect(std::min(FItemIndex + 1, last)); break;
    // Page keys move by one less than a page, so one row stays in view. With 4 visible rows, PgDn
    // from index 1 selects index 4.
    case VK_PRIOR: UserSelect(std::max(FItemIndex - VisibleRows() + 1, 0)); break;
    case VK_NEXT: UserSelect(std::min(FItemIndex + VisibleRows() - 1, last)); break;
    case VK_HOME: UserSelect(last >= 0 ? 0 : -1); break;
    case VK_END: UserSelect(last); break;
    default: return;
    }
    // Only the handled keys are consumed; others return with Key unchanged.
    Key = 0;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (CanFocus() && !Focused())
        SetFocus();
    // A left press selects without Click, and the press of a double click is ignored.
    if (Button == TMouseButton::mbLeft && !Shift.Contains(ssDouble)) {
        const int index = ItemAtPos(Point(X, Y));
        if (index >= 0)
            SetItemIndex(index);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// While the left button that went down in the list is held, the selection follows the pointer,
// so the release chooses the row it lands on.
void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    // The client-area test stops the selection from following a pointer that is dragged outside
    // the list.
    if (Shift.Contains(ssLeft) && MouseCapture() && ClientRect().Contains(Point(X, Y))) {
        const int index = ItemAtPos(Point(X, Y));
        if (index >= 0 && index != FItemIndex)
            UserSelect(index);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    // Scrolls one row only when the inherited handler returns false, and reports the wheel as
    // handled either way.
    if (!TCustomControl::DoMouseWheelDown(Shift, MousePos))
        SetTopIndex(FTopIndex + 1);
    return true;
}

bool TCustomListBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    if (!TCustomControl::DoMouseWheelUp(Shift, MousePos))
        SetTopIndex(FTopIndex - 1);
    return true;
}

void TCustomListBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // Asking for arrows and characters keeps dialog navigation from taking those keys.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selected row's focus rectangle depends on PaintsFocused, so a focus change repaints
        // the list.
        Invalidate();
        TCustomControl::Dispatch(Message);
        return;
    case WM_SIZE:
        // A new height changes VisibleRows, so the top row is clamped again.
        SetTopIndex(FTopIndex);
        TCustomControl::Dispatch(Message);
        return;
    case WM_VSCROLL:
        switch (LOWORD(Message.WParam)) {
        case SB_LINEUP: SetTopIndex(FTopIndex - 1); break;
        case SB_LINEDOWN: SetTopIndex(FTopIndex + 1); break;
        case SB_PAGEUP: SetTopIndex(FTopIndex - VisibleRows()); break;
        case SB_PAGEDOWN: SetTopIndex(FTopIndex + VisibleRows()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTopIndex(HIWORD(Message.WParam)); break;
        case SB_TOP: SetTopIndex(0); break;
        // Passing Count relies on the clamp in SetTopIndex to land on the last full page.
        case SB_BOTTOM: SetTopIndex(Count()); break;
        default: break;
        }
        return;
    default: TCustomControl::Dispatch(Message); return;
    }
}
