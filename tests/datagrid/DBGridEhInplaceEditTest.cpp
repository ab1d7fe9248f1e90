// The data grid's cell editor as the user drives it: a text, a pick list with its type-ahead, a
// date through the calendar, a number through the calculator and its up-down button, recent
// texts, key-list and lookup cells, each read back from the dataset.
#include "DBGridEhInputTestSupport.h"

#include "datagrid/DBGridEhInplaceEdit.h"
#include "datagrid/DBLookupGridsEh.h"
#include "controls/ToolCtrlsEhEditButtons.h"
#include "editors/CalculatorEh.h"

#include "platform/core/DateTime.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedFields.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PlatformMetrics.h"

#include <QAbstractScrollArea>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>

#include <utility>

namespace {

// Field names of the four columns that DBGridInplaceEditTest adds, in the order that gives them
// data columns 0 to 3; WordWrapEditTest reuses NameCol as its only column.
const String NameCol = u"名称"_s;
const String UnitCol = u"单位"_s;
const String DayCol = u"日期"_s;
const String QtyCol = u"数量"_s;

// This process's own clipboard for a test's life: on a real display the system one is every
// process's, and a test binary running beside this one may replace its text at any moment.
struct TPrivateClipboard {
    // The memory store takes over reads and writes of the clipboard's text from construction on,
    // so the pastes below read back exactly what the test set.
    TPrivateClipboard() { Clipboard()->SetStore(std::make_unique<TMemoryClipboardStore>()); }
    // Setting the store back to null when the fixture dies leaves no memory store behind for later
    // tests.
    ~TPrivateClipboard() { Clipboard()->SetStore(nullptr); }
    // Copying is refused so the store is installed and cleared exactly once; a copy's destructor
    // would clear it while the original still relies on it.
    TPrivateClipboard(const TPrivateClipboard&) = delete;
    TPrivateClipboard& operator=(const TPrivateClipboard&) = delete;
};

// Keys and clicks as the user gives them, and the values read back once posted.
class InplaceEditFixture : public DBGridInputTest {
protected:
    // As a member it is built after the base fixture and destroyed before it, so the private store
    // is in place through SetUp, the test body and TearDown.
    TPrivateClipboard PrivateClipboard;

    // Keys go where the user's keyboard goes: the focused window.
    void Type(int QtKey, const QString& Text = QString(), Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // Without a focused widget the keys go to the fixture's window, so a key typed after the
        // editor closes still reaches the grid.
        QWidget* focused = QApplication::focusWidget();
        SendKey(focused != nullptr ? focused : Window(), QtKey, Text, Modifiers);
    }
    void TypeLetters(const QString& Text)
    {
        // Letters follow the same rule as keys: the focused widget, or the fixture's window if
        // none has focus.
        QWidget* focused = QApplication::focusWidget();
        TypeText(focused != nullptr ? focused : Window(), Text);
    }
    // F2 on a cell of the first record opens the editor with its text selected; F2 in the
    // editor puts the caret at the end.
    TDBGridInplaceEdit* EditCell(int DataCol)
    {
        // Every edit starts on record 1, which the wheel and Up/Down tests rely on when they
        // compare RecNo with 1 or 2.
        Data->First();
        Grid->FocusDataColumn(DataCol);
        Type(Qt::Key_F2);
        Type(Qt::Key_F2);
        // The cast is null if the grid's editor is of another class; the EXPECTs then fail and the
        // callers' ASSERT_NE stops the test.
        auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(Grid->EditorMode());
        // Focus must be the editor's window, since Type and TypeLetters send to the focused
        // widget; the ternary avoids dereferencing a null editor.
        EXPECT_EQ(QApplication::focusWidget(), editor != nullptr ? editor->Handle() : nullptr);
        // A zero selection length shows the second F2 cleared the selection that the first one
        // made; -1 without an editor makes the check fail.
        EXPECT_EQ(editor != nullptr ? editor->SelLength() : -1, 0);
        return editor;
    }
    // A client point of the editor as its window takes a mouse event.
    static QPoint EditorPoint(TDBGridInplaceEdit* Editor, int X, int Y)
    {
        // The round trip through screen coordinates absorbs any offset between the editor's client
        // area and the origin of its Qt window.
        const TPoint screen = Editor->ClientToScreen(Point(X, Y));
        return Editor->Handle()->mapFromGlobal(QPoint(screen.X, screen.Y));
    }
    // A press and a release on the middle of the editor's main button.
    static QPoint ButtonMiddle(TDBGridInplaceEdit* Editor)
    {
        // Button 0 is the editor's main button, the one the column's button style shapes.
        const TEditButtonControlEh* button = Editor->ButtonControl(0);
        // A quarter of the height rather than half keeps the point in the upper half of the
        // button, which on an up-down button is the step-up half.
        const TPoint screen = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 4));
        return Editor->Handle()->mapFromGlobal(QPoint(screen.X, screen.Y));
    }
    static void PressButton(TDBGridInplaceEdit* Editor)
    {
        // The held-buttons argument shows the left button down during the press.
        SendMouse(Editor->Handle(), QEvent::MouseButtonPress, ButtonMiddle(Editor), Qt::LeftButton, Qt::LeftButton);
    }
    static void ReleaseButton(TDBGridInplaceEdit* Editor)
    {
        // After a release no button is held any more, so the held state is NoButton.
        SendMouse(Editor->Handle(), QEvent::MouseButtonRelease, ButtonMiddle(Editor), Qt::LeftButton, Qt::NoButton);
    }
    // One notch of the wheel toward the user over the middle of the editor, where the pointer is.
    static void WheelOverEditor(TDBGridInplaceEdit* Editor)
    {
        const QPointF at(Editor->Width() / 4, Editor->Height() / 2);
        // Only the angle delta is set: -120 is one standard notch; the pixel delta stays empty and
        // the direction is not inverted.
        QWheelEvent event(at, Editor->Handle()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the wheel event synchronously, so the checks right after see its
        // effect.
        QApplication::sendEvent(Editor->Handle(), &event);
    }
    // Reads the field as it stands, without posting, so a test can show the editor's text has not
    // yet reached the field.
    String Stored(const String& Field) const { return Data->FieldByName(Field)->AsString(); }
    // The value once the record is posted, as leaving the row would.
    String Posted(const String& Field)
    {
        Data->CheckBrowseMode();
        return Stored(Field);
    }
};

