// TCustomDBComboBoxEh: text and key modes, choosing, stepping and typing ahead through the
// items, and the drop-down list on the popup list box. In order:
//   construction and modes   the item lists, key-based or text mode, usable items
//   items                    finding, selecting and showing items; values to and from the field
//   typing                   type-ahead in both modes, stepping, keys and the wheel
//   messages                 keys and wheel for the open list, paste, a key combo's mouse, a
//                            press dragged into the open list
//   the drop-down list       opening, sizing and closing it
#include "editors/DBCtrlsEh.h"

#include "platform/core/SysUtils.h"
#include "platform/data/Field.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ImageList.h"

#include <algorithm>

// Copies all five drop-down settings when Source is a TDropDownBoxEh or derived from it; any other
// source, nullptr included, is passed on to TPersistent::Assign.
void TDropDownBoxEh::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TDropDownBoxEh*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FAlign = source->FAlign;
    FAutoDrop = source->FAutoDrop;
    FRows = source->FRows;
    FSizable = source->FSizable;
    FWidth = source->FWidth;
}

// --- Construction and modes -------------------------------------------------------------------

TCustomDBComboBoxEh::TCustomDBComboBoxEh(TComponent* AOwner)
    : TCustomDBEditEh(AOwner), FItems(std::make_unique<TStringList>()), FKeyItems(std::make_unique<TStringListEh>())
{
    // Keys are compared with case respected, while FindItemIndex compares item texts with case
    // ignored.
    FKeyItems->SetCaseSensitive(true);
    // The handlers capture this. The destructor clears them before the lists, which are members,
    // are destroyed after its body.
    FItems->OnChange = [this](TObject*) { ItemListChanged(); };
    FKeyItems->OnChange = [this](TObject*) { KeyListChanged(); };
    // Inside the constructor this virtual call resolves to this class's own MakeDropDownBox, not
    // to a derived override.
    FDropDownBox = MakeDropDownBox();
    RenewEditButton();
}

TCustomDBComboBoxEh::~TCustomDBComboBoxEh()
{
    FItems->OnChange = nullptr;
    FKeyItems->OnChange = nullptr;
}

std::unique_ptr<TDropDownBoxEh> TCustomDBComboBoxEh::MakeDropDownBox() { return std::make_unique<TDropDownBoxEh>(); }

std::unique_ptr<TEditButtonEh> TCustomDBComboBoxEh::MakeEditButton()
{
    return std::make_unique<TVisibleEditButtonEh>(static_cast<TWinControl*>(this));
}

TAlignment TCustomDBComboBoxEh::InitialAlignment() const
{
    // A key combo is always left-justified. A text combo takes the alignment its base class picks.
    return FKeyBased ? TAlignment::taLeftJustify : TCustomDBEditEh::InitialAlignment();
}

// A key combo's value is the chosen key, or Null when no item is chosen, not the text it shows.
Variant TCustomDBComboBoxEh::FetchValue() { return FKeyBased ? FKeyValue : TCustomDBEditEh::FetchValue(); }

// Every character reaches a key combo's KeyPress, where it drives the item search instead of being
// inserted.
bool TCustomDBComboBoxEh::AcceptsChar(Char Key) { return FKeyBased || TCustomDBEditEh::AcceptsChar(Key); }

// A key combo's text changes only by choosing an item. Its window is not made read-only for
// that: focused, it stays writable so an input method can send the characters that search.
bool TCustomDBComboBoxEh::EditCanModify() { return !FKeyBased && TCustomDBEditEh::EditCanModify(); }

void TCustomDBComboBoxEh::ItemListChanged()
{
    // Example: 5 items and 3 keys give 3 usable items. Items 3 and 4 still appear in the open list
    // but can never be chosen.
    FUsableCount = FKeyBased ? std::min(FItems->Count(), FKeyItems->Count()) : FItems->Count();
    RefreshReadOnlyState();
    // The item lists may have changed, so a text combo looks up its item again.
    SyncItemIndexToText();
    ClearFieldMaxLength();
}

void TCustomDBComboBoxEh::KeyListChanged()
{
    // Switching into key mode clears the shown text, because a text combo's free text is no key.
    // Reloading from the data then fills it in the new mode.
    const bool keyBased = FKeyItems->Count() > 0;
    if (keyBased && !FKeyBased)
        TCustomDBEditEh::PutText(String());
    // This must be set before ItemListChanged, which computes the usable count from it.
    FKeyBased = keyBased;
    ItemListChanged();
    HandleLinkDataChange();
}

