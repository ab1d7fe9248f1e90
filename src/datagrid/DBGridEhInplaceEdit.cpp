// The data grid's cell editor: loading a cell, its buttons and their layout, stepping a value by
// the up-down button or a double click, and the required-field mark.
#include "datagrid/DBGridEhInplaceEdit.h"

#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhDraw.h"
#include "datagrid/DBGridEhHelpers.h"
#include "datagrid/DBLookupGridsEh.h"
#include "controls/ToolCtrlsEhDraw.h"
#include "controls/ToolCtrlsEhEditButtons.h"
#include "controls/ToolCtrlsEhUtils.h"
#include "editors/CalculatorEh.h"

#include "platform/core/StringList.h"
#include "platform/data/Field.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PlatformMetrics.h"
#include "platform/ui/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUpDownKind(TCellButtonKindEh Kind)
{
    // Both up-down kinds step the value instead of opening a list.
    return Kind == TCellButtonKindEh::cbkUpDown || Kind == TCellButtonKindEh::cbkAltUpDown;
}

}  // namespace

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner)
    : TInplaceEdit(AOwner), FCanvas(std::make_unique<TCanvas>()), FPickItems(std::make_unique<TStringList>())
{
}

// Clears the data list link through SetDataList, the same way SetEditStyle does for a cell that
// needs none.
TDBGridInplaceEdit::~TDBGridInplaceEdit() { SetDataList(nullptr); }

// Null when the editor's grid is not a TCustomDBGridEh.
TCustomDBGridEh* TDBGridInplaceEdit::OwnerGrid() const { return dynamic_cast<TCustomDBGridEh*>(Grid()); }

TColumnEh* TDBGridInplaceEdit::FocusedColumn() const
{
    const TCustomDBGridEh* grid = OwnerGrid();
    if (grid == nullptr)
        return nullptr;
    const int index = grid->FocusedColumnIndex();
    // Null for a focused index outside the columns, such as -1.
    return index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->ColumnAt(index) : nullptr;
}

bool TDBGridInplaceEdit::UsesCalculator() const
{
    // Only the plain and alternate drop-down styles can use the calculator, and only on a numeric
    // field.
    if (FEditStyle != TCellButtonKindEh::cbkDropDown && FEditStyle != TCellButtonKindEh::cbkAltDropDown)
        return false;
    const TColumnEh* column = FocusedColumn();
    return column != nullptr && column->Field() != nullptr && IsNumericFieldType(column->Field()->DataType());
}

bool TDBGridInplaceEdit::UsesCalendar() const
{
    return FEditStyle == TCellButtonKindEh::cbkCalendar || FEditStyle == TCellButtonKindEh::cbkAltCalendar;
}

// The styles whose drop-down takes Enter, Esc, Alt+Down and the paging keys while open.
bool TDBGridInplaceEdit::UsesListKeys() const
{
    return FEditStyle == TCellButtonKindEh::cbkPickList || FEditStyle == TCellButtonKindEh::cbkLookupList ||
           UsesCalendar() || UsesCalculator();
}

void TDBGridInplaceEdit::ShowEditedText(const String& Text)
{
    // The editor text and the grid's edited text are set together so that they agree. This assumes
    // an owning grid.
    SetText(Text);
    OwnerGrid()->SetEditedText(Text);
}

// --- Loading a cell -----------------------------------------------------------------------------

void TDBGridInplaceEdit::LoadCellContents()
{
    // Any open list or MRU list of the previous cell is closed before SetEditStyle replaces the
    // active list.
    CloseActiveList(false);
    CloseMRUList(false);
    FAcceptFailureText.clear();
    TColumnEh* column = FocusedColumn();
    FMRUList = column != nullptr ? column->MRUList() : nullptr;
    // With no focused column, the style becomes cbkNone, which hides the main button in
    // LayoutEditButtons.
    SetEditStyle(column != nullptr ? column->EffectiveButtonKind() : TCellButtonKindEh::cbkNone);
    if (column != nullptr) {
        Font()->Assign(column->Font());
        SetColor(column->Color());
        SetReadOnly(column->ReadOnly());
    }
    ApplyWordWrap(column);
    TInplaceEdit::LoadCellContents();
    // The image index is read after the base load, because it looks at the loaded edit text.
    RefreshImageIndex();
}

