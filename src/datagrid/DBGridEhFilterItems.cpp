// The filter drop-down: its shared item objects (line, sort, commands, values with check
// boxes), the centre's filling of the list, and the grid's filling, title drop-down and
// performing of the chosen item.
#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhCenter.h"
#include "datagrid/DBGridEhDraw.h"
#include "datagrid/DBGridEhFilterRow.h"

#include "controls/ToolCtrlsEhDraw.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/PlatformMetrics.h"

#include <array>
#include <memory>

namespace {

// One object of each item kind, shared by every filter list; each list line points at one of these
// members rather than owning an item, and the line index passed to each method tells the shared
// item which line it serves.
struct TFilterPopupItems {
    TPopupListboxItemEhLine Line;
    // Marker 1 orders ascending and shows image 3; marker 2 orders descending and shows image 4.
    TPopupListboxItemEhSort SortDown{1};
    TPopupListboxItemEhSort SortUp{2};
    // FilterCommandItem indexes this array by the command's numeric value, so each entry's
    // position must equal its command's value.
    std::array<TPopupListboxItemEhSpec, 6> Commands{
        TPopupListboxItemEhSpec(TFilterCommandEh::fcmClearAllEh), TPopupListboxItemEhSpec(TFilterCommandEh::fcmAllEh),
        TPopupListboxItemEhSpec(TFilterCommandEh::fcmEmptyEh), TPopupListboxItemEhSpec(TFilterCommandEh::fcmNotEmptyEh),
        TPopupListboxItemEhSpec(TFilterCommandEh::fcmCustomEh), TPopupListboxItemEhSpec(TFilterCommandEh::fcmApplyEh)};
    // A single value item serves every value line; it reads and toggles the filter's mark at the
    // line index it is given.
    TPopupListboxItemEhData Value;
};

// Created on first use by Items() or by MakeFilterPopupItems, and destroyed by
// FreeFilterPopupItems; lines still pointing into it after a reset point at freed members.
std::unique_ptr<TFilterPopupItems> PopupItems;

// Creates the shared items lazily, so the accessors below work without an explicit
// MakeFilterPopupItems call.
TFilterPopupItems& Items()
{
    if (!PopupItems)
        MakeFilterPopupItems();
    return *PopupItems;
}

int CheckBoxWidth() { return DefaultCheckBoxSize().cx; }

// The check-box-wide box at the left of an item and the rest for its text.
TRect BoxOf(const TRect& Rect) { return TRect{Rect.Left, Rect.Top, Rect.Left + CheckBoxWidth() + 4, Rect.Bottom}; }

// Fills and draws only the part right of the check-box column, with the text 1 pixel in; it uses
// the brush colour already set, so callers pick the text background before calling.
void PaintItemText(TPopupListboxEh* ListBox, int Index, const TRect& Rect)
{
    TCanvas* canvas = ListBox->Canvas();
    TRect text = Rect;
    text.Left = BoxOf(Rect).Right;
    canvas->FillRect(text);
    canvas->TextRect(text, text.Left + 1, text.Top, ListBox->ItemText(Index));
}

// The column's filter, or nullptr when the list's owner yields no column; every value-item method
// then does nothing.
TSTColumnFilterEh* ListFilter(TPopupListboxEh* ListBox)
{
    TColumnEh* column = TDBGridFilterPopupListboxItemEh::ListColumn(ListBox);
    return column != nullptr ? column->STFilter() : nullptr;
}

// When the list has source items, line indexes refer to those, not to the shown items.
TStrings* ListItems(TPopupListboxEh* ListBox)
{
    return ListBox->SourceItems() != nullptr ? ListBox->SourceItems() : ListBox->Items();
}

// The item behind the list's line Index; nullptr past the lines or where a line has none.
TPopupListboxItemEh* ListItemAt(TPopupListboxEh* ListBox, int Index)
{
    TStrings* items = ListItems(ListBox);
    // dynamic_cast gives nullptr for a line whose object is not a list item, so callers skip such
    // lines.
    return Index >= 0 && Index < items->Count() ? dynamic_cast<TPopupListboxItemEh*>(items->Objects(Index)) : nullptr;
}

}  // namespace

// --- Shared items -------------------------------------------------------------------------------

