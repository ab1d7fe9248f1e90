// A data link's record window, active and editing states, the dataset events it passes on and
// the actions aimed at its data source.
#include "platform/data/DataLink.h"

#include "platform/core/ActionTarget.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <algorithm>

TDataLink::~TDataLink()
{
    // No callbacks into a link being destroyed.
    FActive = false;
    FEditing = false;
    // Both flags are already false here, so the UpdateState that SetDataSource ends with finds
    // nothing changed and calls neither ActiveChanged nor EditingChanged.
    SetDataSource(nullptr);
}

// Setting the same source again returns before UpdateState. Otherwise the link leaves the old
// source's list before it joins the new one. UpdateState then takes Active and Editing from the
// new source's state, which counts as inactive when Value is nullptr.
void TDataLink::SetDataSource(TDataSource* Value)
{
    if (Value == FDataSource)
        return;
    if (FDataSource != nullptr)
        FDataSource->RemoveDataLink(this);
    FDataSource = Value;
    if (Value != nullptr)
        Value->AddDataLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const { return FDataSource != nullptr ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::UpdateState()
{
    // Editing needs both an edit state and a writable link: dsInsert with FReadOnly set gives
    // Active true and Editing false.
    const TDataSetState state = FDataSource != nullptr ? FDataSource->State() : TDataSetState::dsInactive;
    SetActive(state != TDataSetState::dsInactive);
    SetEditing((state == TDataSetState::dsEdit || state == TDataSetState::dsInsert) && !FReadOnly);
}

void TDataLink::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    if (Value) {
        // Value is true only when UpdateState found a source, so DataSet() is not null here. The
        // window's first record seeds the position, and UpdateRange then pulls it onto the current
        // record before ActiveChanged sees it.
        FFirstPosition = DataSet()->WindowFirst();
        UpdateRange();
    }
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value)
{
    if (Value == FEditing)
        return;
    FEditing = Value;
    EditingChanged();
}

void TDataLink::SetBufferCount(int Value)
{
    // Values of zero or less count as 1, so a link always shows at least one record.
    const int count = std::max(1, Value);
    if (count == FBufferCount)
        return;
    FBufferCount = count;
    TDataSet* dataSet = DataSet();
    if (dataSet == nullptr)
        return;
    dataSet->UpdateBufferCount();
    // The window was refilled without an event: the first record is taken where it now stands,
    // so the next scroll reports its own shift and not this one as well.
    if (FActive)
        UpdateRange();
}

int TDataLink::FirstRecord() const
{
    const TDataSet* dataSet = DataSet();
    if (!FActive || dataSet == nullptr)
        return 0;
    // For example, FFirstPosition 10 with WindowFirst 8 gives 2. With WindowCount 5 and
    // FBufferCount 3, the upper limit 5 - 3 = 2 keeps it at 2. A current slot of 1 then clamps it
    // into [-1, 1], giving 1. When the window is shorter than the buffer count, the min goes
    // negative and the max makes it 0.
    int first = FFirstPosition - dataSet->WindowFirst();
    first = std::max(0, std::min(first, dataSet->WindowCount() - FBufferCount));
    const int current = dataSet->CurrentSlot();
    if (current >= 0)
        first = std::clamp(first, current - FBufferCount + 1, current);
    return first;
}

int TDataLink::UpdateRange()
{
    const int previous = FFirstPosition;
    // The shift is in visible positions. If FFirstPosition was 10 and the refilled window now
    // starts at 12 with first record 0, the new position is 12 and 2 is answered. DataSetScrolled
    // receives this value.
    FFirstPosition = DataSet()->WindowFirst() + FirstRecord();
    return FFirstPosition - previous;
}

int TDataLink::RecordCount() const
{
    if (!FActive)
        return 0;
    // Near the end the window runs short: WindowCount 5, FirstRecord 3 and FBufferCount 3 give
    // min(3, 2) = 2 records.
    return std::min(FBufferCount, DataSet()->WindowCount() - FirstRecord());
}

int TDataLink::ActiveRecord() const
{
    if (!FActive)
        return 0;
    // This follows the active slot, not the current one, so it reflects SetActiveRecord.
    return DataSet()->FActiveSlot - FirstRecord();
}

void TDataLink::SetActiveRecord(int Value)
{
    // The dataset ignores a slot outside its window, and nothing happens while the link is
    // inactive.
    if (FActive)
        DataSet()->SetActiveSlot(Value + FirstRecord());
}

bool TDataLink::Edit()
{
    const TDataSet* dataSet = DataSet();
    // When the link is read-only or the dataset cannot modify, nothing is asked of the source. The
    // answer is FEditing, which the deUpdateState sent during the source's Edit has already set.
    if (!FReadOnly && dataSet != nullptr && dataSet->CanModify())
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    FUpdating = true;
    // FUpdating stays set only while UpdateData runs, and it is cleared again when UpdateData
    // raises. While it is set, DataEvent drops the RecordChanged echoes of the values being
    // stored.
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

int TDataLink::MoveBy(int Distance) { return DataSet()->MoveBy(Distance); }

bool TDataLink::ExecuteAction(ITargetedAction* Action)
{
    if (FDataSource == nullptr || !Action->HandlesTarget(FDataSource))
        return false;
    return Action->ExecuteTarget(FDataSource);
}

bool TDataLink::UpdateAction(ITargetedAction* Action)
{
    if (FDataSource == nullptr || !Action->HandlesTarget(FDataSource))
        return false;
    Action->UpdateTarget(FDataSource);
    // True whenever the action handles the source, whatever UpdateTarget did.
    return true;
}

void TDataLink::DataEvent(TDataEvent Event, std::intptr_t Info)
{
    // The state event is handled even while inactive, because it is what makes the link active.
    // Every other event is dropped until then.
    if (Event == TDataEvent::deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive)
        return;
    switch (Event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (!FUpdating)
            RecordChanged(reinterpret_cast<TField*>(Info));
        break;
    case TDataEvent::deDataSetChange:
        UpdateRange();
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        // The dataset's own shift in Info is not used: the link measures how far its own first
        // record moved.
        DataSetScrolled(UpdateRange());
        break;
    case TDataEvent::deLayoutChange:
        UpdateRange();
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateRecord();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case TDataEvent::deFocusControl:
        FocusControl(reinterpret_cast<TField**>(Info));
        break;
    default:
        break;
    }
}
