// TDataSet's machinery: the cursor it opens and the fields bound to it, the state machine and
// the data events the links follow, the view of the records the filter lets through, the
// record window the links read, and the operations on records.
//
// Sections, in file order:
//   (helpers)            bookmarks as bytes; key matching and key lists for Locate and Lookup
//   Opening and closing  SetActive, opening the cursor, creating and binding fields, state checks
//   Events               DataEvent, notifying sources, DisableControls / EnableControls, whole
//                        walks
//   The visible order    the view: cursor positions that pass Filter and OnFilterRecord
//   The record window    the buffered records around the current one, Resync, buffer counts
//   Navigation           RecordCount, RecNo, First, Last, MoveBy, Refresh
//   Editing              Edit, Insert, Append, Post, Cancel, Delete, CheckBrowseMode
//   Field access         fields by name, reading and writing the active record's values, reading
//                        any record (BeginRecordRead)
//   Bookmarks            Bookmark, SetBookmark, CompareBookmarks, BookmarkValid
//   Searching            FindRecord, Locate, Lookup
//   Filter and order     Filter, Filtered, Sort
#include "platform/data/DataSet.h"

#include "platform/core/Exceptions.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/SortText.h"
#include "platform/data/TypedFields.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Edit and insert are the two states in which the current buffer holds unposted values.
bool IsEditState(TDataSetState State)
{
    return State == TDataSetState::dsEdit || State == TDataSetState::dsInsert;
}

// A bookmark is the record id's bytes in big-endian order, exactly sizeof(TRecordId) long.
// DecodeBookmark rejects a byte string of any other length.
TBookmark EncodeBookmark(TRecordId Id)
{
    TBookmark bookmark(sizeof(TRecordId), Qt::Uninitialized);
    qToBigEndian(Id, bookmark.data());
    return bookmark;
}

bool DecodeBookmark(const TBookmark& Bookmark, TRecordId& Id)
{
    if (Bookmark.size() != sizeof(TRecordId))
        return false;
    Id = qFromBigEndian<TRecordId>(Bookmark.constData());
    return true;
}

// Fields of these types are matched as text in searches, so partial and case-insensitive matching
// apply to them. Every other type is compared as a value.
bool IsTextType(TFieldType DataType)
{
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob:
    case TFieldType::ftGuid: return true;
    default: return false;
    }
}

bool KeyMatches(const Variant& Value, const Variant& Key, bool Text, TLocateOptions Options)
{
    // A Null key matches only a Null value, and a Null value never matches a non-null key. With
    // loPartialKey and loCaseInsensitive, the key "ab" matches "ABC".
    if (VarIsNull(Key))
        return VarIsNull(Value);
    if (VarIsNull(Value))
        return false;
    if (!Text)
        return Value == Key;
    const Qt::CaseSensitivity sensitivity =
        Options.Contains(TLocateOption::loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const String text = Value.AsString();
    const String key = Key.AsString();
    if (Options.Contains(TLocateOption::loPartialKey))
        return text.startsWith(key, sensitivity);
    return text.compare(key, sensitivity) == 0;
}

// The key values of a search, one per key field.
std::vector<Variant> KeyList(const Variant& KeyValues, std::size_t FieldCount)
{
    // Only a variant array of Variants is split into elements. Any other value is the single key
    // of a one-field search. With more fields it yields an empty list, which FindRecord rejects as
    // a count mismatch; for example, two key fields with one plain value give 0 keys.
    const bool array = VarIsArray(KeyValues) && (VarType(KeyValues) & varTypeMask) == varVariant;
    if (!array)
        return std::vector<Variant>(FieldCount == 1 ? 1 : 0, KeyValues);
    std::vector<Variant> keys;
    for (int i = VarArrayLowBound(KeyValues, 1); i <= VarArrayHighBound(KeyValues, 1); ++i)
        keys.push_back(KeyValues[i]);
    return keys;
}

}  // namespace

// Makes fields read Values for the lifetime of the guard (filtering, Lookup).
class TDataSet::TTempRecord {
public:
    // The record that fields read before is kept and put back by the destructor, so these guards
    // nest.
    TTempRecord(TDataSet* DataSet, TRecordValues Values) : FDataSet(DataSet), FSaved(std::move(DataSet->FTempRecord))
    {
        FDataSet->FTempRecord = std::move(Values);
    }
    ~TTempRecord() { FDataSet->FTempRecord = std::move(FSaved); }
    TTempRecord(const TTempRecord&) = delete;
    TTempRecord& operator=(const TTempRecord&) = delete;

private:
    TDataSet* FDataSet;
    std::optional<TRecordValues> FSaved;
};

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(std::make_unique<TFields>()) {}

// SetActive sees csDestroying and skips BeforeClose and AfterClose. DestroyFields frees only
// default fields; fields left in the list are detached, not deleted. Sources are walked over a
// copy because DataSetGone may take them out of FDataSources.
TDataSet::~TDataSet()
{
    Destroying();
    SetActive(false);
    DestroyFields();
    while (!FFields->FList.empty())
        RemoveField(FFields->FList.back());
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->DataSetGone();
}

// --- Opening and closing ----------------------------------------------------------------------