void TDBGridInplaceEdit::ApplyWordWrap(const TColumnEh* Column)
{
    const TCustomDBGridEh* grid = OwnerGrid();
    bool wrap = false;
    // In a row panel, a cell wraps when its in-row line height is above one. Otherwise it wraps
    // when the column is taller than one line at the current row's height.
    if (Column != nullptr && Column->WordWrap())
        wrap = grid->RowPanel()->Active() ? Column->InRowLineHeight() > 1
                                          : Column->IsTallerThanOneLine(grid->RowHeightAt(grid->Row()));
    SetMultiLine(wrap);
}

// The drop-down follows the column too: a drop-down button opens the calculator on numbers only.
void TDBGridInplaceEdit::SetEditStyle(TCellButtonKindEh Value)
{
    FEditStyle = Value;
    TColumnEh* column = FocusedColumn();
    // The lookup data list comes first. After it, the order is pick list, calendar and calculator,
    // with no list for all other styles.
    SetDataList(FEditStyle == TCellButtonKindEh::cbkLookupList && column != nullptr ? column->ObtainDropDownGrid()
                                                                                   : nullptr);
    if (FDataList != nullptr)
        FActiveList = FDataList;
    else if (FEditStyle == TCellButtonKindEh::cbkPickList)
        FActiveList = ObtainPickListBox();
    else if (UsesCalendar())
        FActiveList = ObtainCalendar();
    else if (UsesCalculator())
        FActiveList = ObtainPopupCalculator();
    else
        FActiveList = nullptr;
    // Margins need the window handle, because they are set through a window message.
    if (HandleAllocated())
        ApplyTextMargins();
    Invalidate();
}

// --- Geometry and buttons -----------------------------------------------------------------------

TRect TDBGridInplaceEdit::ComputeTextRect()
{
    const bool flat = OwnerGrid() != nullptr && OwnerGrid()->Flat();
    // For example, a flat 100×20 editor starts at (2, 1, 98, 19). Buttons 17 wide bring Right to
    // 81, and a 16-wide image with text moves Left to 23.
    TRect rect = flat ? Rect(2, 1, Width() - 2, Height() - 1) : Rect(2, 2, Width() - 2, Height());
    const int fontHeight = std::abs(Font()->Height());
    // When the text area is shorter than the font, it gains one pixel if room remains below.
    if (rect.Bottom - rect.Top < fontHeight && rect.Bottom < Height())
        ++rect.Bottom;
    rect.Right -= FButtonsWidth;
    // The column's image shows left of the text.
    const TColumnEh* column = FocusedColumn();
    if (column != nullptr && column->ImageList() != nullptr && column->ShowImageAndText())
        rect.Left += column->ImageList()->Width() + 5;
    return rect;
}

void TDBGridInplaceEdit::ApplyTextMargins()
{
    LayoutEditButtons();
    // Widening moves the buttons, so they are laid out again before the text rect is computed.
    if (WidenToShowDate())
        LayoutEditButtons();
    EnableEditButtons();
    TRect format = ComputeTextRect();
    // The format rect keeps the typed text clear of the buttons and the image.
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    Perform(EM_SCROLLCARET);
}

// Only a single-line calendar editor grows to fit its date. For example, an 80-pixel advance in a
// 70-wide text rect is 11 short, so the editor widens by 11, but never past the grid's client
// area.
bool TDBGridInplaceEdit::WidenToShowDate()
{
    const TCustomDBGridEh* grid = OwnerGrid();
    if (!UsesCalendar() || grid == nullptr || MultiLine())
        return false;
    // One pixel more for the caret after the last digit.
    const int missing = Font()->TextAdvance(Text()) + 1 - ComputeTextRect().Width();
    const int width = std::min(Width() + missing, grid->ClientWidth() - Left());
    if (missing <= 0 || width <= Width())
        return false;
    SetBounds(Left(), Top(), width, Height());
    return true;
}

TEditButtonControlEh* TDBGridInplaceEdit::MakeEditButtonControl()
{
    auto* control = new TEditButtonControlEh(this);
    // The initial bounds are replaced when LayoutEditButtons places the control.
    control->SetBounds(0, 0, 10, 17);
    control->SetParent(this);
    return control;
}

TEditButtonEh* TDBGridInplaceEdit::ColumnButtonOfEntry(int Index) const
{
    const TColumnEh* column = FocusedColumn();
    // Entry 0 is the main button and has no column item. Entries 1 to n map to column items 0 to
    // n-1.
    if (Index == 0 || column == nullptr || Index > column->EditButtons()->Count())
        return nullptr;
    return column->EditButtons()->ItemAt(Index - 1);
}

TEditButtonControlEh* TDBGridInplaceEdit::ButtonControl(int Index) const { return FButtonControls.Control(Index); }