void TCustomDBComboBoxEh::ClearFieldMaxLength()
{
    // A key combo shows item captions, so a field-size limit is removed rather than applied.
    if (FKeyBased) {
        if (MaxLength() > 0)
            SetMaxLength(0);
        return;
    }
    TCustomDBEditEh::ClearFieldMaxLength();
}

// --- Items ------------------------------------------------------------------------------------

int TCustomDBComboBoxEh::FindItemIndex(const String& Text, bool Prefix) const
{
    // Example: Text "ap" with Prefix matches "Apple", since "Ap" equals "ap" with case ignored.
    // Items past FUsableCount are never matched.
    for (int i = 0; i < FUsableCount; ++i) {
        const String item = Prefix ? FItems->Strings(i).left(Text.size()) : FItems->Strings(i);
        if (AnsiSameText(item, Text))
            return i;
    }
    return -1;
}

void TCustomDBComboBoxEh::RequestItems()
{
    // Items are asked for only while the list is empty. A handler that leaves the list empty is
    // asked again at the next call.
    if (FItems->Count() == 0 && OnItemsRequest)
        OnItemsRequest(this);
}

void TCustomDBComboBoxEh::SelectItemByIndex(int Index)
{
    // An unchanged index returns at once, with no text write or image refresh.
    if (Index == FItemIndex)
        return;
    RequestItems();
    // Any index outside 0..FUsableCount-1, -1 included, clears both the item and the key.
    if (!IsPositionUsable(Index)) {
        FItemIndex = -1;
        FKeyValue = Variant::Null();
    } else {
        FItemIndex = Index;
        // In text mode the key is left alone, because the value comes from the text.
        if (FKeyBased)
            FKeyValue = Variant(FKeyItems->Strings(Index));
    }
    RefreshImageIndex();
    if (ListVisible())
        FPopupListbox->SetItemIndex(FItemIndex);
    // The base PutText is called so that this class's PutText, which looks items up by text, does
    // not run again.
    TCustomDBEditEh::PutText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String());
}

void TCustomDBComboBoxEh::SelectItemByUser(int Index)
{
    SelectItemByIndex(Index);
    // This is set even when the index was unchanged and SelectItemByIndex returned early.
    DataLink()->SetModified(true);
}

void TCustomDBComboBoxEh::SyncItemIndexToText()
{
    if (FKeyBased)
        return;
    // Only a whole-text match counts, so a partly typed text gives -1.
    FItemIndex = FItems->IndexOf(Text());
    // A derived class can return false from OpenListFollowsText to keep the open list's highlight
    // while the text changes.
    if (ListVisible() && OpenListFollowsText())
        FPopupListbox->SetItemIndex(FItemIndex);
    RefreshImageIndex();
}

void TCustomDBComboBoxEh::ApplyItemIndex(int Index) { WriteThrough([&] { SelectItemByIndex(Index); }); }

void TCustomDBComboBoxEh::Clear()
{
    // A key combo is cleared through a Null value, because its PutText ignores a text that names
    // no usable item.
    if (FKeyBased)
        SetValue(Variant::Null());
    else
        SetText(String());
}

void TCustomDBComboBoxEh::PutText(const String& Text)
{
    if (!FKeyBased) {
        TCustomDBEditEh::PutText(Text);
        SyncItemIndexToText();
        return;
    }
    // A text that names no usable item leaves the item, the key and the shown text as they were.
    const int index = FItems->IndexOf(Text);
    if (IsPositionUsable(index))
        SelectItemByIndex(index);
}

// A key that is in no usable entry shows nothing and stays the value, never replaced by another.
void TCustomDBComboBoxEh::PutValue(const Variant& Value)
{
    if (!FKeyBased) {
        TCustomDBEditEh::PutValue(Value);
        SyncItemIndexToText();
        return;
    }
    // Example: keys {"A","B"} and items {"Yes","No","Maybe"}. The value "B" finds index 1 and
    // shows "No". The value "C" finds nothing and shows an empty text, but "C" stays in FKeyValue.
    FKeyValue = Value;
    const int index = VarIsNull(Value) ? -1 : FKeyItems->IndexOf(VariantToTextSafe(Value));
    FItemIndex = IsPositionUsable(index) ? index : -1;
    TCustomDBEditEh::PutText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String());
    RefreshImageIndex();
    if (ListVisible())
        FPopupListbox->SetItemIndex(FItemIndex);
}

