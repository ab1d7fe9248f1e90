// The combo box edit: text and key modes, type-ahead with Chinese items, stepping, and its
// drop-down list.
#include "DBCtrlsEhTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/ui/ImageList.h"

#include <QWheelEvent>

namespace {

class DBComboBoxTest : public DBEditTest {
protected:
    // Items are the shown texts; any Keys make it a key combo whose value is the key at the item's
    // index. An empty Field leaves it unbound, holding its own value.
    TDBComboBoxEh* ShowCombo(const String& Field, std::initializer_list<String> Items,
                             std::initializer_list<String> Keys = {})
    {
        TDBComboBoxEh* combo = ShowEdit<TDBComboBoxEh>();
        for (const String& item : Items)
            combo->Items()->Add(item);
        for (const String& key : Keys)
            combo->KeyItems()->Add(key);
        if (!Field.isEmpty()) {
            combo->SetDataSource(Source.get());
            combo->SetDataField(Field);
        }
        return combo;
    }
    // Completion selects the part it added, so the selected text shows what type-ahead filled in.
    static String Selected(TCustomEdit* Edit) { return Edit->SelText(); }
};

TEST_F(DBComboBoxTest, AKeyWithoutAnItemShowsNothingAndStaysTheValue)
{
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"one"_s, u"two"_s}, {u"1"_s, u"2"_s, u"3"_s});
    // Three keys but two items: only pairs with both count.
    EXPECT_EQ(combo->UsableCount(), 2);
    // Left unfocused, each SetValue below goes to the field at once.
    LeaveEdit();
    // Key 3 has no item: the text is empty and the index -1, yet the value and the field keep 3.
    combo->SetValue(Variant(u"3"_s));
    EXPECT_EQ(combo->Text(), String());
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Value(), Variant(u"3"_s));
    EXPECT_EQ(Stored(NameField), u"3"_s);
    combo->SetValue(Variant(u"2"_s));
    EXPECT_EQ(combo->Text(), u"two"_s);
    EXPECT_EQ(Stored(NameField), u"2"_s);
    // Null clears both the text and the field.
    combo->SetValue(Variant::Null());
    EXPECT_EQ(combo->Text(), String());
    EXPECT_TRUE(Data->FieldByName(NameField)->IsNull());
}

TEST_F(DBComboBoxTest, KeyComboTypingSelectsTheCompletedTailAndBackspaceWidensIt)
{
    TDBComboBoxEh* combo = ShowCombo(String(), {u"one"_s, u"two"_s}, {u"1"_s, u"2"_s});
    // t completes to two with wo selected; Backspace then widens the selection to the whole item
    // instead of deleting, and the value stays key 2.
    TypeText(combo->Handle(), u"t"_s);
    EXPECT_EQ(combo->Text(), u"two"_s);
    EXPECT_EQ(Selected(combo), u"wo"_s);
    SendKey(combo->Handle(), Qt::Key_Backspace, u"\b"_s);
    EXPECT_EQ(Selected(combo), u"two"_s);
    EXPECT_EQ(combo->Value(), Variant(u"2"_s));
}

// Committing "入口" finds "入口", although "入" alone first meets "入库单".
TEST_F(DBComboBoxTest, AnInputMethodCommitSearchesAKeyComboAndLeavingPostsTheKey)
{
    TDBComboBoxEh* combo =
        ShowCombo(NameField, {u"入库单"_s, u"入口"_s, u"出库单"_s}, {u"R1"_s, u"R2"_s, u"C1"_s});
    // The whole commit is matched, so 入口 is found as an item of its own.
    CommitText(combo->Handle(), u"入口"_s);
    EXPECT_EQ(combo->Text(), u"入口"_s);
    EXPECT_EQ(combo->Value(), Variant(u"R2"_s));
    // A composition that matches nothing leaves the item as it was.
    combo->SelectAll();
    // With all selected, 入 alone completes to the first item it starts, 入库单.
    CommitText(combo->Handle(), u"入"_s);
    EXPECT_EQ(combo->Text(), u"入库单"_s);
    // A pending composition of x, then its commit: x starts no item, so the text and key R1 stay.
    QInputMethodEvent composing(u"x"_s, {});
    QApplication::sendEvent(combo->Handle(), &composing);
    CommitText(combo->Handle(), u"x"_s);
    EXPECT_EQ(combo->Text(), u"入库单"_s);
    EXPECT_EQ(combo->Value(), Variant(u"R1"_s));
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"R1"_s);
}

