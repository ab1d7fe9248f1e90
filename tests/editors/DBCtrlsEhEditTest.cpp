// The data-aware edit: what the user types reaches the field when the focus leaves, Esc takes
// it back, bad input is reported and kept, and written text or values post at once.
#include "DBCtrlsEhTestSupport.h"

#include "platform/ado/ADODB.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ImageList.h"
#include "../platform/ado/TestTables.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Typing and an input-method commit put the data set in edit state at once. The field keeps its
// stored value until the focus leaves. The Post afterwards keeps the joined text.
TEST_F(DBEditTest, TypedAndCommittedTextReachesTheFieldWhenTheFocusLeaves)
{
    TDBEditEh* edit = ShowEdit(NameField);
    EXPECT_EQ(edit->Text(), u"订书机"_s);
    EXPECT_EQ(edit->MaxLength(), 20);
    // End moves the caret past the three stored characters, so the commit and the typed text are
    // appended: "订书机" + "大号" + "A4".
    SendKey(edit->Handle(), Qt::Key_End);
    CommitText(edit->Handle(), u"大号"_s);
    TypeText(edit->Handle(), u"A4"_s);
    EXPECT_EQ(Data->State(), TDataSetState::dsEdit);
    // Edit state has started, but nothing has reached the field while the focus is still in the
    // edit.
    EXPECT_EQ(Stored(NameField), u"订书机"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"订书机大号A4"_s);
    Data->Post();
    EXPECT_EQ(Stored(NameField), u"订书机大号A4"_s);
}

// Escape puts the field's text back into the edit. Leaving afterwards then finds no change to
// write.
TEST_F(DBEditTest, EscapeShowsTheFieldAgainAndWritesNothing)
{
    TDBEditEh* edit = ShowEdit(NameField);
    TypeText(edit->Handle(), u"xyz"_s);
    EXPECT_EQ(edit->Text(), u"xyz"_s);
    // The key event carries the escape character as its text as well as the key code.
    SendKey(edit->Handle(), Qt::Key_Escape, u"\x1b"_s);
    EXPECT_EQ(edit->Text(), u"订书机"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"订书机"_s);
}

// The edit keeps "1-2" because the digits and the minus are accepted as number characters,
// although the whole does not convert. Leaving shows exactly one message quoting the text. The
// field keeps 12, and the edit keeps both its text and the focus.
TEST_F(DBEditTest, TextThatDoesNotConvertIsReportedKeptAndNotPosted)
{
    TDBEditEh* edit = ShowEdit(QtyField);
    // Letters are no characters of a number: refused as they are typed.
    TypeText(edit->Handle(), u"a1-2"_s);
    LeaveEdit();
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_TRUE(Boxes.Shown().front().Text.contains(u"1-2"_s));
    EXPECT_EQ(Data->FieldByName(QtyField)->AsInteger(), 12);
    EXPECT_EQ(edit->Text(), u"1-2"_s);
    EXPECT_TRUE(edit->Focused());
    // Corrected, it posts.
    edit->SelectAll();
    TypeText(edit->Handle(), u"7"_s);
    LeaveEdit();
    EXPECT_EQ(Data->FieldByName(QtyField)->AsInteger(), 7);
}

// In the first pass the field itself is read-only while auto-edit stays on. In the second the
// field is writable but the source does not start editing. Either way, typed text, a commit and
// Delete all leave the text and the browse state unchanged.
TEST_F(DBEditTest, AReadOnlyFieldOrDataSourceRefusesTypingWithoutEditState)
{
    for (const bool sourceReadOnly : {false, true}) {
        Data->FieldByName(NameField)->SetReadOnly(!sourceReadOnly);
        Source->SetAutoEdit(!sourceReadOnly);
        TDBEditEh* edit = ShowEdit(NameField);
        TypeText(edit->Handle(), u"x"_s);
        CommitText(edit->Handle(), u"新"_s);
        SendKey(edit->Handle(), Qt::Key_Delete);
        EXPECT_EQ(edit->Text(), u"订书机"_s) << sourceReadOnly;
        EXPECT_EQ(Data->State(), TDataSetState::dsBrowse) << sourceReadOnly;
        delete edit;
    }
}

// The focus leaves first, so the writes below come from code and not from an editing session; each
// one posts without LeaveEdit.
TEST_F(DBEditTest, WritingTextOrValuePostsAtOnce)
{
    TDBEditEh* edit = ShowEdit(QtyField);
    LeaveEdit();
    edit->SetText(u"30"_s);
    EXPECT_EQ(Data->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Data->FieldByName(QtyField)->AsInteger(), 30);
    edit->SetValue(Variant(41));
    EXPECT_EQ(Data->FieldByName(QtyField)->AsInteger(), 41);
    // A failing write shows the record again and raises.
    EXPECT_THROW(edit->SetText(u"四十"_s), Exception);
    EXPECT_EQ(edit->Text(), u"41"_s);
}