class DBGridInplaceEditTest : public InplaceEditFixture {
protected:
    void SetUp() override
    {
        // The dataset has no owner; the fixture's unique_ptr frees it.
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(NameCol, TFieldType::ftString, 20);
        Data->FieldDefs()->Add(UnitCol, TFieldType::ftString, 10);
        Data->FieldDefs()->Add(DayCol, TFieldType::ftDateTime);
        Data->FieldDefs()->Add(QtyCol, TFieldType::ftInteger);
        Data->Open();
        // The first record has every field filled; the calendar tests check that its time of day
        // survives a change of day.
        Data->AppendRecord({Variant(u"回形针"_s), Variant(u"box"_s), Variant::FromDateTime(Stamp), Variant(5)});
        // The second record leaves unit and day null, for the tests that open the calendar or
        // check required marking on the last record.
        Data->AppendRecord({Variant(u"订书机"_s), Variant(), Variant(), Variant(2)});
        Data->First();
        // The grid shows one column per field, so column indexes match the order of the field defs
        // above.
        ShowGridOn(Data.get());
        // The order of the pick list fixes the indexes the tests use: box 0, pack 1, piece 2.
        TStrings* units = Grid->Columns()->ColumnAt(1)->PickList();
        for (const char16_t* unit : {u"box", u"pack", u"piece"})
            units->Add(QString::fromUtf16(unit));
        // A drop-down button on the integer column gives its cell the calculator.
        Grid->Columns()->ColumnAt(3)->SetButtonStyle(TColumnButtonStyleEh::cbsDropDown);
    }

    // A day plus a time of day; the calendar must change only the day part of it.
    const TDateTime Stamp = EncodeDate(2026, 12, 9) + EncodeTime(8, 30, 0, 0);
};

TEST_F(DBGridInplaceEditTest, EachCellKindGetsItsButtonAndDropDown)
{
    struct Case {
        int DataCol;
        TCellButtonKindEh Style;
        bool ButtonShown;
        TEditButtonStyleEh ButtonStyle;
    };
    // Even where it is hidden, button 0 exists and has the drop-down style; the button width and
    // the active list follow its visibility.
    const Case cases[] = {
        {0, TCellButtonKindEh::cbkNone, false, TEditButtonStyleEh::ebsDropDownEh},
        {1, TCellButtonKindEh::cbkPickList, true, TEditButtonStyleEh::ebsDropDownEh},
        {2, TCellButtonKindEh::cbkCalendar, true, TEditButtonStyleEh::ebsDropDownEh},
        {3, TCellButtonKindEh::cbkDropDown, true, TEditButtonStyleEh::ebsDropDownEh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DataCol);
        TDBGridInplaceEdit* editor = EditCell(c.DataCol);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditStyle(), c.Style);
        ASSERT_NE(editor->ButtonControl(0), nullptr);
        EXPECT_EQ(editor->ButtonControl(0)->Visible(), c.ButtonShown);
        EXPECT_EQ(editor->ButtonControl(0)->Style(), c.ButtonStyle);
        EXPECT_EQ(editor->EditButtonsWidth() > 0, c.ButtonShown);
        EXPECT_EQ(editor->ActiveList() != nullptr, c.ButtonShown);
        // The escape character is sent as the key's text, as a real key press carries it; it ends
        // this case before the next EditCell.
        Type(Qt::Key_Escape, u"\x1b"_s);
    }
}

// Cell buttons take the edits' rule: a row taller than round(width x 3 / 2), rounded half to
// even, gets the button's own height. Odd widths are where rounding up would differ.
TEST_F(DBGridInplaceEditTest, CellButtonsTakeTheEditButtonHeightRule)
{
    struct {
        int Width;
        int RowHeight;
        int ButtonHeight;
    } const cases[] = {{3, 5, 3}, {7, 11, 7}, {7, 10, 10}, {11, 17, 11}, {15, 23, 15}, {15, 22, 22}};
    for (const auto& c : cases) {
        // The form and its grid are dropped and the grid is shown again once the width is set, so
        // each grid is built under its own case's metric.
        delete Form;
        PlatformMetrics().SetVScrollWidth(c.Width);
        ShowGridOn(Data.get());
        Grid->SetRowHeight(c.RowHeight);
        // The button's width follows the vertical scroll bar's width.
        EXPECT_EQ(Grid->EditButtonWidth(), c.Width);
        EXPECT_EQ(Grid->EditButtonHeight(), c.ButtonHeight) << c.Width << " in " << c.RowHeight;
    }
    // Later tests start from the default metrics, not from this loop's last width of 15.
    PlatformMetrics().Reset();
}

// A column button's right-aligned menu ends where the button ends.
TEST_F(DBGridInplaceEditTest, ARightAlignedButtonMenuEndsAtTheButtonsRightEdge)
{
    // The menu is owned by the form and goes with it.
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption(u"清空"_s);
    menu->Items()->Add(item);
    menu->SetAlignment(TPopupAlignment::paRight);
    // Column 0 has no visible main button, so the added button is button 1 of the editor.
    auto* extra = static_cast<TEditButtonEh*>(Grid->Columns()->ColumnAt(0)->EditButtons()->Add());
    extra->SetDropdownMenu(menu);
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    const TEditButtonControlEh* button = editor->ButtonControl(1);
    const TPoint middle = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 2));
    // Only a press is sent: the menu opens on it, and a release would reach the open popup
    // instead.
    SendMouse(editor->Handle(), QEvent::MouseButtonPress, editor->Handle()->mapFromGlobal(QPoint(middle.X, middle.Y)),
              Qt::LeftButton, Qt::LeftButton);
    // The popup's Qt menu; a null handle means no menu was shown.
    QMenu* shown = menu->Handle();
    ASSERT_NE(shown, nullptr);
    const TPoint corner = button->ClientToScreen(Point(button->Width(), button->Height()));
    // QRect::right() is the last pixel column, so adding 1 gives the menu's right edge, which must
    // meet the button's bottom-right corner.
    EXPECT_EQ(QPoint(shown->geometry().right() + 1, shown->geometry().top()), QPoint(corner.X, corner.Y));
    // The popup is closed so it does not stay open into later tests.
    shown->close();
}

