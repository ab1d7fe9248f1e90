// Keyboard: keys act on the records and columns of the dataset (moving, selecting, inserting,
// appending, deleting), Enter and Tab walk the cells, typed characters feed the incremental
// search or the editor, and leaving the grid posts or cancels the record.
#include "datagrid/DBGridEh.h"

#include "datagrid/DBGridEhImpExp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Code units above 31 other than 127 pass. Space (32) passes; Backspace (8), Enter (13) and Escape
// (27) do not. Each half of a surrogate pair passes on its own, which KeyPress relies on.
bool IsPrintable(char16_t Ch) { return Ch > 31 && Ch != 127; }

// The panel cell beside column Index's on one of its lines, toward the left (Direction -1) or
// the right (1): the nearest whose edge faces it; -1 when it ends its lines on that side.
int NeighbourPanelCell(const TDBGridColumnsEh* Columns, int Index, int Direction)
{
    // Only column Index's rectangle is compared with the others, so the answer depends on panel
    // geometry and not on column order.
    const TRect from = Columns->ColumnAt(Index)->RowPanelRect();
    int found = -1;
    int distance = 0;
    for (int i = 0; i < Columns->Count(); ++i) {
        const TColumnEh* column = Columns->ColumnAt(i);
        const TRect cell = column->RowPanelRect();
        // The vertical ranges must overlap, not just touch. For example, a cell spanning Top 20 to
        // Bottom 40 does not share a line with one spanning 0 to 20.
        const bool sharesLine = cell.Top < from.Bottom && from.Top < cell.Bottom;
        // The gap is measured between facing edges. Cells that touch give 0, and a cell that
        // overlaps or lies on the other side gives a negative gap and is skipped.
        const int gap = Direction > 0 ? cell.Left - from.Right : from.Left - cell.Right;
        // The strict less-than keeps the lower column index when two cells are equally near.
        if (i != Index && column->Visible() && sharesLine && gap >= 0 && (found < 0 || gap < distance)) {
            found = i;
            distance = gap;
        }
    }
    return found;
}

} // namespace

// --- Selection helpers --------------------------------------------------------------------------

void TCustomDBGridEh::ClearAllSelections()
{
    // Dropping the anchor makes the next Shift+move start a new row range from the current record.
    FRowAnchorActive = false;
    if (FSelection->SelectionType() != TDBGridEhSelectionType::gstNon)
        FSelection->ResetSelection();
}

// FInputClearsSelection is recomputed for each key in HandleKeyDown. When it is false, the
// selection survives, but the row anchor is still dropped.
void TCustomDBGridEh::AutoClearSelection()
{
    // A key or press clears the selection only when it does not extend it (Shift up) and the
    // grid is told to clear.
    if (FInputClearsSelection)
        ClearAllSelections();
    else
        FRowAnchorActive = false;
}

// --- Moving between records ---------------------------------------------------------------------

void TCustomDBGridEh::NavigateRecords(bool Select, int Distance, bool RowMode, bool ToEnd)
{
    TDataSet* data = DataLink()->DataSet();
    // Distance 0 means no move unless ToEnd is set, in which case only the sign of Distance
    // matters.
    if (data == nullptr || !DataLink()->Active() || (Distance == 0 && !ToEnd))
        return;
    // Row mode, and any grid with dgRowSelect, selects whole records by bookmark instead of a cell
    // rectangle.
    if (RowMode || Options().Contains(dgRowSelect)) {
        NavigateRecordRows(Select, Distance, ToEnd);
        return;
    }
    // A rectangle is built only when Shift-selecting and the grid allows rectangles. Otherwise
    // Select has no effect here beyond keeping the selection.
    const bool rectangle = Select && IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle);
    if (!Select)
        AutoClearSelection();
    if (rectangle && FSelection->SelectionType() != TDBGridEhSelectionType::gstRectangle)
        FSelection->Rect()->SelectTo(FocusedColumnIndex(), data->Bookmark(), false);
    // With ToEnd, the magnitude is ignored: a positive Distance goes to the last record and a
    // negative one to the first.
    if (!ToEnd)
        MoveByRecords(Distance);
    else if (Distance > 0)
        data->Last();
    else
        data->First();
    if (rectangle)
        FSelection->Rect()->SelectTo(FocusedColumnIndex(), data->Bookmark(), true);
}

