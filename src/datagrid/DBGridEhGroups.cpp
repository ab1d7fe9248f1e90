// The grid's grouping: its levels and groups object, the grouped rows and moving over them.
#include "datagrid/DBGridEh.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

namespace {

// Indent per active level; GroupIndent multiplies it by the active level count, so 3 levels give
// 54 pixels. Its value matches the 18-pixel slots that PaintGroupRecordIndent fills.
constexpr int GroupIndentStep = 18;

}  // namespace

// --- Levels ---------------------------------------------------------------------------------

TCustomDBGridEh* TDBGridEhDataGroupLevelEh::Grid() const
{
    TGridDataGroupsEh* groups = DataGroups();
    // Null when the level belongs to no groups object; otherwise that object is cast to the grid's
    // groups type to reach its grid.
    return groups != nullptr ? static_cast<TDBGridEhDataGroupsEh*>(groups)->OwningGrid() : nullptr;
}

void TDBGridEhDataGroupLevelEh::SetColumnName(const String& Value)
{
    FColumnName = Value;
    // Outside loading the column is bound at once; with no grid the name is only stored.
    if (TCustomDBGridEh* grid = Grid(); grid != nullptr && !grid->Loading())
        ResolveColumnName();
}

void TDBGridEhDataGroupLevelEh::ResolveColumnName()
{
    TCustomDBGridEh* grid = Grid();
    // ChangeColumn gets null for an empty name or no grid; otherwise it gets the grid's column for
    // that field name.
    ChangeColumn(grid != nullptr && !FColumnName.isEmpty() ? grid->ColumnByFieldName(FColumnName) : nullptr);
}

void TDBGridEhDataGroupLevelEh::GetKeyValue(Variant& Value)
{
    // Handlers overwrite the value in place: column first, level last, so the level's handler sees
    // and can override the column's result.
    TGridDataGroupLevelEh::GetKeyValue(Value);
    if (TColumnEh* column = GroupColumn(); column != nullptr && column->OnGroupGetKeyValue)
        column->OnGroupGetKeyValue(Grid(), column, Value);
    if (OnGetKeyValue)
        OnGetKeyValue(Grid(), this, Value);
}

String TDBGridEhDataGroupLevelEh::KeyValueText(TGroupDataTreeNodeEh* Node)
{
    // The starting text is the node value converted by VarToStr; both handlers may replace it in
    // the same order as the key value.
    String text = VarToStr(Node->Value());
    if (TColumnEh* column = GroupColumn(); column != nullptr && column->OnGroupGetKeyValueAsText)
        column->OnGroupGetKeyValueAsText(Grid(), column, Node, Node->Value(), text);
    if (OnGetKeyValueAsText)
        OnGetKeyValueAsText(Grid(), Node, Node->Value(), text);
    return text;
}

String TDBGridEhDataGroupLevelEh::GetGroupRowText(TGroupDataTreeNodeEh* Node)
{
    String text;
    if (GroupColumn() != nullptr)
        text = GroupColumn()->Title()->Caption() + QStringLiteral(": ");
    // Example: caption "Name", key text "A" and 12 children give "Name: A (12)". The count is the
    // node's direct children, which are subgroups when a deeper level exists.
    text += KeyValueText(Node) + QStringLiteral(" (") + String::number(Node->ChildCount()) + QStringLiteral(")");
    TCustomDBGridEh* grid = Grid();
    if (grid != nullptr && grid->OnDataGroupGetRowText)
        grid->OnDataGroupGetRowText(grid, Node, text);
    if (OnGetGroupRowText)
        OnGetGroupRowText(grid, Node, text);
    return text;
}

// --- The groups object ----------------------------------------------------------------------

TDBGridEhDataGroupsEh::TDBGridEhDataGroupsEh(TCustomDBGridEh* Grid)
    : TGridDataGroupsEh(static_cast<IGridDataGroupsHostEh*>(this)), FOwningGrid(Grid)
{
    // Called after FOwningGrid is set, and from this constructor, so the overrides of this class
    // are the ones in effect for any virtual calls it makes.
    Initialize();
}