int TDBGridInplaceEdit::ButtonControlIndex(TObject* Sender) const { return FButtonControls.IndexOf(Sender); }

int TDBGridInplaceEdit::DefaultButtonWidth() const
{
    const bool flat = OwnerGrid() != nullptr && OwnerGrid()->Flat();
    // Flat grids compute the button width; others use the system's vertical scroll bar width.
    return flat ? ComputeEditButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
}

void TDBGridInplaceEdit::LayoutEditButtons()
{
    const TColumnEh* column = FocusedColumn();
    // One entry for the main button plus one for each column button.
    const std::size_t count = 1 + static_cast<std::size_t>(column != nullptr ? column->EditButtons()->Count() : 0);
    FButtonControls.Grow(count, this, [this] { return MakeEditButtonControl(); });
    const std::vector<TEditButtonEntryEh>& entries = FButtonControls.Entries;
    // Pairs beyond the column's buttons stay for the next cell, hidden.
    for (std::size_t i = count; i < entries.size(); ++i) {
        entries[i].Control->SetVisible(false);
        entries[i].Separator->SetVisible(false);
    }
    const bool flat = OwnerGrid() != nullptr && OwnerGrid()->Flat();
    const bool separated = flat && !ThemesActive();
    const int clientHeight = ClientHeight();
    int commonHeight = clientHeight;
    std::vector<int> widths(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        TEditButtonControlEh* control = entries[i].Control;
        const TEditButtonEh* button = ColumnButtonOfEntry(static_cast<int>(i));
        // A column button follows its own Visible flag. The main button shows for any edit style
        // except cbkNone.
        const bool visible = button != nullptr ? button->Visible() : FEditStyle != TCellButtonKindEh::cbkNone;
        control->SetVisible(visible);
        control->SetFlat(flat);
        if (button != nullptr) {
            control->SetStyle(button->Style());
            control->SetGlyph(button->Glyph());
            control->SetNumGlyphs(button->NumGlyphs());
            control->SetHint(button->Hint());
        } else {
            // Entry 0 is always the main button: it never had a glyph or a hint.
            control->SetStyle(CellButtonStyle(FEditStyle));
        }
        // Handlers are set again on every layout and capture their control, so each handler finds
        // its entry through ButtonControlIndex.
        control->OnDown = [this, control](TObject*, bool TopButton, bool& AutoRepeat, bool& Handled) {
            HandleEditButtonDown(control, TopButton, AutoRepeat, Handled);
        };
        control->OnClick = [this, control](TObject*) { HandleEditButtonClick(control); };
        control->OnMouseMove = [this, control](TObject*, TShiftState Shift, int X, int Y) {
            HandleEditButtonMouseMove(control, Shift, X, Y);
        };
        control->OnMouseUp = [this, control](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
            HandleEditButtonMouseUp(control, Button, Shift, X, Y);
        };
        if (visible) {
            widths[i] = button != nullptr && button->Width() > 0 ? button->Width() : DefaultButtonWidth();
            // Every visible button takes the smallest strip height any of them needs.
            commonHeight = std::min(commonHeight, EditButtonHeightInStrip(clientHeight, widths[i], flat));
        }
        entries[i].Separator->SetVisible(visible && separated);
    }
    // From the edge leftwards: the last column button at the edge, the main button leftmost.
    FButtonsWidth = ClientWidth() - FButtonControls.Place(ClientWidth(), widths, commonHeight);
}

// The main button always works; a column button as its item says.
void TDBGridInplaceEdit::EnableEditButtons()
{
    for (std::size_t i = 0; i < FButtonControls.Count(); ++i) {
        const TEditButtonEh* button = ColumnButtonOfEntry(static_cast<int>(i));
        const TEditButtonEntryEh& entry = FButtonControls.Entries[i];
        entry.Control->SetEnabled(button == nullptr || button->Enabled());
        entry.Control->SetActive(true);
        entry.Separator->SetColors(clBtnFace);
    }
}

