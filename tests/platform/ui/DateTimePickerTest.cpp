// Date pickers: typed date parts and days chosen in the dropped calendar change the date and
// fire OnChange; dates set in code do not; the calendar never takes the focus from the edit.
#include "platform/ui/DateTimePicker.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "UiTestSupport.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every picker starts at 2008-06-06 09:30 and shows "yyyy-MM-dd". OnChange is attached after
// SetDateTime, so setup is silent.
class DateTimePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Picker = new TDateTimePicker(Form);
        Picker->SetBounds(10, 10, 150, 21);
        Picker->SetParent(Form);
        Picker->SetFormat(QStringLiteral("yyyy-MM-dd"));
        Picker->SetDateTime(EncodeDateTime(2008, 6, 6, 9, 30, 0, 0));
        Picker->OnChange = [this](TObject*) { Events.push_back("change " + Shown()); };
        Picker->OnCloseUp = [this](TObject*) { Events.push_back("closeup"); };
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
        Picker->SetFocus();
    }
    void TearDown() override { delete Form; }

    // The log text includes the time, so tests can see that the time survives date edits.
    std::string Shown() const { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), Picker->DateTime()).toStdString(); }
    // The dropped calendar is found as a visible top-level QCalendarWidget, and nullptr means it
    // is closed.
    QCalendarWidget* Calendar() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* calendar = qobject_cast<QCalendarWidget*>(window); calendar != nullptr && calendar->isVisible())
                return calendar;
        return nullptr;
    }
    // A click on characters [Start, Start + Length) of the shown "yyyy-MM-dd".
    void ClickPart(int Start, int Length) { ClickWidgetAt(Picker->Handle(), TextPartCenter(Picker->Handle(), Start, Length)); }
    // Characters 8 and 9 of "yyyy-MM-dd" are the day.
    void ClickDayPart() { ClickPart(8, 2); }
    void ClickDay(int Day)
    {
        // Lets the popup finish showing before its cells are searched.
        QApplication::processEvents();
        ASSERT_NE(Calendar(), nullptr) << "the calendar is still dropped";
        auto* view = Calendar()->findChild<QTableView*>();
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // The first cell whose text equals the day, row by row, is clicked.
                if (index.data().toString() == QString::number(Day)) {
                    ClickAt(view->viewport(), view->visualRect(index).center());
                    return;
                }
            }
        // FAIL inside a void helper reports the failure and returns from the helper only.
        FAIL() << "no cell for day " << Day;
    }

    TForm* Form = nullptr;
    TDateTimePicker* Picker = nullptr;
    std::vector<std::string> Events;
};

TEST_F(DateTimePickerTest, ShowsTheDateInItsFormatAndCodeChangesAreSilent)
{
    EXPECT_EQ(Picker->DisplayText(), FormatDateTime(QStringLiteral("yyyy-mm-dd"), Picker->DateTime()));
    Picker->SetDate(EncodeDate(2009, 1, 2));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2009-01-02"));
    EXPECT_EQ(Shown(), "2009-01-02 09:30") << "the time part stays";
    EXPECT_TRUE(Events.empty());
}

TEST_F(DateTimePickerTest, TypedDayChangesTheDateKeepingTheTime)
{
    // The click selects the day part, so "15" replaces "06". The time stays 09:30.
    ClickDayPart();
    TypeText(Picker->Handle(), QStringLiteral("15"));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2008-06-15"));
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back(), "change 2008-06-15 09:30");
}

// A click on a part takes the focus and selects the part, so digits typed replace it; a whole
// year moves on to the month. Home selects the first part.
TEST_F(DateTimePickerTest, AClickedPartOrHomeSelectsThePartThatDigitsReplace)
{
    // A second picker takes the focus first, so the click on a part has to move the focus back.
    auto* other = new TDateTimePicker(Form);
    other->SetBounds(10, 40, 150, 21);
    other->SetParent(Form);
    other->SetFocus();
    ClickPart(0, 4);
    EXPECT_TRUE(Picker->Focused());
    // Four year digits fill the year and move on to the month, so "11" lands in the month.
    TypeText(Picker->Handle(), QStringLiteral("2025"));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2025-06-06"));
    TypeText(Picker->Handle(), QStringLiteral("11"));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2025-11-06"));

    ClickDayPart();
    // Home selects the year again, and eight digits fill the year, month and day in turn.
    SendKey(Picker->Handle(), Qt::Key_Home);
    TypeText(Picker->Handle(), QStringLiteral("20241231"));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2024-12-31"));
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back(), "change 2024-12-31 09:30");
}