std::unique_ptr<TGridDataGroupLevelsEh> TDBGridEhDataGroupsEh::CreateGroupLevels()
{
    // Levels are created as TDBGridEhDataGroupLevelEh, which is what the static casts in
    // GroupLevel and ActiveGroupLevel rely on.
    return std::make_unique<TGridDataGroupLevelsEh>(this, CollectionItemClass<TDBGridEhDataGroupLevelEh>());
}

TDBGridEhDataGroupLevelEh* TDBGridEhDataGroupsEh::GroupLevel(int Index) const
{
    return static_cast<TDBGridEhDataGroupLevelEh*>(GroupLevels()->LevelAt(Index));
}

TDBGridEhDataGroupLevelEh* TDBGridEhDataGroupsEh::ActiveGroupLevel(int Index) const
{
    return static_cast<TDBGridEhDataGroupLevelEh*>(ActiveLevel(Index));
}

bool TDBGridEhDataGroupsEh::IsGroupingActive() const
{
    // All four must hold: grouping turned on, a memory table link, an active data link, and at
    // least one active level.
    return Active() && FOwningGrid->HasMemTableLink() && FOwningGrid->DataLink()->Active() && ActiveLevelCount() > 0;
}

void TDBGridEhDataGroupsEh::ResolveColumnNames()
{
    // Resolves every level, active or not.
    for (int I = 0; I < GroupLevels()->Count(); ++I)
        GroupLevel(I)->ResolveColumnName();
}

void TDBGridEhDataGroupsEh::ActiveChanged() { FOwningGrid->GroupingStructureChanged(); }

void TDBGridEhDataGroupsEh::StructureChanged() { FOwningGrid->GroupingStructureChanged(); }

void TDBGridEhDataGroupsEh::RebuildActiveLevels()
{
    TGridDataGroupsEh::RebuildActiveLevels();
    // Sort marks are re-raised only while the data link is active.
    if (FOwningGrid->DataLink()->Active())
        FOwningGrid->RaiseSortMarkingChanged();
}

void TDBGridEhDataGroupsEh::SortLevelNodes(int LevelNo, TSortOrderEh SortOrder)
{
    TGridDataGroupsEh::SortLevelNodes(LevelNo, SortOrder);
    if (FOwningGrid->DataLink()->Active())
        FOwningGrid->RaiseSortMarkingChanged();
}

void TDBGridEhDataGroupsEh::GroupPanelChanged() { FOwningGrid->UpdateGroupPanelHeight(); }

IMemTableEh* TDBGridEhDataGroupsEh::GroupingMemTable() { return FOwningGrid->MemTable(); }

TFont* TDBGridEhDataGroupsEh::GroupingParentFont() { return FOwningGrid->Font(); }

TColor TDBGridEhDataGroupsEh::GroupingParentColor() { return FOwningGrid->FixedColor(); }

// Measured by the grid from the node level's font.
int TDBGridEhDataGroupsEh::GroupNodeRowHeight(TGroupDataTreeNodeEh* Node) { return FOwningGrid->GroupRowHeight(Node); }

int TDBGridEhDataGroupsEh::GroupedRecordRowHeight() { return FOwningGrid->ComputedRowHeight(); }

void TDBGridEhDataGroupsEh::GroupedRowsChanged()
{
    // While grouping is off, row changes from the groups object are ignored.
    if (IsGroupingActive())
        FOwningGrid->ResetGroupedRowCount();
}

void TDBGridEhDataGroupsEh::GroupedRowChanged(int Index)
{
    if (IsGroupingActive())
        FOwningGrid->InvalidateRowCells(FOwningGrid->RowsAboveData() + Index);
}

void TDBGridEhDataGroupsEh::GroupingLookChanged() { FOwningGrid->InvalidateGrid(); }

void TDBGridEhDataGroupsEh::GroupLevelsChanged()
{
    FOwningGrid->UpdateGroupPanelHeight();
    FOwningGrid->InvalidateGrid();
}

// --- The grid's grouped rows ----------------------------------------------------------------

bool TCustomDBGridEh::GroupingInEffect() const { return FDataGrouping->IsGroupingActive(); }

