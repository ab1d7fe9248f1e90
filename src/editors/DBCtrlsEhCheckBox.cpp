// The check box edit: its state to and from the data, toggling by mouse and keys, painting.
#include "editors/DBCtrlsEhCheckBox.h"

#include "controls/ToolCtrlsEhDraw.h"
#include "platform/core/SysUtils.h"
#include "platform/data/Field.h"
#include "platform/data/TypedFields.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"

using namespace Qt::StringLiterals;

namespace {

// These default texts also decide how a TBooleanField is read. StateFromData reads the field's
// Boolean only while both value lists still equal them. Once either list is changed, even a
// Boolean field is matched by its text.
const String TrueText = u"True"_s;
const String FalseText = u"False"_s;
// Pixels between the box and the caption's rectangle in PaintState.
constexpr int CaptionGap = 5;

// Whether Text is one of the ';'-separated items of List (case ignored); a list ending in ';'
// also holds the empty text.
bool MatchesValueList(const String& List, const String& Text)
{
    // Empty items are skipped, and the comparison ignores case. For example, "Y;Yes" matches "yes"
    // but not the empty text, while "Y;Yes;" matches both.
    for (const String& item : List.split(u';'))
        if (!item.isEmpty() && AnsiSameText(item, Text))
            return true;
    return Text.isEmpty() && List.endsWith(u';');
}

// This is the text written for a non-Boolean field. For example, "Y;Yes" writes "Y", and a list
// without ';' is written whole.
String FirstItem(const String& List) { return List.section(u';', 0, 0); }

}  // namespace

TCustomDBCheckBoxEh::TCustomDBCheckBoxEh(TComponent* AOwner)
    : TButtonControl(AOwner), FDataLink(std::make_unique<TFieldDataLinkEh>()), FValueChecked(TrueText),
      FValueUnchecked(FalseText)
{
    // Default size, 97 by 17.
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    // The release toggles by itself (a press that could not take the focus does not): the
    // control's own click on release would toggle a second time.
    SetControlStyle(ControlStyle() - csDoubleClicks - csClickEvents);
    // PaintState puts the box at the left only when the alignment is not taLeftJustify, so this
    // default puts the caption to the right of the box.
    SetAlignment(TAlignment::taRightJustify);
    FDataLink->SetControl(this);
    // The link's data-change event re-reads the state, and its update event writes the state to
    // the data.
    FDataLink->OnDataChange = [this](TObject*) { HandleDataChange(); };
    FDataLink->OnUpdateData = [this](TObject*) { PostStateToField(); };
    // This seeds the link's value with a Boolean false. In own value mode StateFromData reads that
    // as unchecked rather than grayed.
    FDataLink->PutFieldValue(Variant(false));
}

TCustomDBCheckBoxEh::~TCustomDBCheckBoxEh() = default;

// --- State and data -------------------------------------------------------------------------

TCheckBoxState TCustomDBCheckBoxEh::StateFromData() const
{
    // In own value mode only a Boolean value gives checked or unchecked. Null or any other type
    // shows grayed.
    if (FDataLink->OwnValueMode()) {
        const Variant& own = FDataLink->OwnValue();
        if (VarType(own) == varBoolean)
            return own.AsBoolean() ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
        return TCheckBoxState::cbGrayed;
    }
    const TField* field = FDataLink->Field();
    if (field == nullptr)
        return TCheckBoxState::cbUnchecked;
    if (dynamic_cast<const TBooleanField*>(field) != nullptr && FValueChecked == TrueText &&
        FValueUnchecked == FalseText) {
        if (field->IsNull())
            return TCheckBoxState::cbGrayed;
        return field->AsBoolean() ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
    }
    // The checked list is tried first, so a text in both lists checks the box. A text in neither
    // list grays it.
    const String text = field->Text();
    if (MatchesValueList(FValueChecked, text))
        return TCheckBoxState::cbChecked;
    if (MatchesValueList(FValueUnchecked, text))
        return TCheckBoxState::cbUnchecked;
    return TCheckBoxState::cbGrayed;
}

