// A data link over a memory dataset: its callbacks, its window of records and the actions it serves.
#include "DataSetTestSupport.h"

#include "platform/core/ActionTarget.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

// Open builds the three fields before it reports ActiveChanged, so the handler counts 3 and can
// resize the link at once: with 10 records and a buffer count of 6, the link's window holds 6 rows
// with the first record on row 0.
TEST(DataLinkTest, OpenCreatesFieldsBeforeActiveChangedAndAcceptsABufferCountInside)
{
    TPeopleTable table;
    // The table arrives open, so it is closed and the log cleared to leave only what Open itself
    // sends.
    table.DataSet->Close();
    table.Link.Calls.clear();
    int fieldsSeen = -1;
    table.Link.OnActiveChanged = [&] {
        // The handler also runs for the deactivation that Close sends; only the activation is
        // measured.
        if (!table.Link.Active())
            return;
        fieldsSeen = table.DataSet->FieldCount();
        table.Link.SetBufferCount(6);
    };
    table.DataSet->Open();
    EXPECT_EQ(fieldsSeen, 3);
    EXPECT_EQ(table.Link.Calls, QStringList({u"ActiveChanged(1)"_s}));
    EXPECT_EQ(table.Link.RecordCount(), 6);
    EXPECT_EQ(table.Link.ActiveRecord(), 0);
}

TEST(DataLinkTest, CloseDeactivatesTheLinkBeforeDefaultFieldsAreFreed)
{
    struct THolder : TComponent {
        using TComponent::TComponent;
        TRecordingLink* Link = nullptr;
        QStringList Seen;
        // Records, at the moment the field is removed, whether the link is still active; "link
        // active 0" proves the link went inactive before the default fields were freed.
        void Notification(TComponent* AComponent, TOperation Operation) override
        {
            // The base notification runs first, before the link state is read.
            TComponent::Notification(AComponent, Operation);
            if (Operation == TOperation::opRemove)
                Seen << u"removed, link active %1"_s.arg(Link->Active() ? 1 : 0);
        }
    };
    TPeopleTable table;
    THolder holder(nullptr);
    holder.Link = &table.Link;
    table.Name()->FreeNotification(&holder);
    table.DataSet->Close();
    EXPECT_EQ(table.Link.Calls, QStringList({u"ActiveChanged(0)"_s}));
    EXPECT_EQ(holder.Seen, QStringList({u"removed, link active 0"_s}));
    EXPECT_EQ(table.DataSet->FieldCount(), 0);
    table.DataSet->Open();
    EXPECT_EQ(table.DataSet->FieldCount(), 3);
    EXPECT_EQ(table.Name()->AsString(), u"张三"_s);
}

// Link.Edit checks browse mode, reports the state change and then a whole-record change with no
// field; a later field write reports a record change that names that field.
TEST(DataLinkTest, EditSendsEditingChangedThenRecordChangedBeforeReturning)
{
    TPeopleTable table;
    EXPECT_TRUE(table.Link.Edit());
    EXPECT_EQ(table.Link.Calls, QStringList({u"CheckBrowseMode"_s, u"EditingChanged(1)"_s, u"RecordChanged(nil)"_s}));
    table.Link.Calls.clear();
    table.Name()->SetAsString(u"张三丰"_s);
    EXPECT_EQ(table.Link.Calls, QStringList({u"RecordChanged(姓名)"_s}));
}

// Each refusal leaves the dataset in browse state: with AutoEdit off the link may not start
// editing, and a read-only link refuses even with AutoEdit on.
TEST(DataLinkTest, LinkEditRespectsAutoEditReadOnlyAndCanModify)
{
    TPeopleTable table;
    table.Source->SetAutoEdit(false);
    EXPECT_FALSE(table.Link.Edit());
    table.Source->SetAutoEdit(true);
    table.Link.SetReadOnly(true);
    EXPECT_FALSE(table.Link.Edit());
    EXPECT_EQ(table.DataSet->State(), TDataSetState::dsBrowse);
}

// UpdateData runs before anything else, so the value a control writes in it is part of the posted
// record, and only then does the link see browse mode, editing off and the changed dataset.
TEST(DataLinkTest, PostStoresLinksThenWritesThenLeavesEditing)
{
    TPeopleTable table;
    table.DataSet->Edit();
    table.Link.OnUpdateData = [&] { table.Name()->SetAsString(u"从控件来"_s); };
    table.Link.Calls.clear();
    table.DataSet->Post();
    EXPECT_EQ(table.Link.Calls,
              QStringList({u"UpdateData"_s, u"CheckBrowseMode"_s, u"EditingChanged(0)"_s, u"DataSetChanged"_s}));
    EXPECT_EQ(table.Name()->AsString(), u"从控件来"_s);
}