void TDBGridInplaceEdit::HandleEditButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)
{
    const int index = ButtonControlIndex(Sender);
    // A sender that is not one of this editor's buttons is ignored.
    if (index < 0)
        return;
    // The editor takes focus first, so the press acts on this cell's editor.
    if (CanFocus() && !Focused())
        SetFocus();
    Handled = false;
    if (index == 0) {
        TColumnEh* column = FocusedColumn();
        if (column != nullptr && column->OnEditButtonDown)
            column->OnEditButtonDown(Sender, TopButton, AutoRepeat, Handled);
        // The default action runs only when the column's handler did not claim the press.
        if (!Handled)
            PrimaryButtonDown(!TopButton);
        return;
    }
    TEditButtonEh* button = ColumnButtonOfEntry(index);
    if (button == nullptr)
        return;
    if (button->OnDown)
        button->OnDown(Sender, TopButton, AutoRepeat, Handled);
    // A column button's drop-down menu opens only when its OnDown handler left Handled false.
    if (Handled || button->DropdownMenu() == nullptr)
        return;
    ButtonControl(index)->DropDownMenu(button->DropdownMenu());
}

// LowerHalf comes from the press not being on the top half. Up-down styles step the value; other
// styles open the active list unless it is already open or there is none.
void TDBGridInplaceEdit::PrimaryButtonDown(bool LowerHalf)
{
    if (IsUpDownKind(FEditStyle)) {
        StepValue(LowerHalf);
        return;
    }
    if (FListVisible || FActiveList == nullptr)
        return;
    DropDownActiveList();
    // The click that ends this press must not close what it opened.
    FNoClickCloseUp = true;
}

void TDBGridInplaceEdit::HandleEditButtonClick(TObject* Sender)
{
    const int index = ButtonControlIndex(Sender);
    if (index < 0)
        return;
    bool handled = false;
    // The grid's edit-button event is raised only for the main button in the ellipsis and
    // drop-down styles, and its result seeds handled.
    if (index == 0 && (FEditStyle == TCellButtonKindEh::cbkEllipsis || FEditStyle == TCellButtonKindEh::cbkDropDown ||
                       FEditStyle == TCellButtonKindEh::cbkAltDropDown))
        handled = OwnerGrid()->RaiseEditButtonClick();
    // A column button handles its own click. The main button passes the click to the column's
    // OnEditButtonClick instead.
    if (TEditButtonEh* button = ColumnButtonOfEntry(index))
        button->PerformClick(Sender, handled);
    else if (TColumnEh* column = FocusedColumn(); column != nullptr && column->OnEditButtonClick)
        column->OnEditButtonClick(Sender, handled);
    // A click on the main button closes an open list, except the click that ends the press which
    // opened it. The flag is then cleared for the next click.
    if (!handled && FListVisible && !FNoClickCloseUp && index == 0)
        CloseActiveList(false);
    FNoClickCloseUp = false;
}

void TDBGridInplaceEdit::HandleEditButtonMouseUp(TObject* Sender, TMouseButton, TShiftState, int X, int Y)
{
    const auto* control = dynamic_cast<const TControl*>(Sender);
    // A release outside the button clears the flag, so a later click is not taken as the end of
    // the opening press.
    if (control != nullptr && !control->ClientRect().Contains(Point(X, Y)))
        FNoClickCloseUp = false;
}

// A press on the main button dragged into the open list chooses there, as a press in the list
// would (for the data list only in its rows, for the calendar only on its days).
void TDBGridInplaceEdit::HandleEditButtonMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    auto* control = dynamic_cast<TControl*>(Sender);
    if (FListVisible && ButtonControlIndex(Sender) == 0 && control != nullptr)
        ForwardDragToList(control, Point(X, Y));
}

void TDBGridInplaceEdit::ForwardDragToList(TControl* Button, TPoint At)
{
    // The drag counts only over the data list's rows or the calendar's day cells; any other list
    // uses its whole client area.
    TRect area = FActiveList->ClientRect();
    if (FActiveList == FDataList)
        FDataList->DataAreaRect(area);
    else if (FActiveList == FCalendar)
        area = FCalendar->DayCellsRect();
    PassHeldPressToDropDown(Button, At, FActiveList, area);
}

bool TDBGridInplaceEdit::PressButtonByShortCut(WORD Key, TShiftState Shift)
{
    const TColumnEh* column = FocusedColumn();
    if (column == nullptr)
        return false;
    // Column button i is entry i+1. A zero shortcut never matches, and only the first matching
    // button is pressed, with a full down-then-click as a mouse press would give.
    const TShortCut shortCut = ::ShortCut(Key, Shift);
    for (int i = 0; i < column->EditButtons()->Count(); ++i) {
        const TEditButtonEh* button = column->EditButtons()->ItemAt(i);
        TEditButtonControlEh* control = ButtonControl(i + 1);
        if (button->ShortCut() == 0 || button->ShortCut() != shortCut || control == nullptr)
            continue;
        bool autoRepeat = false;
        bool handled = false;
        HandleEditButtonDown(control, true, autoRepeat, handled);
        HandleEditButtonClick(control);
        return true;
    }
    return false;
}