// With a source but no field, SetText leaves the data set in browse. With a field on a closed data
// set, text and value writes both leave the edit empty.
TEST_F(DBEditTest, WithoutAFieldToWriteNothingIsWrittenAndTheDataSetStaysAsItWas)
{
    TDBEditEh* edit = ShowEdit();
    edit->SetDataSource(Source.get());
    edit->SetText(u"订书机"_s);
    EXPECT_EQ(Data->State(), TDataSetState::dsBrowse);
    edit->SetDataField(NameField);
    Data->Close();
    edit->SetText(u"x"_s);
    edit->SetValue(Variant(u"y"_s));
    EXPECT_EQ(edit->Text(), String());
}

// With no source, the link keeps the value itself. It starts null, and text and value round-trip.
// Appending "9" to the shown "5" gives the string "59", not a number.
TEST_F(DBEditTest, OwnValueStartsNullAndRoundTrips)
{
    TDBEditEh* edit = ShowEdit();
    EXPECT_TRUE(edit->DataLink()->OwnValueMode());
    EXPECT_TRUE(VarIsNull(edit->Value()));
    edit->SetText(u"红色"_s);
    EXPECT_EQ(edit->Value(), Variant(u"红色"_s));
    edit->SetValue(Variant(5));
    EXPECT_EQ(edit->Text(), u"5"_s);
    SendKey(edit->Handle(), Qt::Key_End);
    TypeText(edit->Handle(), u"9"_s);
    LeaveEdit();
    EXPECT_EQ(edit->Value(), Variant(u"59"_s));
}

// MaxLength is taken from the bound string field's size (20, then 50); a field that is not a
// string gives 0.
TEST_F(DBEditTest, MaxLengthFollowsTheStringFieldItIsBoundTo)
{
    TDBEditEh* edit = ShowEdit(NameField);
    EXPECT_EQ(edit->MaxLength(), 20);
    edit->SetDataField(NoteField);
    EXPECT_EQ(edit->MaxLength(), 50);
    edit->SetDataField(QtyField);
    EXPECT_EQ(edit->MaxLength(), 0);
}

// The paste is 100000 characters, but only the first 20, the name field's size, reach the field.
TEST_F(DBEditTest, AHugePasteIsCutToTheFieldSize)
{
    TDBEditEh* edit = ShowEdit(NameField);
    edit->SelectAll();
    Clipboard()->SetAsText(String(100000, u'纸'));
    edit->PasteFromClipboard();
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), String(20, u'纸'));
}

// Mask "999-999" has digit places 0–2 and 4–6 with a literal at 3. "12" fills places 0 and 1. The
// commit puts "3" in place 2, skips the literal, refuses "四" as a non-digit and puts "5" in place
// 4. Places 5 and 6 keep "_".
TEST_F(DBEditTest, ACommitInsideAMaskFillsItsPositions)
{
    TDBEditEh* edit = ShowEdit();
    edit->SetEditMask(u"999-999;0;_"_s);
    edit->SetSelStart(0);
    TypeText(edit->Handle(), u"12"_s);
    CommitText(edit->Handle(), u"3四5"_s);
    EXPECT_EQ(edit->EditText(), u"123-5__"_s);
}

TEST_F(DBEditTest, TheDataSetClosingOrTheSourceGoingWhileEditingLeavesAnEmptyEdit)
{
    TDBEditEh* edit = ShowEdit(NameField);
    TypeText(edit->Handle(), u"x"_s);
    // Cancel drops the pending "x" before Close, so nothing is written. The closed data set then
    // shows as an empty edit.
    Data->Cancel();
    Data->Close();
    EXPECT_EQ(edit->Text(), String());
    LeaveEdit();
    // Reopening shows the first record's value again. Destroying the source clears the edit's
    // DataSource pointer and its text.
    Data->Open();
    EXPECT_EQ(edit->Text(), u"订书机"_s);
    Source.reset();
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(edit->Text(), String());
}

// Each of the four WantTabs/WantReturns combinations must give its own listed answer to
// WM_GETDLGCODE.
TEST_F(DBEditTest, DialogCodesAndReturnsFollowWantTabsAndWantReturns)
{
    TDBEditEh* edit = ShowEdit();
    struct {
        bool Tabs, Returns;
        LRESULT Code;
    } const cases[] = {{false, false, 137}, {true, false, 139}, {false, true, 141}, {true, true, 143}};
    for (const auto& c : cases) {
        edit->SetWantTabs(c.Tabs);
        edit->SetWantReturns(c.Returns);
        EXPECT_EQ(edit->Perform(WM_GETDLGCODE), c.Code);
    }
}

