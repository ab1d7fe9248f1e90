// The grid's column collection: its columns made from the dataset's fields, found by field, moved and named.
#include "datagrid/DBGridEh.h"

#include "platform/core/SysUtils.h"
#include "platform/ui/Types.h"

#include <algorithm>
#include <mutex>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A panel cell's place in the order Tab reads a panel left to right: line, then left; the index
// keeps cells at one place apart.
std::tuple<int, int, int> ReadingPlace(const TColumnEh* Column)
{
    return {Column->InRowLinePos(), Column->RowPanelRect().Left, Column->Index()};
}

// The first panel line under a cell.
int LineBelow(const TColumnEh* Column) { return Column->InRowLinePos() + Column->InRowLineHeight(); }

// Right edges are exclusive, so ranges that only touch do not overlap: 0..10 and 10..20 give 10 <
// 10, false.
bool RangesOverlap(int ALeft, int ARight, int BLeft, int BRight) { return ALeft < BRight && BLeft < ARight; }

} // namespace

TDBGridColumnsEh::TDBGridColumnsEh(TCustomDBGridEh* Grid, TCollectionItemClass ItemClass)
    : TCollection(std::move(ItemClass)), FGrid(Grid)
{
}

TPersistent* TDBGridColumnsEh::GetOwner() { return FGrid; }

TColumnEh* TDBGridColumnsEh::AddDefaultColumn()
{
    TColumnEh* column = Add();
    // A non-persistent column counts as a default column, which is what IsCustomized checks.
    column->SetPersistent(false);
    return column;
}

// Only the first column is checked; an empty collection is not customized.
bool TDBGridColumnsEh::IsCustomized() const { return Count() > 0 && !ColumnAt(0)->IsDefaultColumn(); }

void TDBGridColumnsEh::Assign(TPersistent* Source)
{
    if (FGrid != nullptr)
        FGrid->LockLayout();
    // The catch unlocks before rethrowing, so a failed Assign still leaves the grid's layout lock
    // balanced.
    try {
        TCollection::Assign(Source);
    } catch (...) {
        if (FGrid != nullptr)
            FGrid->UnlockLayout();
        throw;
    }
    if (FGrid != nullptr)
        FGrid->UnlockLayout();
}

// Afterwards each column's Field() looks its field up by name again, and its filter values are
// built again on next need.
void TDBGridColumnsEh::ReleaseFieldBindings()
{
    for (int i = 0; i < Count(); ++i) {
        ColumnAt(i)->ReleaseField();
        ColumnAt(i)->ReleaseFilterValueList();
    }
}

void TDBGridColumnsEh::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    if (Action != TCollectionNotification::cnExtracting)
        return;
    // Clearing the start here keeps PanelNavigationStart from pointing at an item that is leaving.
    if (Item == FPanelNavigationStart)
        FPanelNavigationStart = nullptr;
    if (FGrid == nullptr)
        return;
    // A column deleted directly leaves from the item's destructor, no longer a column: its own
    // destructor has told the grid already.
    if (auto* column = dynamic_cast<TColumnEh*>(Item))
        FGrid->ColumnDestroyed(column);
}

// A null Item means every item changed.
void TDBGridColumnsEh::Update(TCollectionItem* Item)
{
    if (FGrid == nullptr || FGrid->Loading())
        return;
    if (Item != nullptr) {
        ColumnChanged(static_cast<TColumnEh*>(Item));
    } else {
        RebuildSortedColumns();
        FGrid->NotifyLayoutChanged();
    }
    // This runs after either branch, once widths or visibility may have changed.
    FGrid->KeepFocusOnVisibleColumn();
}