TEST_F(DBComboBoxTest, TextComboCompletesAtTheEndAndKeepsTextThatMatchesNothing)
{
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"apple"_s, u"apricot"_s, u"胶水"_s});
    combo->SelectAll();
    // Each typed character replaces the selected tail: ap completes to apple, then apr to apricot
    // with icot selected.
    TypeText(combo->Handle(), u"apr"_s);
    EXPECT_EQ(combo->Text(), u"apricot"_s);
    EXPECT_EQ(Selected(combo), u"icot"_s);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A character that matches nothing stays as typed.
    TypeText(combo->Handle(), u"z"_s);
    // z replaced the selected tail icot, leaving aprz.
    EXPECT_EQ(combo->Text(), u"aprz"_s);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SelectAll();
    // ap completes to apple with ple selected; the dot replaces that tail and matches nothing.
    TypeText(combo->Handle(), u"ap."_s);
    EXPECT_EQ(combo->Text(), u"ap."_s);
    combo->SelectAll();
    // A committed character completes like a typed one.
    CommitText(combo->Handle(), u"胶"_s);
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"胶水"_s);
}

// Unfocused, the item and its image still follow the text each record shows.
TEST_F(DBComboBoxTest, AnUnfocusedTextComboFollowsTheRecordsText)
{
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"打印纸"_s, u"订书机"_s});
    // An empty image list is enough for EditImage to report an index, which follows the item
    // index.
    TImageList images(nullptr);
    combo->SetImages(&images);
    LeaveEdit();
    // The first record shows item 1 of this list and the second record item 0.
    const std::pair<void (TDataSet::*)(), int> moves[] = {
        {&TDataSet::First, 1}, {&TDataSet::Next, 0}, {&TDataSet::First, 1}};
    for (const auto& [move, index] : moves) {
        (Data.get()->*move)();
        EXPECT_EQ(combo->ItemIndex(), index) << combo->Text().toStdString();
        EXPECT_EQ(combo->EditImage()->ImageIndex(), index);
    }
    // Text of no item gives -1 already while the record is being edited, before any post.
    Data->Edit();
    Data->FieldByName(NameField)->SetAsString(u"胶水"_s);
    EXPECT_EQ(combo->ItemIndex(), -1);
    // The local image list is destroyed at the end of the test, so it is detached first.
    combo->SetImages(nullptr);
}

TEST_F(DBComboBoxTest, UpDownAndTheWheelStepThroughTheItems)
{
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"订书机"_s, u"打印纸"_s, u"胶水"_s});
    struct {
        int Key;
        int Expected;
    } const steps[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}};
    for (const auto& step : steps) {
        SendKey(combo->Handle(), step.Key);
        EXPECT_EQ(combo->ItemIndex(), step.Expected);
    }
    combo->SelectAll();
    TypeText(combo->Handle(), u"x"_s);
    // Text matching no item still leaves Up landing on item 2.
    SendKey(combo->Handle(), Qt::Key_Up);
    EXPECT_EQ(combo->ItemIndex(), 2);
    // One wheel notch is 120; a positive delta steps back to the item before, a negative one
    // forward.
    const auto wheel = [combo](int Delta) {
        const QPointF at(20, 10);
        QWheelEvent event(at, combo->Handle()->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo->Handle(), &event);
    };
    wheel(120);
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    wheel(-120);
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"胶水"_s);
}

