// The popup calendar dropped under a date field: Enter accepts and Esc cancels through keys the
// field passes on, a click on a day accepts, a click elsewhere in it does not, a press outside
// or the focus moving away closes it without accepting, and the wheel steps a day.
#include "ToolCtrlsEhPopupTestSupport.h"

#include "platform/core/SysUtils.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

using namespace Qt::StringLiterals;

// A date field that owns a popup month calendar and acts as its popup owner. DropDown shows the
// calendar under the field, the calendar's close requests arrive in CloseUp, and each close's
// accept flag is appended to Closes, so a test can read how, and how often, the calendar closed.
class TDateEdit : public TEdit, public IPopupOwnerEh {
public:
    // The field is the calendar's owner, and the tests depend on this link for every close they
    // see: the ownerless test at the end shows that, without an owner, Enter and Esc close
    // nothing.
    explicit TDateEdit(TComponent* AOwner) : TEdit(AOwner) { Calendar = new TPopupMonthCalendarEh(this); }

    // The date is set before HandleNeeded and the placement, so the widget exists and has its size
    // when PlaceDropDownUnderEdit works out where it goes. SetBounds then only moves it, keeping
    // the calendar's own width and height, and Show comes last.
    void DropDown(TDateTime Value)
    {
        Calendar->SetDate(Value);
        Calendar->HandleNeeded();
        const TPoint at = PlaceDropDownUnderEdit(this, Calendar, TDropDownAlign::daLeft);
        Calendar->SetBounds(at.X, at.Y, Calendar->Width(), Calendar->Height());
        Calendar->Show();
    }

    // Only an accepted close writes the calendar's date into the field, as yyyy-mm-dd: for 15 May
    // 2024 the text becomes "2024-05-15". A cancelled close leaves the text as it was, and both
    // kinds hide the calendar and record the flag.
    void CloseUp(bool Accept) override
    {
        if (Accept)
            SetText(FormatDateTime(u"yyyy-mm-dd"_s, Calendar->Date()));
        Calendar->Hide();
        Closes.push_back(Accept);
    }

    TPopupMonthCalendarEh* Calendar = nullptr;
    std::vector<bool> Closes;

protected:
    // While the calendar is shown, Enter, Esc and the Windows keys from VK_PRIOR to VK_DOWN (Page
    // Up, Page Down, End, Home and the four arrows) go to the calendar as WM_KEYDOWN. Key is then
    // zeroed, so the field neither moves its caret nor acts on them. With the calendar hidden, the
    // field handles every key itself.
    void KeyDown(WORD& Key, TShiftState Shift) override
    {
        if (Calendar->Visible() && (Key == VK_RETURN || Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN))) {
            Calendar->Perform(WM_KEYDOWN, Key);
            Key = 0;
            return;
        }
        TEdit::KeyDown(Key, Shift);
    }
};

// Other, to the right of the field on the same form, is the second place the focus and clicks can
// go. The field takes the focus in SetUp, so keys sent to its widget reach KeyDown.
class CalendarTest : public PopupTest {
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        Field = new TDateEdit(Form);
        Field->SetBounds(20, 80, 120, 21);
        Field->SetParent(Form);
        Other = new TEdit(Form);
        Other->SetBounds(300, 80, 120, 21);
        Other->SetParent(Form);
        Field->SetFocus();
    }

    TPopupMonthCalendarEh* Calendar() const { return Field->Calendar; }
    QWidget* FieldWidget() const { return Field->Handle(); }
    // The calendar's Handle is taken to be a QCalendarWidget, so its day table and title buttons
    // can be found among its children.
    QCalendarWidget* CalendarWidget() const { return static_cast<QCalendarWidget*>(Calendar()->Handle()); }

    // Clicks the cell of day Day of the shown month in the calendar's table.
    void ClickDay(int Day)
    {
        auto* view = CalendarWidget()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        // Row 0 is skipped. A day's number can show twice, once from a neighbouring month, so
        // numbers above 7 in row 1 and numbers up to 20 from row 4 on are passed over. For day 9
        // this leaves only a cell in row 2 or 3.
        for (int row = 1; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // Days of the shown month lie between its 1st and last: skip the neighbours' days.
                if (model->data(index).toInt() == Day && (row < 4 || Day > 20) && (row > 1 || Day < 8)) {
                    ClickAt(view->viewport(), view->visualRect(index).center());
                    return;
                }
            }
        // Reached only when no cell passed the checks; FAIL also returns from this function.
        FAIL() << "no cell for day " << Day;
    }

    // A vertical wheel turn of Delta with no pixel delta, sent straight to Target at local point
    // (10,10) and handled before sendEvent returns. A negative Delta is a turn towards the user,
    // which WheelStepsADay expects to move the date one day forward.
    void Wheel(QWidget* Target, int Delta)
    {
        const QPointF at(10, 10);
        QWheelEvent event(at, Target->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Target, &event);
    }

    TDateEdit* Field = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(CalendarTest, DroppedCalendarIsATopLevelWindowThatLeavesTheFocusWithTheField)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    QWidget* window = Calendar()->Handle();
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowType(), Qt::ToolTip);
    EXPECT_EQ(QApplication::focusWidget(), FieldWidget());
    // daLeft puts the calendar's left edge under the field's left edge and its top at the field's
    // bottom, both mapped from the form's client area to the screen.
    const TPoint below = Form->ClientToScreen(Point(Field->Left(), Field->Top() + Field->Height()));
    EXPECT_EQ(Calendar()->Left(), below.X);
    EXPECT_EQ(Calendar()->Top(), below.Y);
    // The window is the calendar's minimum size plus its border on each side.
    const TRect request = Calendar()->MinReqRect();
    EXPECT_EQ(Calendar()->Width(), request.Width() + 4);
    EXPECT_EQ(Calendar()->Height(), request.Height() + 4);
}

