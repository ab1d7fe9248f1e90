// The filter row under the titles: the grid-wide settings, which columns have a filter cell,
// activating and leaving the row, placing and loading its editor, painting a filter cell, and
// applying all column conditions.
#include "datagrid/DBGridEh.h"
#include "datagrid/DBGridEhCenter.h"
#include "datagrid/DBGridEhDraw.h"
#include "datagrid/DBGridEhFilterRow.h"
#include "datagrid/DBGridEhStyle.h"

#include "platform/data/DataSet.h"

// --- Grid-wide settings -------------------------------------------------------------------------

void TSTDBGridEhFilter::Assign(TPersistent* Source)
{
    // Assign copies only from another grid filter setting and leaves anything else to the base
    // class. Visibility goes through SetVisible, so hiding leaves an active filter row and
    // rebuilds the layout, while FLocal is copied with no side effects.
    auto* source = dynamic_cast<TSTDBGridEhFilter*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    SetVisible(source->FVisible);
    FLocal = source->FLocal;
}

TPersistent* TSTDBGridEhFilter::GetOwner() { return FGrid; }

void TSTDBGridEhFilter::SetLocation(TSTFilterLocationEh Value)
{
    // An unchanged value returns early, which avoids needlessly leaving the filter row and
    // rebuilding the layout.
    if (Value == FLocation)
        return;
    FLocation = Value;
    // An editor placed for the old location would be in the wrong place, so the row is left before
    // the layout rebuilds with its new row count.
    FGrid->DeactivateFilterRow();
    FGrid->NotifyLayoutChanged();
}

void TSTDBGridEhFilter::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    // Showing the row leaves it inactive, so only hiding has an editor to close. Both directions
    // change the rows above the data, so both rebuild the layout.
    if (!Value)
        FGrid->DeactivateFilterRow();
    FGrid->NotifyLayoutChanged();
}

void TCustomDBGridEh::SetSTFilter(TSTDBGridEhFilter* Value) { FSTFilter->Assign(Value); }

// --- Filter cells -------------------------------------------------------------------------------

bool TCustomDBGridEh::FilterRowUnderTitles() const
{
    return FSTFilter->Visible() && FSTFilter->Location() == TSTFilterLocationEh::stflUnderTitleFilterEh;
}

bool TCustomDBGridEh::FilterRowInTitles() const
{
    return FSTFilter->Visible() && FSTFilter->Location() == TSTFilterLocationEh::stflInTitleFilterEh;
}

// Only the row under the titles adds a fixed row. The in-title location uses the title cells'
// buttons and adds none.
int TCustomDBGridEh::FilterRowInTitleArea() { return FilterRowUnderTitles() ? 1 : 0; }

bool TCustomDBGridEh::ColumnHasFilterCell(int Index) const
{
    // An out-of-range index gives false. This includes -1, the value FFilterColumn holds when no
    // cell is active, so callers may pass FFilterColumn unchecked.
    if (Index < 0 || Index >= Columns()->Count())
        return false;
    const TColumnEh* column = Columns()->ColumnAt(Index);
    return column->Visible() && column->STFilter()->Visible();
}

String TCustomDBGridEh::FilterCellText(int Index) const
{
    return ColumnHasFilterCell(Index) ? Columns()->ColumnAt(Index)->STFilter()->TypedText() : String();
}

bool TCustomDBGridEh::IsFilterRowPoint(int, int ARow, TPoint)
{
    // The filter row is the last row above the data. For example, with a title row and the filter
    // row, RowsAboveData is 2 and the filter row is row 1. The column and the point are not looked
    // at.
    return FilterRowInTitleArea() > 0 && ARow == RowsAboveData() - 1;
}

void TCustomDBGridEh::SetFilterRowActive(bool Value)
{
    if (Value == FFilterRowActive)
        return;
    FFilterRowActive = Value;
    // The filter cells paint differently while the row is active, so the title rows repaint on
    // every change.
    InvalidateTitleRows();
}

// --- Activating and leaving ---------------------------------------------------------------------