TEST_F(DBGridInplaceEditTest, TheWheelOverTheEditorIsSpentWhileADropDownShows)
{
    // The one recent text contains the character the name case commits, so committing it drops the
    // recent list down.
    TMRUListEh* recent = Grid->Columns()->ColumnAt(0)->MRUList();
    recent->SetActive(true);
    recent->Items()->Add(u"回形针大号"_s);
    struct Case {
        int DataCol;
        const char* List;
    };
    // Each case pairs a column with the list it drops down; the name column's list opens by
    // typing, the others by Alt+Down.
    const Case cases[] = {{1, "pick list"}, {2, "calendar"}, {3, "calculator"}, {0, "recent texts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        TDBGridInplaceEdit* editor = EditCell(c.DataCol);
        ASSERT_NE(editor, nullptr);
        if (c.DataCol == 0)
            CommitText(editor->Handle(), u"大"_s);
        else
            Type(Qt::Key_Down, QString(), Qt::AltModifier);
        // Either flag counts as shown, so the recent texts count alongside the other lists.
        const auto shown = [editor] { return editor->ListVisible() || editor->MRUListDroppedDown(); };
        ASSERT_TRUE(shown());
        WheelOverEditor(editor);
        EXPECT_TRUE(shown());
        // Record 1 still current shows the wheel was spent on the open list and did not move the
        // grid.
        EXPECT_EQ(Data->RecNo(), 1);
        EXPECT_TRUE(Grid->EditorMode());
        Type(Qt::Key_Escape, u"\x1b"_s);
        // The first Escape shuts the list and the second leaves the editing of the cell.
        Type(Qt::Key_Escape, u"\x1b"_s);
        // Cancel drops any edit state left by the case, so the next EditCell starts from browse
        // mode.
        Data->Cancel();
    }
    // With every list shut the wheel is the grid's again: it moves the record.
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    WheelOverEditor(editor);
    EXPECT_EQ(Data->RecNo(), 2);
}

TEST_F(DBGridInplaceEditTest, TypedTextPostsOnEnterAndEscRestoresTheCell)
{
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    // With the caret at the end, the typed letters are appended to the stored name.
    TypeLetters(u"AB"_s);
    EXPECT_EQ(editor->Text(), u"回形针AB"_s);
    Type(Qt::Key_Escape, u"\x1b"_s);
    EXPECT_EQ(editor->Text(), u"回形针"_s);
    // The field never received the typed letters, so nothing had to be undone in the record.
    EXPECT_EQ(Stored(NameCol), u"回形针"_s);

    editor = EditCell(0);
    TypeLetters(u"X"_s);
    Type(Qt::Key_Return, u"\r"_s);
    // Enter takes the text into the field; Posted then finishes the record to read it back.
    EXPECT_EQ(Posted(NameCol), u"回形针X"_s);
}

TEST_F(DBGridInplaceEditTest, ThePickListOpensByKeyOrButtonAndAcceptsWithEnterOnly)
{
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    // Alt+Down opens at the cell's entry; Down shows the next; Esc puts the cell's text back.
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_TRUE(editor->PickListBox()->Visible());
    // The list opens on the cell's own entry, box at index 0.
    EXPECT_EQ(editor->PickListBox()->ItemIndex(), 0);
    EXPECT_EQ(editor->PickListBox()->Count(), 3);
    // A move in the open list shows at once in the editor's text.
    Type(Qt::Key_Down);
    EXPECT_EQ(editor->Text(), u"pack"_s);
    Type(Qt::Key_Escape, u"\x1b"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_EQ(editor->Text(), u"box"_s);

    // A press on the main button opens it; Alt+Down again accepts the highlighted entry.
    const TRect bounds = editor->ButtonControl(0)->BoundsRect();
    // BoundsRect is in the editor's client coordinates; EditorPoint turns the button's middle into
    // a point of the editor's window.
    ClickAt(editor->Handle(), EditorPoint(editor, (bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
    ASSERT_TRUE(editor->ListVisible());
    Type(Qt::Key_Down);
    Type(Qt::Key_Down);
    // From box, two Downs reach piece at index 2, and Alt+Down accepts it.
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"piece"_s);
    // An accepted entry is only the editor's text; the field keeps box until Enter.
    EXPECT_EQ(Stored(UnitCol), u"box"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(UnitCol), u"piece"_s);

    // Enter in the open list accepts and stays in the cell; the next Enter posts.
    editor = EditCell(1);
    // Ctrl+Enter opens the list here.
    Type(Qt::Key_Return, u"\r"_s, Qt::ControlModifier);
    ASSERT_TRUE(editor->ListVisible());
    // The cell now holds piece, so one Up moves the list to pack.
    Type(Qt::Key_Up);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Grid->EditorMode());
    // Taking the entry puts the record into edit state without posting it.
    EXPECT_EQ(Data->State(), TDataSetState::dsEdit);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(UnitCol), u"pack"_s);
}

TEST_F(DBGridInplaceEditTest, TypingInAPickListCellCompletesTheEntry)
{
    struct Case {
        QString Typed;
        QString Shown;
        QString Selected;
        QString Stored;
    };
    // Matching ignores case, as B finding box shows; the completed rest stays selected so the next
    // letter replaces it.
    const Case cases[] = {
        {u"p"_s, u"pack"_s, u"ack"_s, u"pack"_s},
        {u"pi"_s, u"piece"_s, u"ece"_s, u"piece"_s},
        {u"B"_s, u"box"_s, u"ox"_s, u"box"_s},
        // Nothing in the list starts so: the text is typed as it is.
        {u"pz"_s, u"pz"_s, QString(), u"pz"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        TDBGridInplaceEdit* editor = EditCell(1);
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the first typed letter replace the whole text.
        editor->SelectAll();
        TypeLetters(c.Typed);
        EXPECT_EQ(editor->Text(), c.Shown);
        EXPECT_EQ(editor->SelText(), c.Selected);
        Type(Qt::Key_Return, u"\r"_s);
        EXPECT_EQ(Posted(UnitCol), c.Stored);
    }
}

TEST_F(DBGridInplaceEditTest, TheCalendarChangesTheDayAndKeepsTheTimeOfDay)
{
    TDBGridInplaceEdit* editor = EditCell(2);
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_NE(editor->Calendar(), nullptr);
    EXPECT_TRUE(editor->Calendar()->Visible());
    // The calendar opens on the date part of the cell.
    EXPECT_EQ(editor->Calendar()->Date(), EncodeDate(2026, 12, 9));
    // Esc closes it with the cell as it was.
    Type(Qt::Key_Right);
    Type(Qt::Key_Escape, u"\x1b"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Grid->EditorMode());
    // The whole value, time of day included, is still the stamp.
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), Stamp);

    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    Type(Qt::Key_Right);
    Type(Qt::Key_Down);  // a week on: 2026-12-17
    // The first Enter takes the day and shuts the calendar; the second takes the cell's edit.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->ListVisible());
    Type(Qt::Key_Return, u"\r"_s);
    Data->CheckBrowseMode();
    // The new day carries the stamp's time of day unchanged.
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), EncodeDate(2026, 12, 17) + EncodeTime(8, 30, 0, 0));
}