// Cancel reports the same sequence as Post without UpdateData, and the field shows the value from
// before the edit.
TEST(DataLinkTest, CancelLeavesEditingThenShowsTheRestoredRecord)
{
    TPeopleTable table;
    table.DataSet->Edit();
    table.Name()->SetAsString(u"改了"_s);
    table.Link.Calls.clear();
    table.DataSet->Cancel();
    EXPECT_EQ(table.Link.Calls, QStringList({u"CheckBrowseMode"_s, u"EditingChanged(0)"_s, u"DataSetChanged"_s}));
    EXPECT_EQ(table.Name()->AsString(), u"张三"_s);
}

// Deleting record 2 of 10 makes the following record current at RecNo 2, leaving 9 records, with
// one DataSetChanged instead of a scroll.
TEST(DataLinkTest, DeleteRefillsWithTheNextRecordCurrent)
{
    TPeopleTable table;
    table.DataSet->Next();
    table.Link.Calls.clear();
    table.DataSet->Delete();
    EXPECT_EQ(table.Link.Calls, QStringList({u"CheckBrowseMode"_s, u"DataSetChanged"_s}));
    EXPECT_EQ(table.Name()->AsString(), u"王五"_s);
    EXPECT_EQ(table.DataSet->RecordCount(), 9);
    EXPECT_EQ(table.DataSet->RecNo(), 2);
}

// The window starts at records 1..4. Next and MoveBy(2) stay inside it (Scrolled(0), row 3); Next
// to record 5 shifts it to 2..5 (Scrolled(1)); MoveBy(-4) to record 1 shifts it back one
// (Scrolled(-1), row 0); MoveBy(9) to record 10 gives window 7..10, a shift of 6, with the current
// record on the last row. Each move is preceded by CheckBrowseMode.
TEST(DataLinkTest, ScrollsInsideTheWindowByZeroAndBeyondByTheShift)
{
    TPeopleTable table;  // window of 4
    table.DataSet->Next();
    table.DataSet->MoveBy(2);
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    table.DataSet->Next();  // record 5: the window moves one on
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    EXPECT_EQ(table.DataSet->MoveBy(-4), -4);  // record 1: back four, window starts there
    EXPECT_EQ(table.Link.ActiveRecord(), 0);
    EXPECT_EQ(table.DataSet->MoveBy(9), 9);  // record 10: far beyond the window
    EXPECT_EQ(table.Link.Calls, QStringList({u"CheckBrowseMode"_s, u"Scrolled(0)"_s, u"CheckBrowseMode"_s,
                                             u"Scrolled(0)"_s, u"CheckBrowseMode"_s, u"Scrolled(1)"_s,
                                             u"CheckBrowseMode"_s, u"Scrolled(-1)"_s, u"CheckBrowseMode"_s,
                                             u"Scrolled(6)"_s}));
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    EXPECT_EQ(table.Link.RecordCount(), 4);
}

// MoveBy answers the distance actually moved: -3 from record 1 moves 0, 20 from record 1 stops at
// record 10 after 9 and sets Eof, and a move back clears Eof.
TEST(DataLinkTest, MovesPastTheEndsSetEofAndBofAndAnswerTheDistanceMoved)
{
    TPeopleTable table;
    EXPECT_TRUE(table.DataSet->Bof());
    EXPECT_EQ(table.DataSet->MoveBy(-3), 0);
    EXPECT_EQ(table.DataSet->MoveBy(20), 9);
    EXPECT_TRUE(table.DataSet->Eof());
    EXPECT_EQ(table.Link.MoveBy(-2), -2);
    EXPECT_FALSE(table.DataSet->Eof());
    table.DataSet->Last();
    EXPECT_EQ(table.DataSet->RecNo(), 10);
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
}