void TDataSet::SetActive(bool Value)
{
    if (Active() == Value)
        return;
    const bool destroying = ComponentState().Contains(TComponentStateFlag::csDestroying);
    if (Value) {
        DoEvent(BeforeOpen);
        try {
            // A failed open is undone by CloseCursor before the exception goes on. The state stays
            // inactive, and neither AfterOpen nor AfterScroll runs.
            OpenCursor();
        } catch (...) {
            CloseCursor();
            throw;
        }
        SetState(TDataSetState::dsBrowse);
        DoEvent(AfterOpen);
        // AfterScroll on open is raised only when there is a record to stand on.
        if (!IsEmpty())
            DoEvent(AfterScroll);
    } else {
        if (!destroying)
            DoEvent(BeforeClose);
        // The state goes inactive before the cursor closes. Links therefore hear deUpdateState and
        // run ActiveChanged while the default fields still exist.
        SetState(TDataSetState::dsInactive);
        CloseCursor();
        if (!destroying)
            DoEvent(AfterClose);
    }
}

void TDataSet::OpenCursor()
{
    FCursor = CreateCursor();
    // A walk begun while the dataset was closed is passed on to each newly opened cursor.
    FCursor->SetWholeWalk(FWholeWalks > 0);
    // Field definitions come from the cursor's fields. Then fields are created when there are
    // none, or bound by name otherwise. The sort is applied before BuildView, because the view
    // holds cursor positions in sorted order. The window is sized from the links before it is
    // filled from the top.
    ++FBookmarkOrderChanges;
    FFieldDefs.Clear();
    for (const TCursorField& field : FCursor->Fields())
        FFieldDefs.Add(field.Name, field.DataType, field.Size, field.Required)->SetReadOnly(field.ReadOnly);
    if (FFields->Count() == 0)
        CreateFields();
    else
        BindFields();
    if (!FSort.isEmpty())
        FCursor->Sort(ParseSortText(FSort, FCursor->Fields()));
    BuildView();
    FBufferCount = LinkBufferCount();
    FillWindow(0, 0);
    FBof = true;
    FEof = IsEmpty();
}

void TDataSet::CloseCursor()
{
    ClearWindow();
    FFilterExpression.reset();
    FView.clear();
    FViewFiltered = false;
    FCursor.reset();
    if (FDefaultFields)
        DestroyFields();
    FModified = false;
}

void TDataSet::CreateFields()
{
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
        TField* field = FFieldDefs[i]->CreateField(this);
        AddField(field);
        // FFieldNo is 1-based: it indexes FFieldDefs and each record's values at FFieldNo - 1.
        field->FFieldNo = i + 1;
    }
    FDefaultFields = true;
}

void TDataSet::BindFields()
{
    for (TField* field : *FFields) {
        field->FFieldNo = 0;
        // Fields that are not data fields keep FFieldNo 0. GetFieldValue answers Null for them,
        // and SetFieldValue refuses them.
        if (field->FieldKind() != TFieldKind::fkData)
            continue;
        const int index = FFieldDefs.IndexOf(field->FieldName());
        // A data field whose name the cursor lacks raises here, so OpenCursor fails and SetActive
        // closes the cursor again.
        if (index < 0)
            DatabaseError(DBConsts::SFieldNotFound.arg(field->FieldName()), this);
        field->FFieldNo = index + 1;
    }
    FDefaultFields = false;
}

void TDataSet::DestroyFields()
{
    // Each field's destructor takes it out of the list and notifies whoever holds it.
    while (FDefaultFields && !FFields->FList.empty())
        delete FFields->FList.back();
    FDefaultFields = false;
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(DBConsts::SDataSetClosed, this);
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(DBConsts::SDataSetOpen, this);
}

bool TDataSet::CanModify() const { return FCursor != nullptr && FCursor->CanModify(); }

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(DBConsts::SDataSetReadOnly, this);
}

void TDataSet::CheckEditing() const
{
    if (!IsEditState(FState))
        DatabaseError(DBConsts::SNotEditing, this);
}

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    // Every change of state clears FModified and sends deUpdateState, from which each link
    // recomputes Active and Editing.
    FState = Value;
    FModified = false;
    DataEvent(TDataEvent::deUpdateState, 0);
}

// --- Events -----------------------------------------------------------------------------------

void TDataSet::DataEvent(TDataEvent Event, std::intptr_t Info)
{
    // A changed data or internal-calc field marks the record modified even while controls are
    // disabled. CheckBrowseMode relies on this flag to choose between Post and Cancel.
    if (Event == TDataEvent::deFieldChange) {
        const auto* field = reinterpret_cast<const TField*>(Info);
        if (field->FieldKind() == TFieldKind::fkData || field->FieldKind() == TFieldKind::fkInternalCalc)
            FModified = true;
    }
    // While controls are disabled, events are held back. Only a layout change, or the state going
    // inactive, raises the pending event to deLayoutChange; any other event leaves the
    // deDataSetChange that DisableControls set.
    if (FDisableCount == 0)
        NotifySources(Event, Info);
    else if ((Event == TDataEvent::deUpdateState && FState == TDataSetState::dsInactive)
             || Event == TDataEvent::deLayoutChange)
        FEnableEvent = TDataEvent::deLayoutChange;
}

void TDataSet::NotifySources(TDataEvent Event, std::intptr_t Info)
{
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->DataEvent(Event, Info);
}