void TCustomDBCheckBoxEh::HandleDataChange()
{
    ApplyState(StateFromData());
    // ApplyState marks the link modified, so this must come after it. The state has just come from
    // the data, so there is nothing to post.
    FDataLink->SetModified(false);
}

void TCustomDBCheckBoxEh::ApplyState(TCheckBoxState Value)
{
    // An unchanged state fires no OnClick and leaves the modified flag as it is.
    if (Value == FState)
        return;
    FState = Value;
    // OnClick is held back while clicks are disabled, as MouseDown does while it takes the focus.
    if (!ClicksDisabled() && OnClick)
        OnClick(this);
    Invalidate();
    FDataLink->SetModified(true);
}

void TCustomDBCheckBoxEh::SetState(TCheckBoxState Value)
{
    if (!FDataLink->OwnValueMode()) {
        // In field mode nothing happens unless the link is operational; otherwise the dataset goes
        // into edit before the state changes.
        if (!FDataLink->IsOperational())
            return;
        FDataLink->DataSet()->Edit();
    }
    ApplyState(Value);
    // While FPosting is set the state is only applied, not written again.
    if (FPosting)
        return;
    try {
        PostStateToField();
    } catch (...) {
        // If the write fails, the record is reloaded so the box shows the stored value again, then
        // the error goes on.
        FDataLink->ReloadRecord();
        throw;
    }
}

void TCustomDBCheckBoxEh::SetValueChecked(const String& Value)
{
    if (Value == FValueChecked)
        return;
    FValueChecked = Value;
    // Changing a list re-reads the state against the new lists.
    HandleDataChange();
}

void TCustomDBCheckBoxEh::SetValueUnchecked(const String& Value)
{
    if (Value == FValueUnchecked)
        return;
    FValueUnchecked = Value;
    HandleDataChange();
}

void TCustomDBCheckBoxEh::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    Invalidate();
}

void TCustomDBCheckBoxEh::SetAlwaysShowBorder(bool Value)
{
    if (Value == FAlwaysShowBorder)
        return;
    FAlwaysShowBorder = Value;
    Invalidate();
}

void TCustomDBCheckBoxEh::WriteStateToField()
{
    if (FDataLink->OwnValueMode()) {
        FDataLink->PutFieldValue(FState == TCheckBoxState::cbGrayed ? Variant::Null() : Variant(Checked()));
        return;
    }
    TField* field = FDataLink->Field();
    if (field == nullptr)
        return;
    // Grayed clears the field, and a Boolean field takes a Boolean whatever the lists hold. Any
    // other field takes the first item of the list that matches the state.
    if (FState == TCheckBoxState::cbGrayed)
        field->Clear();
    else if (dynamic_cast<TBooleanField*>(field) != nullptr)
        field->SetAsBoolean(Checked());
    else
        field->SetText(FirstItem(Checked() ? FValueChecked : FValueUnchecked));
}

void TCustomDBCheckBoxEh::PostStateToField()
{
    // An OnUpdateData handler may do the write itself. Either way the link is no longer modified
    // afterwards.
    if (!UpdateDataHandled(OnUpdateData, this, FPosting))
        WriteStateToField();
    FDataLink->SetModified(false);
}

void TCustomDBCheckBoxEh::ToggleState()
{
    // A record that cannot go into edit is not toggled.
    if (!FDataLink->TryEdit())
        return;
    // Only shown and marked: leaving the box writes it, Escape before that shows the stored state.
    switch (FState) {
    case TCheckBoxState::cbUnchecked:
        // The cycle is unchecked, then grayed, then checked, then back to unchecked. Without
        // FAllowGrayed it only flips between unchecked and checked.
        ApplyState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: ApplyState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: ApplyState(TCheckBoxState::cbChecked); break;
    }
}

// A click toggles once, whichever way it came: mouse, Space or the caption's accelerator.
void TCustomDBCheckBoxEh::ButtonClicked() { ToggleState(); }