void TCustomDBGridEh::ActivateFilterCell(int Index)
{
    if (!FilterRowUnderTitles() || !ColumnHasFilterCell(Index))
        return;
    // A pending record edit is ended before the focus moves into the filter row.
    if (DataLink()->Active())
        DataLink()->DataSet()->CheckBrowseMode();
    // The editor is made once, on the first activation, and reused afterwards. Its blue font and
    // its background mixed from the window and fixed colours match PaintFilterCell, so the editor
    // blends into the painted cell.
    if (FFilterEditor == nullptr) {
        FFilterEditor = CreateFilterEditorObject();
        FFilterEditor->SetVisible(false);
        FFilterEditor->SetParent(this);
        FFilterEditor->SetInplaceEditHolder(this);
        FFilterEditor->Font()->Assign(Font());
        FFilterEditor->Font()->SetColor(clBlue);
        FFilterEditor->SetColor(MixColors(clWindow, FixedColor(), 8));
        FFilterEditor->SetFlat(Flat());
        FFilterEditor->OnKeyPress = [this](TObject* Sender, Char& Key) { FilterEditKeyPress(Sender, Key); };
    }
    // Hiding commits the old column's text and repaints the old cell, because HideFilterEditor
    // still reads the old FFilterColumn. This is why it must run before FFilterColumn changes.
    if (FFilterEditor->Visible() && FFilterColumn != Index)
        HideFilterEditor();
    FFilterColumn = Index;
    SetFilterRowActive(true);
    // The grid's cell editor closes so that only one editor shows at a time.
    ChangeEditorMode(false);
    const int gridCol = DataColToGridCol(Index);
    // With dgRowSelect the grid keeps no column focus, so the cell is only scrolled into view.
    if (Options().Contains(dgRowSelect))
        ScrollCellIntoView(TGridCoord{gridCol, Row()}, true, false);
    else
        FocusDataColumn(Index);
    InvalidateTitleRows();
    UpdateFilterEditor(true);
}

TInplaceFilterEditEh* TCustomDBGridEh::CreateFilterEditorObject() { return new TInplaceFilterEditEh(this); }

void TCustomDBGridEh::HideFilterEditor()
{
    if (FFilterEditor == nullptr || !FFilterEditor->Visible())
        return;
    FFilterEditor->HideInplace();
    const int index = FFilterColumn;
    // The text goes to its column last: a text that does not parse raises with the row left.
    InvalidateOneCell(DataColToGridCol(index), RowsAboveData() - 1);
    CommitFilterCellText();
    FFilterEditor->SetColumn(nullptr);
}

void TCustomDBGridEh::DeactivateFilterRow()
{
    // While the filter settings are updating, nothing is left or refreshed.
    if (FSTFilter->Updating())
        return;
    // The old state is read before LeaveFilterRow clears it. Only a row that was active refreshes
    // the cell editor, so deactivating an inactive row neither opens nor closes the cell editor.
    const bool wasActive = FFilterRowActive;
    LeaveFilterRow();
    if (wasActive)
        RefreshEditorState();
}

void TCustomDBGridEh::LeaveFilterRow()
{
    SetFilterRowActive(false);
    HideFilterEditor();
}

void TCustomDBGridEh::RefreshEditorState()
{
    ChangeEditorMode(Options().Contains(dgAlwaysShowEditor) && !FFilterRowActive);
}

void TCustomDBGridEh::EnterEditorMode()
{
    // The filter row's text goes to its column before the cell editor opens; the opening under
    // way is the editor state, so none is refreshed here.
    if (FFilterRowActive && !FSTFilter->Updating())
        LeaveFilterRow();
    ScrollRowPanelColumnIntoView();
    TCustomGridEh::EnterEditorMode();
}

bool TCustomDBGridEh::CanShowFilterEditor()
{
    return FFilterRowActive && Selection()->SelectionType() == TDBGridEhSelectionType::gstNon;
}

void TCustomDBGridEh::CommitFilterCellText()
{
    // Nothing is written when there is no editor or the editor has no column, as after
    // HideFilterEditor or ForgetFilterColumn. A column without a field never takes the text.
    TColumnEh* column = FFilterEditor == nullptr ? nullptr : FFilterEditor->Column();
    if (column != nullptr && column->Field() != nullptr)
        column->STFilter()->SetExpressionText(FFilterEditor->Text());
}