void MakeFilterPopupItems() { PopupItems = std::make_unique<TFilterPopupItems>(); }
void FreeFilterPopupItems() { PopupItems.reset(); }
TPopupListboxItemEhLine* FilterLineItem() { return &Items().Line; }
// Any marker other than 1 gets the descending item.
TPopupListboxItemEhSort* FilterSortItem(int Marker) { return Marker == 1 ? &Items().SortDown : &Items().SortUp; }
TPopupListboxItemEhSpec* FilterCommandItem(TFilterCommandEh Command)
{
    // at() throws std::out_of_range for a command value of 6 or more rather than reading past the
    // array.
    return &Items().Commands.at(static_cast<std::size_t>(Command));
}
TPopupListboxItemEhData* FilterValueItem() { return &Items().Value; }

// One routine shared by all grids, empty until assigned; the Custom command tests it before
// calling it.
TShowSimpleFilterDialogEh& ShowSimpleFilterDialog()
{
    static TShowSimpleFilterDialogEh routine;
    return routine;
}

// Captions for the command lines; a value outside the enumeration gets an empty caption.
String FilterCommandCaption(TFilterCommandEh Command)
{
    switch (Command) {
    case TFilterCommandEh::fcmClearAllEh: return QStringLiteral("(取消过滤)");
    case TFilterCommandEh::fcmAllEh: return QStringLiteral("(全部)");
    case TFilterCommandEh::fcmEmptyEh: return QStringLiteral("(空)");
    case TFilterCommandEh::fcmNotEmptyEh: return QStringLiteral("(非空)");
    case TFilterCommandEh::fcmCustomEh: return QStringLiteral("(Custom...)");
    case TFilterCommandEh::fcmApplyEh: return QStringLiteral("(Apply filter)");
    }
    return {};
}

// The column comes from the list's owner: the grid's title filter column or the in-place filter
// editor's column. Any other owner yields nullptr, which makes every item's Execute return at
// once.
TColumnEh* TDBGridFilterPopupListboxItemEh::ListColumn(TPopupListboxEh* ListBox)
{
    if (auto* grid = dynamic_cast<TCustomDBGridEh*>(ListBox->Owner()))
        return grid->TitleFilterColumn();
    if (auto* editor = dynamic_cast<TInplaceFilterEditEh*>(ListBox->Owner()))
        return editor->Column();
    return nullptr;
}

// --- Line ---------------------------------------------------------------------------------------

bool TPopupListboxItemEhLine::DrawsFocusRect(TPopupListboxEh*, int) { return false; }

// Draws a silver rule across the vertical middle, e.g. Top 20 and Bottom 30 put it at y 25.
void TPopupListboxItemEhLine::PaintItem(TPopupListboxEh* ListBox, int, TOwnerDrawState, const TRect& Rect)
{
    TCanvas* canvas = ListBox->Canvas();
    canvas->Brush()->SetColor(ListBox->Color());
    canvas->FillRect(Rect);
    canvas->Pen()->SetColor(clSilver);
    const int middle = (Rect.Top + Rect.Bottom) / 2;
    canvas->MoveTo(Rect.Left, middle);
    canvas->LineTo(Rect.Right, middle);
}

// The separator neither closes the list nor acts, so selecting it is inert.
bool TPopupListboxItemEhLine::ClosesListOnSelect(TPopupListboxEh*, int) { return false; }
void TPopupListboxItemEhLine::Execute(TPopupListboxEh*, int) {}

// --- Sort ---------------------------------------------------------------------------------------

bool TPopupListboxItemEhSort::DrawsFocusRect(TPopupListboxEh*, int) { return false; }

void TPopupListboxItemEhSort::PaintItem(TPopupListboxEh* ListBox, int Index, TOwnerDrawState, const TRect& Rect)
{
    TCanvas* canvas = ListBox->Canvas();
    const TRect box = BoxOf(Rect);
    canvas->FillRect(box);
    // Image 3 for marker 1, image 4 otherwise, centred in the check-box column.
    DrawGraphicClipped(GridSortMarkerImages(), canvas, TAlignment::taCenter, 0, FMarker == 1 ? 3 : 4, box);
    PaintItemText(ListBox, Index, Rect);
}