// Clicks through the window on the thin frame or a part of the text step no date: the calendar
// kind has no step buttons, only the drop arrow.
TEST_F(DateTimePickerTest, ClicksOnTheFrameOrTheTextChangeNoDate)
{
    QWidget* edit = Picker->Handle();
    // The points are the left frame edge, the top and bottom edges of the 21-pixel height, a point
    // 30 pixels from the right, and the centre of each date part. None of them may change the
    // date.
    for (const QPoint at : {QPoint(1, 10), QPoint(75, 1), QPoint(75, 19), QPoint(Picker->Width() - 30, 10),
                            TextPartCenter(edit, 0, 4), TextPartCenter(edit, 5, 2), TextPartCenter(edit, 8, 2)}) {
        ClickInWindow(edit, at);
        EXPECT_EQ(Shown(), "2008-06-06 09:30") << "after a click at " << at.x() << "," << at.y();
    }
    EXPECT_TRUE(Events.empty());
}

TEST_F(DateTimePickerTest, ChoosingADayInTheDroppedCalendar)
{
    // Alt+Down drops the calendar with the current date selected. The edit keeps the focus and the
    // form stays active.
    SendKey(Picker->Handle(), Qt::Key_Down, QString(), Qt::AltModifier);
    ASSERT_TRUE(Picker->DroppedDown());
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_EQ(Calendar()->selectedDate(), QDate(2008, 6, 6));
    EXPECT_TRUE(Picker->Focused());
    EXPECT_EQ(QApplication::activeWindow(), Form->Handle());
    ClickDay(20);
    EXPECT_FALSE(Picker->DroppedDown());
    // The chosen day is reported before the calendar closes.
    EXPECT_EQ(Events, (std::vector<std::string>{"change 2008-06-20 09:30", "closeup"}));
    EXPECT_EQ(Picker->DisplayText(), QStringLiteral("2008-06-20"));
}

TEST_F(DateTimePickerTest, KeysSteerTheOpenCalendarAndEscapeKeepsTheDate)
{
    // Three pixels from the right edge is the drop arrow.
    ClickAt(Picker->Handle(), QPoint(Picker->Width() - 3, 10));
    ASSERT_TRUE(Picker->DroppedDown());
    // Right moves to the 7th and Down adds a week, giving the 14th.
    SendKey(Picker->Handle(), Qt::Key_Right);
    SendKey(Picker->Handle(), Qt::Key_Down);
    EXPECT_EQ(Calendar()->selectedDate(), QDate(2008, 6, 14));
    SendKey(Picker->Handle(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(Picker->DroppedDown());
    EXPECT_EQ(Events, (std::vector<std::string>{"closeup"}));

    // Escape kept the 6th, so after reopening, Left gives the 5th and Return commits it.
    SendKey(Picker->Handle(), Qt::Key_F4);
    SendKey(Picker->Handle(), Qt::Key_Left);
    SendKey(Picker->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Events, (std::vector<std::string>{"closeup", "change 2008-06-05 09:30", "closeup"}));
}

TEST_F(DateTimePickerTest, APressOutsideClosesTheCalendarWithoutTakingADay)
{
    Picker->DropDown();
    ASSERT_NE(Calendar(), nullptr);
    // The form's own surface takes no focus, so only the press itself can close the calendar.
    ClickAt(Form->Handle(), QPoint(250, 150));
    EXPECT_FALSE(Picker->DroppedDown());
    EXPECT_EQ(Events, (std::vector<std::string>{"closeup"}));
    EXPECT_TRUE(Picker->Focused());
}

TEST_F(DateTimePickerTest, TheRangeLimitsTheUser)
{
    // The day field gets "25" with the range ending on the 10th. Only the upper bound is checked.
    Picker->SetMinDate(EncodeDate(2008, 6, 1));
    Picker->SetMaxDate(EncodeDate(2008, 6, 10));
    ClickDayPart();
    TypeText(Picker->Handle(), QStringLiteral("25"));
    EXPECT_LE(Picker->Date(), EncodeDate(2008, 6, 10));
}

TEST(DateTimePickerKindTest, TimeKindShowsTheLongTimeAndKeepsTheDate)
{
    TForm form(nullptr);
    auto* picker = new TDateTimePicker(&form);
    picker->SetParent(&form);
    // The time kind shows the time with seconds. SetTime keeps the date part, and DropDown opens
    // nothing.
    picker->SetKind(TDateTimeKind::dtkTime);
    picker->SetDateTime(EncodeDateTime(2008, 6, 6, 14, 5, 9, 0));
    EXPECT_EQ(picker->DisplayText(), QStringLiteral("14:05:09"));
    picker->SetTime(EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(picker->Date(), EncodeDate(2008, 6, 6));
    picker->DropDown();
    EXPECT_FALSE(picker->DroppedDown());
}

}  // namespace