void TDataSet::DisableControls()
{
    // Calls nest. Only the first records the state and tells the sources that controls are
    // disabled (Info 1).
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = TDataEvent::deDataSetChange;
        NotifySources(TDataEvent::deDisabledStateChange, 1);
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    // An EnableControls with no matching DisableControls is ignored. The last one sends Info 0,
    // then deUpdateState if the state differs from the one recorded, then the pending event if the
    // dataset was open both then and now. For example, Close and Open while disabled in browse
    // state leave the state equal and the pending event deLayoutChange, so links get only
    // deLayoutChange.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    NotifySources(TDataEvent::deDisabledStateChange, 0);
    if (FDisableState != FState)
        DataEvent(TDataEvent::deUpdateState, 0);
    if (FDisableState != TDataSetState::dsInactive && FState != TDataSetState::dsInactive)
        DataEvent(FEnableEvent, 0);
}

void TDataSet::BeginWholeWalk()
{
    // Walks nest. The cursor is told only when the count goes from 0 to 1 and from 1 to 0.
    if (FWholeWalks++ == 0 && FCursor)
        FCursor->SetWholeWalk(true);
}

void TDataSet::EndWholeWalk()
{
    if (FWholeWalks == 0 || --FWholeWalks > 0)
        return;
    if (FCursor)
        FCursor->SetWholeWalk(false);
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    FDataSources.push_back(Source);
    // The window's size follows the largest buffer count among the sources' links, so it is
    // recomputed whenever a source joins or leaves.
    UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
    UpdateBufferCount();
}

// --- The visible order ------------------------------------------------------------------------

int TDataSet::ViewCount() const
{
    // With no cursor there are no records. An unfiltered view maps each view index to the same
    // cursor position.
    if (FCursor == nullptr)
        return 0;
    return FViewFiltered ? static_cast<int>(FView.size()) : FCursor->RecordCount();
}

int TDataSet::CursorPosition(int ViewIndex) const
{
    // ViewIndex must lie in [0, ViewCount()).
    return FViewFiltered ? FView[static_cast<std::size_t>(ViewIndex)] : ViewIndex;
}

int TDataSet::ViewIndexOf(TRecordId Id) const
{
    const int position = FCursor->PositionOf(Id);
    if (position < 0 || !FViewFiltered)
        return position;
    // FView is ascending because BuildView adds positions in order. For FView {2, 5, 9}, cursor
    // position 5 is view index 1, and position 6 gives -1.
    const auto found = std::lower_bound(FView.begin(), FView.end(), position);
    return found != FView.end() && *found == position ? static_cast<int>(found - FView.begin()) : -1;
}

void TDataSet::BuildView()
{
    FView.clear();
    // Filtering applies only when Filtered is set and there is filter text or an OnFilterRecord
    // handler. A filter set while the dataset was closed is parsed here on first use.
    FViewFiltered = FFiltered && (OnFilterRecord || !FFilter.isEmpty());
    if (!FViewFiltered)
        return;
    if (!FFilter.isEmpty() && !FFilterExpression)
        FFilterExpression = std::make_unique<TFilterExpression>(FFilter, this);
    // Each cursor record is read and tested once per rebuild, so the cost grows with the cursor's
    // RecordCount.
    const int count = FCursor->RecordCount();
    for (int position = 0; position < count; ++position)
        if (RecordPasses(position))
            FView.push_back(position);
}

bool TDataSet::RecordPasses(int CursorPos)
{
    // The filter and the handler read the candidate's fields through the temporary record. The
    // handler runs only for records the expression accepted, and it can still reject them.
    TTempRecord record(this, FCursor->ValuesAt(CursorPos));
    bool accept = FFilterExpression == nullptr || FFilterExpression->Evaluate();
    if (accept && OnFilterRecord)
        OnFilterRecord(this, accept);
    return accept;
}

TDataSet::TRecordBuffer TDataSet::ReadBuffer(int ViewIndex) const
{
    const int position = CursorPosition(ViewIndex);
    // Position in a buffer is its view index, not its cursor position.
    return {FCursor->IdAt(position), ViewIndex, false, FCursor->ValuesAt(position)};
}

// --- The record window ------------------------------------------------------------------------

void TDataSet::ClearWindow()
{
    // Slots of -1 mean there is no current record.
    FBuffers.clear();
    FSpareBuffers.clear();
    FWindowFirst = 0;
    FCurrentSlot = -1;
    FActiveSlot = -1;
}

void TDataSet::FillWindow(int ViewIndex, int Slot)
{
    ClearWindow();
    const int count = ViewCount();
    if (count == 0)
        return;
    // For example, 10 records with FBufferCount 4, ViewIndex 8 and Slot 3 give first = max(0,
    // min(5, 6)) = 5: views 5 to 8 at slot 3. ViewIndex 9 with Slot 0 gives first = min(9, 6) = 6,
    // which puts it at slot 3, so the window stays full.
    const int view = std::clamp(ViewIndex, 0, count - 1);
    const int slot = std::clamp(Slot, 0, FBufferCount - 1);
    const int first = std::max(0, std::min(view - slot, count - FBufferCount));
    const int last = std::min(count, first + FBufferCount);
    FBuffers.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i)
        FBuffers.push_back(ReadBuffer(i));
    FWindowFirst = first;
    FCurrentSlot = FActiveSlot = view - first;
}