// Sorts either a grouping level or the column's title; the two are exclusive, and only the title
// path raises the sort-marking change.
void TPopupListboxItemEhSort::Execute(TPopupListboxEh* ListBox, int)
{
    TColumnEh* column = ListColumn(ListBox);
    if (column == nullptr)
        return;
    TCustomDBGridEh* grid = column->OwningGrid();
    // A grouped column's list, opened from its box in the group panel, orders the level.
    if (TDBGridEhDataGroupLevelEh* level = grid != nullptr ? grid->GroupLevelOfColumn(column) : nullptr) {
        // Marker 1 means ascending for a level, matching the down marker used for titles below.
        level->SetSortOrder(FMarker == 1 ? TSortOrderEh::soAscEh : TSortOrderEh::soDescEh);
        return;
    }
    column->Title()->SetSortMarker(FMarker == 1 ? TSortMarkerEh::smDownEh : TSortMarkerEh::smUpEh);
    if (grid != nullptr)
        grid->RaiseSortMarkingChanged();
}

// --- Commands -----------------------------------------------------------------------------------

bool TPopupListboxItemEhSpec::DrawsFocusRect(TPopupListboxEh*, int) { return false; }

// The brush arrives in the selection colour; the box is filled in the list colour so it is never
// highlighted, and the text gets the selection colour only when the line is selected.
void TPopupListboxItemEhSpec::PaintItem(TPopupListboxEh* ListBox, int Index, TOwnerDrawState State, const TRect& Rect)
{
    TCanvas* canvas = ListBox->Canvas();
    const TColor selected = canvas->Brush()->Color();
    canvas->Brush()->SetColor(ListBox->Color());
    canvas->FillRect(BoxOf(Rect));
    canvas->Brush()->SetColor(State.Contains(odSelected) ? selected : ListBox->Color());
    PaintItemText(ListBox, Index, Rect);
}

// Each command sets the column's expression or clears every filter, then the common test at the
// end decides whether the grid applies the filter row now.
void TPopupListboxItemEhSpec::Execute(TPopupListboxEh* ListBox, int)
{
    TColumnEh* column = ListColumn(ListBox);
    TCustomDBGridEh* grid = column != nullptr ? column->OwningGrid() : nullptr;
    if (grid == nullptr)
        return;
    TSTColumnFilterEh* filter = column->STFilter();
    switch (FCommand) {
    case TFilterCommandEh::fcmClearAllEh:
        // Clearing applies once: the application below is the only one.
        grid->ClearAllColumnFilters();
        break;
    // An empty expression removes this column's condition, showing all values.
    case TFilterCommandEh::fcmAllEh: filter->ApplyExpressionText(String()); break;
    case TFilterCommandEh::fcmEmptyEh: filter->ApplyExpressionText(QStringLiteral("=Null")); break;
    case TFilterCommandEh::fcmNotEmptyEh: filter->ApplyExpressionText(QStringLiteral("<>Null")); break;
    // Custom returns early, so it skips the common application below; it applies only when the
    // dialog exists, reports true and instant apply is on.
    case TFilterCommandEh::fcmCustomEh:
        grid->StoreFilterEditorText();
        if (ShowSimpleFilterDialog() && ShowSimpleFilterDialog()(column) && grid->STFilter()->InstantApply())
            grid->ApplyFilterRow();
        return;
    // Apply changes nothing itself; it only reaches the forced application below.
    case TFilterCommandEh::fcmApplyEh: break;
    }
    const TDBGridEhCenter* center = grid->Center();
    // Clear all and Apply always apply; the value commands apply only with instant apply or when
    // the centre applies on change.
    if (FCommand == TFilterCommandEh::fcmClearAllEh || FCommand == TFilterCommandEh::fcmApplyEh ||
        grid->STFilter()->InstantApply() || (center != nullptr && center->FilterEditApplyOnChange() != 0))
        grid->ApplyFilterRow();
}

// --- Values -------------------------------------------------------------------------------------

bool TPopupListboxItemEhData::DrawsFocusRect(TPopupListboxEh*, int) { return false; }