void TCustomDBGridEh::StoreFilterEditorText()
{
    // A hidden editor's text was already committed when it was hidden.
    if (FFilterEditor != nullptr && FFilterEditor->Visible())
        CommitFilterCellText();
}

// --- The editor ---------------------------------------------------------------------------------

void TCustomDBGridEh::UpdateFilterEditor(bool Reload)
{
    if (FSTFilter->Updating() || FFilterEditor == nullptr)
        return;
    // If any condition has lapsed since activation, such as the column being hidden or the
    // location changing, the row is left instead of the editor being placed.
    if (!FilterRowUnderTitles() || !ColumnHasFilterCell(FFilterColumn) || !FFilterRowActive) {
        DeactivateFilterRow();
        return;
    }
    TRect cell = CellPixelRect(DataColToGridCol(FFilterColumn), RowsAboveData() - 1);
    // While the column's filter is executing, only the bounds follow the cell; nothing reloads,
    // moves or takes the focus.
    if (Columns()->ColumnAt(FFilterColumn)->STFilter()->Executing()) {
        FFilterEditor->SetBoundsRect(cell);
        return;
    }
    cell.Left += 1;
    // A selection of any kind hides the editor, but the row stays active.
    if (!CanShowFilterEditor()) {
        FFilterEditor->HideInplace();
        return;
    }
    if (Reload) {
        LoadFilterEditor(FFilterColumn);
        FFilterEditor->SelectAll();
    }
    // The focus is read before the move. It returns to the editor only when the grid or the editor
    // already had it, so an update does not pull the focus from another control.
    const bool wasFocused = HasInputFocus() || FFilterEditor->Focused();
    FFilterEditor->MoveToRect(cell);
    if (wasFocused && FFilterEditor->Visible() && !FFilterEditor->Focused())
        FFilterEditor->SetFocus();
}

void TCustomDBGridEh::LoadFilterEditor(int Index)
{
    TColumnEh* column = Columns()->ColumnAt(Index);
    TSTColumnFilterEh* filter = column->STFilter();
    FFilterEditor->SetColumn(column);
    FFilterEditor->Items()->Clear();
    // The handlers are set again on every load. On close-up the filter row applies at once only
    // when the list closed accepted and the centre's FilterEditApplyOnChange is non-zero.
    FFilterEditor->OnAcceptCloseUp = [this](TObject* Sender, bool& Accept) { FilterEditCloseUp(Sender, Accept); };
    FFilterEditor->OnCloseUp = [this](TObject*, bool Accept) {
        if (Accept && Center() != nullptr && Center()->FilterEditApplyOnChange() != 0)
            ApplyFilterRow();
    };
    FFilterEditor->OnItemsRequest = [this](TObject* Sender) { FilterEditRequestItems(Sender); };
    FFilterEditor->SetValue(Variant::Null());
    FFilterEditor->EditButton()->SetVisible(true);
    FFilterEditor->DropDownBox()->SetSizable(true);
    // A column with a key field shows the display text for its key value; the others show the
    // typed text only.
    if (!filter->EffectiveKeyField().isEmpty())
        FFilterEditor->SetKeyDisplayText(filter->KeyValue(), filter->TypedText());
    else
        FFilterEditor->SetText(filter->TypedText());
    // A width or row count of 0 or less falls back to 100 pixels and 17 rows.
    FFilterEditor->DropDownBox()->SetWidth(filter->DropDownWidth() > 0 ? filter->DropDownWidth() : 100);
    FFilterEditor->DropDownBox()->SetRows(filter->DropDownRows() > 0 ? filter->DropDownRows() : 17);
}

// --- Painting -----------------------------------------------------------------------------------