int TDataSet::ScrollTo(int ViewIndex)
{
    const int oldFirst = FWindowFirst;
    const int oldCount = WindowCount();
    // A move inside the window reads nothing and reports a shift of 0.
    if (ViewIndex >= oldFirst && ViewIndex < oldFirst + oldCount) {
        FCurrentSlot = FActiveSlot = ViewIndex - oldFirst;
        return 0;
    }
    // Moving back puts the target at the top of the window; moving forward puts it at the bottom.
    // From window 5..8 with FBufferCount 4, a move to 10 gives first 7: views 7 and 8 keep their
    // buffers, 9 and 10 are read, and 2 is answered.
    const int first = ViewIndex < oldFirst ? ViewIndex : std::max(0, ViewIndex - FBufferCount + 1);
    const int last = std::min(ViewCount(), first + FBufferCount);
    // The window is built in the spare list, whose room is kept from move to move: a walk moves
    // the window at every record, and a list allocated and freed each time costs more than the
    // move.
    std::vector<TRecordBuffer> buffers = std::move(FSpareBuffers);
    buffers.clear();
    buffers.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        // Records still in the window keep their buffers; only the new ones are read.
        if (i >= oldFirst && i < oldFirst + oldCount)
            buffers.push_back(std::move(FBuffers[static_cast<std::size_t>(i - oldFirst)]));
        else
            buffers.push_back(ReadBuffer(i));
    }
    // The old list, with the entries moved out of it, becomes the spare for the next move, which
    // clears it before use.
    FSpareBuffers = std::move(FBuffers);
    FBuffers = std::move(buffers);
    FWindowFirst = first;
    FCurrentSlot = FActiveSlot = ViewIndex - first;
    return first - oldFirst;
}

void TDataSet::Resync(std::optional<TRecordId> CurrentId, int FallbackView)
{
    // The current record keeps its slot. It is looked up by id in the rebuilt view, and
    // FallbackView (clamped by FillWindow) is used when the id is missing or gone. Bof and Eof are
    // both true only when the view is empty.
    const int slot = std::max(FCurrentSlot, 0);
    int view = CurrentId ? ViewIndexOf(*CurrentId) : -1;
    if (view < 0)
        view = FallbackView;
    FillWindow(view, slot);
    FBof = FEof = IsEmpty();
}

void TDataSet::GotoView(int ViewIndex)
{
    DoEvent(BeforeScroll);
    // Jumps put the target near the middle of the window: slot 2 of 5 buffers, or slot 1 of 4.
    // They send deDataSetChange, not a scroll.
    FillWindow(ViewIndex, (FBufferCount - 1) / 2);
    FBof = FEof = false;
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

void TDataSet::SetActiveSlot(int Value)
{
    // A slot outside the window is ignored. No event is sent and the record does not move.
    if (Value >= 0 && Value < WindowCount())
        FActiveSlot = Value;
}

int TDataSet::LinkBufferCount() const
{
    // The count is 1 even with no links.
    int count = 1;
    for (const TDataSource* source : FDataSources)
        for (const TDataLink* link : source->FDataLinks)
            count = std::max(count, link->BufferCount());
    return count;
}

void TDataSet::UpdateBufferCount()
{
    const int count = LinkBufferCount();
    if (count == FBufferCount)
        return;
    FBufferCount = count;
    // A record being inserted keeps the window as it is until it is posted or cancelled.
    if (!Active() || IsEmpty() || FState == TDataSetState::dsInsert)
        return;
    TRecordBuffer current = FBuffers[static_cast<std::size_t>(FCurrentSlot)];
    FillWindow(current.Position, FCurrentSlot);
    FBuffers[static_cast<std::size_t>(FCurrentSlot)] = std::move(current);
}

std::optional<TRecordId> TDataSet::CurrentId() const
{
    // An inserted record has no id until it is posted.
    if (FCurrentSlot < 0 || FBuffers[static_cast<std::size_t>(FCurrentSlot)].Inserted)
        return std::nullopt;
    return FBuffers[static_cast<std::size_t>(FCurrentSlot)].Id;
}

int TDataSet::CurrentView() const
{
    // For an inserted buffer, this is the view index it was inserted before, or ViewCount when it
    // was appended.
    return FCurrentSlot < 0 ? 0 : FBuffers[static_cast<std::size_t>(FCurrentSlot)].Position;
}

// --- Navigation -------------------------------------------------------------------------------

int TDataSet::RecordCount() const
{
    // The count is of the filtered view, and it raises while the dataset is closed.
    CheckActive();
    return ViewCount();
}

int TDataSet::RecNo() const
{
    // RecNo is the 1-based view index of the active slot, and -1 for no record or one being
    // inserted.
    if (FActiveSlot < 0 || FActiveSlot >= WindowCount())
        return -1;
    const TRecordBuffer& buffer = FBuffers[static_cast<std::size_t>(FActiveSlot)];
    return buffer.Inserted ? -1 : buffer.Position + 1;
}

void TDataSet::SetRecNo(int Value)
{
    CheckBrowseMode();
    if (IsEmpty() || Value == RecNo())
        return;
    // CheckBrowseMode may post or cancel an edit first. Out-of-range values clamp: 0 or less goes
    // to the first record, and anything past the end goes to the last.
    GotoView(std::clamp(Value - 1, 0, ViewCount() - 1));
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    FillWindow(0, 0);
    FBof = true;
    FEof = IsEmpty();
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    // The last record goes in the bottom slot. When the view is empty, FillWindow's count of 0
    // returns before the index -1 is used.
    FillWindow(ViewCount() - 1, FBufferCount - 1);
    FEof = true;
    FBof = IsEmpty();
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    // BeforeScroll is raised before this test, so a move of 0 or one past Bof or Eof is followed
    // by neither a data event nor AfterScroll.
    if ((Distance > 0 && FEof) || (Distance < 0 && FBof) || Distance == 0)
        return 0;
    FBof = FEof = false;
    const int from = CurrentView();
    const int last = ViewCount() - 1;
    int to = from + Distance;
    // Eof is set only when the move is clipped. With 10 records, MoveBy(1) from view 8 reaches 9
    // with Eof false; the next MoveBy(1) clips 10 to 9, sets Eof and answers 0.
    if (to > last) {
        to = last;
        FEof = true;
    } else if (to < 0) {
        to = 0;
        FBof = true;
    }
    const int shift = ScrollTo(to);
    DataEvent(TDataEvent::deDataSetScroll, shift);
    DoEvent(AfterScroll);
    return to - from;
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    // The records read anew may stand in another order.
    ++FBookmarkOrderChanges;
    BuildView();
    // The current record is kept by its id, or by its old view index when it has left the view.
    Resync(CurrentId(), CurrentView());
    DataEvent(TDataEvent::deDataSetChange, 0);
}

// --- Editing ----------------------------------------------------------------------------------

void TDataSet::Edit()
{
    // Edit while already editing does nothing, and Edit on an empty dataset becomes Insert.
    if (IsEditState(FState))
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeEdit);
    // The active slot is brought back to the current one, so fields answer for the record being
    // edited even after a link's SetActiveRecord.
    FActiveSlot = FCurrentSlot;
    // FOldValues lets Cancel restore the record, and FWrittenFields makes Post send only the
    // fields set since now.
    FOldValues = FBuffers[static_cast<std::size_t>(FCurrentSlot)].Values;
    FWrittenFields.assign(FFieldDefs.Count(), false);
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange, 0);
    DoEvent(AfterEdit);
}