// A press on a cell's button dragged into its open pick list or calendar, given as the window
// system gives it, takes the entry or day it is released on.
TEST_F(DBGridInplaceEditTest, APressDraggedFromTheButtonChoosesWhereItIsReleased)
{
    // The day is handed to CalendarDayPoint with the calendar and read back for the expected date
    // at the end.
    int day = 0;
    for (const int col : {1, 2}) {
        TDBGridInplaceEdit* editor = EditCell(col);
        ASSERT_NE(editor, nullptr);
        TControl* button = editor->ButtonControl(0);
        // A first click opens the list so the point to release on can be measured while it shows.
        ClickControl(button);
        ASSERT_TRUE(editor->ListVisible());
        TWinControl* dropDown = col == 1 ? static_cast<TWinControl*>(editor->PickListBox()) : editor->Calendar();
        // Item 2 of the pick list is piece.
        const TPoint at = col == 1 ? ItemPoint(editor->PickListBox(), 2) : CalendarDayPoint(editor->Calendar(), day);
        // The button is clicked again before the drag so the drag begins, as the user's would,
        // with a press on the button.
        ClickControl(button);
        DragControl(button, Point(3, 3), dropDown, at);
        EXPECT_FALSE(editor->ListVisible());
        // After the release no control keeps the mouse captured.
        EXPECT_EQ(GetCaptureControl(), nullptr);
    }
    EXPECT_EQ(Posted(UnitCol), u"piece"_s);
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), EncodeDate(2026, 12, day) + EncodeTime(8, 30, 0, 0));
}

TEST_F(DBGridInplaceEditTest, AnEmptyDateCellOpensTheCalendarAtToday)
{
    Grid->FocusDataColumn(2);
    // The last record has a null day.
    Data->Last();
    Type(Qt::Key_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    // With no date in the cell the calendar opens on today's date.
    EXPECT_EQ(editor->Calendar()->Date(), Date());
    Type(Qt::Key_Return, u"\r"_s);
    // The first Enter takes the day and the second takes the cell, so the field ends holding
    // today's date.
    Type(Qt::Key_Return, u"\r"_s);
    Data->CheckBrowseMode();
    EXPECT_EQ(Data->FieldByName(DayCol)->AsDateTime(), Date());
}

TEST_F(DBGridInplaceEditTest, TheCalculatorComputesFromTheCellAndEscKeepsIt)
{
    TDBGridInplaceEdit* editor = EditCell(3);
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_NE(editor->Calculator(), nullptr);
    // The calculator starts from the cell's 5; the typed 9 must be dropped by Escape.
    TypeLetters(u"9"_s);
    Type(Qt::Key_Escape, u"\x1b"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_EQ(editor->Text(), u"5"_s);

    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    TypeLetters(u"*3"_s);
    Type(Qt::Key_Return, u"\r"_s);  // "=" shows: Enter computes
    EXPECT_TRUE(editor->ListVisible());
    // The second Enter accepts the result and shuts the calculator.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"15"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(QtyCol), u"15"_s);
}

TEST_F(DBGridInplaceEditTest, TheRecentTextsFollowTheTypingAndEnterTakesOnlyASelectedOne)
{
    TMRUListEh* recent = Grid->Columns()->ColumnAt(0)->MRUList();
    recent->SetActive(true);
    // Two of the three texts share the stored name as prefix, and only one of them contains the
    // character committed below.
    for (const char16_t* text : {u"回形针大号", u"回形针小号", u"订书钉"})
        recent->Items()->Add(QString::fromUtf16(text));
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    // Committed after the caret at the end, the character leaves a text that only one recent text
    // starts with.
    CommitText(editor->Handle(), u"大"_s);
    ASSERT_TRUE(editor->MRUListDroppedDown());
    EXPECT_EQ(editor->MRUListBox()->Count(), 1);
    // An index of -1 means the list shows its match but nothing in it is selected.
    EXPECT_EQ(editor->MRUListBox()->ItemIndex(), -1);
    // Nothing is selected: Enter closes the list and the typed text stays.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->MRUListDroppedDown());
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_EQ(editor->Text(), u"回形针大"_s);

    // Backspace removes the committed character, so both texts starting with the stored name match
    // again.
    Type(Qt::Key_Backspace, u"\b"_s);
    ASSERT_TRUE(editor->MRUListDroppedDown());
    EXPECT_EQ(editor->MRUListBox()->Count(), 2);
    Type(Qt::Key_Down);
    const int index = editor->MRUListBox()->ItemIndex();
    ASSERT_GE(index, 0);
    // The chosen text is read from the list, since which match comes first is not fixed by the
    // test.
    const String chosen = editor->MRUListBox()->ItemText(index);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->MRUListDroppedDown());
    EXPECT_EQ(editor->Text(), chosen);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(NameCol), chosen);
}

TEST_F(DBGridInplaceEditTest, AKeyListCellTakesOnlyItsEntriesAndClearsWhole)
{
    // The key list pairs by index with the pick list: B with box, K with pack, C with piece; the
    // field stores the key and the editor shows the entry.
    TColumnEh* units = Grid->Columns()->ColumnAt(1);
    for (const char16_t* key : {u"B", u"K", u"C"})
        units->KeyList()->Add(QString::fromUtf16(key));
    Data->Edit();
    // Writing the key directly shows the editor mapping K to its entry, pack.
    Data->FieldByName(UnitCol)->SetAsString(u"K"_s);
    Data->Post();
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text(), u"pack"_s);
    // A letter no entry starts with is refused; Backspace only moves the caret.
    TypeLetters(u"z"_s);
    Type(Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(editor->Text(), u"pack"_s);
    // The caret started after the fourth letter; Backspace moved it to 3 without deleting.
    EXPECT_EQ(editor->SelStart(), 3);
    editor->SelectAll();
    // pi completes to piece, whose key C is what the field stores.
    TypeLetters(u"pi"_s);
    EXPECT_EQ(editor->Text(), u"piece"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(UnitCol), u"C"_s);

    // A paste takes the entry the pasted text begins, or nothing.
    editor = EditCell(1);
    // zz begins no entry and changes nothing; BO then completes to box, matching regardless of
    // case.
    for (const char16_t* pasted : {u"zz", u"BO"}) {
        editor->SelectAll();
        Clipboard()->SetAsText(QString::fromUtf16(pasted));
        // Ctrl+V is sent with its control character as text, as a real key press gives it.
        Type(Qt::Key_V, u"\x16"_s, Qt::ControlModifier);
    }
    EXPECT_EQ(editor->Text(), u"box"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(UnitCol), u"B"_s);

    // Delete clears the cell only with its whole text selected.
    editor = EditCell(1);
    // With only a caret and nothing selected, Delete leaves the entry whole.
    Type(Qt::Key_Delete);
    EXPECT_EQ(editor->Text(), u"box"_s);
    editor->SelectAll();
    Type(Qt::Key_Delete);
    EXPECT_TRUE(editor->Text().isEmpty());
    Type(Qt::Key_Return, u"\r"_s);
    Data->CheckBrowseMode();
    // A cleared key-list cell stores null, not an empty key.
    EXPECT_TRUE(Data->FieldByName(UnitCol)->IsNull());
}

