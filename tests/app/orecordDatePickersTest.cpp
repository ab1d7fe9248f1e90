// Typing a date into a record page's first date picker as a clerk does: a click on a part of the
// date selects that part and digits replace it, Home selects the year; the page's query by date
// then shows the records of the day typed.
#include "AppTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UiTestSupport.h"

#include <string>
#include <utility>

namespace {

class TDatePickerTypingTest : public TAppTest {
protected:
    void SetUp() override
    {
        TAppTest::SetUp();
        OpenWindows();
        QApplication::setActiveWindow(MF1->Handle());
        for (const char* table : {"oprint", "gift", "ruku"})
            Execute(QStringLiteral("insert into %1(数量,日期) values(5,'2025-02-03 00:00:00');"
                                   "insert into %1(数量,日期) values(2,'2025-12-31 00:00:00');")
                        .arg(QString::fromLatin1(table))
                        .toUtf8()
                        .constData());
    }

    void TearDown() override
    {
        ReleaseKeyboardModifiers();
        TAppTest::TearDown();
    }

    // A click on characters [Start, Start + Length) of the picker's "yyyy-MM-dd".
    static void ClickPart(TDateTimePicker* Picker, int Start, int Length)
    {
        ClickWidgetAt(Picker->Handle(), TextPartCenter(Picker->Handle(), Start, Length));
    }
};

TEST_F(TDatePickerTypingTest, ClickedPartsAndHomeTakeTheTypedDigitsOnEveryPage)
{
    for (const auto& [sheet, kind] : {std::pair{MF1->TabSheet1, TPageKind::Issue},
                                      std::pair{MF1->TabSheet2, TPageKind::Gift},
                                      std::pair{MF1->TabSheet3, TPageKind::StockIn}}) {
        const TMF1::TRecordPage& page = MF1->Page(kind);
        TDateTimePicker* picker = page.FirstDate;
        const std::string name = picker->Name().toStdString();
        MF1->PageControl1->SetActivePage(sheet);
        page.Operator->SetText(QStringLiteral("="));

        ClickPart(picker, 0, 4);
        EXPECT_TRUE(picker->Focused()) << name;
        TypeText(picker->Handle(), QStringLiteral("2025"));
        ClickPart(picker, 8, 2);
        TypeText(picker->Handle(), QStringLiteral("03"));
        ClickPart(picker, 5, 2);
        TypeText(picker->Handle(), QStringLiteral("02"));
        EXPECT_EQ(picker->Date(), EncodeDate(2025, 2, 3)) << name;
        page.QueryButton->Click();
        EXPECT_EQ(page.CountMemo->Text(), u"1") << name;
        EXPECT_EQ(page.TotalMemo->Text(), u"5") << name;

        SendKey(picker->Handle(), Qt::Key_Home);
        TypeText(picker->Handle(), QStringLiteral("20251231"));
        EXPECT_EQ(picker->Date(), EncodeDate(2025, 12, 31)) << name;
        page.QueryButton->Click();
        EXPECT_EQ(page.TotalMemo->Text(), u"2") << name;
    }
    EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
