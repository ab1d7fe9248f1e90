// Typing a date into a record page's first date picker as a clerk does: clicked parts and Home
// take the digits (a click alone changes no date), and the page's query shows the day typed.
#include "AppTestSupport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UiTestSupport.h"

#include <tuple>
#include <utility>

namespace {

using TDatePickerTypingTest = TAppTest;

TEST_F(TDatePickerTypingTest, ClickedPartsAndHomeTakeTheTypedDigitsOnEveryPage)
{
    OpenWindows();
    QApplication::setActiveWindow(MF1->Handle());
    const QString yearBefore = QString::number(QDate::currentDate().year() - 4);
    for (const auto& [sheet, kind] : {std::pair{MF1->TabSheet1, TPageKind::Issue},
                                      std::pair{MF1->TabSheet2, TPageKind::Gift},
                                      std::pair{MF1->TabSheet3, TPageKind::StockIn}}) {
        const TMF1::TRecordPage& page = MF1->Page(kind);
        Execute(QStringLiteral("insert into %1(数量,日期) values(5,'2025-02-03 00:00:00'),(2,'2025-12-31 00:00:00');")
                    .arg(QString::fromLatin1(page.Table)).toUtf8().constData());
        TDateTimePicker* picker = page.FirstDate;
        SCOPED_TRACE(picker->Name().toStdString());
        MF1->PageControl1->SetActivePage(sheet);
        page.Operator->SetText(QStringLiteral("="));
        // Through the window a click only selects the part the keys then type into.
        const String today = picker->DisplayText();
        for (const auto& [start, length] : {std::pair{0, 4}, std::pair{5, 2}, std::pair{8, 2}, std::pair{0, 4}})
            ClickInWindow(picker->Handle(), TextPartCenter(picker->Handle(), start, length));
        EXPECT_EQ(picker->DateTime(), Date());
        TypeInWindow(picker->Handle(), yearBefore);
        EXPECT_EQ(picker->DisplayText(), yearBefore + today.mid(4));
        // Clicks on characters [start, start + length) of "yyyy-MM-dd"; the day's total proves the date.
        for (const auto& [start, length, digits] : {std::tuple{0, 4, "2025"}, std::tuple{8, 2, "03"}, std::tuple{5, 2, "02"}}) {
            ClickWidgetAt(picker->Handle(), TextPartCenter(picker->Handle(), start, length));
            TypeText(picker->Handle(), QString::fromLatin1(digits));
        }
        page.QueryButton->Click();
        EXPECT_EQ(page.TotalMemo->Text(), u"5");
        SendKey(picker->Handle(), Qt::Key_Home);
        TypeText(picker->Handle(), QStringLiteral("20251231"));
        page.QueryButton->Click();
        EXPECT_EQ(page.TotalMemo->Text(), u"2");
    }
    EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