// Moves one record at a time so that each row passed can be added to or taken from the bookmark
// list.
void TCustomDBGridEh::NavigateRecordRows(bool Select, int Distance, bool ToEnd)
{
    TDataSet* data = DataLink()->DataSet();
    const bool selectRows = Select && IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRecordBookmarks);
    if (!selectRows)
        AutoClearSelection();
    TBookmarkListEh* rows = SelectedRows();
    // The first Shift step of a run makes the current record the anchor and lists it. A selection
    // of another type is discarded first.
    if (selectRows && !FRowAnchorActive) {
        if (FSelection->SelectionType() != TDBGridEhSelectionType::gstRecordBookmarks)
            FSelection->ResetSelection();
        FRowAnchor = data->Bookmark();
        FRowAnchorActive = true;
        rows->SetCurrentRowSelected(true);
    }
    // Distance -3 gives step -1 repeated three times. Distance 5 gives step 1 repeated five times.
    const int step = Distance < 0 ? -1 : 1;
    const int steps = std::abs(Distance);
    // Long moves repaint once at the end.
    const bool quiet = ToEnd || steps >= DataLink()->BufferCount();
    if (quiet)
        data->DisableControls();
    try {
        // With ToEnd there is no count: the loop runs until MoveByRecords reports 0, at the first
        // or last record.
        for (int i = 0; ToEnd || i < steps; ++i) {
            const TBookmark left = data->Bookmark();
            if (MoveByRecords(step) == 0)
                break;
            if (!selectRows)
                continue;
            // A step back toward the anchor gives up the row it leaves; any other step takes the
            // row it reaches.
            const int side = data->CompareBookmarks(left, FRowAnchor);
            // At the anchor itself side is 0, so the reached row is listed and the anchor is never
            // unlisted.
            if ((side > 0 && step < 0) || (side < 0 && step > 0)) {
                const TBookmark reached = data->Bookmark();
                // SetCurrentRowSelected acts on the current record, so the grid steps back to the
                // left row to unlist it, then returns to the reached one.
                data->SetBookmark(left);
                rows->SetCurrentRowSelected(false);
                data->SetBookmark(reached);
            } else {
                rows->SetCurrentRowSelected(true);
            }
        }
    } catch (...) {
        // The dataset must not be left with its controls disabled when a move throws, so they are
        // re-enabled before the exception goes on.
        if (quiet)
            data->EnableControls();
        throw;
    }
    if (quiet)
        data->EnableControls();
}

// True for a blank inserted row the user has not typed into, either in the dataset or in the
// link's pending edit.
bool TCustomDBGridEh::InsertedRecordUntouched() const
{
    const TDataSet* data = DataLink()->DataSet();
    return data->State() == TDataSetState::dsInsert && !data->Modified() && !DataLink()->Modified();
}

bool TCustomDBGridEh::AtDataEnd() const
{
    // The dataset keeps no end flag for a record being inserted: an appended one is the last
    // row of the buffer, one inserted before another is not.
    const TDataSet* data = DataLink()->DataSet();
    if (data->State() == TDataSetState::dsInsert)
        return DataLink()->ActiveRecord() == DataLink()->RecordCount() - 1;
    return data->Eof();
}

bool TCustomDBGridEh::CanAppendByKey() const
{
    const TDataSet* data = DataLink()->DataSet();
    // Appending needs all four: a modifiable dataset, a grid that is not read-only, the dgEditing
    // option and the append operation.
    return data->CanModify() && !ReadOnly() && Options().Contains(dgEditing) &&
           AllowedOperations().Contains(alopAppendEh);
}

void TCustomDBGridEh::RecordDownKey(TShiftState Shift)
{
    TDataSet* data = DataLink()->DataSet();
    // Down on an untouched blank row either does nothing (at the end, so no second blank row
    // appears) or cancels it.
    if (InsertedRecordUntouched()) {
        if (AtDataEnd())
            return;
        data->Cancel();
    } else {
        // The third argument asks for row mode whenever rectangles are not allowed.
        NavigateRecords(Shift.Contains(ssShift), 1, !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle),
                        false);
    }
    // Reached after either branch. Down from the last stored record opens a blank appended row,
    // when the grid permits appending.
    if (data->State() != TDataSetState::dsInsert && AtDataEnd() && CanAppendByKey())
        data->Append();
}