// A line is checked only when its mark is 1; an index past the marks vector draws unchecked. The
// hot look is suppressed while the list holds the mouse capture.
void TPopupListboxItemEhData::PaintItem(TPopupListboxEh* ListBox, int Index, TOwnerDrawState, const TRect& Rect)
{
    TSTColumnFilterEh* filter = ListFilter(ListBox);
    const bool checked = filter != nullptr && Index < static_cast<int>(filter->Marks().size()) &&
                         filter->Marks()[static_cast<std::size_t>(Index)] == 1;
    const bool pressed = filter != nullptr && filter->PressedItem() == Index;
    const bool hot = ListBox->HotItem() == Index && GetCaptureControl() != ListBox;
    TCanvas* canvas = ListBox->Canvas();
    // The incoming brush colour is saved so the text keeps the selection highlight while the box
    // is painted in the list colour.
    const TColor text = canvas->Brush()->Color();
    const TRect box = BoxOf(Rect);
    canvas->Brush()->SetColor(ListBox->Color());
    canvas->FillRect(box);
    const TSize size = DefaultCheckBoxSize();
    // Centres the face vertically, e.g. a 20-pixel box and a 13-pixel face give top = box.Top + 3,
    // and indents it 2 pixels.
    const int top = box.Top + (box.Height() - size.cy) / 2;
    const TRect face{box.Left + 2, top, box.Left + 2 + size.cx, top + size.cy};
    PaintCheckBoxFace(canvas, face, checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked, hot, pressed,
                      true, true);
    canvas->Brush()->SetColor(text);
    PaintItemText(ListBox, Index, Rect);
}

// Only the left button arms a press; the line is repainted so its check box shows pressed.
void TPopupListboxItemEhData::ItemMouseDown(TPopupListboxEh* ListBox, int Index, TMouseButton Button, TShiftState,
                                            TPoint)
{
    TSTColumnFilterEh* filter = ListFilter(ListBox);
    if (filter == nullptr || Button != TMouseButton::mbLeft)
        return;
    filter->SetPressedItem(Index);
    ListBox->InvalidateItem(Index);
}

// Moving onto another line cancels the press: the old line is repainted and the pressed index
// reset to -1.
void TPopupListboxItemEhData::ItemMouseMove(TPopupListboxEh* ListBox, int Index, TShiftState, TPoint)
{
    TSTColumnFilterEh* filter = ListFilter(ListBox);
    if (filter == nullptr || filter->PressedItem() < 0 || filter->PressedItem() == Index)
        return;
    ListBox->InvalidateItem(filter->PressedItem());
    filter->SetPressedItem(-1);
}

// The list never closes from a click here. A toggle happens only when the button is released on
// the line that was pressed; KeepMarks lets several lines stay checked at once.
void TPopupListboxItemEhData::ItemMouseUp(TPopupListboxEh* ListBox, int Index, bool& CloseList, TMouseButton,
                                          TShiftState, TPoint)
{
    CloseList = false;
    TSTColumnFilterEh* filter = ListFilter(ListBox);
    if (filter == nullptr || filter->PressedItem() != Index)
        return;
    filter->SetPressedItem(-1);
    filter->SetKeepMarks(true);
    Execute(ListBox, Index);
    filter->SetKeepMarks(false);
    ListBox->SetItemIndex(Index);
}

bool TPopupListboxItemEhData::ClosesListOnSelect(TPopupListboxEh*, int) { return false; }

// Toggles the line's mark and hands every line to the filter. Without KeepMarks all marks are
// cleared first, so the clicked line always ends checked, e.g. marks {1,0,1} and Index 2 give
// {0,0,1}; with KeepMarks the same call gives {1,0,0}.
void TPopupListboxItemEhData::Execute(TPopupListboxEh* ListBox, int Index)
{
    TSTColumnFilterEh* filter = ListFilter(ListBox);
    TStrings* items = ListItems(ListBox);
    if (filter == nullptr || Index < 0 || Index >= items->Count())
        return;
    std::vector<std::uint8_t>& marks = filter->Marks();
    // Grows or shrinks marks to the line count, new entries unchecked, so the index below is in
    // range.
    marks.resize(static_cast<std::size_t>(items->Count()), 0);
    filter->SetExecuting(true);
    // Executing stays set for the whole call and is cleared by the destructor even on an
    // exception; CloseFilterDropDown refuses to act while it is set.
    struct TDone {
        TSTColumnFilterEh* Filter;
        ~TDone() { Filter->SetExecuting(false); }
    } done{filter};
    if (!filter->KeepMarks())
        std::fill(marks.begin(), marks.end(), 0);
    std::uint8_t& mark = marks[static_cast<std::size_t>(Index)];
    mark = mark == 1 ? 0 : 1;
    ListBox->Invalidate();
    filter->ApplyCheckedItems(items);
}

// --- The centre's filling -----------------------------------------------------------------------