// WordWrap wraps the text on several lines, WantReturns types line breaks that are stored; a
// password keeps one masked line, where Enter types nothing.
TEST_F(DBEditTest, WordWrapAndWantReturnsEditOnSeveralLinesUnlessAPasswordIsSet)
{
    struct {
        bool WordWrap, WantReturns;
        char16_t Password;
        bool SeveralLines;
        const char16_t* Stored;
    } const cases[] = {
        {true, false, 0, true, u"paper clips in a large boxnew"},
        {false, true, 0, true, u"paper clips in a large box\r\nnew"},
        {true, true, 0, true, u"paper clips in a large box\r\nnew"},
        {true, true, u'*', false, u"paper clips in a large boxnew"},
        {false, false, 0, false, u"paper clips in a large boxnew"},
    };
    for (const auto& c : cases) {
        // With no password character, char(0) is printed, so the trace tells the passes apart by
        // the two flags.
        SCOPED_TRACE(testing::Message() << c.WordWrap << c.WantReturns << char(c.Password));
        // Each pass starts on the first record, whose note the earlier pass's Cancel left
        // unchanged.
        Data->First();
        TDBEditEh* edit = ShowEdit(NoteField);
        // A fixed 120×80 box gives wrapping a known width, and AutoSize could otherwise resize it.
        edit->SetAutoSize(false);
        edit->SetBounds(10, 10, 120, 80);
        edit->SetWordWrap(c.WordWrap);
        edit->SetWantReturns(c.WantReturns);
        edit->SetPasswordChar(Char(c.Password));
        edit->SetFocus();
        edit->SelectAll();
        TypeText(edit->Handle(), u"paper clips in a large box"_s);
        SendKey(edit->Handle(), Qt::Key_Return, u"\r"_s);
        TypeText(edit->Handle(), u"new"_s);
        // Both checks must agree: more than one line and a handle that is not a single-line
        // QLineEdit.
        EXPECT_EQ(edit->Perform(EM_GETLINECOUNT) > 1, c.SeveralLines);
        EXPECT_EQ(dynamic_cast<QLineEdit*>(edit->Handle()) == nullptr, c.SeveralLines);
        if (auto* line = dynamic_cast<QLineEdit*>(edit->Handle())) {
            EXPECT_EQ(line->echoMode() == QLineEdit::Password, c.Password != 0);
        }
        LeaveEdit();
        EXPECT_EQ(Stored(NoteField), String::fromUtf16(c.Stored));
        // Cancel drops the posted-on-leave change so the next case stores into the same original
        // note.
        Data->Cancel();
        delete edit;
    }
}

// The data-aware controls answer their field link to CM_GETDATALINK.
TEST_F(DBEditTest, TheEditAndTheCheckBoxAnswerTheirLink)
{
    TDBEditEh* edit = ShowEdit(NameField);
    auto* box = new TDBCheckBoxEh(Form);
    // The check box is parented to the form and has no field, yet it still answers its own link.
    box->SetParent(Form);
    EXPECT_EQ(reinterpret_cast<TFieldDataLinkEh*>(edit->Perform(CM_GETDATALINK)), edit->DataLink());
    EXPECT_EQ(reinterpret_cast<TFieldDataLinkEh*>(box->Perform(CM_GETDATALINK)), box->DataLink());
}

// The red dotted line runs along the bottom row of the text area for an empty required value.
TEST_F(DBEditTest, HighlightRequiredMarksAnEmptyValue)
{
    TDBEditEh* edit = ShowEdit();
    edit->SetHighlightRequired(true);
    // The client area's bottom row is mapped through screen coordinates into the widget's grab.
    // Only pixels of pure red in that row are counted.
    const auto redPixels = [edit] {
        const QImage image = edit->Handle()->grab().toImage();
        const TPoint origin = edit->ClientToScreen(Point(0, edit->ClientHeight() - 1));
        const QPoint row = edit->Handle()->mapFromGlobal(QPoint(origin.X, origin.Y));
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, row.y()) == QColor(255, 0, 0) ? 1 : 0;
        return count;
    };
    // With no source, the own value starts null and counts as empty, so over 20 red pixels are
    // expected. Any text removes them all.
    EXPECT_GT(redPixels(), 20);
    edit->SetText(u"有"_s);
    EXPECT_EQ(redPixels(), 0);
}