void TCustomDBGridEh::RecordUpKey(TShiftState Shift)
{
    TDataSet* data = DataLink()->DataSet();
    // Only an untouched blank row at the end is dropped by Up. A blank row inserted mid-data is
    // left to the normal move.
    if (InsertedRecordUntouched() && AtDataEnd()) {
        data->Cancel();
        return;
    }
    NavigateRecords(Shift.Contains(ssShift), -1, !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle), false);
}

// --- Moving between columns ---------------------------------------------------------------------

void TCustomDBGridEh::PanelCellUpDownKey(bool Down, TShiftState Shift)
{
    TDBGridColumnsEh* columns = Columns();
    TColumnEh* from = FocusedColumn();
    TColumnEh* lane = columns->PanelNavigationStart();
    if (lane == nullptr) {
        lane = from;
        columns->SetPanelNavigationStart(lane);
    }
    const bool multi = Shift.Contains(ssShift) && Options().Contains(dgMultiSelect);
    // The neighbour is compared with from: getting from back means there is no cell above or below
    // in the panel.
    TColumnEh* target = columns->VerticalPanelNeighbour(from, Down);
    // With no cell left in that direction, the key moves to another record instead.
    if (target == from) {
        TDataSet* data = DataLink()->DataSet();
        const TBookmark left = data->Bookmark();
        if (Down)
            RecordDownKey(Shift);
        else
            RecordUpKey(Shift);
        // At the first or last record the focus stays where it is.
        if (data->Bookmark() == left)
            return;
        // On the new record, Down enters the panel's top cell and Up enters its bottom cell.
        target = Down ? columns->TopmostInPanel(from) : columns->BottommostInPanel(from);
    } else if (!multi) {
        // Moving within the panel clears the selection unless Shift with dgMultiSelect extends it.
        AutoClearSelection();
    }
    MoveToDataColumn(target->Index(), 0, multi);
    // The focus moved by a step of this walk, which keeps its lane.
    columns->SetPanelNavigationStart(lane);
}

int TCustomDBGridEh::TabColumnFrom(int Index, bool Forward) const
{
    // A left-to-right panel stops only on writable cells. Otherwise the walk follows column order,
    // skipping hidden and non-tab-stop columns.
    if (FRowPanel->TabsLeftToRight())
        return WritablePanelColumnFrom(Index, Forward);
    const int count = Columns()->Count();
    for (int i = Forward ? Index + 1 : Index - 1; i >= 0 && i < count; i += Forward ? 1 : -1)
        if (Columns()->ColumnAt(i)->Visible() && ColTabStopAt(DataColToGridCol(i)))
            return i;
    return -1;
}

int TCustomDBGridEh::WritablePanelColumnFrom(int Index, bool Forward) const
{
    // A panel read left to right stops on the cells that take input only.
    const TDBGridColumnsEh* columns = Columns();
    // An out-of-range index means starting from an end: the first writable column forward, the
    // last one backward.
    if (Index < 0 || Index >= columns->Count()) {
        const TColumnEh* end = Forward ? columns->FirstWritableColumn() : columns->LastWritableColumn();
        return end != nullptr ? end->Index() : -1;
    }
    TColumnEh* from = columns->ColumnAt(Index);
    const TColumnEh* next = columns->NextWritableColumn(from, Forward);
    // NextWritableColumn handing back from itself means no further writable cell, which gives -1.
    return next != from ? next->Index() : -1;
}

void TCustomDBGridEh::ColumnTabKey(bool Forward)
{
    ClearAllSelections();
    int target = TabColumnFrom(FocusedColumnIndex(), Forward);
    // Past the last stop, Tab moves down a record (which may append) and Shift+Tab moves up one.
    // Either way the focus then wraps to the first or last stop.
    if (target < 0) {
        if (Forward)
            RecordDownKey(TShiftState());
        else
            RecordUpKey(TShiftState());
        // The wrap happens even when the record did not change, for example on the last record
        // with no append, so Tab cycles the same row.
        target = TabColumnFrom(Forward ? -1 : Columns()->Count(), Forward);
    }
    if (target >= 0)
        MoveToDataColumn(target, 0, false);
}