void TDataSet::BeginInsertAppend()
{
    // A pending edit is posted or cancelled before a new record is made.
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeInsert);
    DoEvent(BeforeScroll);
}

TDataSet::TRecordBuffer TDataSet::NewBuffer(int Before) const
{
    // A new buffer has id 0, all values Null, and Position set to the view index it stands before.
    return {0, Before, true, TRecordValues(static_cast<std::size_t>(FFieldDefs.Count()), Variant::Null())};
}

void TDataSet::Insert()
{
    BeginInsertAppend();
    if (IsEmpty()) {
        FBuffers.push_back(NewBuffer(0));
        FCurrentSlot = 0;
    } else {
        // The new buffer takes the current slot and pushes the rest down, and the bottom record
        // drops off a full window. With views 4, 5, 6 at slot 1 and 3 buffers, the result is [4,
        // new, 5]. FWindowFirst and the Positions of the buffers below are left as they were.
        FBuffers.insert(FBuffers.begin() + FCurrentSlot, NewBuffer(CurrentView()));
        if (WindowCount() > FBufferCount)
            FBuffers.pop_back();
    }
    FActiveSlot = FCurrentSlot;
    EndInsertAppend();
}

void TDataSet::Append()
{
    BeginInsertAppend();
    const int count = ViewCount();
    // The last record is placed at the bottom. If that fills the window, its top record is dropped
    // so the new one can follow the last: with 10 records and 3 buffers, the window 7, 8, 9
    // becomes 8, 9 and the new record at slot 2. With 2 records it is 0, 1 and the new record at
    // slot 2.
    FillWindow(count - 1, FBufferCount - 1);
    if (WindowCount() == FBufferCount && !FBuffers.empty()) {
        FBuffers.erase(FBuffers.begin());
        ++FWindowFirst;
    }
    FBuffers.push_back(NewBuffer(count));
    FCurrentSlot = FActiveSlot = WindowCount() - 1;
    EndInsertAppend();
}

void TDataSet::EndInsertAppend()
{
    FOldValues.clear();
    FWrittenFields.assign(FFieldDefs.Count(), false);
    FBof = FEof = false;
    SetState(TDataSetState::dsInsert);
    try {
        // OnNewRecord runs in dsInsert, so it can set default values. If it raises, the new buffer
        // is discarded and the dataset returns to browse.
        DoEvent(OnNewRecord);
    } catch (...) {
        DiscardInsert();
        SetState(TDataSetState::dsBrowse);
        throw;
    }
    // Defaults set by OnNewRecord do not count as a change, so CheckBrowseMode cancels an insert
    // nobody touched. The fields they set are still marked written and go out with a later Post.
    FModified = false;
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterInsert);
    DoEvent(AfterScroll);
}

void TDataSet::DiscardInsert()
{
    // The record that gave its place to the new one becomes current again.
    const int view = std::min(CurrentView(), ViewCount() - 1);
    FBuffers.erase(FBuffers.begin() + FCurrentSlot);
    Resync(std::nullopt, view);
}

void TDataSet::AppendRecord(const std::vector<Variant>& Values)
{
    Append();
    // Values go to fields in field-list order. Values beyond FieldCount are ignored, and Empty
    // entries leave the field Null. If Post raises, the dataset stays in insert state.
    const int count = std::min(static_cast<int>(Values.size()), FieldCount());
    for (int i = 0; i < count; ++i)
        if (!VarIsEmpty(Values[static_cast<std::size_t>(i)]))
            FFields->Fields(i)->SetValue(Values[static_cast<std::size_t>(i)]);
    Post();
}

void TDataSet::UpdateRecord()
{
    CheckEditing();
    // deUpdateRecord makes every link run UpdateData, so controls store their pending text into
    // fields.
    DataEvent(TDataEvent::deUpdateRecord, 0);
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforePost);
    // If InternalPost raises (a required field, for one), the state stays edit or insert and the
    // buffer keeps its values.
    const TRecordId id = InternalPost();
    const int view = CurrentView();
    SetState(TDataSetState::dsBrowse);
    // The id finds the record in the rebuilt view. When the write moved it out of the filter, the
    // old view index stands in its place.
    Resync(id, view);
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterPost);
}