// This routes the control's Click to ToggleState.
void TCustomDBCheckBoxEh::Click() { ToggleState(); }

// --- Keys and mouse -------------------------------------------------------------------------

void TCustomDBCheckBoxEh::KeyDown(WORD& Key, TShiftState Shift)
{
    TButtonControl::KeyDown(Key, Shift);
    // A Space press only shows the pressed look, and FSpaceDown ignores the key's repeats. The
    // toggle comes on release.
    if (Key == VK_SPACE && !FSpaceDown) {
        FSpaceDown = true;
        Invalidate();
    }
}

void TCustomDBCheckBoxEh::KeyUp(WORD& Key, TShiftState Shift)
{
    TButtonControl::KeyUp(Key, Shift);
    if (Key == VK_SPACE && FSpaceDown) {
        FSpaceDown = false;
        Invalidate();
        ToggleState();
    }
}

void TCustomDBCheckBoxEh::KeyPress(Char& Key)
{
    TButtonControl::KeyPress(Key);
    // Backspace and Space begin the edit. Escape reloads the record, dropping the unposted state.
    if (Key == Char(8) || Key == Char(32))
        FDataLink->TryEdit();
    else if (Key == Char(27))
        FDataLink->ReloadRecord();
}

void TCustomDBCheckBoxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        // Taking the focus is no click; a press on a box that cannot take it does nothing.
        if (!Focused() && CanFocus()) {
            // Clicks are disabled only while the focus moves to the box.
            SetClicksDisabled(true);
            SetFocus();
            SetClicksDisabled(false);
        }
        // The box holds the press only if it now has the focus.
        FMouseDown = Focused();
        SetMouseOver(true);
        Invalidate();
    }
    TButtonControl::MouseDown(Button, Shift, X, Y);
}

void TCustomDBCheckBoxEh::MouseMove(TShiftState Shift, int X, int Y)
{
    TButtonControl::MouseMove(Shift, X, Y);
    // While the box holds the press, the pointer's moves tell whether it is over the box: the
    // pressed look goes when it leaves and comes back with it.
    if (FMouseDown)
        SetMouseOver(ClientRect().Contains(Point(X, Y)));
}

void TCustomDBCheckBoxEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TButtonControl::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !FMouseDown)
        return;
    FMouseDown = false;
    Invalidate();
    // A release outside the box ends the press without toggling.
    if (ClientRect().Contains(Point(X, Y)))
        ToggleState();
}

void TCustomDBCheckBoxEh::CancelMode()
{
    TButtonControl::CancelMode();
    // The release is synthesized at (-1, -1), outside the client rectangle. MouseUp then drops the
    // press without toggling.
    if (FMouseDown)
        Perform(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
}

void TCustomDBCheckBoxEh::SetMouseOver(bool Value)
{
    if (Value == FMouseOver)
        return;
    FMouseOver = Value;
    Invalidate();
}

void TCustomDBCheckBoxEh::DoExit()
{
    try {
        // Leaving writes the pending state. If that fails, the focus returns to the box, the error
        // goes on, and the base DoExit is not reached.
        FDataLink->UpdateRecord();
    } catch (...) {
        SetFocus();
        throw;
    }
    TButtonControl::DoExit();
}

void TCustomDBCheckBoxEh::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_GETDATALINK: Message.Result = reinterpret_cast<LRESULT>(FDataLink.get()); return;
    case CM_WANTSPECIALKEY:
        // Escape is claimed only while there is an unposted change, so KeyPress can reload the
        // record. Otherwise the key is left to the form.
        if (Message.WParam == VK_ESCAPE && FDataLink->Modified()) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            // The toggle happens only if the focus actually arrived.
            if (Focused())
                ToggleState();
            Message.Result = 1;
            return;
        }
        break;
    case CM_CANCELMODE: CancelMode(); return;
    case CM_MOUSEENTER:
    // Entering and leaving switch the hot look.
    case CM_MOUSELEAVE: SetMouseOver(Message.Msg == CM_MOUSEENTER); break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    default: break;
    }
    TButtonControl::Dispatch(Message);
}