void TDBGridColumnsEh::ColumnChanged(TColumnEh* Column)
{
    // The column's collection index is mapped to its grid column; a result past ColCount means the
    // grid has not laid out this column yet.
    const int gridCol = FGrid->DataColToGridCol(Column->Index());
    // A panel cell's change moves the cells after it.
    if (gridCol >= FGrid->ColCount() || FGrid->RowPanel()->Active()) {
        FGrid->NotifyLayoutChanged();
        return;
    }
    FGrid->InvalidateColumn(gridCol);
    const int gridWidth = FGrid->ColWidthAt(gridCol);
    if (FGrid->AutoFitColWidths() && !FGrid->Designing()) {
        // A hidden column, or one laid out with no width, has no scale to rescale by.
        if (Column->Visible() && gridWidth > 0)
            RescaleDesignWidths(Column, gridWidth);
        FGrid->NotifyLayoutChanged();
        return;
    }
    // A visible column whose grid width already matches needs no width change; only a multi-level
    // title is re-laid.
    if (Column->Visible() && Column->WidthWithIndent() == gridWidth) {
        if (FGrid->UseMultiTitle())
            FGrid->NotifyLayoutChanged();
        return;
    }
    // A hidden column's grid width is -1 when dgColLines is in Options, else 0.
    const int hiddenWidth = FGrid->Options().Contains(dgColLines) ? -1 : 0;
    FGrid->ChangeColWidth(gridCol, Column->Visible() ? Column->WidthWithIndent() : hiddenWidth);
    if (FGrid->UseMultiTitle())
        FGrid->NotifyLayoutChanged();
}

void TDBGridColumnsEh::RescaleDesignWidths(TColumnEh* Column, int GridColumnWidth)
{
    const int oldDesign = Column->DesignWidth();
    // The design width is scaled by the ratio of the column's width to its grid width. For
    // example, design 100, Width 120 and grid width 80 give 150.
    const int newDesign = MulDiv(oldDesign, Column->Width(), GridColumnWidth);
    Column->SetDesignWidth(newDesign);
    const int next = Column->Index() + 1;
    if (next < Count()) {
        TColumnEh* neighbour = ColumnAt(next);
        // The next column absorbs the difference, clamped at 0: with the numbers above, a
        // neighbour of design 40 gets max(0, 40 + 100 - 150) = 0. The last column has no neighbour
        // to absorb it.
        neighbour->SetDesignWidth(std::max(0, neighbour->DesignWidth() + oldDesign - newDesign));
    }
}

void TDBGridColumnsEh::RebuildSortedColumns()
{
    if (FGrid == nullptr)
        return;
    std::vector<TColumnEh*> marked;
    // Only titles with a SortIndex above 0 count as marked.
    for (int i = 0; i < Count(); ++i)
        if (ColumnAt(i)->Title()->SortIndex() > 0)
            marked.push_back(ColumnAt(i));
    // A stable sort keeps collection order among equal indices, so indices 2, 5, 5 become 1, 2, 3
    // with the two 5s in collection order.
    std::stable_sort(marked.begin(), marked.end(), [](const TColumnEh* A, const TColumnEh* B) {
        return A->Title()->SortIndex() < B->Title()->SortIndex();
    });
    TColumnsEhList* sorted = FGrid->SortedColumns();
    sorted->Clear();
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // The field is written directly: SetSortIndex would swap with a title already using that
        // value.
        marked[i]->Title()->FSortIndex = static_cast<int>(i) + 1;
        sorted->Add(marked[i]);
    }
}

bool TDBGridColumnsEh::TabsLeftToRight() const { return FGrid != nullptr && FGrid->RowPanel()->TabsLeftToRight(); }

TColumnEh* TDBGridColumnsEh::NextWritableColumn(TColumnEh* From, bool Forward) const
{
    // In panel reading order the walk wraps to other lines; in collection order it stops at either
    // end.
    if (TabsLeftToRight())
        return PanelNeighbour(From, Forward, true, true);
    const int step = Forward ? 1 : -1;
    for (int i = From->Index() + step; i >= 0 && i < Count(); i += step)
        if (ColumnAt(i)->IsWritable())
            return ColumnAt(i);
    return From;
}