void TCustomDBGridEh::MoveToDataColumn(int Index, int Step, bool ExtendSelection)
{
    const int count = Columns()->Count();
    // With no columns there is nothing to focus.
    if (count == 0)
        return;
    TDataSet* data = DataLink()->DataSet();
    // Extension needs Shift-style selection, no dgRowSelect, rectangles allowed and an active
    // link.
    const bool extend = ExtendSelection && !Options().Contains(dgRowSelect) &&
                        IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle) && DataLink()->Active();
    if (extend && FSelection->SelectionType() != TDBGridEhSelectionType::gstRectangle)
        FSelection->Rect()->SelectTo(FocusedColumnIndex(), data->Bookmark(), false);
    // The link's UpdateRecord runs before any focus change.
    if (DataLink()->Active())
        DataLink()->UpdateRecord();
    // Example: Index -1 becomes 0; Index Count becomes Count-1.
    Index = std::clamp(Index, 0, count - 1);
    // Step 0 takes Index as given. A Step of ±1 walks past hidden columns and abandons the move if
    // it runs off the end.
    if (Step != 0) {
        while (!Columns()->ColumnAt(Index)->Visible()) {
            Index += Step;
            if (Index < 0 || Index >= count || (!RowPanel()->Active() && DataColToGridCol(Index) >= ColCount()))
                return;
        }
    }
    if (Index != FocusedColumnIndex()) {
        // A move requested from inside the column-exit event is ignored rather than nested.
        if (FInColumnExit)
            return;
        TColumnEh* before = FocusedColumn();
        FInColumnExit = true;
        try {
            RaiseColExit();
        } catch (...) {
            // The guard is cleared on both paths, so a throwing exit event does not block later
            // moves.
            FInColumnExit = false;
            throw;
        }
        FInColumnExit = false;
        // The exit event moved the focus itself: that move stands.
        if (FocusedColumn() != before)
            return;
        // The editor closes on a column change unless dgAlwaysShowEditor keeps it open.
        if (!Options().Contains(dgAlwaysShowEditor))
            ChangeEditorMode(false);
        // A row panel focuses the panel column. A plain grid changes the grid column. With
        // dgRowSelect there is no focused column to change.
        if (RowPanel()->Active())
            SetFocusedPanelColumn(Index);
        else if (!Options().Contains(dgRowSelect))
            ChangeCol(DataColToGridCol(Index));
        // Check and image cells never get the always-shown editor.
        if (Options().Contains(dgAlwaysShowEditor) && !IsCheckOrImageKind(Columns()->ColumnAt(Index)->ClassifyCellKind()))
            ChangeEditorMode(true);
        // The enter event is raised only after the focus has moved.
        RaiseColEnter();
    }
    if (extend)
        FSelection->Rect()->SelectTo(FocusedColumnIndex(), data->Bookmark(), true);
    // Any call, moved or not, ends a running incremental search.
    EndIncrementalSearch();
}

// --- Deleting -----------------------------------------------------------------------------------

bool TCustomDBGridEh::ConfirmRecordDelete()
{
    if (!Options().Contains(dgConfirmDelete))
        return true;
    const String text = DeletesListedRows() ? QStringLiteral("Delete all selected records?")
                                            : QStringLiteral("Delete record?");
    // Any result other than Cancel counts as consent.
    return MessageDlg(text, TMsgDlgType::mtConfirmation, mbOKCancel, 0) != mrCancel;
}

bool TCustomDBGridEh::DeletesListedRows()
{
    // One listed row that is not the current record is still a listed row: asking "Delete
    // record?" while another record goes would delete what the user does not see.
    TBookmarkListEh* rows = SelectedRows();
    if (rows->ItemCount() == 0)
        return false;
    // Example: one listed row that is the current record gives false (a plain delete). Two listed
    // rows give true.
    return rows->ItemCount() > 1 || !rows->IsCurrentRowSelected();
}