// The same edit over a query on a database file: what is typed is stored in the table.
TEST_F(DBEditTest, TypedTextIsStoredThroughAQuery)
{
    // The temporary folder and the file in it are removed when the test ends.
    QTemporaryDir dir;
    TADOConnection connection(nullptr);
    connection.SetLoginPrompt(false);
    ConnectWithTestTables(connection, dir.filePath(u"opr.mdb"_s));
    connection.Execute(u"insert into ruku(物品名称, 数量) values('胶水', 3)"_s);
    TADOQuery query(nullptr);
    query.SetConnection(&connection);
    query.SQL()->Add(u"select * from ruku"_s);
    query.Open();
    Source->SetDataSet(&query);
    TDBEditEh* edit = ShowEdit(u"物品名称"_s);
    SendKey(edit->Handle(), Qt::Key_End);
    CommitText(edit->Handle(), u"棒"_s);
    LeaveEdit();
    query.Post();
    // Closing and reopening reads the row back from the table, so the check sees what was stored,
    // not the query's buffer.
    query.Close();
    query.Open();
    EXPECT_EQ(query.FieldByName(u"物品名称"_s)->AsString(), u"胶水棒"_s);
    // The source is detached before the local query is destroyed, so the fixture's source points
    // at no dead query.
    Source->SetDataSet(nullptr);
}

}  // namespace

namespace {

// An edit whose value is a number, as the number edit's is.
class TNumberValueEdit : public TDBEditEh {
public:
    using TDBEditEh::TDBEditEh;
    // This is the value FetchValue hands back; the test sets it before each check.
    Variant Number = Variant::Null();

protected:
    // The value comes from Number instead of a field, so any number or non-number can be tried.
    Variant FetchValue() override { return Number; }
};

// The image follows the rounded value; a value beyond the index range leaves it alone.
TEST_F(DBEditTest, TheImageIndexFollowsANumberValueWithinRange)
{
    auto* edit = ShowEdit<TNumberValueEdit>();
    TImageList images(nullptr);
    edit->SetImages(&images);
    struct {
        Variant Number;
        int Index;
    } const cases[] = {{Variant(3.6), 4}, {Variant(2.5), 2}, {Variant(7), 7}, {Variant(1e12), -1}, {Variant(-1e300), -1},
                       {Variant(u"5"_s), -1}};
    for (const auto& c : cases) {
        edit->Number = c.Number;
        edit->SetOnGetImageIndex(nullptr);
        EXPECT_EQ(edit->EditImage()->ImageIndex(), c.Index) << c.Number.AsString().toStdString();
    }
    // The image list is detached before the local list is destroyed.
    edit->SetImages(nullptr);
}

TEST_F(DBEditTest, ARightAlignedFieldShowsLeftAlignedOnlyWhileFocused)
{
    Data->FieldByName(QtyField)->SetAlignment(TAlignment::taRightJustify);
    TDBEditEh* edit = ShowEdit(QtyField);
    // The alignment is read straight from the Qt line edit, keeping only the horizontal bits.
    const auto alignment = [edit] { return static_cast<QLineEdit*>(edit->Handle())->alignment() & Qt::AlignHorizontal_Mask; };
    EXPECT_EQ(alignment(), Qt::AlignLeft);
    LeaveEdit();
    EXPECT_EQ(alignment(), Qt::AlignRight);
}

TEST_F(DBEditTest, ToolTipsShowTheWholeTextOnlyWhenItDoesNotFit)
{
    TDBEditEh* edit = ShowEdit();
    edit->SetTooltips(true);
    const auto hint = [edit] {
        THintInfo info;
        info.HintControl = edit;
        const LRESULT refused = edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        return refused != 0 ? u"<none>"_s : info.HintStr;
    };
    edit->SetText(u"短"_s);
    // Two short characters fit, so no hint is given; 40 wide characters do not fit, so the hint
    // carries the whole text.
    EXPECT_EQ(hint(), u"<none>"_s);
    const String longText = String(40, u'长');
    edit->SetText(longText);
    EXPECT_EQ(hint(), longText);
}

}  // namespace

namespace {

// Several fields take the elements of an array; a value that does not fit them writes nothing.
TEST_F(DBEditTest, AMultiFieldLinkWritesOnlyValuesThatFitItsFields)
{
    TFieldDataLinkEh link;
    link.SetMultiFields(true);
    link.SetDataSource(Source.get());
    link.SetFieldName(NameField + u";"_s + QtyField);
    ASSERT_EQ(link.Fields().size(), 2u);
    // The data set is put into edit state first, so each PutFieldValue writes directly into the
    // record.
    Data->Edit();
    // A bare string and a one-element array both fail to fill two fields, so the name stays "订书机".
    for (const Variant& unfit : {Variant(u"胶水"_s), VarArrayOf({Variant(u"胶水"_s)})}) {
        link.PutFieldValue(unfit);
        EXPECT_EQ(Stored(NameField), u"订书机"_s);
    }
    link.PutFieldValue(VarArrayOf({Variant(u"胶水"_s), Variant(3)}));
    EXPECT_EQ(Stored(NameField), u"胶水"_s);
    EXPECT_EQ(Data->FieldByName(QtyField)->AsInteger(), 3);
    // A null value clears every linked field; the quantity becomes null.
    link.PutFieldValue(Variant::Null());
    EXPECT_TRUE(Data->FieldByName(QtyField)->IsNull());
}

}  // namespace