// With OnNotInList a key-list cell takes any text, Backspace deletes, and the handler adds the
// entry and its key when the text is stored.
TEST_F(DBGridInplaceEditTest, AKeyListCellWithOnNotInListTakesATextTheHandlerAdds)
{
    TColumnEh* units = Grid->Columns()->ColumnAt(1);
    for (const char16_t* key : {u"B", u"K", u"C"})
        units->KeyList()->Add(QString::fromUtf16(key));
    // The handler adds the text as a new entry with its first letter, upper-cased, as key; Recheck
    // asks the editor to look for the text again.
    units->OnNotInList = [units](TObject*, const String& NewText, bool& Recheck) {
        units->PickList()->Add(NewText);
        units->KeyList()->Add(NewText.left(1).toUpper());
        Recheck = true;
    };
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAll();
    TypeLetters(u"crates"_s);
    EXPECT_EQ(editor->Text(), u"crates"_s);
    // Unlike the plain key-list cell, Backspace really deletes here.
    Type(Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(editor->Text(), u"crate"_s);
    Type(Qt::Key_Return, u"\r"_s);
    // The key made from crate is C, the same key piece already has.
    EXPECT_EQ(Posted(UnitCol), u"C"_s);
    // The new entry follows the three given ones, at index 3.
    EXPECT_EQ(units->PickList()->Strings(3), u"crate"_s);
}

TEST_F(DBGridInplaceEditTest, TheUpDownButtonStepsTheNumberByItsHalves)
{
    TColumnEh* quantity = Grid->Columns()->ColumnAt(3);
    quantity->SetButtonStyle(TColumnButtonStyleEh::cbsUpDown);
    // Each step changes the number by 2.
    quantity->SetIncrement(2);
    TDBGridInplaceEdit* editor = EditCell(3);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->ButtonControl(0)->Style(), TEditButtonStyleEh::ebsUpDownEh);
    const TRect bounds = editor->ButtonControl(0)->BoundsRect();
    const int x = (bounds.Left + bounds.Right) / 2;
    // One pixel below the button's top is the upper half: 5 plus 2 gives 7.
    ClickAt(editor->Handle(), EditorPoint(editor, x, bounds.Top + 1));
    EXPECT_EQ(editor->Text(), u"7"_s);
    ClickAt(editor->Handle(), EditorPoint(editor, x, bounds.Bottom - 2));
    // Two clicks near the bottom are two steps down: 7, 5, 3.
    ClickAt(editor->Handle(), EditorPoint(editor, x, bounds.Bottom - 2));
    EXPECT_EQ(editor->Text(), u"3"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(QtyCol), u"3"_s);
}

// Issues naming a person by id, shown through a lookup field over a list of people.
class DBGridLookupEditTest : public InplaceEditFixture {
protected:
    void SetUp() override
    {
        // Ids run from 1: Zhang 1, Li 2, Wang 3, Wu 4, as the pre-increment below gives them.
        People = std::make_unique<TMemoryDataSet>(nullptr);
        People->FieldDefs()->Add(u"id"_s, TFieldType::ftInteger);
        People->FieldDefs()->Add(u"姓名"_s, TFieldType::ftString, 10);
        People->Open();
        int id = 0;
        for (const char16_t* name : {u"Zhang", u"Li", u"Wang", u"Wu"})
            People->AppendRecord({++id, QString::fromUtf16(name)});
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(u"人"_s, TFieldType::ftInteger);
        // Persistent fields are made by hand so the lookup field can sit beside the key field; the
        // lookup field has no field def of its own.
        auto* who = new TIntegerField(Data.get());
        who->SetFieldName(u"人"_s);
        who->SetDataSet(Data.get());
        auto* name = new TStringField(Data.get());
        name->SetFieldName(u"姓名"_s);
        name->SetFieldKind(TFieldKind::fkLookup);
        // The issue's person id is matched against People's id, and the person's name is shown.
        name->SetKeyFields(u"人"_s);
        name->SetLookupDataSet(People.get());
        name->SetLookupKeyFields(u"id"_s);
        name->SetLookupResultField(u"姓名"_s);
        name->SetDataSet(Data.get());
        Data->Open();
        // The one issue names person 2, so the cell shows Li.
        Data->AppendRecord({2});
        Data->First();
        // Column 0 shows the id and column 1 the lookup, which is why the tests edit column 1.
        ShowGridOn(Data.get());
    }
    Variant Person()
    {
        // The record is finished first, so the key read back is the one any pending edit stored.
        Data->CheckBrowseMode();
        return Data->FieldByName(u"人"_s)->Value();
    }

    std::unique_ptr<TMemoryDataSet> People;
};

TEST_F(DBGridLookupEditTest, TheDataListChoosesAPersonAndEscLeavesTheOneThere)
{
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), TCellButtonKindEh::cbkLookupList);
    EXPECT_EQ(editor->Text(), u"Li"_s);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_NE(editor->DataList(), nullptr);
    EXPECT_TRUE(editor->DataList()->Visible());
    // The data list opens on the cell's person, key 2.
    EXPECT_EQ(editor->DataList()->KeyValue(), Variant(2));
    // Down moves to the next person, Wang, and the editor's text follows it.
    Type(Qt::Key_Down);
    EXPECT_EQ(editor->Text(), u"Wang"_s);
    Type(Qt::Key_Escape, u"\x1b"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Li"_s);
    EXPECT_EQ(Person(), Variant(2));

    editor = EditCell(1);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    Type(Qt::Key_Down);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Wang"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Person(), Variant(3));
}

TEST_F(DBGridLookupEditTest, TheWheelOverTheEditorIsSpentWhileTheDataListShows)
{
    // A second record gives the wheel somewhere to move the grid, were it not spent.
    Data->AppendRecord({3});
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    WheelOverEditor(editor);
    EXPECT_TRUE(editor->ListVisible());
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_EQ(editor->Text(), u"Li"_s);
}

TEST_F(DBGridLookupEditTest, TypingFindsAPersonAndWhatNobodyIsCalledIsRefused)
{
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    editor->SelectAll();
    TypeLetters(u"w"_s);
    EXPECT_EQ(editor->Text(), u"Wang"_s);
    // Typing ignores case: w finds Wang and leaves the rest selected for the next letter.
    EXPECT_EQ(editor->SelText(), u"ang"_s);
    // Traced: u replaces the selected ang, making wu, which is Wu; x then starts no one's name and
    // is refused.
    TypeLetters(u"ux"_s);
    EXPECT_EQ(editor->Text(), u"Wu"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Person(), Variant(4));

    // A paste chooses as typing does.
    editor = EditCell(1);
    editor->SelectAll();
    // Pasted text matches as typed, ignoring case: zha finds Zhang, id 1.
    Clipboard()->SetAsText(u"zha"_s);
    Type(Qt::Key_V, u"\x16"_s, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), u"Zhang"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Person(), Variant(1));

    // Only the whole text deleted clears the person.
    editor = EditCell(1);
    // With the caret at the end and nothing selected, Backspace leaves the name whole.
    Type(Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(editor->Text(), u"Zhang"_s);
    editor->SelectAll();
    Type(Qt::Key_Delete);
    EXPECT_TRUE(editor->Text().isEmpty());
    Type(Qt::Key_Return, u"\r"_s);
    // Clearing the whole text stores a null key.
    EXPECT_TRUE(VarIsNull(Person()));
}