void TCustomDBGridEh::PaintFilterCell(TColumnEh* Column, int AreaCol, TRect ARect, TGridDrawState State,
                                      TCellAreaEh Area)
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(clBlue);
    TColor background = MixColors(clWindow, FixedColor(), 8);
    // The highlight may change the background and the font before either is put on the canvas.
    PickFooterCellHighlight(Area, State, background, canvas->Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(background);
    TRect textRect = ARect;
    // Only columns with a field get a drop-down button, which matches CommitFilterCellText
    // accepting text only for them.
    const bool dropDown = Column->Field() != nullptr;
    const int buttonWidth = EditButtonWidth() + (Flat() ? 1 : 0);
    if (dropDown)
        textRect.Right = std::max(textRect.Left, textRect.Right - buttonWidth);
    WriteTextInCell(canvas, textRect, true, TAlignment::taLeftJustify, Column->Layout(), false, false,
                    FilterCellText(AreaCol), 1, 1);
    if (!dropDown)
        return;
    const bool editing = FFilterRowActive && FFilterColumn == AreaCol;
    // The cell being edited draws its button opaque (0). Design time and hot-tracking use 30, and
    // other cells use 80.
    const int transparency = Designing() ? 30 : editing ? 0 : State.Contains(gdHotTrack) ? 30 : 80;
    // The button is capped at EditButtonHeight, and any part of the cell below it is filled with
    // the background brush.
    const TRect button{textRect.Right, ARect.Top, ARect.Right, std::min(ARect.Bottom, ARect.Top + EditButtonHeight())};
    PaintCellButton(canvas, button, TEditButtonStyleEh::ebsDropDownEh, nullptr, Flat(), false, transparency);
    if (button.Bottom < ARect.Bottom)
        canvas->FillRect(TRect{button.Left, button.Bottom, button.Right, ARect.Bottom});
}

// --- Applying -----------------------------------------------------------------------------------

void TCustomDBGridEh::ApplyFilterRow()
{
    // A text that does not parse raises here, before anything is applied.
    StoreFilterEditorText();
    // The destructor runs whether the apply returns or raises: it reloads the editor, recalculates
    // an active sum list and repaints. It is declared after the text is stored, so a text that
    // fails to parse skips these steps.
    struct TAfterApply {
        TCustomDBGridEh* Grid;
        ~TAfterApply()
        {
            Grid->UpdateFilterEditor(true);
            if (Grid->SumList()->Active())
                Grid->SumList()->RecalculateAll();
            Grid->Invalidate();
        }
    } after{this};
    if (OnApplyFilter)
        OnApplyFilter(this);
    else
        DefaultApplyFilter();
}

void TCustomDBGridEh::DefaultApplyFilter()
{
    // Without a centre, nothing is applied.
    if (Center() == nullptr)
        return;
    SuspendImmediateUpdate();
    // Immediate repaints resume even if the centre's apply raises, which keeps the suspension
    // counter balanced.
    struct TResume {
        TCustomDBGridEh* Grid;
        ~TResume() { Grid->ResumeImmediateUpdate(); }
    } resume{this};
    Center()->ApplyFilter(this);
}

void TCustomDBGridEh::ClearAllColumnFilters()
{
    // Leaving first commits an open editor's text, which the loop then clears. Nothing is applied
    // here; only a repaint follows.
    DeactivateFilterRow();
    for (int i = 0; i < Columns()->Count(); ++i)
        Columns()->ColumnAt(i)->STFilter()->ClearFilter();
    Invalidate();
}

void TCustomDBGridEh::ForgetFilterColumn(TColumnEh* Column)
{
    // Unlike HideFilterEditor, the column is dropped before hiding, so the text of a column that
    // is going is never committed. The active flag is cleared without a repaint of the title rows.
    if (FFilterEditor != nullptr && FFilterEditor->Column() == Column) {
        FFilterEditor->SetColumn(nullptr);
        FFilterEditor->HideInplace();
        FFilterRowActive = false;
        FFilterColumn = -1;
    }
    // The title list closes, and the column pointer is cleared so that nothing points at the
    // removed column.
    if (FTitleFilterColumn == Column) {
        if (TitleFilterListShown())
            FTitleFilterList->Hide();
        FTitleFilterColumn = nullptr;
    }
}