void TCustomDBGridEh::DeleteRecordsByKey()
{
    TDataSet* data = DataLink()->DataSet();
    // Nothing happens, and no dialog appears, on an empty, read-only or unmodifiable dataset, or
    // when delete is not allowed.
    if (ReadOnly() || data->IsEmpty() || !data->CanModify() || !AllowedOperations().Contains(alopDeleteEh))
        return;
    // Read before the dialog, so what is deleted matches the question that was asked.
    const bool listed = DeletesListedRows();
    if (!ConfirmRecordDelete())
        return;
    if (listed)
        DeleteInOneTransaction(data, [this] { SelectedRows()->DeleteListedRecords(); });
    else {
        data->Delete();
        // A list holding only the deleted current record is emptied, so no stale bookmark remains.
        if (SelectedRows()->ItemCount() > 0)
            SelectedRows()->RemoveAll();
    }
}

// --- Key-down -----------------------------------------------------------------------------------

void TCustomDBGridEh::KeyDown(WORD& Key, TShiftState Shift) { HandleKeyDown(Key, Shift); }

void TCustomDBGridEh::HandleKeyDown(WORD& Key, TShiftState Shift)
{
    // The base handler runs first. If it set Key to 0, the key is already consumed.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    // Up may move the focus into the filter row, in which case nothing else sees the key.
    if (Key == VK_UP && EnterFilterRowKey(Shift)) {
        Key = 0;
        return;
    }
    // Any key without Shift, with dghClearSelection set, makes the moves below clear the
    // selection.
    FInputClearsSelection = !Shift.Contains(ssShift) && OptionsEh().Contains(dghClearSelection);
    // A key without Shift ends a Shift run, so the next Shift+move sets a new anchor.
    if (!Shift.Contains(ssShift))
        FRowAnchorActive = false;
    if (!DataLink()->Active() || !GridAcceptsKey(Key, Shift))
        return;
    // Priority order: filter shortcuts, then search keys, then group rows, then ordinary Ctrl or
    // plain keys.
    if (HandleFilterShortCut(Key, Shift)) {
        Key = 0;
        return;
    }
    if (HandleSearchKey(Key, Shift) || HandleGroupRowKey(Key, Shift)) {
        Key = 0;
        return;
    }
    // Each handler returns whether it used the key. Only used keys are zeroed.
    const bool handled = Shift.Contains(ssCtrl) ? HandleCtrlKey(Key, Shift) : HandlePlainKey(Key, Shift);
    if (handled)
        Key = 0;
}

bool TCustomDBGridEh::HandleSearchKey(WORD Key, TShiftState Shift)
{
    const TShortCut shortCut = ::ShortCut(Key, Shift);
    const TDBGridEhShortCuts& keys = DBGridEhShortCuts();
    const bool incSearch = OptionsEh().Contains(dghIncSearch);
    // The search shortcut starts an empty search. If a search is already running and the find
    // dialog has the same shortcut, the second press opens the dialog instead.
    if (shortCut == keys.IncSearch && incSearch) {
        if (FSearch.Active && OptionsEh().Contains(dghDialogFind) && keys.FindDialog == keys.IncSearch) {
            EndIncrementalSearch();
            OpenFindDialog(String(), FocusedColumn());
            return true;
        }
        ExtendIncrementalSearch(String(), -1, TLocateTextDirectionEh::ltdAllEh);
        return true;
    }
    if (shortCut == keys.FindDialog && OptionsEh().Contains(dghDialogFind)) {
        OpenFindDialog(String(), FocusedColumn());
        return true;
    }
    // The keys below act only while a search is running.
    if (!FSearch.Active)
        return false;
    // Enter, Esc and F2 with no modifier end the search and go no further.
    if (Shift.Empty() && (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F2)) {
        EndIncrementalSearch();
        return true;
    }
    if (Shift.Empty() && Key == VK_BACK) {
        // The current row's cells are repainted to show the shorter text, and the search timer is
        // restarted.
        FSearch.Text = DropLastCharacter(FSearch.Text);
        InvalidateRowCells(Row());
        RestartSearchTimer();
        return true;
    }
    // Pasting during a search extends the search text.
    if (shortCut == ::ShortCut('V', ssCtrl) || shortCut == ::ShortCut(VK_INSERT, ssShift)) {
        ExtendIncrementalSearch(Clipboard()->AsText(), FSearch.Timeout, TLocateTextDirectionEh::ltdAllEh);
        return true;
    }
    // Searches on with the current text, forward or backward.
    if (shortCut == keys.SearchNext || shortCut == keys.SearchPrior) {
        const auto direction = shortCut == keys.SearchNext ? TLocateTextDirectionEh::ltdDownEh
                                                           : TLocateTextDirectionEh::ltdUpEh;
        ExtendIncrementalSearch(String(), FSearch.Timeout, direction);
        return true;
    }
    return false;
}