TEST_F(CalendarTest, EnterAcceptsTheDayTheArrowsMovedTo)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    SendKey(FieldWidget(), Qt::Key_Right);
    SendKey(FieldWidget(), Qt::Key_Down);
    // Right moves from the 15th to the 16th and Down a week further, to the 23rd. The keys were
    // sent to the field, which passes them on.
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 23));
    SendKey(FieldWidget(), Qt::Key_Return);
    EXPECT_EQ(Field->Closes, std::vector<bool>{true});
    EXPECT_EQ(Field->Text(), u"2024-05-23"_s);
    EXPECT_FALSE(Calendar()->Visible());
}

TEST_F(CalendarTest, EscClosesWithoutAccepting)
{
    Field->SetText(u"2020-01-01"_s);
    Field->DropDown(EncodeDate(2024, 5, 15));
    // Left moves the calendar to the 14th, and Esc then drops that choice, so the text set before
    // the drop-down stays.
    SendKey(FieldWidget(), Qt::Key_Left);
    SendKey(FieldWidget(), Qt::Key_Escape);
    EXPECT_EQ(Field->Closes, std::vector<bool>{false});
    EXPECT_EQ(Field->Text(), u"2020-01-01"_s);
}

TEST_F(CalendarTest, AClickOnADayAcceptsIt)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    ClickDay(9);
    EXPECT_EQ(Field->Closes, std::vector<bool>{true});
    EXPECT_EQ(Field->Text(), u"2024-05-09"_s);
    EXPECT_EQ(QApplication::focusWidget(), FieldWidget());
}

TEST_F(CalendarTest, AClickOnTheTitleButtonsTurnsTheMonthWithoutClosing)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    auto* next = CalendarWidget()->findChild<QToolButton*>(u"qt_calendar_nextmonth"_s);
    ASSERT_NE(next, nullptr);
    // The next-month button moves the shown month from May (5) to June (6).
    next->click();
    EXPECT_EQ(CalendarWidget()->monthShown(), 6);
    EXPECT_TRUE(Field->Closes.empty());
    EXPECT_TRUE(Calendar()->Visible());
    // The month's own title button opens no menu that would take the keyboard.
    auto* month = CalendarWidget()->findChild<QToolButton*>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(month->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(CalendarTest, FocusMovingElsewhereClosesWithoutAccepting)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    Other->SetFocus();
    // The close follows the focus change through the event loop, so the test processes events
    // until a close is recorded.
    ProcessUntil([&] { return !Field->Closes.empty(); });
    EXPECT_EQ(Field->Closes, std::vector<bool>{false});
    EXPECT_FALSE(Calendar()->Visible());
    EXPECT_TRUE(Field->Text().isEmpty());
}