// A name the list lacks is the column's OnNotInList's to judge: it adds the person, or the
// name is refused with a message and the record keeps its person.
TEST_F(DBGridLookupEditTest, ANameNobodyHasIsAddedByOnNotInListOrRefused)
{
    struct Case {
        bool Adds;
        const char16_t* Name;
    };
    // Zhao is added by the handler; Qian is refused, and that case runs after Zhao, so the
    // record's person is then 5.
    for (const Case c : {Case{true, u"Zhao"}, Case{false, u"Qian"}}) {
        const String name = QString::fromUtf16(c.Name);
        SCOPED_TRACE(name.toStdString());
        std::vector<String> asked;
        Grid->Columns()->ColumnAt(1)->OnNotInList = [&](TObject*, const String& NewText, bool& Recheck) {
            asked.push_back(NewText);
            if (c.Adds)
                People->AppendRecord({People->RecordCount() + 1, NewText});
            Recheck = c.Adds;
        };
        TDBGridInplaceEdit* editor = EditCell(1);
        ASSERT_NE(editor, nullptr);
        editor->SelectAll();
        TypeLetters(name);
        EXPECT_EQ(editor->Text(), name);
        // A message box is expected only when the handler refuses the name.
        BoxesExpected = !c.Adds;
        Type(Qt::Key_Return, u"\r"_s);
        // The handler is asked exactly once, with the typed name.
        EXPECT_EQ(asked, std::vector<String>{name});
        if (c.Adds) {
            EXPECT_EQ(Person(), Variant(5));
            continue;
        }
        ASSERT_EQ(Boxes.Shown().size(), 1u);
        // The message names the refused text and the field.
        EXPECT_TRUE(Boxes.Shown().front().Text.contains(u"“%1”不在字段“姓名”的列表中"_s.arg(name)));
        Type(Qt::Key_Escape, u"\x1b"_s);
        // Two Escapes drop the refused name and leave the cell, so Person posts no change.
        Type(Qt::Key_Escape, u"\x1b"_s);
        EXPECT_EQ(Person(), Variant(5));
    }
}

TEST_F(DBGridLookupEditTest, TheColumnsButtonEventsComeFirstAndMayKeepTheListShut)
{
    TColumnEh* column = Grid->Columns()->ColumnAt(1);
    int downs = 0;
    int clicks = 0;
    bool handleDown = true;
    // The last bool is Handled: set true, it keeps the list from opening; TopButton is true for
    // the drop-down button.
    column->OnEditButtonDown = [&](TObject*, bool TopButton, bool&, bool& Handled) {
        EXPECT_TRUE(TopButton);
        ++downs;
        Handled = handleDown;
    };
    // The click is counted whether the press was handled or not.
    column->OnEditButtonClick = [&](TObject*, bool&) { ++clicks; };
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    for (const bool opens : {false, true}) {
        // The first pass handles the press and the list stays shut; the second leaves it and the
        // list opens.
        handleDown = !opens;
        PressButton(editor);
        ReleaseButton(editor);
        EXPECT_EQ(editor->ListVisible(), opens);
    }
    EXPECT_EQ(downs, 2);
    // Both events fired on both passes, handled or not.
    EXPECT_EQ(clicks, 2);
}