TColumnEh* TDBGridColumnsEh::FirstWritableColumn() const
{
    // Tab wraps from a panel's last cell to this one: it starts the reading order too.
    if (TabsLeftToRight())
        return NearestInReadingOrder(nullptr, true, true, false);
    for (int i = 0; i < Count(); ++i)
        if (ColumnAt(i)->IsWritable())
            return ColumnAt(i);
    return nullptr;
}

TColumnEh* TDBGridColumnsEh::LastWritableColumn() const
{
    if (TabsLeftToRight())
        return NearestInReadingOrder(nullptr, false, true, false);
    for (int i = Count() - 1; i >= 0; --i)
        if (ColumnAt(i)->IsWritable())
            return ColumnAt(i);
    return nullptr;
}

// SameLine reads From's line, so it needs a non-null From; callers that pass nullptr pass SameLine
// false.
TColumnEh* TDBGridColumnsEh::NearestInReadingOrder(const TColumnEh* From, bool Forward, bool WritableOnly,
                                                   bool SameLine) const
{
    TColumnEh* found = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TColumnEh* column = ColumnAt(i);
        if (!column->Visible() || (WritableOnly && !column->IsWritable()) ||
            (SameLine && column->InRowLinePos() != From->InRowLinePos()))
            continue;
        const auto place = ReadingPlace(column);
        // From itself has the same place, so it is never past itself. With no From every cell is
        // past, so Forward picks the first cell in reading order and backward the last.
        const bool past = From == nullptr || (Forward ? place > ReadingPlace(From) : place < ReadingPlace(From));
        const bool nearer = found == nullptr || (Forward ? place < ReadingPlace(found) : place > ReadingPlace(found));
        if (past && nearer)
            found = column;
    }
    return found;
}

TColumnEh* TDBGridColumnsEh::PanelNeighbour(TColumnEh* From, bool Forward, bool WritableOnly, bool Wrap) const
{
    // Past From in reading order, the cells of its own line come before those of any other.
    TColumnEh* found = NearestInReadingOrder(From, Forward, WritableOnly, !Wrap);
    // From is returned when nothing lies past it, so callers never receive nullptr.
    return found != nullptr ? found : From;
}

TColumnEh* TDBGridColumnsEh::VerticalPanelNeighbour(TColumnEh* From, bool Down) const
{
    // The walk keeps to the lane it started in, so passing a wide cell does not drift sideways.
    const TColumnEh* start = PanelNavigationStart();
    const TRect& lane = (start != nullptr && start->Visible() ? start : From)->RowPanelRect();
    TColumnEh* found = From;
    int nearest = 0;
    for (int i = 0; i < Count(); ++i) {
        TColumnEh* column = ColumnAt(i);
        const TRect& cell = column->RowPanelRect();
        const int distance = Down ? column->InRowLinePos() - LineBelow(From) : From->InRowLinePos() - LineBelow(column);
        if (!column->Visible() || distance < 0 || !RangesOverlap(lane.Left, lane.Right, cell.Left, cell.Right))
            continue;
        const bool nearer = distance < nearest || (distance == nearest && ReadingPlace(column) < ReadingPlace(found));
        // While found is still From, the first candidate is taken whatever its distance, since
        // nearest starts at 0.
        if (found == From || nearer) {
            found = column;
            nearest = distance;
        }
    }
    return found;
}

TColumnEh* TDBGridColumnsEh::PanelLaneEnd(TColumnEh* From, bool Down) const
{
    // Each step moves to a cell on a strictly lower line (or strictly higher, going up), so the
    // loop ends. The lane stays the navigation start's for the whole walk.
    for (TColumnEh* next = VerticalPanelNeighbour(From, Down); next != From; next = VerticalPanelNeighbour(From, Down))
        From = next;
    return From;
}