void TDataSet::CheckRequiredFields()
{
    // The active slot is reset so that IsNull reads the record being posted. The first empty
    // required data field that is not read-only gets focus and raises.
    FActiveSlot = FCurrentSlot;
    for (TField* field : *FFields) {
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == TFieldKind::fkData && field->IsNull()) {
            field->FocusControl();
            DatabaseError(DBConsts::SFieldRequired.arg(field->DisplayName()));
        }
    }
}

TRecordId TDataSet::InternalPost()
{
    CheckRequiredFields();
    TRecordBuffer& buffer = FBuffers[static_cast<std::size_t>(FCurrentSlot)];
    TFieldValues values;
    for (std::size_t i = 0; i < FWrittenFields.size(); ++i)
        if (FWrittenFields[i])
            values.push_back({static_cast<int>(i), buffer.Values[i]});
    if (FState == TDataSetState::dsInsert) {
        // An inserted record goes in at the cursor position of the record it stood before, or at
        // the cursor's end when appended. With FView {2, 5, 9}, a record inserted before view 1
        // goes to cursor position 5. An edit that set no field writes nothing.
        const int position = buffer.Position < ViewCount() ? CursorPosition(buffer.Position) : FCursor->RecordCount();
        buffer.Id = FCursor->Insert(position, values);
        ++FBookmarkOrderChanges;
    } else if (!values.empty()) {
        FCursor->Update(buffer.Id, values);
    }
    const TRecordId id = buffer.Id;
    // The write may have moved records in or out of the filter.
    BuildView();
    return id;
}

void TDataSet::Cancel()
{
    if (!IsEditState(FState))
        return;
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforeCancel);
    // Cancel outside an edit state does nothing. An edit gets its old values back in place; an
    // insert drops its buffer and resyncs around the record it displaced.
    const bool inserting = FState == TDataSetState::dsInsert;
    if (inserting) {
        DoEvent(BeforeScroll);
        DiscardInsert();
    } else {
        FBuffers[static_cast<std::size_t>(FCurrentSlot)].Values = FOldValues;
        FActiveSlot = FCurrentSlot;
    }
    // As on the platform: the controls leave their edit mode, then repaint the restored records.
    FState = TDataSetState::dsBrowse;
    FModified = false;
    DataEvent(TDataEvent::deUpdateState, 0);
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterCancel);
    if (inserting)
        DoEvent(AfterScroll);
}

void TDataSet::Delete()
{
    CheckActive();
    // An unposted record is only discarded: nothing is deleted from the cursor.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(DBConsts::SDataSetEmpty, this);
    CheckCanModify();
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforeDelete);
    DoEvent(BeforeScroll);
    const int view = CurrentView();
    // CurrentId has a value here, because the dataset is neither inserting nor empty.
    FCursor->Delete(*CurrentId());
    ++FBookmarkOrderChanges;
    BuildView();
    SetState(TDataSetState::dsBrowse);
    // The record that followed takes the deleted one's view index, or the new last record does
    // when the last was deleted. An emptied view gives -1 and an empty window.
    Resync(std::nullopt, std::min(view, ViewCount() - 1));
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterDelete);
    DoEvent(AfterScroll);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // Links are asked to leave their edit mode even in browse state. When editing, the pending
    // control values are stored; then the record is posted if any field changed, or else
    // cancelled, so an untouched Edit is discarded.
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    if (!IsEditState(FState))
        return;
    UpdateRecord();
    if (FModified)
        Post();
    else
        Cancel();
}

// --- Field access -----------------------------------------------------------------------------

int TDataSet::FieldCount() const { return FFields->Count(); }

TField* TDataSet::FindField(const String& FieldName) const { return FFields->FindField(FieldName); }

TField* TDataSet::FieldByName(const String& FieldName) const
{
    TField* field = FindField(FieldName);
    // FieldByName raises where FindField answers nullptr.
    if (field == nullptr)
        DatabaseError(DBConsts::SFieldNotFound.arg(FieldName), this);
    return field;
}

void TDataSet::AddField(TField* Field)
{
    // A field moves from its old dataset before joining this one. Each change to the list is
    // announced with deFieldListChange.
    if (Field->FDataSet != nullptr)
        Field->FDataSet->RemoveField(Field);
    FFields->Add(Field);
    Field->FDataSet = this;
    DataEvent(TDataEvent::deFieldListChange, 0);
}

void TDataSet::RemoveField(TField* Field)
{
    FFields->Remove(Field);
    Field->FDataSet = nullptr;
    DataEvent(TDataEvent::deFieldListChange, 0);
}

void TDataSet::MoveField(TField* Field, int NewIndex)
{
    FFields->Move(Field, NewIndex);
    // Reordering fields is announced as a layout change only while the dataset is open.
    if (Active())
        DataEvent(TDataEvent::deLayoutChange, 0);
}

const TRecordValues* TDataSet::ActiveValues() const
{
    // A temporary record (from filtering, Lookup or BeginRecordRead) takes precedence over the
    // window. Without either, there is no record and fields read Null.
    if (FTempRecord)
        return &*FTempRecord;
    if (FActiveSlot < 0 || FActiveSlot >= WindowCount())
        return nullptr;
    return &FBuffers[static_cast<std::size_t>(FActiveSlot)].Values;
}