TEST_F(DBGridLookupEditTest, ADragFromTheButtonChoosesTheRowReleasedOn)
{
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    // Only a press is sent: the list opens on it, and the rest of the drag follows with the button
    // still held.
    PressButton(editor);
    ASSERT_TRUE(editor->ListVisible());
    // Four people, four rows: the last is Wu's.
    TRect area;
    // DataAreaRect fills the rectangle passed to it.
    editor->DataList()->DataAreaRect(area);
    // Four equal rows each take a quarter of the area, so an eighth above the bottom is the middle
    // of the last row.
    const TPoint onWu = editor->DataList()->ClientToScreen(Point(area.Left + 10, area.Bottom - area.Height() / 8));
    const QPoint at = editor->Handle()->mapFromGlobal(QPoint(onWu.X, onWu.Y));
    SendMouse(editor->Handle(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // A second move, one pixel on, gives the list motion inside it before the release.
    SendMouse(editor->Handle(), QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(editor->Handle(), QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Wu"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Person(), Variant(4));
}

TEST_F(DBGridLookupEditTest, TheSizeGivenToTheListByItsGripIsTheColumnsNextTime)
{
    TColumnEh* column = Grid->Columns()->ColumnAt(1);
    // The list gets a size grip; it starts two rows high.
    column->SetDropDownSizing(true);
    column->SetDropDownRows(2);
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    TPopupDataGridEh* list = editor->DataList();
    ASSERT_TRUE(list->Visible());
    EXPECT_EQ(list->Rows(), 2);
    // The list's height over its two rows gives the height of one row.
    const int rowHeight = list->Height() / 2;
    const int width = list->Width();
    QWidget* grip = list->SizeGrip()->Handle();
    const QPoint start = grip->mapToGlobal(QPoint(grip->width() / 2, grip->height() / 2));
    // Dragging one row and two pixels down and 40 pixels right should give three rows and 40
    // pixels more width.
    const QPoint end = start + QPoint(40, rowHeight + 2);
    SendMouse(grip, QEvent::MouseButtonPress, grip->mapFromGlobal(start), Qt::LeftButton, Qt::LeftButton);
    SendMouse(grip, QEvent::MouseMove, grip->mapFromGlobal(end), Qt::NoButton, Qt::LeftButton);
    SendMouse(grip, QEvent::MouseButtonRelease, grip->mapFromGlobal(end), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list->Rows(), 3);
    Type(Qt::Key_Escape, u"\x1b"_s);
    // Closing the list stores its new size on the column; the row count is unsigned.
    EXPECT_EQ(column->DropDownRows(), 3u);
    EXPECT_EQ(column->DropDownWidth(), width + 40);
    // Opening it again takes the stored size.
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_EQ(list->Rows(), 3);
    EXPECT_EQ(list->Width(), width + 40);
}

// Bad input around the list: it closed while shown, or the edit refused while accepting. The
// cell keeps its person, and the blank that shows a refused choice never becomes a name.
TEST_F(DBGridLookupEditTest, AClosedListOrARefusedEditChoosesNothing)
{
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    Type(Qt::Key_Down);
    // People is closed while the list shows, so the highlighted person cannot be taken.
    People->Close();
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), u"Li"_s);
    // People is opened again so the lookup and Person work for the rest of the test.
    People->Open();
    EXPECT_EQ(Person(), Variant(2));

    std::vector<String> asked;
    Grid->Columns()->ColumnAt(1)->OnNotInList = [&](TObject*, const String& NewText, bool& Recheck) {
        asked.push_back(NewText);
        People->AppendRecord({People->RecordCount() + 1, NewText});
        Recheck = true;
    };
    bool refuse = true;
    // std::exchange returns the flag and clears it, so only the first edit of the record is
    // refused.
    Data->BeforeEdit = [&refuse](TDataSet*) {
        if (std::exchange(refuse, false))
            DatabaseError(u"refused"_s);
    };
    editor = EditCell(1);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    Type(Qt::Key_Down);
    BoxesExpected = true;
    // Enter tries to put the record into edit to take the highlighted person, and the refusal
    // shows one message box.
    Type(Qt::Key_Return, u"\r"_s);
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(editor->Text(), u"Li "_s);
    Type(Qt::Key_End);
    TypeLetters(u"x"_s);
    // The blank is not part of the text handed to OnNotInList: the blank plus x arrives as Lix.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(asked, std::vector<String>{u"Lix"_s});
    // The handler added Lix as person 5, which the record now holds.
    EXPECT_EQ(Person(), Variant(5));
}

TEST_F(DBGridInplaceEditTest, TheEditorShowsTheImageOfTheChosenEntryLeftOfTheText)
{
    TImageList images(nullptr);
    images.SetWidth(12);
    images.SetHeight(12);
    // Three solid images whose order matches the pick list: red for box, lime for pack, blue for
    // piece.
    for (const TColor color : {clRed, clLime, clBlue}) {
        TBitmap solid(12, 12);
        solid.Canvas()->Brush()->SetColor(color);
        solid.Canvas()->FillRect(Rect(0, 0, 12, 12));
        // No mask is given.
        images.Add(&solid, nullptr);
    }
    TColumnEh* column = Grid->Columns()->ColumnAt(1);
    column->SetImageList(&images);
    column->SetShowImageAndText(true);
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    // The colour in the middle of the image's place, and that the text starts after it.
    const auto shown = [editor] {
        const QImage image = editor->Handle()->grab().toImage();
        // x 8 lies inside the 12-pixel-wide image, at the editor's middle height.
        return image.pixelColor(EditorPoint(editor, 8, editor->ClientHeight() / 2));
    };
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    Type(Qt::Key_Home);
    // The text starts past the 12-pixel image plus a gap of at least 5 pixels.
    EXPECT_GE(editor->CaretPos().X, 12 + 5);
    Type(Qt::Key_Down, QString(), Qt::AltModifier);
    Type(Qt::Key_Down);
    // From box, one Down and Enter choose pack, so the image turns lime.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(editor->Text(), u"pack"_s);
    EXPECT_EQ(shown(), QColor(0, 255, 0));
    // The column drops its pointer to the local image list before that list is destroyed at the
    // end of the test.
    column->SetImageList(nullptr);
}

TEST_F(DBGridInplaceEditTest, APasteIntoANumberCellKeepsOnlyWhatTheNumberTakes)
{
    TDBGridInplaceEdit* editor = EditCell(3);
    ASSERT_NE(editor, nullptr);
    editor->SelectAll();
    Clipboard()->SetAsText(u"1箱2"_s);
    // Only the digits of the pasted text are kept, and the caret ends after them, at 2.
    Type(Qt::Key_V, u"\x16"_s, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), u"12"_s);
    EXPECT_EQ(editor->SelStart(), 2);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(QtyCol), u"12"_s);
}

TEST_F(DBGridInplaceEditTest, WithEnterAsTabEnterMovesToTheNextCellKeepingTheText)
{
    Grid->SetOptionsEh(Grid->OptionsEh() | dghEnterAsTab);
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    TypeLetters(u"X"_s);
    Type(Qt::Key_Return, u"\r"_s);
    // Enter moved to the next column, column 1, rather than only taking the text.
    EXPECT_EQ(Grid->FocusedColumnIndex(), 1);
    EXPECT_EQ(Posted(NameCol), u"回形针X"_s);
}

TEST_F(DBGridInplaceEditTest, ADoubleClickStepsAPickListCellWhenTheColumnSaysSo)
{
    // The column steps to the next pick entry on a double click: box becomes pack.
    Grid->Columns()->ColumnAt(1)->SetDblClickNextVal(true);
    TDBGridInplaceEdit* editor = EditCell(1);
    ASSERT_NE(editor, nullptr);
    const QPoint inText = EditorPoint(editor, 4, editor->Height() / 2);
    // Press, release, double click, release: the order in which Qt delivers a double click.
    SendMouse(editor->Handle(), QEvent::MouseButtonPress, inText, Qt::LeftButton, Qt::LeftButton);
    SendMouse(editor->Handle(), QEvent::MouseButtonRelease, inText, Qt::LeftButton, Qt::NoButton);
    SendMouse(editor->Handle(), QEvent::MouseButtonDblClick, inText, Qt::LeftButton, Qt::LeftButton);
    SendMouse(editor->Handle(), QEvent::MouseButtonRelease, inText, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(editor->Text(), u"pack"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(UnitCol), u"pack"_s);
}

TEST_F(DBGridInplaceEditTest, AnEmptyRequiredFieldIsMarkedWhileItsRecordIsEdited)
{
    Grid->Columns()->ColumnAt(1)->SetHighlightRequired(true);
    // The unit is required and the column highlights it; the last record's unit is null.
    Data->FieldByName(UnitCol)->SetRequired(true);
    Grid->FocusDataColumn(1);
    Data->Last();
    Type(Qt::Key_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    const auto redPixels = [editor] {
        const QImage image = editor->Handle()->grab().toImage();
        // The editor's bottom client row, turned into a row of its window's image.
        const TPoint origin = editor->ClientToScreen(Point(0, editor->ClientHeight() - 1));
        const QPoint row = editor->Handle()->mapFromGlobal(QPoint(origin.X, origin.Y));
        int count = 0;
        // Counts the pure red pixels along that row.
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, row.y()) == QColor(255, 0, 0) ? 1 : 0;
        return count;
    };
    // While the record is only browsed, the empty required field is not marked.
    EXPECT_EQ(redPixels(), 0);
    Data->Edit();
    // Once the record is in edit, more than 10 red pixels mark the empty field.
    EXPECT_GT(redPixels(), 10);
    // p completes to pack, and Enter stores it.
    TypeLetters(u"p"_s);
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Stored(UnitCol), u"pack"_s);
    // With the field filled the mark is gone.
    EXPECT_EQ(redPixels(), 0);
}

}  // namespace