// Each link keeps its own window over the same records: with record 4 current, the 6-row window
// only moves its row (Scrolled(0)), while the 2-row window shifts from records 1..2 to 3..4, a
// scroll of 2 with the record on row 1.
TEST(DataLinkTest, ASmallerLinkKeepsItsOwnWindowInsideTheDataSetWindow)
{
    TPeopleTable table(6);
    TRecordingLink small;
    small.SetBufferCount(2);
    small.SetDataSource(table.Source);
    table.DataSet->MoveBy(3);  // record 4: inside the big window, beyond the small one
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    EXPECT_EQ(small.ActiveRecord(), 1);
    EXPECT_EQ(small.RecordCount(), 2);
    EXPECT_EQ(small.Calls.last(), u"Scrolled(2)"_s);
    EXPECT_EQ(table.Link.Calls.last(), u"Scrolled(0)"_s);
    small.SetDataSource(nullptr);
}

// A window of 8 over a 3-record table holds only 3 rows, so the last record sits on row 2.
TEST(DataLinkTest, ASmallTableFillsOnlyPartOfTheWindow)
{
    TPeopleTable table(8, 3);
    EXPECT_EQ(table.Link.RecordCount(), 3);
    table.DataSet->Last();
    EXPECT_EQ(table.Link.ActiveRecord(), 2);
}

// MoveBy(5) reaches record 6 on row 3, so rows 0..3 show records 3..6. Setting the active row
// makes fields, RecNo and Bookmark answer for that row's record without scrolling or any link
// call. Returning to row 3 restores the current record's bookmark.
TEST(DataLinkTest, SwitchingTheActiveRecordAnswersForThatRecordWithoutEvents)
{
    TPeopleTable table;
    table.DataSet->MoveBy(5);  // record 6 at the window's end: window is records 3..6
    const TBookmark current = table.DataSet->Bookmark();
    table.Link.Calls.clear();
    table.Link.SetActiveRecord(0);
    EXPECT_EQ(table.Name()->AsString(), u"王五"_s);
    EXPECT_EQ(table.Count()->Value(), Variant(30));
    EXPECT_EQ(table.DataSet->RecNo(), 3);
    const TBookmark third = table.DataSet->Bookmark();
    table.Link.SetActiveRecord(3);
    EXPECT_EQ(table.Name()->AsString(), u"陈晨"_s);
    EXPECT_EQ(table.DataSet->Bookmark(), current);
    EXPECT_TRUE(table.Link.Calls.isEmpty());
    // A bookmark taken while another row was active is a real bookmark of record 3.
    table.DataSet->SetBookmark(third);
    EXPECT_EQ(table.DataSet->RecNo(), 3);
}

// The inserted record takes the current row 1 and has RecNo -1 with null fields until posted.
// Posting places it at RecNo 2 and gives it id 11.
TEST(DataLinkTest, InsertAndAppendShowTheNewRecordInTheWindow)
{
    TPeopleTable table;
    table.DataSet->Next();
    table.Link.Calls.clear();
    table.DataSet->Insert();
    EXPECT_EQ(table.Link.Calls,
              QStringList({u"CheckBrowseMode"_s, u"EditingChanged(1)"_s, u"DataSetChanged"_s}));
    EXPECT_EQ(table.Link.ActiveRecord(), 1);
    EXPECT_EQ(table.DataSet->RecNo(), -1);
    EXPECT_TRUE(table.Name()->IsNull());
    table.Name()->SetAsString(u"新人"_s);
    table.DataSet->Post();
    EXPECT_EQ(table.DataSet->RecNo(), 2);
    EXPECT_EQ(table.DataSet->RecordCount(), 11);
    EXPECT_EQ(table.DataSet->FieldByName(u"id"_s)->AsInteger(), 11);

    // Append shows the new record on the last row 3, with the last stored record (now RecNo 11) on
    // the row above it. Cancel returns to that record, and the count stays 11.
    table.DataSet->Append();
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    table.Link.SetActiveRecord(2);
    EXPECT_EQ(table.Name()->AsString(), u"蔡文"_s);
    table.Link.SetActiveRecord(3);
    table.DataSet->Cancel();
    EXPECT_EQ(table.DataSet->RecNo(), 11);
    EXPECT_EQ(table.DataSet->RecordCount(), 11);
}