bool TCustomDBCheckBoxEh::ExecuteAction(TBasicAction* Action)
{
    // The control's own handling is tried first, then the data link's.
    return TButtonControl::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TCustomDBCheckBoxEh::UpdateAction(TBasicAction* Action)
{
    return TButtonControl::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

// --- Painting -------------------------------------------------------------------------------

void TCustomDBCheckBoxEh::PaintWindow(HDC DC)
{
    TCanvas canvas;
    canvas.BeginPaint(DC);
    PaintControl(&canvas);
    canvas.EndPaint();
}

void TCustomDBCheckBoxEh::PaintControl(TCanvas* Canvas)
{
    // The box looks pressed while the mouse holds it and is over it, or while Space is held.
    PaintState(Canvas, FState, Focused(), (FMouseOver && FMouseDown) || FSpaceDown, FMouseOver);
}

void TCustomDBCheckBoxEh::PaintState(TCanvas* Canvas, TCheckBoxState State, bool Focused, bool Pressed, bool Hot)
{
    const TRect client = ClientRect();
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(client);
    const bool boxRight = Alignment() == TAlignment::taLeftJustify;
    const TRect box = PlaceCheckBoxInRect(client, boxRight ? TAlignment::taRightJustify : TAlignment::taLeftJustify,
                                          TTextLayout::tlCenter);
    // The caption takes the rest of the width on the other side of the box, CaptionGap pixels
    // away.
    const TRect caption = boxRight ? Rect(0, 0, box.Left - CaptionGap, Height())
                                   : Rect(box.Right + CaptionGap, 0, Width(), Height());
    PaintCaption(Canvas, caption, Focused);
    PaintCheckMark(Canvas, box, State, Focused, Pressed, Hot);
}

void TCustomDBCheckBoxEh::PaintCheckMark(TCanvas* Canvas, const TRect& Rect, TCheckBoxState State, bool Focused,
                                         bool Pressed, bool Hot)
{
    // A border shows when the box is hot or focused, or when FAlwaysShowBorder is set and themes
    // are off.
    const bool hot = Hot || Focused || (FAlwaysShowBorder && !ThemesActive());
    PaintButtonFace(Canvas, Rect, Color(), State, Enabled(), hot, FFlat, Pressed ? bppUpperEh : bppNoneEh,
                    TDrawButtonStyleEh::dbsCheckBoxEh);
}

void TCustomDBCheckBoxEh::PaintCaption(TCanvas* Canvas, const TRect& Rect, bool Focused)
{
    Canvas->Font()->Assign(Font());
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    const String text = Caption();
    TRect measured = Rect;
    // DT_CALCRECT only measures the text.
    Canvas->DrawText(text, measured, DT_CALCRECT | DT_SINGLELINE);
    // The text starts at the rectangle's left and is centred vertically. For example, a height of
    // 17 and a text height of 13 give a top of 8 - 6 = 2.
    TRect shown = Bounds(Rect.Left, Height() / 2 - measured.Height() / 2, measured.Width(), measured.Height());
    if (Enabled()) {
        Canvas->DrawText(text, shown, DT_SINGLELINE);
    } else {
        // A disabled caption is drawn twice: in the highlight-text colour offset by one pixel,
        // then in gray on top.
        TRect shadow = shown;
        shadow.Offset(1, 1);
        Canvas->Font()->SetColor(clHighlightText);
        Canvas->DrawText(text, shadow, DT_SINGLELINE);
        Canvas->Font()->SetColor(clGrayText);
        Canvas->DrawText(text, shown, DT_SINGLELINE);
    }
    if (Focused && !text.isEmpty()) {
        TRect focus = shown;
        // The focus frame is one pixel wider on each side and one more at the bottom. It is
        // skipped when the caption is empty.
        focus.Inflate(1, 1);
        focus.Bottom += 1;
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas->DrawFocusRect(focus);
    }
}