Variant TDataSet::GetFieldValue(const TField* Field) const
{
    // Lookup fields are computed on every read by a Lookup on their lookup dataset.
    if (Field->FieldKind() == TFieldKind::fkLookup)
        return LookupFieldValue(Field);
    const TRecordValues* values = ActiveValues();
    if (values == nullptr || Field->FFieldNo <= 0)
        return Variant::Null();
    return (*values)[static_cast<std::size_t>(Field->FFieldNo - 1)];
}

void TDataSet::SetFieldValue(TField* Field, const Variant& Value)
{
    CheckEditing();
    if (Field->ReadOnly() || Field->FieldKind() != TFieldKind::fkData || Field->FFieldNo <= 0)
        DatabaseError(DBConsts::SFieldReadOnly.arg(Field->DisplayName()));
    FActiveSlot = FCurrentSlot;
    const auto index = static_cast<std::size_t>(Field->FFieldNo - 1);
    // The value goes straight into the current buffer so OnValidate sees it. If OnValidate raises,
    // the previous value comes back, and neither the written mark nor the change event happens.
    Variant& slot = FBuffers[static_cast<std::size_t>(FCurrentSlot)].Values[index];
    Variant previous = slot;
    slot = Value;
    if (Field->OnValidate) {
        try {
            Field->OnValidate(Field);
        } catch (...) {
            slot = std::move(previous);
            throw;
        }
    }
    FWrittenFields[index] = true;
    DataEvent(TDataEvent::deFieldChange, reinterpret_cast<std::intptr_t>(Field));
    if (Field->OnChange)
        Field->OnChange(Field);
}

Variant TDataSet::LookupFieldValue(const TField* Field) const
{
    TDataSet* source = Field->LookupDataSet();
    if (source == nullptr || !source->Active() || ActiveValues() == nullptr)
        return Variant::Null();
    // Key values come from this dataset's KeyFields: a plain value for one name, a variant array
    // for several, which is the form KeyList accepts.
    const std::vector<String> names = SplitFieldNames(Field->KeyFields());
    Variant keys;
    if (names.size() == 1) {
        keys = FieldByName(names.front())->Value();
    } else {
        keys = VarArrayCreate(0, static_cast<int>(names.size()) - 1);
        for (std::size_t i = 0; i < names.size(); ++i)
            keys[static_cast<int>(i)] = FieldByName(names[i])->Value();
    }
    return source->Lookup(Field->LookupKeyFields(), keys, Field->LookupResultField());
}

void TDataSet::BeginRecordRead(int ViewIndex)
{
    // Each read pushes one entry and must be matched by an EndRecordRead. For an index outside the
    // view, fields keep reading what they read before and the read has no id, so Bookmark looks
    // past it.
    FReadsBefore.push_back(FTempRecord);
    FReadIds.emplace_back();
    if (FCursor != nullptr && ViewIndex >= 0 && ViewIndex < ViewCount()) {
        FTempRecord = FCursor->ValuesAt(CursorPosition(ViewIndex));
        FReadIds.back() = FCursor->IdAt(CursorPosition(ViewIndex));
    }
}

void TDataSet::EndRecordRead()
{
    // An EndRecordRead with nothing to end is ignored.
    if (FReadsBefore.empty())
        return;
    FTempRecord = std::move(FReadsBefore.back());
    FReadsBefore.pop_back();
    FReadIds.pop_back();
}

// --- Bookmarks --------------------------------------------------------------------------------

bool TDataSet::RecordIdOfBookmark(const TBookmark& Bookmark, TRecordId& Id) { return DecodeBookmark(Bookmark, Id); }

TBookmark TDataSet::Bookmark() const
{
    // The innermost read that has a record wins over the window. A record being inserted has no
    // bookmark.
    for (auto read = FReadIds.rbegin(); FCursor != nullptr && read != FReadIds.rend(); ++read)
        if (read->has_value())
            return EncodeBookmark(**read);
    if (FActiveSlot < 0 || FActiveSlot >= WindowCount())
        return {};
    const TRecordBuffer& buffer = FBuffers[static_cast<std::size_t>(FActiveSlot)];
    return buffer.Inserted ? TBookmark() : EncodeBookmark(buffer.Id);
}

void TDataSet::SetBookmark(const TBookmark& Value)
{
    CheckBrowseMode();
    TRecordId id = 0;
    // A bookmark that fails to decode, or whose record is deleted or filtered out, raises.
    // Otherwise the jump puts the record near the middle of the window.
    const int view = DecodeBookmark(Value, id) ? ViewIndexOf(id) : -1;
    if (view < 0)
        DatabaseError(DBConsts::SRecordNotFound, this);
    GotoView(view);
}

int TDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const
{
    TRecordId id1 = 0;
    TRecordId id2 = 0;
    const bool valid1 = DecodeBookmark(Bookmark1, id1);
    const bool valid2 = DecodeBookmark(Bookmark2, id2);
    // A bookmark that fails to decode sorts before a valid one (false and true give -1), and two
    // such bookmarks compare equal.
    if (!valid1 || !valid2)
        return static_cast<int>(valid1) - static_cast<int>(valid2);
    if (id1 == id2)
        return 0;
    // Cursor positions are compared, so records hidden by the filter still compare by their place.
    // A record no longer in the cursor has -1 and sorts first.
    const int position1 = FCursor != nullptr ? FCursor->PositionOf(id1) : -1;
    const int position2 = FCursor != nullptr ? FCursor->PositionOf(id2) : -1;
    if (position1 != position2)
        return position1 < position2 ? -1 : 1;
    // Both records are gone: their identities keep them in one order.
    return id1 < id2 ? -1 : 1;
}