// With record 4 on the last row, an insert keeps its row and goes before record 4, which leaves
// the window. Cancel brings back record 4; a posted insert becomes RecNo 4 and Next reaches the
// record it displaced.
TEST(DataLinkTest, InsertOnTheWindowsLastRowGoesBeforeTheRecordItPushedOut)
{
    TPeopleTable table;  // window of 4
    table.DataSet->MoveBy(3);  // 赵六 on the window's last row
    table.DataSet->Insert();
    table.DataSet->Cancel();
    EXPECT_EQ(table.Name()->AsString(), u"赵六"_s);
    EXPECT_EQ(table.DataSet->RecNo(), 4);

    table.DataSet->Insert();
    table.Name()->SetAsString(u"新人"_s);
    table.DataSet->Post();
    EXPECT_EQ(table.DataSet->RecNo(), 4);
    EXPECT_EQ(table.Link.ActiveRecord(), 3);
    table.DataSet->Next();
    EXPECT_EQ(table.Name()->AsString(), u"赵六"_s);
}

// Moving off a record in edit state posts it when a field was changed, so 99 is still there after
// returning. An inserted record left untouched is cancelled, so the count stays 10.
TEST(DataLinkTest, AMoveWhileEditingPostsAModifiedRecordAndCancelsAnUntouchedOne)
{
    TPeopleTable table;
    table.DataSet->Edit();
    table.Count()->SetAsInteger(99);
    table.DataSet->Next();
    table.DataSet->Prior();
    EXPECT_EQ(table.Count()->AsInteger(), 99);
    table.DataSet->Insert();
    table.DataSet->Next();
    EXPECT_EQ(table.DataSet->RecordCount(), 10);
    EXPECT_EQ(table.DataSet->State(), TDataSetState::dsBrowse);
}

// Disabling nests: only the first call reports DisabledStateChange(1), and moves and edits while
// disabled send nothing. Only the enable that balances the first disable reports (0) followed by a
// single DataSetChanged, by which time the link already shows the record reached by Next on row 1.
TEST(DataLinkTest, DisableControlsNestsAndTheLastEnableSendsOneChange)
{
    TPeopleTable table;
    table.DataSet->DisableControls();
    table.DataSet->DisableControls();
    table.DataSet->Next();
    table.DataSet->Edit();
    table.DataSet->Cancel();
    table.DataSet->EnableControls();
    EXPECT_EQ(table.Link.Calls, QStringList({u"DisabledStateChange(1)"_s}));
    table.DataSet->EnableControls();
    EXPECT_EQ(table.Link.Calls, QStringList({u"DisabledStateChange(1)"_s, u"DisabledStateChange(0)"_s,
                                             u"DataSetChanged"_s}));
    EXPECT_FALSE(table.DataSet->ControlsDisabled());
    EXPECT_EQ(table.Link.ActiveRecord(), 1);
}

// A state entered while disabled is reported on enable as EditingChanged before the
// DataSetChanged.
TEST(DataLinkTest, EnablingAfterAStateChangeReportsTheStateFirst)
{
    TPeopleTable table;
    table.DataSet->DisableControls();
    table.DataSet->Edit();
    table.DataSet->EnableControls();
    EXPECT_EQ(table.Link.Calls, QStringList({u"DisabledStateChange(1)"_s, u"DisabledStateChange(0)"_s,
                                             u"EditingChanged(1)"_s, u"DataSetChanged"_s}));
}

// Changing a field's label, its visibility or its index each send one LayoutChanged; SetIndex(2)
// moves the field to position 2 in the field list.
TEST(DataLinkTest, FieldDisplayChangesReachTheLinksAsLayoutChanges)
{
    TPeopleTable table;
    table.Name()->SetDisplayLabel(u"名字"_s);
    table.Name()->SetVisible(false);
    table.Name()->SetIndex(2);
    EXPECT_EQ(table.Link.Calls, QStringList({u"LayoutChanged"_s, u"LayoutChanged"_s, u"LayoutChanged"_s}));
    EXPECT_EQ(table.DataSet->Fields()->Fields(2), table.Name());
}

// Disabling the source makes the link inactive and re-enabling restores it. Deleting the dataset
// also clears the source's pointer to it, so the link goes inactive for good.
TEST(DataLinkTest, ALinkLeavingItsSourceOrASourceLosingItsDataSetGoesInactive)
{
    TPeopleTable table;
    table.Source->SetEnabled(false);
    EXPECT_FALSE(table.Link.Active());
    table.Source->SetEnabled(true);
    EXPECT_TRUE(table.Link.Active());
    delete table.DataSet;
    EXPECT_FALSE(table.Link.Active());
    EXPECT_EQ(table.Source->DataSet(), nullptr);
    EXPECT_EQ(table.Link.Calls, QStringList({u"ActiveChanged(0)"_s, u"ActiveChanged(1)"_s, u"ActiveChanged(0)"_s}));
}