void TDBGridEhCenter::FillFilterSpecialItems(TCustomDBGridEh* Grid, TColumnEh* Column, TStrings* Items)
{
    // EndUpdate runs from the destructor on every exit, keeping BeginUpdate and EndUpdate paired.
    Items->BeginUpdate();
    struct TEnd {
        TStrings* Items;
        ~TEnd() { Items->EndUpdate(); }
    } end{Items};
    // Sort lines appear only with automatic sort marking and a title button; descending is listed
    // first, then ascending, then a separator.
    if (Grid->OptionsEh().Contains(dghAutoSortMarking) && Column->Title()->TitleButton()) {
        Items->AddObject(QStringLiteral("(降序)"), FilterSortItem(2));
        Items->AddObject(QStringLiteral("(升序)"), FilterSortItem(1));
        Items->AddObject(QStringLiteral("-"), FilterLineItem());
    }
    const auto add = [Items](TFilterCommandEh Command) {
        Items->AddObject(FilterCommandCaption(Command), FilterCommandItem(Command));
    };
    // Apply is offered only without instant apply, since with it each change applies by itself.
    add(TFilterCommandEh::fcmClearAllEh);
    if (!Grid->STFilter()->InstantApply())
        add(TFilterCommandEh::fcmApplyEh);
    add(TFilterCommandEh::fcmCustomEh);
    add(TFilterCommandEh::fcmAllEh);
    add(TFilterCommandEh::fcmNotEmptyEh);
    add(TFilterCommandEh::fcmEmptyEh);
}

namespace {

// The dataset filter of every column's condition but Column's own, which is switched off for
// the moment, so its list offers what the other conditions leave.
String OtherColumnsFilterText(TCustomDBGridEh* Grid, TColumnEh* Column)
{
    // The column's Operator1 and Relation are set to fcNone while the text is built and restored
    // by the destructor afterwards, even if building throws; the returned text is built before the
    // restore.
    TSTFilterExpressionEh& expr = Column->STFilter()->Expression();
    struct TRestore {
        TSTFilterExpressionEh& Expr;
        TSTFilterCompareKindEh Operator1 = Expr.Operator1;
        TSTFilterCompareKindEh Relation = Expr.Relation;
        ~TRestore()
        {
            Expr.Operator1 = Operator1;
            Expr.Relation = Relation;
        }
    } restore{expr};
    expr.Operator1 = TSTFilterCompareKindEh::fcNone;
    expr.Relation = TSTFilterCompareKindEh::fcNone;
    return BuildGridFilterText(Grid, DatasetFilterConditionText, {}, true, false);
}

}  // namespace

void TDBGridEhCenter::FillFilterValueList(TCustomDBGridEh* Grid, TColumnEh* Column, TStrings* Items)
{
    DefaultFillFilterValueList(Grid, Column, Items);
}

void TDBGridEhCenter::DefaultFillFilterValueList(TCustomDBGridEh* Grid, TColumnEh* Column, TStrings* Items)
{
    // A column without a value list adds no value lines, leaving only the command lines.
    const auto list = Column->FilterValueList();
    if (list == nullptr)
        return;
    list->SetFilter(Grid != nullptr ? OtherColumnsFilterText(Grid, Column) : String());
    TStrings* values = list->GetValues();
    // Values are shown through the pick list only when both lists exist, e.g. keys {"1","2"} and
    // picks {"Yes","No"} show value "2" as "No"; a value not in the keys, or whose key index has
    // no pick, is shown unchanged.
    const bool recode = Column->HasKeyList() && Column->HasPickList();
    TStrings* keys = recode ? Column->KeyList() : nullptr;
    TStrings* picks = recode ? Column->PickList() : nullptr;
    Items->BeginUpdate();
    for (int i = 0; i < values->Count(); ++i) {
        String text = values->Strings(i);
        if (recode) {
            const int key = keys->IndexOf(text);
            if (key >= 0 && key < picks->Count())
                text = picks->Strings(key);
        }
        Items->AddObject(text, FilterValueItem());
    }
    Items->EndUpdate();
}

// --- The grid's filling and title drop-down -------------------------------------------------------