bool TCustomDBGridEh::HandleCtrlKey(WORD Key, TShiftState Shift)
{
    const bool shift = Shift.Contains(ssShift);
    const bool multi = shift && Options().Contains(dgMultiSelect);
    TDataSet* data = DataLink()->DataSet();
    // The position of the current record within the buffered rows.
    const int active = DataLink()->ActiveRecord();
    switch (Key) {
    case VK_PRIOR:
    case VK_UP:
        if (!shift)
            AutoClearSelection();
        // Moving by -active reaches the first buffered row. For example, active 4 moves up 4
        // records.
        NavigateRecords(multi, -active, !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle), false);
        return true;
    case VK_NEXT:
    case VK_DOWN:
        // Only Ctrl+Down exactly, without Shift, may enter the detail panel.
        if (Key == VK_DOWN && Shift == TShiftState(ssCtrl) && FocusRowDetailPanel())
            return true;
        if (!shift)
            AutoClearSelection();
        // With 10 buffered rows and active 4, this moves 5 records down, to the last buffered row.
        NavigateRecords(multi, DataLink()->RecordCount() - 1 - active,
                        !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle), false);
        return true;
    case VK_END:
    case VK_HOME:
        if (!shift)
            AutoClearSelection();
        // Ctrl+Shift+End/Home with dgMultiSelect selects through to the end. Otherwise the grid
        // jumps straight to the last or first record.
        if (multi)
            NavigateRecords(true, Key == VK_END ? 1 : -1, !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle),
                            true);
        else if (Key == VK_END)
            data->Last();
        else
            data->First();
        return true;
    // Ctrl+Left goes to the first visible column, and Ctrl+Right to the last, walking back past
    // hidden ones.
    case VK_LEFT: MoveToDataColumn(0, 1, false); return true;
    case VK_RIGHT: MoveToDataColumn(Columns()->Count() - 1, -1, false); return true;
    case VK_DELETE:
        // With the delete action and a selection the key deletes what is selected; else records.
        if (EditActions().Contains(geaDeleteEh) && FSelection->SelectionType() != TDBGridEhSelectionType::gstNon)
            RunEditAction(geaDeleteEh);
        else
            DeleteRecordsByKey();
        return true;
    // Ctrl+Insert falls through to copy, like Ctrl+C.
    case VK_INSERT:
    case 'C': RunEditAction(geaCopyEh); return true;
    case 'V': RunEditAction(geaPasteEh); return true;
    case 'X': RunEditAction(geaCutEh); return true;
    case 'A': RunEditAction(geaSelectAllEh); return true;
    default: return false;
    }
}