void TCustomDBComboBoxEh::FieldDataChanged()
{
    TFieldDataLinkEh* link = DataLink();
    if (TField* field = link->Field()) {
        RefreshWindowAlignment();
        if (!EditMaskAssigned())
            ApplyEditMask(InitialEditMask());
        if (!FKeyBased && IsSizedStringField(field) && MaxLength() == 0)
            SetMaxLength(field->Size());
        // A key combo always maps the field's text through PutValue to a caption. A text combo
        // gets the editable text only while focused and modifiable; otherwise it shows the display
        // text.
        if (FKeyBased || (FocusedState() && link->CanModifyField()))
            PutValue(field->IsNull() ? Variant::Null() : Variant(field->Text()));
        else
            ShowEditText(field->DisplayText());
    } else if (link->OwnValueMode()) {
        // In own-value mode an edit mask from a field no longer applies, unless one was assigned.
        if (!EditMaskAssigned())
            ApplyEditMask(String());
        if (FKeyBased)
            PutValue(link->OwnValue());
        else
            ShowEditText(VariantToTextSafe(link->OwnValue()));
    } else {
        if (!EditMaskAssigned())
            ApplyEditMask(String());
        ShowEditText(String());
    }
    // The text shown unfocused comes from no PutText: the item follows it here.
    SyncItemIndexToText();
    // Data just loaded counts as unmodified, even though PutValue or PutText ran above.
    SetModified(false);
}

void TCustomDBComboBoxEh::WriteTextToField()
{
    // A text combo in own-value mode stores its edit text. Otherwise Value() is stored as text,
    // which is the key for a key combo.
    TFieldDataLinkEh* link = DataLink();
    // A key combo without a value empties its field, as its Delete key promises.
    if (FKeyBased && VarIsNull(FKeyValue))
        link->PutFieldValue(FKeyValue);
    else
        link->SetFieldText(link->OwnValueMode() && !FKeyBased ? EditText() : VariantToTextSafe(Value()));
}

void TCustomDBComboBoxEh::PostEditToField()
{
    // A text that matches no item (FItemIndex -1) is reported to OnNotInList with the edit text
    // before the post goes on.
    if (OnNotInList && FItemIndex == -1) {
        bool recheck = false;
        OnNotInList(this, EditText(), recheck);
    }
    TCustomDBEditEh::PostEditToField();
}

String TCustomDBComboBoxEh::PaintCopyText()
{
    const TField* field = Field();
    if (!FKeyBased || field == nullptr)
        return TCustomDBEditEh::PaintCopyText();
    // A key combo paints the caption of the field's current key, with CharCase applied. A key with
    // no usable item paints as empty.
    const int index = FKeyItems->IndexOf(field->Text());
    return IsPositionUsable(index) ? ApplyCharCase(FItems->Strings(index)) : String();
}

void TCustomDBComboBoxEh::RefreshImageIndex()
{
    // The image index defaults to the item index, -1 when no item is chosen, and
    // OnGetItemImageIndex may change it.
    FItemImageIndex = FItemIndex;
    if (OnGetItemImageIndex)
        OnGetItemImageIndex(this, FItemIndex, FItemImageIndex);
    TCustomDBEditEh::RefreshImageIndex();
}

// --- Typing -----------------------------------------------------------------------------------

bool TCustomDBComboBoxEh::LocateItemByText(const String& Text, bool Prefix)
{
    // If the dataset cannot enter edit state, nothing changes and the call reports no change.
    if (!DataLink()->TryEdit())
        return false;
    const int previous = FItemIndex;
    try {
        const int index = FindItemIndex(Text, Prefix);
        if (index < 0) {
            // A key combo keeps its item, shown whole again: a composition may have taken the
            // selected tail off the window.
            if (!FKeyBased)
                SelectItemByUser(-1);
            else
                ShowEditText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String());
        } else {
            SelectItemByUser(index);
            // The caret at the end, the completed tail selected.
            const int length = static_cast<int>(EditText().size());
            // Example: typing "ap" chooses "Apple", and the range 5..2 selects "ple". The min
            // guards against a search text longer than the item.
            Perform(EM_SETSEL, static_cast<WPARAM>(length), std::min<int>(Text.size(), length));
        }
    } catch (const Exception&) {
        // An exception from choosing the item restores the previous one and reports no change.
        SelectItemByIndex(previous);
        return false;
    }
    // Returns true only when the item changed. Typing that matches the same item again gives
    // false.
    return FItemIndex != previous;
}