void TCustomDBGridEh::FillFilterList(TSTColumnFilterEh* Filter, TStrings* Items, int& Width, TPopupListboxEh* List)
{
    // Handlers are tried in order grid, column, centre; the first to set processed stops the rest.
    // If none does, the centre adds the command lines and then the value lines.
    TColumnEh* column = Filter->Column();
    bool processed = false;
    if (OnFillSTFilterListValues)
        OnFillSTFilterListValues(this, column, Items, processed);
    if (!processed && column->OnFillSTFilterListValues)
        column->OnFillSTFilterListValues(this, column, Items, processed);
    if (!processed && Center() != nullptr && Center()->OnFillSTFilterListValues)
        Center()->OnFillSTFilterListValues(this, column, Items, processed);
    if (!processed && Center() != nullptr) {
        Center()->FillFilterSpecialItems(this, column, Items);
        Center()->FillFilterValueList(this, column, Items);
    }
    // Text is measured with the list's canvas and font when a list is given, otherwise the grid's.
    TCanvas* canvas = List != nullptr ? List->Canvas() : Canvas();
    canvas->Font()->Assign(List != nullptr ? List->Font() : Font());
    // Room beside the text for the check box, a vertical scroll bar and margins, e.g. a 13-pixel
    // box and 17-pixel bar give 38 extra pixels.
    const int extra = CheckBoxWidth() + GetSystemMetrics(SM_CXVSCROLL) + 2 * 2 + 4;
    for (int i = 0; i < Items->Count(); ++i) {
        TObject* item = Items->Objects(i);
        // Lines a handler added without an object become value lines; only command lines widen
        // Width, and Width only grows from the caller's value.
        if (item == nullptr)
            Items->SetObjects(i, FilterValueItem());
        else if (dynamic_cast<TPopupListboxItemEhSpec*>(item) != nullptr)
            Width = std::max(Width, canvas->TextWidth(Items->Strings(i)) + extra);
    }
    // Clears any press and leaves one unchecked mark per line, ready for the marks to be set from
    // the current expression.
    Filter->SetPressedItem(-1);
    Filter->Marks().assign(static_cast<std::size_t>(Items->Count()), 0);
}

bool TCustomDBGridEh::TitleFilterListShown() const { return FTitleFilterList != nullptr && FTitleFilterList->Visible(); }

void TCustomDBGridEh::DropDownTitleFilter(TColumnEh* Column)
{
    // The cell used is the column's last title row.
    DropDownTitleFilter(Column, CellPixelRect(DataColToGridCol(Column->Index()), TitleRowsShown() - 1));
}

void TCustomDBGridEh::DropDownTitleFilter(TColumnEh* Column, const TRect& CellRect)
{
    // An open list is closed without performing its selection before it is refilled for the new
    // column.
    if (TitleFilterListShown())
        CloseFilterDropDown(false);
    ShowTitleFilterList(Column, CellRect);
}

void TCustomDBGridEh::ShowTitleFilterList(TColumnEh* Column, const TRect& CellRect)
{
    // The list is created once and reused; its mouse and key events are routed back to the grid.
    if (FTitleFilterList == nullptr) {
        FTitleFilterList = new TPopupListboxEh(this);
        FTitleFilterList->SetVisible(false);
        FTitleFilterList->SetCtl3D(true);
        FTitleFilterList->SetParent(this);
        FTitleFilterList->SetUseItemObjects(true);
        FTitleFilterList->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
            TitleFilterListMouseUp(Button, Shift, X, Y);
        };
        FTitleFilterList->OnKeyPress = [this](TObject*, Char& Key) { TitleFilterListKeyPress(Key); };
    }
    FTitleFilterColumn = Column;
    FTitleFilterRect = CellRect;
    TSTColumnFilterEh* filter = Column->STFilter();
    TStrings* items = FTitleFilterList->Items();
    items->Clear();
    int width = 0;
    FillFilterList(filter, items, width, FTitleFilterList);
    // Checks the lines the column's current expression selects, after FillFilterList left all
    // marks zero.
    filter->MarkItemsFromExpression(items);
    FTitleFilterList->SetColor(Color());
    FTitleFilterList->SetFont(Font());
    // The list is as wide as the widest of the cell, the measured command text and the filter's
    // stored width.
    FTitleFilterList->SetWidth(std::max({CellRect.Width(), width, filter->DropDownWidth()}));
    // Rows are the stored row count capped by the line count and never below 1, e.g. 8 rows and 5
    // lines give 5, no lines give 1.
    FTitleFilterList->SetHeightByRows(std::max(1, std::min(filter->DropDownRows(), items->Count())));
    const TPoint topLeft = ClientToScreen(Point(CellRect.Left, CellRect.Top));
    const TRect screenRect{topLeft.X, topLeft.Y, topLeft.X + CellRect.Width(), topLeft.Y + CellRect.Height()};
    // The cell is converted to screen coordinates and the list is placed against it, left-aligned.
    const TPoint at = PlaceDropDownAtRect(screenRect, FTitleFilterList, TDropDownAlign::daLeft);
    FTitleFilterList->SetBounds(at.X, at.Y, FTitleFilterList->Width(), FTitleFilterList->Height());
    FTitleFilterList->SizeGrip()->ShowGrip(true);
    FTitleFilterList->Show();
    // Cleared after showing, so only a later resize by the user sets it; closing then stores the
    // new rows and width.
    FTitleFilterList->SetUserSized(false);
}