int TCustomDBGridEh::GroupIndent() const
{
    // Example: 2 active levels give 36 pixels; 0 while grouping is not in effect.
    return GroupingInEffect() ? FDataGrouping->ActiveLevelCount() * GroupIndentStep : 0;
}

int TCustomDBGridEh::GroupRowHeight(TGroupDataTreeNodeEh* Node)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Node->DataGroupLevel() != nullptr ? Node->DataGroupLevel()->Font() : Font());
    const int lineWidth = FDBOptions.Contains(dgRowLines) ? 1 : 0;
    // Measures "Wg" in the level font, or the grid font with no level, and leaves that font on the
    // canvas. Example: text height 13, not flat, row lines on gives 13 + 3 + 1 = 17.
    return canvas->TextHeight(QStringLiteral("Wg")) + (Flat() ? 1 : 3) + lineWidth;
}

TGroupDataTreeNodeEh* TCustomDBGridEh::GroupNodeOfRow(int Index) const
{
    return GroupingInEffect() ? FDataGrouping->GroupDataTree()->ShownRowNode(Index) : nullptr;
}

void TCustomDBGridEh::ResetGroupedRowCount()
{
    // With no window handle nothing is recomputed.
    if (!HandleAllocated())
        return;
    RecomputeRowMetrics();
    UpdateVertScrollBar();
    InvalidateGrid();
}

void TCustomDBGridEh::GroupingStructureChanged()
{
    if (GroupingInEffect()) {
        // The tree is rebuilt from the memory table's records. The current record is then
        // refocused without expanding, landing on its nearest shown node.
        FDataGrouping->GroupDataTree()->BuildFromRecords(FMemTable);
        if (FMemTable->MemTableCurrentIndex() >= 0)
            FocusRecordInGroups(FMemTable->MemTableCurrentIndex(), false);
    } else {
        // With grouping off the tree is emptied.
        FDataGrouping->GroupDataTree()->FreeAllNodes();
    }
    UpdateGroupPanelHeight();
    // The first visible column's width carries the group indent.
    NotifyLayoutChanged();
    // The rows follow the tree just built (or the records, ungrouped), without building it again.
    if (HasMemTableLink())
        ResetGroupedRowCount();
    // The event fires last, after the panel, layout and rows are updated.
    if (OnActiveGroupingStructChanged)
        OnActiveGroupingStructChanged(this);
}

// Expands every ancestor so the node gets a shown row, then moves the current cell there. The
// column is kept at least at the first non-fixed column. Editors are then reloaded and the dataset
// follows.
void TCustomDBGridEh::FocusGroupTreeNode(TGroupDataTreeNodeEh* Node, bool Show)
{
    TGridGroupDataTreeEh* tree = FDataGrouping->GroupDataTree();
    tree->ExpandParentsOf(Node);
    // A node past the rows (none shown yet) stays on the last row.
    const int row = std::min(RowCount() - 1, tree->ShownRowIndexOf(Node) + RowsAboveData());
    // An unchanged row, or one above the data, skips the move and only rechecks the editor.
    if (row != Row() && row >= RowsAboveData()) {
        InvalidateRowCells(Row());
        if (!FDBOptions.Contains(dgAlwaysShowEditor) && EditorMode())
            LeaveEditorMode();
        MoveCurrentCell(std::max(Col(), FixedCols()), row, false, Show, true);
        ReloadAllEditors();
        InvalidateRowCells(row);
        SyncDataSetToGroupNode();
    }
    const TColumnEh* column = FocusedColumn();
    // Reloads an open editor whose text no longer matches the focused column, even when the row
    // stayed the same.
    if (EditorMode() && column != nullptr && column->Field() != nullptr && column->ComputeEditorText() != FEditText)
        ReloadAllEditors();
}

void TCustomDBGridEh::FocusShownGroupNode(TGroupDataTreeNodeEh* Node, bool Show)
{
    TGridGroupDataTreeEh* tree = FDataGrouping->GroupDataTree();
    TBaseTreeNodeEh* shown = Node;
    // Expands nothing: a hidden node is replaced by its nearest shown ancestor. Reaching the root,
    // or no ancestor, leaves focus as it is.
    if (!tree->IsNodeShown(Node, true))
        shown = tree->NearestShownAncestor(Node, true);
    if (shown != nullptr && shown != tree->Root())
        FocusGroupTreeNode(static_cast<TGroupDataTreeNodeEh*>(shown), Show);
}