// StorageName contains the column's index, so a moved column answers to a different name; the
// first match wins.
TColumnEh* TDBGridColumnsEh::FindByStorageName(const String& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (ColumnAt(i)->StorageName() == Name)
            return ColumnAt(i);
    return nullptr;
}

// --- Legacy stored properties -------------------------------------------------------------------

TColumnEh* TColumnEhPropertyInterceptor::Column() const { return dynamic_cast<TColumnEh*>(Target()); }

int TColumnEhPropertyInterceptor::Width() const
{
    const TColumnEh* column = Column();
    // A target that is not a column reads as width 0.
    return column != nullptr ? column->Width() : 0;
}

void TColumnEhPropertyInterceptor::SetWidth(int Value)
{
    TColumnEh* column = Column();
    if (column == nullptr)
        return;
    const TCustomDBGridEh* grid = column->OwningGrid();
    // Under auto-fitting the stored value becomes the design width the fitting scales from, not
    // the displayed width.
    if (grid != nullptr && grid->AutoFitColWidths())
        column->SetDesignWidth(Value);
    else
        column->SetWidth(Value);
}

bool TColumnEhPropertyInterceptor::ReadProperty(const String& Name, const String& Value)
{
    // The name matches case-insensitively; any other name goes to the base interceptor.
    if (Name.compare(u"Width"_s, Qt::CaseInsensitive) != 0)
        return TStoragePropertyInterceptor::ReadProperty(Name, Value);
    SetWidth(StrToInt(Value));
    return true;
}

TDBGridColumnsEh* TColumnsEhPropertyInterceptor::Collection() const { return dynamic_cast<TDBGridColumnsEh*>(Target()); }

TColumnEh* TColumnsEhPropertyInterceptor::FindColumnByFieldName(const String& FieldName) const
{
    const TDBGridColumnsEh* columns = Collection();
    // Only the first column with the name is found, so duplicate field names are reached once.
    for (int i = 0; columns != nullptr && i < columns->Count(); ++i)
        if (columns->ColumnAt(i)->FieldName() == FieldName)
            return columns->ColumnAt(i);
    return nullptr;
}

String TColumnsEhPropertyInterceptor::ColumnsIndex() const
{
    const TDBGridColumnsEh* columns = Collection();
    QStringList names;
    for (int i = 0; columns != nullptr && i < columns->Count(); ++i)
        names.append(u'"' + columns->ColumnAt(i)->FieldName() + u'"');
    return names.join(u',');
}

void TColumnsEhPropertyInterceptor::SetColumnsIndex(const String& Value)
{
    TDBGridColumnsEh* columns = Collection();
    // An empty collection has nothing to reorder.
    if (columns == nullptr || columns->Count() == 0)
        return;
    TStringList names;
    names.SetCommaText(Value);
    // The moves are batched in one update; the catch still ends the update before rethrowing.
    columns->BeginUpdate();
    try {
        // A stored list may name more columns than remain: the place never passes the last one.
        for (int i = 0; i < names.Count(); ++i)
            if (TColumnEh* column = FindColumnByFieldName(names[i]))
                column->SetIndex(std::min(i, columns->Count() - 1));
    } catch (...) {
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
}

bool TColumnsEhPropertyInterceptor::ReadProperty(const String& Name, const String& Value)
{
    if (Name.compare(u"ColumnsIndex"_s, Qt::CaseInsensitive) != 0)
        return TStoragePropertyInterceptor::ReadProperty(Name, Value);
    SetColumnsIndex(Value);
    return true;
}

void InstallColumnPropertyInterceptors()
{
    static std::once_flag installed;
    // std::call_once makes repeated or concurrent calls register the two interceptors only once.
    std::call_once(installed, [] {
        InstallReadPropertyInterceptor(&TargetClass<TColumnEh>, &InterceptorClass<TColumnEhPropertyInterceptor>);
        InstallReadPropertyInterceptor(&TargetClass<TDBGridColumnsEh>, &InterceptorClass<TColumnsEhPropertyInterceptor>);
    });
}