// The activation a window manager takes away as the pointer moves onto the calendar is no focus
// moving elsewhere; the pointer leaving the application while it stays inactive is.
TEST_F(CalendarTest, TheCalendarStaysOpenWhileTheActivationFollowsThePointerOntoIt)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    MovePointerTo(CalendarWidget(), CalendarWidget()->rect().center());
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(Field->Closes.empty());
    MovePointerOutOf(CalendarWidget(), Form->Handle()->frameGeometry().bottomRight() + QPoint(100, 100));
    ProcessUntil([&] { return !Field->Closes.empty(); });
    EXPECT_EQ(Field->Closes, std::vector<bool>{false});
}

TEST_F(CalendarTest, APressOutsideClosesWithoutAccepting)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    // A press on the field itself does not count as outside: the calendar stays open, and only the
    // press on Other closes it.
    ClickAt(FieldWidget(), QPoint(5, 5));
    EXPECT_TRUE(Field->Closes.empty());
    ClickAt(Other->Handle(), QPoint(5, 5));
    EXPECT_EQ(Field->Closes, std::vector<bool>{false});
}

TEST_F(CalendarTest, WheelStepsADay)
{
    Field->DropDown(EncodeDate(2024, 5, 31));
    // One notch away from the user steps from 31 May over the month's end to 1 June. The two
    // notches back over the table's viewport land on 30 May.
    Wheel(CalendarWidget(), -WHEEL_DELTA);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 6, 1));
    // Turned over the day table, the wheel still steps days, not months.
    Wheel(CalendarWidget()->findChild<QTableView*>()->viewport(), WHEEL_DELTA);
    Wheel(CalendarWidget()->findChild<QTableView*>()->viewport(), WHEEL_DELTA);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 30));
    EXPECT_TRUE(Field->Closes.empty());
}

TEST_F(CalendarTest, DatesOutsideTheRangeAreClampedIntoIt)
{
    Calendar()->SetDate(EncodeDate(1500, 3, 1));
    EXPECT_EQ(Calendar()->Date(), TMonthCalendar::MinDate());
    // The time part is dropped: 0.75 of a day after midnight on 15 May still gives 15 May. A NaN
    // is ignored, and the date stays as it was.
    Calendar()->SetDate(EncodeDate(2024, 5, 15) + 0.75);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 15));
    Calendar()->SetDate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 15));
    Field->DropDown(EncodeDate(1500, 3, 1));
    // The widget itself shows the earliest date as 1 January 1601.
    EXPECT_EQ(CalendarWidget()->selectedDate(), QDate(1601, 1, 1));
}

TEST_F(CalendarTest, BorderIsTwoRaisedEdges)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    // Two 1-pixel edges on every side account for the 4 added to the minimum size. The outermost
    // bottom-right pixel is the dark shadow, the next one in is the button shadow, and the inner
    // pixel on the left edge is the highlight.
    const QImage image = CalendarWidget()->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const auto rgb = [](TColor C) { return ToQColor(ColorToRGB(C)).rgb(); };
    EXPECT_EQ(image.pixel(w - 1, h - 1), rgb(cl3DDkShadow));
    EXPECT_EQ(image.pixel(w - 2, h - 2), rgb(clBtnShadow));
    EXPECT_EQ(image.pixel(1, h / 2), rgb(clBtnHighlight));
}

TEST_F(CalendarTest, ASizeOfZeroNeverCutsTheMonthOrCrashes)
{
    Field->DropDown(EncodeDate(2024, 5, 15));
    // A zero size is not taken: the widget still grabs at the minimum size plus the border, Width
    // reports the same, and the keys still move the date, here from the 15th to the 16th.
    Calendar()->SetBounds(Calendar()->Left(), Calendar()->Top(), 0, 0);
    const QImage image = CalendarWidget()->grab().toImage();
    EXPECT_EQ(image.width(), Calendar()->MinReqRect().Width() + 4);
    EXPECT_EQ(image.height(), Calendar()->MinReqRect().Height() + 4);
    EXPECT_EQ(Calendar()->Width(), image.width());
    SendKey(FieldWidget(), Qt::Key_Right);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 16));
}

TEST(CalendarWithoutOwnerTest, CloseRequestsDoNothing)
{
    TPopupMonthCalendarEh calendar(nullptr);
    calendar.SetDate(EncodeDate(2024, 5, 15));
    calendar.Show();
    // Without an owner the calendar has no one to close it, so Enter and Esc leave it shown and
    // its date unchanged.
    calendar.Perform(WM_KEYDOWN, VK_RETURN);
    calendar.Perform(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(calendar.Visible());
    EXPECT_EQ(calendar.Date(), EncodeDate(2024, 5, 15));
}

}  // namespace