bool TDataSet::BookmarkValid(const TBookmark& Value) const
{
    TRecordId id = 0;
    // Only records in the current view count, so a filtered-out record's bookmark is invalid.
    return Active() && DecodeBookmark(Value, id) && ViewIndexOf(id) >= 0;
}

// --- Searching --------------------------------------------------------------------------------

int TDataSet::FindRecord(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    // The view is scanned from the top and the first match's view index is answered, or -1. Text
    // keys are compared as strings, and other keys are first converted to the field's own type. A
    // Null or Empty key matches only Null.
    CheckActive();
    std::vector<TField*> fields;
    for (const String& name : SplitFieldNames(KeyFields))
        fields.push_back(FieldByName(name));
    std::vector<Variant> keys = KeyList(KeyValues, fields.size());
    if (keys.size() != fields.size())
        DatabaseError(QStringLiteral("定位时每个关键字段都需要一个值"), this);
    std::vector<bool> text(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text[i] = IsTextType(fields[i]->DataType());
        if (VarIsNull(keys[i]) || VarIsEmpty(keys[i])) {
            keys[i] = Variant::Null();
            continue;
        }
        try {
            keys[i] = text[i] ? Variant(keys[i].AsString()) : fields[i]->ToNative(keys[i]);
        } catch (const Exception&) {
            return -1;  // a key the field cannot hold matches no record
        }
    }
    const int count = ViewCount();
    for (int view = 0; view < count; ++view) {
        TTempRecord record(this, FCursor->ValuesAt(CursorPosition(view)));
        bool match = true;
        for (std::size_t i = 0; i < fields.size() && match; ++i)
            match = KeyMatches(fields[i]->Value(), keys[i], text[i], Options);
        if (match)
            return view;
    }
    return -1;
}

bool TDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    // A pending edit is posted or cancelled first. When nothing matches, the position stays as it
    // was.
    const int view = FindRecord(KeyFields, KeyValues, Options);
    if (view < 0)
        return false;
    GotoView(view);
    return true;
}

Variant TDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields)
{
    // Lookup neither moves the dataset nor ends an edit. It matches exactly and case-sensitively,
    // and it answers Null when nothing matches.
    const int view = FindRecord(KeyFields, KeyValues, TLocateOptions());
    if (view < 0)
        return Variant::Null();
    TTempRecord record(this, FCursor->ValuesAt(CursorPosition(view)));
    const std::vector<String> names = SplitFieldNames(ResultFields);
    if (names.size() == 1)
        return FieldByName(names.front())->Value();
    Variant result = VarArrayCreate(0, static_cast<int>(names.size()) - 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        result[static_cast<int>(i)] = FieldByName(names[i])->Value();
    return result;
}

// --- Filter and order -------------------------------------------------------------------------

void TDataSet::SetFilter(const String& Value)
{
    if (Value == FFilter)
        return;
    // Parse first: a bad filter raises and leaves the old one in force.
    std::unique_ptr<TFilterExpression> expression;
    // When the dataset is closed the text is only stored; BuildView parses it on first use.
    if (Active() && !Value.isEmpty())
        expression = std::make_unique<TFilterExpression>(Value, this);
    FFilter = Value;
    FFilterExpression = std::move(expression);
    // A change of the text while Filtered is off leaves the view as it is.
    if (Active() && FFiltered)
        ReapplyView();
}

void TDataSet::SetFiltered(bool Value)
{
    if (Value == FFiltered)
        return;
    FFiltered = Value;
    if (Active())
        ReapplyView();
}

void TDataSet::ReapplyView()
{
    CheckBrowseMode();
    // Another set of records is a move of the cursor: those who follow it (the footer sums)
    // hear of it through the scroll events.
    DoEvent(BeforeScroll);
    const std::optional<TRecordId> id = CurrentId();
    BuildView();
    // The current record is kept by its id, or the first record becomes current.
    Resync(id, 0);
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

void TDataSet::SetSort(const String& Value)
{
    if (!Active()) {
        FSort = Value;
        return;
    }
    // The text is parsed before the pending edit is settled, so a bad sort text raises with the
    // edit and FSort untouched. A sort set while closed is applied by OpenCursor.
    const TSortSpec spec = ParseSortText(Value, FCursor->Fields());
    CheckBrowseMode();
    FSort = Value;
    const std::optional<TRecordId> id = CurrentId();
    FCursor->Sort(spec);
    ++FBookmarkOrderChanges;
    BuildView();
    // Unlike ReapplyView, a new order raises no scroll events; the current record is kept by id,
    // or the first becomes current.
    Resync(id, 0);
    DataEvent(TDataEvent::deDataSetChange, 0);
}

std::optional<std::vector<TFieldTotal>> TDataSet::FieldTotals(const std::vector<const TField*>& Fields) const
{
    // Totals come from the cursor only in browse state over an unfiltered view. Any field that is
    // not a bound data field of this dataset gives no answer.
    if (FState != TDataSetState::dsBrowse || FViewFiltered)
        return std::nullopt;
    std::vector<int> indexes;
    indexes.reserve(Fields.size());
    for (const TField* field : Fields) {
        if (field->DataSet() != this || field->FieldKind() != TFieldKind::fkData || field->FFieldNo <= 0)
            return std::nullopt;
        indexes.push_back(field->FFieldNo - 1);
    }
    return FCursor->FieldTotals(indexes);
}