void TDBGridInplaceEdit::StepValue(bool LowerHalf)
{
    TColumnEh* column = FocusedColumn();
    if (column == nullptr || !column->CanEditCell(true))
        return;
    TCustomDBGridEh* grid = OwnerGrid();
    // A text typed before the press is written first, so the step starts from it.
    if (CellText() != column->ComputeEditorText()) {
        grid->SetEditedText(CellText());
        grid->StoreEditorTextInField();
    }
    // For example, an increment of 1 pressed on the lower half gives -1. Text cells take the step
    // as it is, and all other cell kinds take it negated.
    const double step = LowerHalf ? -column->Increment() : column->Increment();
    column->StepCellValue(column->ClassifyCellKind() == TColumnCellKindEh::cckText ? step : -step);
    ShowEditedText(column->ComputeEditorText());
    SelectAll();
}

// With DblClickNextVal a double click steps the cell to its next value (with Shift, the one before).
void TDBGridInplaceEdit::DblClick()
{
    // The base double click runs first, whether or not the value then steps.
    TInplaceEdit::DblClick();
    TColumnEh* column = FocusedColumn();
    if (column == nullptr || !column->DblClickNextVal() || !column->CanEditCell(true))
        return;
    // Shift held down makes the step -1.
    column->StepCellValue(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    ShowEditedText(column->ComputeEditorText());
    SelectAll();
}

// --- Painting -----------------------------------------------------------------------------------

void TDBGridInplaceEdit::PaintWindow(HDC DC)
{
    FCanvas->BeginPaint(DC);
    // The required mark is drawn before the image.
    PaintRequiredMark(FCanvas.get());
    PaintImage(FCanvas.get());
    FCanvas->EndPaint();
}

void TDBGridInplaceEdit::PaintImage(TCanvas* Canvas)
{
    const TColumnEh* column = FocusedColumn();
    // Nothing is drawn while hidden, without a column or image list, or when no image index was
    // found.
    if (!IsWindowShown() || column == nullptr || column->ImageList() == nullptr || FImageIndex < 0)
        return;
    TImageList* images = column->ImageList();
    // The text's background first: the image is drawn over the edit's own painting.
    const TRect area = Rect(2, 0, images->Width() + 2, Height());
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(area);
    DrawGraphicClipped(images, Canvas, TAlignment::taCenter, 0, FImageIndex, area);
}

void TDBGridInplaceEdit::RefreshImageIndex()
{
    TColumnEh* column = FocusedColumn();
    int index = -1;
    if (column != nullptr && column->ImageList() != nullptr) {
        const TField* field = column->Field();
        // With a pick list, the index is the edit text's position in that list. Otherwise a
        // numeric field's value is used, with -1 when it has none.
        if (column->PickList()->Count() > 0)
            index = LocateInStrings(column->PickList(), EditText(), false);
        else if (field != nullptr && IsNumericFieldType(field->DataType()))
            index = FieldValueAsInt32(field, -1);
        // -1 falls back to the column's index for values not in its key list.
        if (index == -1)
            index = column->NotInKeyListIndex();
    }
    // The editor repaints only when the index changes.
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    Invalidate();
}

void TDBGridInplaceEdit::PaintRequiredMark(TCanvas* Canvas)
{
    const TColumnEh* column = FocusedColumn();
    const TCustomDBGridEh* grid = OwnerGrid();
    if (column == nullptr || !column->HighlightRequired() || grid == nullptr || !grid->DataLink()->Active())
        return;
    const TField* field = column->Field();
    const TDataSetState state = grid->DataLink()->DataSet()->State();
    // A mark is due while editing or inserting a required field that is still null. The column's
    // handler may then turn it on or off.
    bool due = field != nullptr && (state == TDataSetState::dsEdit || state == TDataSetState::dsInsert) &&
               field->Required() && field->IsNull();
    if (column->OnCheckDrawRequiredState)
        column->OnCheckDrawRequiredState(this, Text(), due);
    if (!due)
        return;
    const TRect text = ComputeTextRect();
    Canvas->Pen()->SetColor(clRed);
    Canvas->Pen()->SetStyle(TPenStyle::psDot);
    Canvas->Pen()->SetWidth(1);
    // A dotted red line runs along the bottom pixel row, under the text area and inset from both
    // ends.
    Canvas->MoveTo(text.Left + 2, ClientHeight() - 1);
    Canvas->LineTo(text.Right - 3, ClientHeight() - 1);
}