bool TCustomDBGridEh::HandlePlainKey(WORD Key, TShiftState Shift)
{
    const bool shift = Shift.Contains(ssShift);
    const bool multi = shift && Options().Contains(dgMultiSelect);
    const bool rowSelect = Options().Contains(dgRowSelect);
    TDataSet* data = DataLink()->DataSet();
    switch (Key) {
    case VK_TAB:
        // Alt+Tab is left unhandled.
        if (Shift.Contains(ssAlt))
            return false;
        ColumnTabKey(!shift);
        return true;
    case VK_RETURN:
        // Without dghEnterAsTab, Enter is left unhandled here.
        if (!OptionsEh().Contains(dghEnterAsTab))
            return false;
        ColumnTabKey(!shift);
        return true;
    case VK_ESCAPE:
        // Escape drops the link's pending change, clears the selection, closes the editor unless
        // it is always shown, and ends mouse modes.
        DataLink()->Reset();
        ClearAllSelections();
        if (!Options().Contains(dgAlwaysShowEditor))
            ChangeEditorMode(false);
        Perform(CM_CANCELMODE, 0, 0);
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page is the number of visible data rows, down for Page Down and up for Page Up.
        const int page = Key == VK_NEXT ? VisibleDataRowCount() : -VisibleDataRowCount();
        if (multi)
            NavigateRecords(true, page, !IsSelectionTypeAllowed(TDBGridEhSelectionType::gstRectangle), false);
        else {
            ClearAllSelections();
            MoveByRecords(page);
        }
        return true;
    }
    case VK_END:
    case VK_HOME:
        // With whole-row selection or a single column, Home and End go to the first and last
        // record instead of a column.
        if (rowSelect || Columns()->Count() == 1) {
            NavigateRecords(multi, Key == VK_END ? 1 : -1, true, true);
            return true;
        }
        if (Key == VK_END)
            MoveToDataColumn(Columns()->Count() - 1, -1, multi);
        else
            MoveToDataColumn(0, 1, multi);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (rowSelect) {
            // A whole-row grid has no current column: the view scrolls.
            ScrollByPixels(Key == VK_LEFT ? -HorzPixelStep() : HorzPixelStep(), 0);
            return true;
        }
        if (!multi)
            AutoClearSelection();
        // In a cell-to-cell panel the nearest cell by geometry is chosen. The key is used even
        // when there is no neighbour.
        if (FRowPanel->WalksCellToCell()) {
            if (const int beside = NeighbourPanelCell(Columns(), FocusedColumnIndex(), Key == VK_LEFT ? -1 : 1);
                beside >= 0)
                MoveToDataColumn(beside, 0, multi);
            return true;
        }
        // At the first column, Left asks for index -1, which is clamped back to 0.
        MoveToDataColumn(FocusedColumnIndex() + (Key == VK_LEFT ? -1 : 1), Key == VK_LEFT ? -1 : 1, multi);
        return true;
    case VK_UP:
    case VK_DOWN:
        // Down from the record of an open panel goes into the panel.
        if (Key == VK_DOWN && Shift.Empty() && FRowDetailPanel->Visible() && FocusRowDetailPanel())
            return true;
        if (FRowPanel->WalksCellToCell() && !rowSelect && FocusedColumn() != nullptr)
            PanelCellUpDownKey(Key == VK_DOWN, Shift);
        else if (Key == VK_DOWN)
            RecordDownKey(Shift);
        else
            RecordUpKey(Shift);
        return true;
    case VK_INSERT:
        if (shift) {
            RunEditAction(geaPasteEh);
            return true;
        }
        // The key goes unhandled when inserting is impossible.
        if (!data->CanModify() || ReadOnly() || !Options().Contains(dgEditing))
            return false;
        // Insert is preferred over append. With grouping, the new record is placed into the
        // current groups.
        if (AllowedOperations().Contains(alopInsertEh)) {
            ClearAllSelections();
            if (GroupingInEffect())
                InsertIntoCurrentGroups();
            else
                data->Insert();
        } else if (AllowedOperations().Contains(alopAppendEh)) {
            ClearAllSelections();
            data->Append();
        }
        // Used even when neither insert nor append is allowed.
        return true;
    case VK_F2: ChangeEditorMode(true); return true;
    case VK_DELETE:
        if (shift) {
            RunEditAction(geaCutEh);
            return true;
        }
        if (rowSelect)
            return false;
        // Plain Delete clears only a check or image cell. Otherwise it goes unhandled.
        return ClearCheckCell();
    default: return false;
    }
}

bool TCustomDBGridEh::ClearCheckCell()
{
    TColumnEh* column = FocusedColumn();
    if (column == nullptr || !IsCheckOrImageKind(column->ClassifyCellKind()) || column->Field() == nullptr)
        return false;
    TField* field = column->Field();
    // A required field or a cell that cannot be edited is left unchanged and the key passes on.
    if (field->Required() || !column->CanEditCell(true))
        return false;
    field->Clear();
    return true;
}

// --- Typed characters ---------------------------------------------------------------------------