void TCustomDBGridEh::FocusRecordInGroups(int RecordIndex, bool Show)
{
    TGroupDataTreeNodeEh* node = FDataGrouping->GroupDataTree()->FindDataNode(RecordIndex);
    // A record that is not in the tree is ignored.
    if (node == nullptr)
        return;
    if (Show)
        FocusGroupTreeNode(node, true);
    else
        FocusShownGroupNode(node, false);
}

int TCustomDBGridEh::FirstRecordOfGroup(const TGroupDataTreeNodeEh* Node)
{
    // Descends through first children to a record. Example: group → group → record with RecNo 7
    // gives 7; a group without children gives -1.
    while (Node != nullptr && Node->IsGroup())
        Node = Node->ChildNode(0);
    return Node != nullptr ? Node->RecNo() : -1;
}

void TCustomDBGridEh::SyncDataSetToGroupNode()
{
    // FSyncingToGroupNode makes a nested call return at once while the dataset is being moved.
    if (!FDataLink->Active() || FSyncingToGroupNode)
        return;
    const TGroupDataTreeNodeEh* node = GroupNodeOfRow(Row() - RowsAboveData());
    if (node == nullptr)
        return;
    const int recNo = FirstRecordOfGroup(node);
    if (recNo < 0)
        return;
    FSyncingToGroupNode = true;
    try {
        TDataSet* data = FDataLink->DataSet();
        // The tree's record number is treated as 0-based and the dataset's as 1-based. With no
        // position the dataset is set directly; otherwise it moves by the difference. Example:
        // recNo 4 with the dataset at 2 gives MoveBy(3).
        if (data->RecNo() <= 0)
            data->SetRecNo(recNo + 1);
        else
            data->MoveBy(recNo + 1 - data->RecNo());
    } catch (...) {
        // The flag is cleared before rethrowing, so later syncs are not blocked.
        FSyncingToGroupNode = false;
        throw;
    }
    FSyncingToGroupNode = false;
}

int TCustomDBGridEh::MoveInGroupTree(int Distance)
{
    FDataLink->UpdateRecord();
    TDataSet* data = FDataLink->DataSet();
    // Before a real move, a modified edit or insert is posted and an unmodified one is cancelled.
    if (Distance != 0 && (data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert)) {
        if (data->Modified())
            data->Post();
        else
            data->Cancel();
    }
    TGridGroupDataTreeEh* tree = FDataGrouping->GroupDataTree();
    const int from = Row() - RowsAboveData();
    // Clamped to the shown rows. Example: from 3 with Distance -10 goes to 0 and returns -3. The
    // return value is the distance actually covered.
    const int to = std::clamp(from + Distance, 0, std::max(0, tree->ShownRowCount() - 1));
    if (TGroupDataTreeNodeEh* node = tree->ShownRowNode(to)) {
        FocusGroupTreeNode(node, true);
        SyncDataSetToGroupNode();
    }
    return to - from;
}

void TCustomDBGridEh::InsertIntoCurrentGroups()
{
    TDataSet* data = FDataLink->DataSet();
    const int current = FMemTable->MemTableCurrentIndex();
    // The current record's group key is remembered before Insert and applied to the new record
    // after it. With no current record nothing is remembered.
    if (current >= 0)
        FDataGrouping->RememberInsertKey(FDataGrouping->RecordGroupKey(current));
    data->Insert();
    FDataGrouping->ApplyRememberedInsertKey();
}

bool TCustomDBGridEh::IsAncestorGroup(const TGroupDataTreeNodeEh* Group, const TGroupDataTreeNodeEh* Node)
{
    // Starts at the parent, so a node is not its own ancestor; the walk continues up to the root.
    for (const TBaseTreeNodeEh* parent = Node->Parent(); parent != nullptr; parent = parent->Parent())
        if (parent == Group)
            return true;
    return false;
}