bool TCustomDBComboBoxEh::HandleTypedText(const String& Str)
{
    TFieldDataLinkEh* link = DataLink();
    // Only a combo bound to a field or holding its own value searches.
    if (!(link->OwnValueMode() || link->Field() != nullptr) || !link->TryEdit())
        return false;
    if (Str.size() == 1 && Str.front() == u'\b') {
        // The selection, anchored at the end, takes one more character.
        const int length = static_cast<int>(EditText().size());
        // Example: in "Apple" with "ple" selected (start 2), the new start is 1, so "pple" is
        // selected. With the whole text selected, only the last character is. The item stays
        // unchanged.
        const int start = SelLength() >= length ? length - 1 : SelStart() - 1;
        Perform(EM_SETSEL, static_cast<WPARAM>(length), std::max(start, 0));
        return false;
    }
    // The search is the text before the selection plus the typed characters. Example: "Ap" with
    // "ple" selected and "r" typed searches "Apr".
    const String search = EditText().left(SelStart()) + Str;
    RequestItems();
    return LocateItemByText(search, true);
}

void TCustomDBComboBoxEh::CompleteTypedText(Char Typed, int CaretBefore)
{
    const int length = static_cast<int>(EditText().size());
    // Typing at the very end, with nothing selected, searches the whole text as a prefix, because
    // the empty string is appended to the text before the caret.
    if (SelStart() == length && SelLength() == 0 && Typed != u'\b') {
        HandleTypedText(String());
        return;
    }
    const int previous = FItemIndex;
    // Otherwise the whole text must equal an item, case ignored. When a new item is found, the
    // added tail from CaretBefore to the end is selected.
    if (LocateItemByText(EditText(), false) && FItemIndex != previous)
        Perform(EM_SETSEL, static_cast<WPARAM>(EditText().size()), CaretBefore);
}

void TCustomDBComboBoxEh::Change()
{
    TCustomDBEditEh::Change();
    // Keeps the item in step with every text change. A key combo returns early there.
    SyncItemIndexToText();
}

void TCustomDBComboBoxEh::StepItem(bool Previous)
{
    if (!DataLink()->TryEdit())
        return;
    // Example with 4 usable items: up from 0 stays at 0, up from -1 goes to 3, down from -1 goes
    // to 0, and down from 3 stays at 3. With no usable items the index is unchanged.
    int index = FItemIndex;
    if (Previous)
        index = index > 0 ? index - 1 : index == -1 ? FUsableCount - 1 : index;
    else if (index < FUsableCount - 1)
        ++index;
    if (index == FItemIndex)
        return;
    SelectItemByUser(index);
    SelectAll();
}

void TCustomDBComboBoxEh::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomDBEditEh::KeyDown(Key, Shift);
    if (Key == 0 || ReadOnly())
        return;
    const bool wholeSelected = SelLength() == static_cast<int>(EditText().size());
    // In a word-wrapped edit the arrows move the caret unless the whole text is selected. An open
    // list gets its arrows through WndProc instead.
    if ((Key == VK_UP || Key == VK_DOWN) && (!WordWrap() || wholeSelected) && !ListVisible() &&
        DataLink()->TryEdit()) {
        StepItem(Key == VK_UP);
        Key = 0;
        return;
    }
    const TField* field = Field();
    // Delete empties a key combo only in own-value mode or for a field that is not required.
    if (Key == VK_DELETE && FKeyBased && (DataLink()->OwnValueMode() || (field != nullptr && !field->Required())) &&
        DataLink()->TryEdit()) {
        PutValue(Variant::Null());
        DataLink()->SetModified(true);
        Key = 0;
    }
}

void TCustomDBComboBoxEh::KeyPress(Char& Key)
{
    TCustomDBEditEh::KeyPress(Key);
    // A key the base KeyPress consumed arrives as a null character.
    if (Key.isNull())
        return;
    // In a key combo Backspace widens the selection instead of deleting text.
    if (Key == u'\b' && FKeyBased && !ReadOnly()) {
        HandleTypedText(String(Key));
        Key = Char();
        return;
    }
    if (Key.unicode() < 32)
        return;
    // AutoDrop opens the list on any printable character, in both modes.
    if (FDropDownBox->AutoDrop() && !ListVisible())
        OpenDropDown();
    if (FKeyBased && !ReadOnly()) {
        HandleTypedText(String(Key));
        Key = Char();
    }
}