// A word-wrapped column in rows tall enough for more lines edits its text on several lines.
class WordWrapEditTest : public InplaceEditFixture {
protected:
    void SetUp() override
    {
        Data = std::make_unique<TMemoryDataSet>(nullptr);
        Data->FieldDefs()->Add(NameCol, TFieldType::ftString, 100);
        Data->Open();
        Data->AppendRecord({Variant(Note)});
        // A second record gives Down somewhere to go when it leaves the cell.
        Data->AppendRecord({Variant(u"stapler"_s)});
        ShowGridOn(Data.get());
        TColumnEh* column = Grid->Columns()->ColumnAt(0);
        // At 90 pixels wide and 60 high the note's text wraps onto several lines.
        column->SetWidth(90);
        column->SetWordWrap(true);
        Grid->SetRowHeight(60);
    }
    // EM_GETLINECOUNT, passed through Perform, answers the count of lines in the editor.
    static int EditorLines(TDBGridInplaceEdit* Editor) { return static_cast<int>(Editor->Perform(EM_GETLINECOUNT)); }
    static int CaretLine(TDBGridInplaceEdit* Editor)
    {
        // EM_LINEFROMCHAR with -1 answers the line holding the caret.
        return static_cast<int>(Editor->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)));
    }

    // Long enough to wrap at the column's width.
    const String Note = u"paper clips in a large box"_s;
};

TEST_F(WordWrapEditTest, TypedTextWrapsAndIsStoredAsTyped)
{
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    ASSERT_GE(EditorLines(editor), 2);
    TypeLetters(u" for the desk"_s);
    // Ctrl+Enter inserts a line break, stored as carriage return and line feed.
    Type(Qt::Key_Return, u"\n"_s, Qt::ControlModifier);
    TypeLetters(u"x"_s);
    const std::string typed = (Note + u" for the desk\r\nx"_s).toStdString();
    EXPECT_EQ(editor->Text().toStdString(), typed);
    // A plain Enter takes the cell; the line break is kept in the stored text.
    Type(Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(Posted(NameCol).toStdString(), typed);
}

// While Chinese is composed, the input method places its window by the rectangle the editor
// answers: on the caret's line, the last one or the first.
TEST_F(WordWrapEditTest, TheInputMethodsCursorRectangleIsOnTheCaretsLine)
{
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    ASSERT_GE(EditorLines(editor), 2);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, editor->Handle());
    // What the input method asks the focused window.
    const auto answered = [focus] {
        // The same query the input method sends: the cursor rectangle in the widget's coordinates,
        // here turned into screen coordinates.
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QCoreApplication::sendEvent(focus, &query);
        const QRect rect = query.value(Qt::ImCursorRectangle).toRect();
        return QRect(focus->mapToGlobal(rect.topLeft()), rect.size());
    };
    const auto caret = [editor] {
        const TPoint at = editor->ClientToScreen(editor->CaretPos());
        // One pixel down from the caret's top point, so the point lies inside a rectangle that
        // starts at the caret.
        return QPoint(at.X, at.Y + 1);
    };
    // A composition still in progress, with the caret at the end of the text, on its last line.
    QInputMethodEvent composing(u"zhong"_s, {});
    QApplication::sendEvent(focus, &composing);
    const QRect atEnd = answered();
    EXPECT_TRUE(atEnd.adjusted(-1, -1, 1, 1).contains(caret()));
    CommitText(focus, u"中"_s);
    // Moving the caret to the start puts it on the first line.
    editor->SetSelStart(0);
    const QRect atStart = answered();
    EXPECT_TRUE(atStart.adjusted(-1, -1, 1, 1).contains(caret()));
    // The first line's rectangle lies wholly above the last line's.
    EXPECT_LT(atStart.bottom(), atEnd.top());
}

TEST_F(WordWrapEditTest, OneLineRowsKeepASingleLineEditor)
{
    // A row height of 0 gives rows one line high.
    Grid->SetRowHeight(0);
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(EditorLines(editor), 1);
    // In a single-line editor Ctrl+Enter inserts nothing.
    Type(Qt::Key_Return, u"\n"_s, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), Note);
}

TEST_F(WordWrapEditTest, UpAndDownMoveInTheTextUnlessTheEditorIsAlwaysShownAndAtTheEdge)
{
    struct Case {
        bool AlwaysShown;
        int QtKey;
        bool SelectAll;
        bool LeavesCell;
    };
    // Up from the caret at the end stays in the text; Down leaves the cell only with the editor
    // always shown, whether or not the text is selected.
    const Case cases[] = {
        {false, Qt::Key_Up, false, false}, {false, Qt::Key_Down, true, false}, {true, Qt::Key_Up, false, false},
        {true, Qt::Key_Down, false, true}, {true, Qt::Key_Down, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.AlwaysShown << ' ' << c.QtKey << ' ' << c.SelectAll);
        // Subtracting the option from the set clears it.
        Grid->SetOptions(c.AlwaysShown ? Grid->Options() | dgAlwaysShowEditor : Grid->Options() - dgAlwaysShowEditor);
        TDBGridInplaceEdit* editor = EditCell(0);
        ASSERT_NE(editor, nullptr);
        const int lastLine = EditorLines(editor) - 1;
        if (c.SelectAll)
            editor->SelectAll();
        Type(c.QtKey);
        // Leaving means moving off record 1 or the editor closing.
        EXPECT_EQ(Data->RecNo() != 1 || !Grid->EditorMode(), c.LeavesCell);
        if (!c.LeavesCell && !c.SelectAll) {
            // Up from the caret at the end, on the last line, moves it one line up.
            EXPECT_EQ(CaretLine(editor), c.QtKey == Qt::Key_Up ? lastLine - 1 : lastLine);
        }
        Type(Qt::Key_Escape, u"\x1b"_s);
        // Cancel drops any edit state so the next case starts in browse mode.
        Data->Cancel();
    }
}

TEST_F(WordWrapEditTest, EscapeRestoresTheStoredText)
{
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    TypeLetters(u" and more"_s);
    Type(Qt::Key_Escape, u"\x1b"_s);
    // Escape puts back the stored text, not the typed one.
    EXPECT_EQ(editor->Text(), Note);
    EXPECT_EQ(Posted(NameCol), Note);
}

// The text area's clicks are the editor window's: a double click there reaches the grid.
TEST_F(WordWrapEditTest, ADoubleClickOnTheTextReachesTheGrid)
{
    int doubleClicks = 0;
    Grid->OnDblClick = [&doubleClicks](TObject*) { ++doubleClicks; };
    TDBGridInplaceEdit* editor = EditCell(0);
    ASSERT_NE(editor, nullptr);
    // The multi-line editor's window is a scroll area, and its text is drawn in the viewport,
    // which is where clicks on the text land.
    QWidget* text = static_cast<QAbstractScrollArea*>(editor->Handle())->viewport();
    SendMouse(text, QEvent::MouseButtonDblClick, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(text, QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(doubleClicks, 1);
    // The double click at the top left put the caret on the first line.
    EXPECT_EQ(CaretLine(editor), 0);
}