void TCustomDBGridEh::CloseFilterDropDown(bool Accept)
{
    // Nothing happens while a value line is executing, so a close triggered during Execute leaves
    // the list open.
    if (!TitleFilterListShown() || FTitleFilterColumn == nullptr)
        return;
    TSTColumnFilterEh* filter = FTitleFilterColumn->STFilter();
    if (filter->Executing())
        return;
    if (GetCaptureControl() == FTitleFilterList)
        ReleaseCapture();
    // Focus is read before hiding, because hiding can move it; the grid takes focus back only if
    // the list had it.
    const bool hadFocus = FTitleFilterList->Focused();
    FTitleFilterList->Hide();
    if (FTitleFilterList->UserSized()) {
        filter->SetDropDownRows(FTitleFilterList->RowCount());
        filter->SetDropDownWidth(FTitleFilterList->Width());
    }
    if (hadFocus && CanFocus())
        SetFocus();
    // Title rows and the group panel are repainted so the drop-down button drawn there leaves its
    // pressed look.
    FTitleFilterRect = TRect();
    InvalidateTitleRows();
    // A group panel box shows the list's button too.
    InvalidateGroupPanel();
    // The selection is performed after hiding, without KeepMarks, so a value line becomes the only
    // checked one.
    if (Accept)
        PerformFilterListItem(FTitleFilterList, filter, false);
}

// Executes the item behind the selected line; no selection (index -1) or a line without an item
// does nothing.
void TCustomDBGridEh::PerformFilterListItem(TPopupListboxEh* List, TSTColumnFilterEh* Filter, bool KeepMarks)
{
    const int index = List->ItemIndex();
    TPopupListboxItemEh* item = ListItemAt(List, index);
    if (item == nullptr)
        return;
    // KeepMarks is set only for the duration of Execute and then cleared.
    Filter->SetKeepMarks(KeepMarks);
    item->Execute(List, index);
    Filter->SetKeepMarks(false);
    List->InvalidateItem(index);
}

// Space performs items that close the list through the accepting close, and performs others in
// place with marks kept, so Space toggles one value line without unchecking the rest.
void TCustomDBGridEh::PressFilterListSpace(TPopupListboxEh* List, TSTColumnFilterEh* Filter,
                                           const std::function<void()>& CloseAccepting)
{
    const int index = List->ItemIndex();
    TPopupListboxItemEh* item = ListItemAt(List, index);
    if (item == nullptr)
        return;
    if (item->ClosesListOnSelect(List, index))
        CloseAccepting();
    else
        PerformFilterListItem(List, Filter, true);
}

void TCustomDBGridEh::TitleFilterListMouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    // Only a left-button release when the list reports it should close acts; releasing outside the
    // client area closes without performing the selection.
    if (Button != TMouseButton::mbLeft || !FTitleFilterList->CloseList())
        return;
    CloseFilterDropDown(FTitleFilterList->ClientRect().Contains(Point(X, Y)));
}

// Escape closes without performing, Enter closes performing the selection, Space acts as above;
// each handled key is replaced by an empty character so it goes no further.
void TCustomDBGridEh::TitleFilterListKeyPress(Char& Key)
{
    if (FTitleFilterColumn == nullptr)
        return;
    if (Key == Char(27)) {
        CloseFilterDropDown(false);
        Key = Char();
    } else if (Key == Char(13)) {
        CloseFilterDropDown(true);
        Key = Char();
    } else if (Key == Char(' ')) {
        PressFilterListSpace(FTitleFilterList, FTitleFilterColumn->STFilter(), [this] { CloseFilterDropDown(true); });
        Key = Char();
    }
}