bool TCustomDBComboBoxEh::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomDBEditEh::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // Only a wheel turn with no shift keys held steps through the items. A positive delta steps to
    // the previous item.
    if (Shift != TShiftState() || ReadOnly() || WheelDelta == 0 || !DataLink()->TryEdit())
        return false;
    StepItem(WheelDelta > 0);
    return true;
}

// --- Messages ---------------------------------------------------------------------------------

void TCustomDBComboBoxEh::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        // While the list is open, keys that RouteKeyToList takes never reach the edit.
        if (RouteKeyToList(Message, FPopupListbox, [this](bool Accept) { CloseDropDown(Accept); }))
            return;
        break;
    case CM_MOUSEWHEEL:
        if (RouteWheelToList(Message, FPopupListbox))
            return;
        break;
    case WM_PASTE:
        // A key combo searches the pasted text as if typed and never inserts it. With an empty
        // clipboard the paste is simply swallowed.
        if (FKeyBased) {
            if (!Clipboard()->AsText().isEmpty())
                HandleTypedText(Clipboard()->AsText());
            return;
        }
        break;
    // Losing focus closes the list without accepting.
    case WM_KILLFOCUS: CloseDropDown(false); break;
    default: break;
    }
    if (Message.Msg != WM_CHAR || FKeyBased) {
        TCustomDBEditEh::WndProc(Message);
        return;
    }
    // A text combo completes what was typed at the end of its text.
    const int caretBefore = SelStart();
    const Char typed(static_cast<char16_t>(Message.WParam));
    const String before = EditText();
    TCustomDBEditEh::WndProc(Message);
    // An unchanged text after a character other than Backspace means the edit rejected it, so
    // nothing is completed. A typed '.' or a held Ctrl also skips completion.
    const bool dropped = EditText() == before && typed != u'\b';
    if (!dropped && typed != u'.' && GetKeyState(VK_CONTROL) >= 0)
        CompleteTypedText(typed, caretBefore);
}

void TCustomDBComboBoxEh::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_CANCELMODE) {
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        // A cancel-mode from another control closes the list. One from the combo's own windows or
        // from inside the list leaves it open.
        if (!OwnsWindow(sender) &&
            !(FPopupListbox != nullptr && (sender == FPopupListbox || FPopupListbox->ContainsControl(sender))))
            CloseDropDown(false);
    }
    TCustomDBEditEh::Dispatch(Message);
}

void TCustomDBComboBoxEh::DefaultHandler(TMessage& Message)
{
    // The whole range of left-, right- and middle-button messages is kept from the edit's default
    // handling in a key combo.
    if (FKeyBased && Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK) {
        HandleKeyComboMouse(Message);
        return;
    }
    TCustomDBEditEh::DefaultHandler(Message);
}

// A key combo's text is no text to place a caret in: a press opens or closes the list.
void TCustomDBComboBoxEh::HandleKeyComboMouse(TMessage& Message)
{
    const TPoint at = Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // The release ends the guard set on opening, so the next press can close the list.
    if (Message.Msg == WM_LBUTTONUP) {
        SetNoClickCloseUp(false);
        return;
    }
    // Presses on the button area are left to the button.
    if (Message.Msg != WM_LBUTTONDOWN || ButtonAreaRect().Contains(at))
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    // The press that opens the list sets the guard, so that this same press cannot close the list
    // again.
    if (ListVisible()) {
        if (!NoClickCloseUp())
            CloseDropDown(false);
    } else if (IsButtonUsable()) {
        OpenDropDown();
        SetNoClickCloseUp(true);
    }
}

void TCustomDBComboBoxEh::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomDBEditEh::MouseMove(Shift, X, Y);
    PassDragToList(this, Point(X, Y));
}

void TCustomDBComboBoxEh::HandleEditButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    TCustomDBEditEh::HandleEditButtonMouseMove(Sender, Shift, X, Y);
    // Only the first button control, index 0, passes a drag into the list.
    if (ButtonControlIndex(Sender) == 0)
        PassDragToList(static_cast<TControl*>(Sender), Point(X, Y));
}

void TCustomDBComboBoxEh::PassDragToList(TControl* Holder, TPoint At)
{
    if (ListVisible())
        PassHeldPressToDropDown(Holder, At, FPopupListbox, FPopupListbox->ClientRect());
}

