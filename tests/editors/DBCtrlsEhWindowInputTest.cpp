// Presses dragged from the data-aware edits into their open drop-downs, given as the window
// system gives them: the window the button went down in gets every move and the release.
#include "DBCtrlsEhTestSupport.h"

#include "platform/ui/UiTestSupport.h"

#include <QAbstractItemView>

namespace {

class DBEditDragTest : public DBEditTest {
protected:
    // Closing with a click elsewhere leaves nothing holding the mouse.
    void ExpectClickReachesOther()
    {
        ClickControl(Other);
        EXPECT_TRUE(Other->Focused());
        EXPECT_EQ(GetCaptureControl(), nullptr);
    }
    static TPoint ItemPoint(TPopupListboxEh* List, int Index)
    {
        const TRect rect = List->ItemRect(Index);
        return Point(rect.Left + 5, (rect.Top + rect.Bottom) / 2);
    }
};

TEST_F(DBEditDragTest, APressDraggedIntoTheListChoosesTheItemReleasedOn)
{
    auto* combo = ShowEdit<TDBComboBoxEh>(NameField);
    for (const String& item : {u"订书机"_s, u"打印纸"_s, u"胶水"_s})
        combo->Items()->Add(item);
    ClickControl(combo->ButtonControl(0));
    ASSERT_TRUE(combo->ListVisible());
    ClickControl(combo->ButtonControl(0));
    ASSERT_FALSE(combo->ListVisible());
    DragControl(combo->ButtonControl(0), Point(5, 5), combo->PopupListbox(), ItemPoint(combo->PopupListbox(), 1));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), u"打印纸"_s);
    ExpectClickReachesOther();
    EXPECT_EQ(Stored(NameField), u"打印纸"_s);
    // A key combo's text opens the list too.
    combo->KeyItems()->SetText(u"1\n2\n3"_s);
    const TPoint onText = Point(10, combo->ClientHeight() / 2);
    DragControl(combo, onText, combo->PopupListbox(), ItemPoint(combo->PopupListbox(), 2));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Value(), Variant(u"3"_s));
}

TEST_F(DBEditDragTest, APressDraggedOntoTheCalendarTakesTheDayReleasedOn)
{
    auto* when = ShowEdit<TDBDateTimeEditEh>();
    when->SetValue(Variant::FromDateTime(EncodeDate(2026, 12, 9)));
    ClickControl(when->ButtonControl(0));
    ASSERT_TRUE(when->CalendarOpen());
    TPopupMonthCalendarEh* calendar = when->Calendar();
    auto* days = calendar->Handle()->findChild<QAbstractItemView*>();
    // Row 3 of the six weeks shown, the middle of December 2026.
    const QModelIndex cell = days->model()->index(days->model()->rowCount() - 3, 3);
    const QPoint global = days->viewport()->mapToGlobal(days->visualRect(cell).center());
    const String day = days->model()->data(cell).toString();
    ClickControl(when->ButtonControl(0));
    ASSERT_FALSE(when->CalendarOpen());
    DragControl(when->ButtonControl(0), Point(3, 3), calendar, calendar->ScreenToClient(Point(global.x(), global.y())));
    EXPECT_FALSE(when->CalendarOpen());
    EXPECT_EQ(when->EditText(), u"2026-12-"_s + day.rightJustified(2, u'0'));
    ExpectClickReachesOther();
}

}  // namespace