TEST_F(DBComboBoxTest, TheListDropsChoosesAndCloses)
{
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"订书机"_s, u"打印纸"_s, u"胶水"_s});
    int closes = 0;
    combo->OnCloseUp = [&](TObject*, bool) { ++closes; };
    // Alt+Down drops the list at the current item while focus stays in the combo.
    SendKey(combo->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(combo->PopupListbox()->ItemIndex(), 0);
    EXPECT_TRUE(combo->Focused());
    SendKey(combo->Handle(), Qt::Key_Down);
    SendKey(combo->Handle(), Qt::Key_Return, u"\r"_s);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    SendKey(combo->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    SendKey(combo->Handle(), Qt::Key_Down);
    // Escape closes without taking the item Down moved to.
    SendKey(combo->Handle(), Qt::Key_Escape, u"\x1b"_s);
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    // OnCloseUp fires for both closes, taken or not.
    EXPECT_EQ(closes, 2);
    // A click on an item takes it.
    SendKey(combo->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    TPopupListboxEh* list = combo->PopupListbox();
    const TRect third = list->ItemRect(2);
    const QPoint at((third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2);
    // The item's centre is in list client coordinates; going through the screen gives the point in
    // the list widget's own coordinates that the events need.
    const TPoint screen = list->ClientToScreen(Point(at.x(), at.y()));
    const QPoint local = list->Handle()->mapFromGlobal(QPoint(screen.X, screen.Y));
    // A move comes before the click, as the window system would send it.
    SendMouse(list->Handle(), QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
    ClickAt(list->Handle(), local);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"胶水"_s);
}

// An open drop-down (list, calendar, calculator) takes Enter and Esc before the form's default
// and cancel buttons, and a press on its button (or a key combo's text) dragged into it as the
// window system gives it takes the item or day it is released on.
TEST_F(DBComboBoxTest, AnOpenDropDownTakesTheKeysAndThePressDraggedIntoIt)
{
    int clicks = 0;
    // clicks counts clicks on the form's default and cancel buttons.
    AddDefaultAndCancelButtons(Form, clicks);
    auto* number = ShowEdit<TDBNumberEditEh>();
    number->EditButton()->SetVisible(true);
    auto* date = ShowEdit<TDBDateTimeEditEh>();
    date->SetTop(50);
    date->SetValue(Variant::FromDateTime(EncodeDate(2026, 12, 9)));
    TDBComboBoxEh* combo = ShowCombo(NameField, {u"订书机"_s, u"打印纸"_s, u"胶水"_s});
    for (TCustomDBEditEh* edit : std::initializer_list<TCustomDBEditEh*>{combo, date, number}) {
        edit->SetFocus();
        // Escape and Return each close the drop-down without reaching the form's buttons; in the
        // combo Down first moves to 打印纸, which only Return takes.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            PressKey(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(edit->DroppedDown());
            if (edit == combo)
                PressKey(Qt::Key_Down);
            PressKey(key);
            EXPECT_FALSE(edit->DroppedDown());
        }
    }
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    EXPECT_EQ(clicks, 0);
    PressKey(Qt::Key_Return);  // with the drop-down closed Enter is the default button's again
    EXPECT_EQ(clicks, 1);

    int day = 0;
    for (TCustomDBEditEh* edit : std::initializer_list<TCustomDBEditEh*>{combo, date}) {
        const bool list = edit == combo;
        // Opened once only to find the point, then closed, so the drag starts from a closed
        // drop-down.
        ClickControl(edit->ButtonControl(0));
        ASSERT_TRUE(edit->DroppedDown());
        // CalendarDayPoint also gives the day it found, checked in the edit text below.
        const TPoint at = list ? ItemPoint(combo->PopupListbox(), 2) : CalendarDayPoint(date->Calendar(), day);
        ClickControl(edit->ButtonControl(0));
        DragControl(edit->ButtonControl(0), Point(3, 3), list ? static_cast<TControl*>(combo->PopupListbox()) : date->Calendar(), at);
        EXPECT_FALSE(edit->DroppedDown());
        EXPECT_EQ(GetCaptureControl(), nullptr);
    }
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    // The day is padded to two digits, as in 2026-12-09.
    EXPECT_EQ(date->EditText(), u"2026-12-%1"_s.arg(day, 2, 10, QChar(u'0')));
    combo->KeyItems()->SetText(u"1\n2\n3"_s);  // a key combo's text opens the list too
    DragControl(combo, Point(10, combo->ClientHeight() / 2), combo->PopupListbox(), ItemPoint(combo->PopupListbox(), 1));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Value(), Variant(u"2"_s));
}

TEST_F(DBComboBoxTest, TheListIsAsWideAsTheWidestItemWhenAsked)
{
    TDBComboBoxEh* combo = ShowCombo(String(), {u"订书机"_s, u"彩色激光打印机硒鼓"_s});
    combo->SetWidth(40);
    // A width of -1 asks for the widest item's text plus 5 pixels.
    combo->DropDownBox()->SetWidth(-1);
    SendKey(combo->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(combo->ListVisible());
    TCanvas canvas;
    canvas.Font()->Assign(combo->Font());
    EXPECT_EQ(combo->PopupListbox()->ClientWidth(), canvas.TextWidth(u"彩色激光打印机硒鼓"_s) + 5);
    SendKey(combo->Handle(), Qt::Key_Escape, u"\x1b"_s);
    combo->SetWidth(400);
    SendKey(combo->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    // A combo wider than its items gives the list its own width.
    EXPECT_EQ(combo->PopupListbox()->Width(), 400);
}

TEST_F(DBComboBoxTest, DeleteClearsAKeyComboUnlessTheFieldIsRequired)
{
    // Each pass binds a fresh combo to the record holding key 2 and deletes it at the end.
    for (const bool required : {true, false}) {
        Data->FieldByName(NameField)->SetRequired(required);
        Data->Edit();
        Data->FieldByName(NameField)->SetAsString(u"2"_s);
        Data->Post();
        TDBComboBoxEh* combo = ShowCombo(NameField, {u"one"_s, u"two"_s}, {u"1"_s, u"2"_s});
        EXPECT_EQ(combo->Text(), u"two"_s);
        SendKey(combo->Handle(), Qt::Key_Delete);
        LeaveEdit();
        // Delete clears a key combo to null only when the field is not required.
        EXPECT_EQ(Data->FieldByName(NameField)->IsNull(), !required) << required;
        delete combo;
    }
}

TEST_F(DBComboBoxTest, AClickOnAKeyCombosTextOpensTheList)
{
    TDBComboBoxEh* combo = ShowCombo(String(), {u"one"_s, u"two"_s}, {u"1"_s, u"2"_s});
    LeaveEdit();
    // Clicking the text of an unfocused key combo both focuses it and drops the list; a second
    // click closes it.
    ClickAt(combo->Handle(), QPoint(10, combo->Height() / 2));
    EXPECT_TRUE(combo->Focused());
    EXPECT_TRUE(combo->ListVisible());
    ClickAt(combo->Handle(), QPoint(10, combo->Height() / 2));
    EXPECT_FALSE(combo->ListVisible());
}

}  // namespace