// --- The drop-down list -----------------------------------------------------------------------

bool TCustomDBComboBoxEh::ListVisible() const { return FPopupListbox != nullptr && FPopupListbox->Visible(); }

TPopupListboxEh* TCustomDBComboBoxEh::ObtainPopupListbox()
{
    // The list is created at the first opening and kept afterwards.
    if (FPopupListbox == nullptr)
        FPopupListbox = NewPopupListbox(this, [this](bool Accept) { CloseDropDown(Accept); });
    return FPopupListbox;
}

int TCustomDBComboBoxEh::WidestItemWidth()
{
    TCanvas* canvas = ControlCanvas();
    canvas->Font()->Assign(Font());
    int widest = 0;
    // All items are measured, not just the usable ones, with the control's font.
    for (int i = 0; i < FItems->Count(); ++i)
        widest = std::max(widest, canvas->TextWidth(FItems->Strings(i)));
    return widest;
}

void TCustomDBComboBoxEh::PrimaryButtonDown(bool LowerHalf)
{
    if (!IsSpinButtonStyle(EditButton()->Style())) {
        TCustomDBEditEh::PrimaryButtonDown(LowerHalf);
        return;
    }
    if (DataLink()->TryEdit())
        StepItem(!LowerHalf);
}

void TCustomDBComboBoxEh::OpenDropDown()
{
    if (ListVisible())
        return;
    TCustomDBEditEh::OpenDropDown();
    if (OnDropDown)
        OnDropDown(this);
    TPopupListboxEh* list = ObtainPopupListbox();
    RequestItems();
    list->SetColor(Color());
    list->SetFont(Font());
    TImageList* images = Images();
    list->SetImageList(images);
    ControlCanvas()->Font()->Assign(Font());
    // Rows are as high as the text "0" in the control's font, or one pixel taller than an image
    // when UseImageHeight is set.
    int itemHeight = ControlCanvas()->TextHeight(QStringLiteral("0"));
    if (images != nullptr && EditImage()->UseImageHeight() && itemHeight < images->Height() + 1)
        itemHeight = images->Height() + 1;
    list->SetItemHeight(itemHeight);
    list->SetSourceItems(FItems.get());
    list->SetItemIndex(FItemIndex);
    // Example: Rows 7 with 3 items gives 3 rows. With no items it still gives 1.
    const int rows = std::max(std::min(FDropDownBox->Rows(), FItems->Count()), 1);
    int width = Width();
    // Example: with a widest item of 80, images 16 wide and a frame of 4, the width is
    // 80+5+20+4=109. The list is never narrower than the control.
    if (FDropDownBox->Width() == -1)
        width = WidestItemWidth() + 5 + (images != nullptr ? images->Width() + 4 : 0) + list->FrameHeight();
    else if (FDropDownBox->Width() > 0)
        width = FDropDownBox->Width();
    list->SetWidth(std::max(width, Width()));
    list->SetHeightByRows(rows);
    const TPoint at = PlaceDropDownUnderEdit(this, list, FDropDownBox->Align());
    list->SetBounds(at.X, at.Y, list->Width(), list->Height());
    list->SizeGrip()->ShowGrip(FDropDownBox->Sizable());
    list->Show();
    SetDroppedDown(true);
    // Cleared after showing, so the sizing done here does not count as the user's.
    list->SetUserSized(false);
}

void TCustomDBComboBoxEh::CloseDropDown(bool Accept)
{
    if (!ListVisible())
        return;
    if (GetCaptureControl() == FPopupListbox)
        ReleaseCapture();
    FPopupListbox->Hide();
    // A size the user dragged is kept in DropDownBox for the next opening.
    if (FPopupListbox->UserSized()) {
        FDropDownBox->SetRows(FPopupListbox->RowCount());
        FDropDownBox->SetWidth(FPopupListbox->Width());
    }
    TCustomDBEditEh::CloseDropDown(Accept);
    SetDroppedDown(false);
    if (OnAcceptCloseUp)
        OnAcceptCloseUp(this, Accept);
    if (Accept && !ReadOnly() && DataLink()->TryEdit()) {
        // The list's highlighted line becomes the item, and the link is marked modified.
        SelectItemByUser(FPopupListbox->ItemIndex());
        if (Focused())
            SelectAll();
    }
    if (OnCloseUp)
        OnCloseUp(this, Accept);
}