// Moving a source to another open dataset reports inactive and then active. During the activation
// the link already reads the new dataset, whose 2 records fill its window.
TEST(DataLinkTest, ASourceSwitchedToAnotherOpenDataSetTakesItsLinksThroughInactive)
{
    TPeopleTable table;
    TPeopleTable other(4, 2);
    int fieldsOfNewDataSet = 0;
    table.Link.OnActiveChanged = [&] {
        if (table.Link.Active())
            fieldsOfNewDataSet += table.Link.DataSet() == other.DataSet ? 1 : 0;
    };
    table.Source->SetDataSet(other.DataSet);
    EXPECT_EQ(table.Link.Calls, QStringList({u"ActiveChanged(0)"_s, u"ActiveChanged(1)"_s}));
    EXPECT_EQ(fieldsOfNewDataSet, 1);
    EXPECT_EQ(table.Link.RecordCount(), 2);
}

namespace {

// A dataset action: it acts on the dataset of the source it is aimed at (any source with a dataset
// when it names none) and is enabled while that dataset is not at its end; at the end it declines.
class TLastRecordAction : public ITargetedAction {
public:
    // Null lets any source that has a dataset be handled; otherwise only this source is.
    TDataSource* Source = nullptr;
    // Written by UpdateTarget; true while the dataset is not at Eof.
    bool Enabled = false;

    // A target qualifies only if it is a data source with a dataset and, when Source is set, that
    // exact source.
    bool HandlesTarget(TObject* Target) override
    {
        auto* source = dynamic_cast<TDataSource*>(Target);
        return source != nullptr && source->DataSet() != nullptr && (Source == nullptr || Source == source);
    }
    // The static_cast relies on Target having passed HandlesTarget. Returning false at Eof lets
    // the link report that the action was not executed.
    bool ExecuteTarget(TObject* Target) override
    {
        TDataSet* dataSet = static_cast<TDataSource*>(Target)->DataSet();
        if (dataSet->Eof())
            return false;
        dataSet->Last();
        return true;
    }
    void UpdateTarget(TObject* Target) override { Enabled = !static_cast<TDataSource*>(Target)->DataSet()->Eof(); }
};

}  // namespace

// The action runs through the link's source: update reports it enabled, execute moves to the last
// record, and because Eof is then set a second execute declines.
TEST(DataLinkTest, ADataSetActionAimedAtTheLinksSourceActsOnItsDataSet)
{
    TPeopleTable table;
    TLastRecordAction last;
    EXPECT_TRUE(table.Link.UpdateAction(&last));
    EXPECT_TRUE(last.Enabled);
    EXPECT_TRUE(table.Link.ExecuteAction(&last));
    EXPECT_EQ(table.Name()->AsString(), u"蔡文"_s);
    // At the end the action declines: the link says it was not executed.
    EXPECT_FALSE(table.Link.ExecuteAction(&last));
    // Aimed at another source, or offered by a link without one: not served.
    TDataSource other(nullptr);
    // The other source has no dataset and is not the link's source, so neither call is served.
    last.Source = &other;
    EXPECT_FALSE(table.Link.ExecuteAction(&last) || table.Link.UpdateAction(&last));
    last.Source = nullptr;
    table.Link.SetDataSource(nullptr);
    EXPECT_FALSE(table.Link.ExecuteAction(&last) || table.Link.UpdateAction(&last));
}

// MoveBy(2) reports record 3; Close reports nothing; Open reports record 1 with no field; Edit
// reports the whole record again; a field write reports that field.
TEST(DataLinkTest, ASourceReportsADataChangeForMovesChangesAndOpeningButNotForClosing)
{
    TPeopleTable table;
    QStringList changes;
    table.Source->OnDataChange = [&](TObject*, TField* Field) {
        // Each entry is "name/field", or "closed" when the dataset is inactive, so a report sent
        // while closed would show up.
        changes << (table.DataSet->Active() ? table.Name()->AsString() : u"closed"_s) + u'/'
                       + (Field != nullptr ? Field->FieldName() : u"nil"_s);
    };
    table.DataSet->MoveBy(2);
    table.DataSet->Close();
    table.DataSet->Open();
    table.DataSet->Edit();
    table.Name()->SetAsString(u"周七"_s);
    // Entering edit state changes the record as a whole, then the field changes.
    EXPECT_EQ(changes, QStringList({u"王五/nil"_s, u"张三/nil"_s, u"张三/nil"_s, u"周七/姓名"_s}));
}
