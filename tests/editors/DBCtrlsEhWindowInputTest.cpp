// The data-aware edits driven as the window system drives them: clicks at points of the form's
// window and of each drop-down's own window, keys to the active window; after each drop-down
// the next click must reach the control under it.
#include "DBCtrlsEhTestSupport.h"

#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WindowInputSupport.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QMenu>

namespace {

class DBEditWindowInputTest : public DBEditTest {
protected:
    void TearDown() override
    {
        ReleaseKeyboardModifiers();
        DBEditTest::TearDown();
    }

    // A click on the plain edit beside: it takes the focus and its own mouse press, and
    // nothing holds the mouse afterwards.
    void ExpectClickReachesOther()
    {
        int presses = 0;
        Other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
        ClickControl(Other);
        Other->OnMouseDown = nullptr;
        EXPECT_EQ(presses, 1);
        EXPECT_TRUE(Other->Focused());
        EXPECT_EQ(GetCaptureControl(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // The calendar's client point in the cell of day Day of the month it shows.
    static TPoint CalendarDay(TPopupMonthCalendarEh* Calendar, int Day)
    {
        auto* view = Calendar->Handle()->findChild<QAbstractItemView*>();
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col) {
                const QModelIndex index = model->index(row, col);
                if (model->data(index).toString() == QString::number(Day)) {
                    const QPoint global = view->viewport()->mapToGlobal(view->visualRect(index).center());
                    return Calendar->ScreenToClient(Point(global.x(), global.y()));
                }
            }
        ADD_FAILURE() << "no day " << Day;
        return Point(0, 0);
    }
    static void ClickCalendarDay(TPopupMonthCalendarEh* Calendar, int Day)
    {
        ClickControl(Calendar, CalendarDay(Calendar, Day));
    }
};

TEST_F(DBEditWindowInputTest, AComboListOpensByItsButtonChoosesByClickAndLeavesTheNextClickAlone)
{
    auto* combo = ShowEdit<TDBComboBoxEh>(NameField);
    for (const String& item : {u"订书机"_s, u"打印纸"_s, u"胶水"_s})
        combo->Items()->Add(item);
    ClickControl(combo->ButtonControl(0));
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_TRUE(combo->Focused());
    TPopupListboxEh* list = combo->PopupListbox();
    const TRect third = list->ItemRect(2);
    ClickControl(list, Point(third.Left + 5, (third.Top + third.Bottom) / 2));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(NameField), u"胶水"_s);
    EXPECT_FALSE(combo->ListVisible());
    // Opened by key, closed by a click on another control, which takes that click.
    ClickControl(combo, Point(10, combo->ClientHeight() / 2));
    EXPECT_TRUE(combo->Focused());
    KeyToActiveWindow(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->ListVisible());
    KeyToActiveWindow(Qt::Key_Up);
    ExpectClickReachesOther();
    EXPECT_FALSE(combo->ListVisible());
    // The button closes the list it opened.
    ClickControl(combo->ButtonControl(0));
    ASSERT_TRUE(combo->ListVisible());
    ClickControl(combo->ButtonControl(0));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"胶水"_s);
    // A press on the button dragged onto an item chooses it where the button comes up.
    const TRect second = list->ItemRect(1);
    DragControl(combo->ButtonControl(0), Point(5, 5), list, Point(second.Left + 5, (second.Top + second.Bottom) / 2));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    ExpectClickReachesOther();
    // A key combo: a click on its text opens the list and the next one closes it; a press on
    // the text dragged onto an item takes that item.
    auto* keyed = new TDBComboBoxEh(Form);
    keyed->SetBounds(10, 50, 200, 24);
    keyed->SetParent(Form);
    for (const char16_t* item : {u"one", u"two", u"three"})
        keyed->Items()->Add(QString::fromUtf16(item));
    for (const char16_t* key : {u"1", u"2", u"3"})
        keyed->KeyItems()->Add(QString::fromUtf16(key));
    const TPoint onText = Point(10, keyed->ClientHeight() / 2);
    ClickControl(keyed, onText);
    ASSERT_TRUE(keyed->ListVisible());
    ClickControl(keyed, onText);
    EXPECT_FALSE(keyed->ListVisible());
    const TRect last = keyed->PopupListbox()->ItemRect(2);
    DragControl(keyed, onText, keyed->PopupListbox(), Point(last.Left + 5, (last.Top + last.Bottom) / 2));
    EXPECT_FALSE(keyed->ListVisible());
    EXPECT_EQ(keyed->Value(), Variant(u"3"_s));
    ExpectClickReachesOther();
}

TEST_F(DBEditWindowInputTest, TheCalendarPicksTheClickedDayAndTheCalculatorTakesClickedKeys)
{
    auto* when = ShowEdit<TDBDateTimeEditEh>();
    when->SetValue(Variant::FromDateTime(EncodeDate(2026, 12, 9)));
    ClickControl(when->ButtonControl(0));
    ASSERT_TRUE(when->CalendarOpen());
    ClickCalendarDay(when->Calendar(), 17);
    EXPECT_FALSE(when->CalendarOpen());
    EXPECT_EQ(when->EditText(), u"2026-12-17"_s);
    ExpectClickReachesOther();
    EXPECT_FALSE(when->CalendarOpen());
    // The next month's arrow turns the page and leaves the calendar open; the button closes it.
    ClickControl(when->ButtonControl(0));
    ASSERT_TRUE(when->CalendarOpen());
    ClickInWindow(when->Calendar()->Handle()->findChild<QWidget*>(u"qt_calendar_nextmonth"_s), QPoint(5, 5));
    EXPECT_TRUE(when->CalendarOpen());
    ClickCalendarDay(when->Calendar(), 20);
    EXPECT_EQ(when->EditText(), u"2027-01-20"_s);
    ClickControl(when->ButtonControl(0));
    ASSERT_TRUE(when->CalendarOpen());
    ClickControl(when->ButtonControl(0));
    EXPECT_FALSE(when->CalendarOpen());
    ClickControl(when->ButtonControl(0));
    ASSERT_TRUE(when->CalendarOpen());
    ExpectClickReachesOther();
    EXPECT_FALSE(when->CalendarOpen());
    EXPECT_EQ(when->EditText(), u"2027-01-20"_s);
    // A press on the button dragged onto a day takes the day it is released on.
    ClickControl(when->ButtonControl(0));
    const TPoint fifth = CalendarDay(when->Calendar(), 5);
    ClickControl(when->ButtonControl(0));
    ASSERT_FALSE(when->CalendarOpen());
    DragControl(when->ButtonControl(0), Point(3, 3), when->Calendar(), fifth);
    EXPECT_FALSE(when->CalendarOpen());
    EXPECT_EQ(when->EditText(), u"2027-01-05"_s);
    ExpectClickReachesOther();

    auto* number = new TDBNumberEditEh(Form);
    number->SetBounds(10, 50, 200, 24);
    number->SetParent(Form);
    number->EditButton()->SetVisible(true);
    ClickControl(number->ButtonControl(0));
    ASSERT_TRUE(number->CalculatorOpen());
    EXPECT_TRUE(number->Focused());
    TPopupCalculatorEh* calculator = number->Calculator();
    for (const int tag : {13, 14, 22, 15, 23})  // 1 2 + 3 =
        ClickControl(calculator->Key(tag));
    EXPECT_TRUE(number->CalculatorOpen());
    EXPECT_EQ(calculator->TextBox()->Caption(), u"15"_s);
    ClickControl(calculator->spEqual());  // "Ok" takes the result
    EXPECT_FALSE(number->CalculatorOpen());
    EXPECT_DOUBLE_EQ(number->Value().AsDouble(), 15);
    ExpectClickReachesOther();
    // Opened by key, the calculator takes typed keys; a click elsewhere closes it.
    ClickControl(number, Point(10, number->ClientHeight() / 2));
    KeyToActiveWindow(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(number->CalculatorOpen());
    TypeToActiveWindow(u"*2"_s);
    EXPECT_EQ(calculator->TextBox()->Caption(), u"2"_s);
    ExpectClickReachesOther();
    EXPECT_FALSE(number->CalculatorOpen());
    EXPECT_DOUBLE_EQ(number->Value().AsDouble(), 15);
    ClickControl(number->ButtonControl(0));
    ASSERT_TRUE(number->CalculatorOpen());
    ClickControl(number->ButtonControl(0));
    EXPECT_FALSE(number->CalculatorOpen());
    EXPECT_DOUBLE_EQ(number->Value().AsDouble(), 15);
    // As an up-down pair, the upper half steps up and the lower half down.
    number->EditButton()->SetStyle(TEditButtonStyleEh::ebsUpDownEh);
    TEditButtonControlEh* spin = number->ButtonControl(0);
    ClickControl(spin, Point(spin->Width() / 2, 2));
    ClickControl(spin, Point(spin->Width() / 2, 2));
    EXPECT_DOUBLE_EQ(number->Value().AsDouble(), 17);
    ClickControl(spin, Point(spin->Width() / 2, spin->Height() - 3));
    EXPECT_DOUBLE_EQ(number->Value().AsDouble(), 16);
    EXPECT_FALSE(number->CalculatorOpen());
    ExpectClickReachesOther();
}

TEST_F(DBEditWindowInputTest, ACheckBoxTogglesByClickAndSpaceAndAnEditButtonClicksOnce)
{
    auto* box = new TDBCheckBoxEh(Form);
    box->SetBounds(10, 80, 120, 17);
    box->SetCaption(u"已归还"_s);
    box->SetParent(Form);
    auto* edit = ShowEdit<TDBEditEh>(NameField);
    edit->EditButton()->SetVisible(true);
    int buttonClicks = 0;
    edit->OnButtonClick = [&](TObject*, bool&) { ++buttonClicks; };
    ClickControl(edit->ButtonControl(0));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(edit->Focused());
    ClickControl(box, Point(6, 8));
    EXPECT_TRUE(box->Focused());
    EXPECT_TRUE(box->Checked());
    KeyToActiveWindow(Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    ExpectClickReachesOther();
    // A button with a menu drops it; a click on its item runs it, and the next click goes through.
    int cleared = 0;
    auto* menu = new TPopupMenu(Form);
    auto* clear = new TMenuItem(menu);
    clear->SetCaption(u"清空"_s);
    clear->OnClick = [&](TObject*) { ++cleared; };
    menu->Items()->Add(clear);
    edit->EditButton()->SetDropdownMenu(menu);
    ClickControl(edit->ButtonControl(0));
    QMenu* shown = menu->Handle();
    ASSERT_NE(shown, nullptr);
    ClickInWindow(shown, shown->actionGeometry(shown->actions().front()).center());
    ProcessUntil([&] { return cleared == 1; });
    EXPECT_EQ(menu->Handle(), nullptr);
    EXPECT_EQ(buttonClicks, 1);
    ExpectClickReachesOther();
    edit->EditButton()->SetDropdownMenu(nullptr);
    ClickControl(edit, Point(10, edit->ClientHeight() / 2));
    KeyToActiveWindow(Qt::Key_End);
    TypeToActiveWindow(u"X"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(NameField), u"订书机X"_s);
    // The recent texts drop under the typing and a click takes one.
    edit->MRUList()->SetActive(true);
    edit->MRUList()->Items()->Add(u"胶水"_s);
    edit->MRUList()->Items()->Add(u"胶带"_s);
    ClickControl(edit, Point(10, edit->ClientHeight() / 2));
    KeyToActiveWindow(Qt::Key_A, Qt::ControlModifier);
    TypeToActiveWindow(u"胶"_s);
    TMRUListboxEh* recent = edit->MRUListbox();
    ASSERT_TRUE(recent != nullptr && recent->Visible());
    const TRect second = recent->ItemRect(1);
    ClickControl(recent, Point(second.Left + 5, (second.Top + second.Bottom) / 2));
    EXPECT_FALSE(recent->Visible());
    EXPECT_EQ(edit->Text(), recent->Items()->Strings(1));
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(NameField), recent->Items()->Strings(1));
}

}  // namespace