bool TCustomDBGridEh::CharStartsSearch() const
{
    const TDataSet* data = DataLink()->DataSet();
    if (!DataLink()->Active() || data == nullptr)
        return false;
    const TDataSetState state = data->State();
    // Typing never starts a search while a record is being edited, inserted or keyed.
    if (state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || state == TDataSetState::dsSetKey)
        return false;
    // A running search always takes characters. Otherwise dghPreferIncSearch takes them only while
    // no editor is shown.
    return FSearch.Active || (OptionsEh().Contains(dghPreferIncSearch) && !Options().Contains(dgAlwaysShowEditor) &&
                         !EditorMode());
}

void TCustomDBGridEh::KeyPress(Char& Key)
{
    // Turned into Tab before the base grid sees it, so Enter then walks the cells.
    if (Key == Char(VK_RETURN) && OptionsEh().Contains(dghEnterAsTab))
        Key = Char(VK_TAB);
    // Enter writes the link's record first, unless the editor is always shown.
    if (Key == Char(VK_RETURN) && !Options().Contains(dgAlwaysShowEditor) && DataLink()->Active())
        DataLink()->UpdateRecord();
    TCustomGridEh::KeyPress(Key);
    if (!IsPrintable(Key.unicode()) || !CharStartsSearch())
        return;
    // An input method types a character beyond the basic plane as two units: they search as one.
    if (Key.isHighSurrogate()) {
        // The high half is held and consumed until its low half arrives.
        FSearch.PendingHighSurrogate = Key;
        Key = Char();
        return;
    }
    String typed(Key);
    // A low half with no held high half searches alone.
    if (Key.isLowSurrogate() && !FSearch.PendingHighSurrogate.isNull())
        typed.prepend(FSearch.PendingHighSurrogate);
    FSearch.PendingHighSurrogate = Char();
    // A running search keeps its own timeout. A new one takes the configured default.
    ExtendIncrementalSearch(typed, FSearch.Active ? FSearch.Timeout : DBGridEhSearchSettings().TimeoutMs,
                            TLocateTextDirectionEh::ltdAllEh);
    // Consumed, so the character reaches neither the editor nor the base grid.
    Key = Char();
}

bool TCustomDBGridEh::HandleCharMessage(TMessage& Message)
{
    const auto ch = static_cast<char16_t>(Message.WParam);
    // The Backspace that shortened the search text follows as a character: it must not open
    // the editor on the record found.
    if (ch == VK_BACK && FSearch.Active)
        return true;
    TColumnEh* column = FocusedColumn();
    const bool checkCell = column != nullptr && !Options().Contains(dgRowSelect) &&
                           IsCheckOrImageKind(column->ClassifyCellKind());
    // Space steps a check or image cell's value, backward while Shift is down, since a negative
    // GetKeyState means the key is held.
    if (checkCell && ch == u' ' && DataLink()->Active()) {
        if (column->CanEditCell(true))
            column->StepCellValue(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        // The space is consumed even when the cell cannot be edited.
        return true;
    }
    // Characters also go to the search when dghIncSearch is set and the focused cell cannot be
    // edited.
    const bool searchFirst = FSearch.Active || CharStartsSearch() ||
                             (OptionsEh().Contains(dghIncSearch) && column != nullptr && !column->CanEditCell(false));
    if (IsPrintable(ch) && searchFirst && DataLink()->Active()) {
        Char key(ch);
        // Routed through KeyPress, so the same surrogate and timeout rules apply.
        KeyPress(key);
        return true;
    }
    return false;
}

// --- Leaving the grid ---------------------------------------------------------------------------

void TCustomDBGridEh::DoExit()
{
    if (DataLink()->Active()) {
        try {
            // With dgCancelOnExit an untouched blank row is discarded. Otherwise the record is
            // written.
            if (Options().Contains(dgCancelOnExit) && InsertedRecordUntouched())
                DataLink()->DataSet()->Cancel();
            else
                DataLink()->UpdateRecord();
        } catch (...) {
            // The record stays as it is: the grid takes the focus back and the error is shown.
            PostMessage(this, CM_REFOCUS_GRID, 0, 0);
            // The refocus is posted before the exception goes on, so it runs after the error is
            // handled.
            throw;
        }
    }
    // Reached only when leaving the record succeeded.
    TCustomGridEh::DoExit();
}
