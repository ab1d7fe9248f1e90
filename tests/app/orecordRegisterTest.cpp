// Registering an issue: rows stored, counters raised, checks in order, a failure stores nothing.
#include "DatabaseFileTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/StringLiterals.h"
#include "platform/core/SysUtils.h"
#include "platform/data/Field.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UiTestSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>


namespace {

// The control's centre in its own coordinates.
QPoint Centre(TControl* Control) { return QPoint(Control->Width() / 2, Control->Height() / 2); }

// Clicks five pixels in from the right edge at mid-height, where the drop-down arrow sits, so the
// list opens.
void ClickArrow(TComboBox* Combo) { ClickInWindow(Combo->Handle(), QPoint(Combo->Width() - 5, Combo->Height() / 2)); }

class TIssueRegistrationTest : public TAppTest {
protected:
    void SetUp() override
    {
        TAppTest::SetUp();
        OpenWindows();
        // A preset person in 办公室 and a preset remark, both with their counters at 0.
        Execute("insert into ouser(姓名,姓名编号,部门) values('张三','zs','办公室');"
                "insert into rmark(备注) values('急用');");
    }

    // Fills the issue page as a user does: the department and unit chosen with the arrow key,
    // Chinese through the input method, the rest typed. A known name brings its department and a
    // catalogued item its type and unit; the user chooses or types what they leave empty.
    void FillIssue(const char* Name, const char* Item, const char* Quantity, const char* Remark)
    {
        CommitText(MF1->ComboBox3->Handle(), String::fromUtf8(Name));
        // A known name fills the department already; only an empty department is chosen with Down.
        if (MF1->ComboBox1->Text().isEmpty())
            SendKey(MF1->ComboBox1->Handle(), Qt::Key_Down);
        // The item combo shows a prompt text, so it is cleared first, otherwise the committed name
        // would be added to the prompt.
        MF1->ComboBox5->SetText(String());
        CommitText(MF1->ComboBox5->Handle(), String::fromUtf8(Item));
        // A catalogued item brings its type; a new one gets 0.5mm typed.
        if (MF1->ComboBox2->Text().isEmpty())
            TypeText(MF1->ComboBox2->Handle(), QStringLiteral("0.5mm"));
        TypeText(MF1->ComboBox7->Handle(), String::fromUtf8(Quantity));
        // The unit is chosen with Down only when the item did not bring one.
        if (MF1->ComboBox6->Text().isEmpty())
            SendKey(MF1->ComboBox6->Handle(), Qt::Key_Down);
        CommitText(MF1->ComboBox4->Handle(), String::fromUtf8(Remark));
    }

    // Clicks through the window rather than calling Click, so the button's mouse path is
    // exercised.
    void PressConfirm() { ClickAt(MF1->Button1->Handle(), Centre(MF1->Button1)); }

    // Columns are joined by '|' in insertion order, for example 张三|办公室|3|支|签字笔|0.5mm|急用.
    static QStringList StoredIssues() { return Rows("select 姓名,部门,数量,单位,物品名称,类型,备注 from oprint order by id"); }
};

}  // namespace

TEST_F(TIssueRegistrationTest, RegisteringStoresTheIssueRaisesCountersAndResetsThePage)
{
    FillIssue("张三", "签字笔", "3", "急用");
    PressConfirm();

    ASSERT_EQ(Messages(), QStringList{QStringLiteral("登记成功 ！")});
    EXPECT_EQ(FDialogs.Shown().front().Caption, u"提示");
    EXPECT_EQ(FDialogs.Shown().front().Icon, TMsgDlgType::mtInformation);
    EXPECT_EQ(StoredIssues(), QStringList{QStringLiteral("张三|办公室|3|支|签字笔|0.5mm|急用")});
    // The quantity is stored as an integer, not as the typed text.
    EXPECT_EQ(Rows("select typeof(数量) from oprint"), QStringList{QStringLiteral("integer")});
    const QStringList when = Rows("select 日期,时间 from oprint");
    // The date is stored with a midnight time, and the time separately as hh:mm:ss.
    EXPECT_EQ(when.front().section(u'|', 0, 0), FormatDateTime(QStringLiteral("yyyy-MM-dd"), Date()) + QStringLiteral(" 00:00:00"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(when.front().section(u'|', 1)).hasMatch());
    EXPECT_EQ(Rows("select 姓名,次数 from ouser"), QStringList{QStringLiteral("张三|1")});
    EXPECT_EQ(Rows("select 备注,次数 from rmark"), QStringList{QStringLiteral("急用|1")});
    // A new item adds one catalogue row with its counter at 1.
    EXPECT_EQ(Rows("select 物品名称,编号,类型,单位,礼品,次数 from ptype"), QStringList{QStringLiteral("签字笔|qzb|0.5mm|支|办公|1")});

    EXPECT_EQ(MF1->ComboBox1->Text(), u"请选择部门...");
    EXPECT_EQ(MF1->ComboBox3->Text(), u"");
    EXPECT_EQ(MF1->ComboBox5->Text(), u"请选择物品名称...");
    EXPECT_EQ(MF1->ComboBox2->Text(), u"");
    EXPECT_EQ(MF1->ComboBox7->Text(), u"");
    EXPECT_EQ(MF1->ComboBox6->Text(), u"单位");
    EXPECT_EQ(MF1->ComboBox4->Text(), u"");
    EXPECT_EQ(MF1->ComboBox8->Text(), u"不限制");
    EXPECT_EQ(MF1->DateTimePicker1->DateTime(), Date());
    EXPECT_EQ(MF1->DateTimePicker2->DateTime(), Date());
    EXPECT_FALSE(MF1->DateTimePicker2->Visible());
    EXPECT_EQ(MF1->ComboBox20->Text(), u"本年");
    // Memo1 counts the listed issues and Memo2 sums their quantities: one issue of 3.
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    EXPECT_EQ(MF1->Memo2->Text(), u"3");
}

TEST_F(TIssueRegistrationTest, TheSameItemAgainAddsNoCatalogueRowAndCountsOnce)
{
    FillIssue("张三", "签字笔", "3", "急用");
    PressConfirm();
    FillIssue("李四", "签字笔", "4", "办公");
    // Enter in the quantity field registers the second issue.
    SendKey(MF1->ComboBox7->Handle(), Qt::Key_Return, QStringLiteral("\r"));

    EXPECT_EQ(Messages(), QStringList({QStringLiteral("登记成功 ！"), QStringLiteral("登记成功 ！")}));
    // The repeated item raises its one catalogue row's counter to 2 rather than adding a row.
    EXPECT_EQ(Rows("select 物品名称,次数 from ptype"), QStringList{QStringLiteral("签字笔|2")});
    // Neither 李四 nor the remark 办公 is a preset: no counter moves for them.
    EXPECT_EQ(Rows("select 姓名,次数 from ouser"), QStringList{QStringLiteral("张三|1")});
    EXPECT_EQ(Rows("select 备注,次数 from rmark"), QStringList{QStringLiteral("急用|1")});
    EXPECT_EQ(MF1->Memo1->Text(), u"2");
    // The totals cover both issues: 2 records and 3 + 4 = 7.
    EXPECT_EQ(MF1->Memo2->Text(), u"7");
}

TEST_F(TIssueRegistrationTest, EnterInTheRemarkOrTypeFieldRegisters)
{
    FillIssue("张三", "签字笔", "1", "急用");
    SendKey(MF1->ComboBox4->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    FillIssue("张三", "订书机", "2", "");
    // Enter in the type field registers an issue with an empty remark, and the new item gets its
    // own catalogue row.
    SendKey(MF1->ComboBox2->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(StoredIssues(), QStringList({QStringLiteral("张三|办公室|1|支|签字笔|0.5mm|急用"),
                                           QStringLiteral("张三|办公室|2|支|订书机|0.5mm|")}));
    EXPECT_EQ(Rows("select 物品名称,编号 from ptype order by id"),
              QStringList({QStringLiteral("签字笔|qzb"), QStringLiteral("订书机|dsj")}));
}

// Enter chooses in an open list and Esc closes it, keeping the text; neither registers. With the
// list closed, Enter registers what the fields show. So in every combo with a list, on every page.
TEST_F(TIssueRegistrationTest, EnterAndEscInAnOpenListRegisterNothing)
{
    QApplication::setActiveWindow(MF1->Handle());
    FillIssue("张三", "签字笔", "5", "急用");
    ClickArrow(MF1->ComboBox7);
    // Two Ups move the open list from 5 to 3; the first Return chooses and closes the list, and
    // the second registers 3.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return, Qt::Key_Return})
        PressKey(key);
    EXPECT_EQ(StoredIssues(), QStringList{QStringLiteral("张三|办公室|3|支|签字笔|0.5mm|急用")});

    for (TTabSheet* page : {MF1->TabSheet1, MF1->TabSheet2, MF1->TabSheet3}) {
        MF1->PageControl1->SetActivePage(page);
        QApplication::setActiveWindow(MF1->Handle());
        // Only combos showing on the active page are tried.
        for (int i = 0; i < MF1->ComponentCount(); ++i) {
            auto* combo = dynamic_cast<TComboBox*>(MF1->Components(i));
            if (combo == nullptr || !combo->Showing())
                continue;
            SCOPED_TRACE(combo->Name().toStdString());
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
                ClickArrow(combo);
                ASSERT_TRUE(combo->DroppedDown());
                const String opened = combo->Text();
                PressKey(Qt::Key_Down);
                PressKey(key);
                EXPECT_FALSE(combo->DroppedDown());
                // Return may change the text to the chosen entry; Escape must leave the text the
                // list opened with.
                EXPECT_TRUE(key == Qt::Key_Return || combo->Text() == opened);
            }
        }
    }
    // Across all pages only the single registration above happened.
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("登记成功 ！")});
}

TEST_F(TIssueRegistrationTest, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    // The messages below follow these presses in order: no department; no name; a blank name; no
    // item; a blank item; quantity.
    PressConfirm();
    SendKey(MF1->ComboBox1->Handle(), Qt::Key_Down);
    PressConfirm();
    // A name of blanks is no name; as a name nobody has, it empties the department, chosen again.
    TypeText(MF1->ComboBox3->Handle(), QStringLiteral("   "));
    EXPECT_EQ(MF1->ComboBox1->Text(), String());
    SendKey(MF1->ComboBox1->Handle(), Qt::Key_Down);
    PressConfirm();
    MF1->ComboBox3->SetText(String());
    CommitText(MF1->ComboBox3->Handle(), QStringLiteral("张三"));
    PressConfirm();
    // An item of blanks is no item.
    MF1->ComboBox5->SetText(String());
    TypeText(MF1->ComboBox5->Handle(), QStringLiteral("   "));
    PressConfirm();
    MF1->ComboBox5->SetText(String());
    CommitText(MF1->ComboBox5->Handle(), QStringLiteral("签字笔"));
    PressConfirm();

    EXPECT_EQ(Messages(), QStringList({QStringLiteral("请选择部门 ！"), QStringLiteral("请填写姓名 ！"),
                                       QStringLiteral("请填写姓名 ！"), QStringLiteral("请选择物品名称 ！"),
                                       QStringLiteral("请选择物品名称 ！"), QStringLiteral("请确认物品数量 ！")}));
    for (const TMessageBoxRequest& shown : FDialogs.Shown()) {
        EXPECT_EQ(shown.Caption, u"提示");
        EXPECT_EQ(shown.Icon, TMsgDlgType::mtWarning);
    }
    // After the last failure the focus is on the quantity field, ready for typing.
    EXPECT_EQ(MF1->ActiveControl(), MF1->ComboBox7);
    EXPECT_TRUE(StoredIssues().isEmpty());
}

TEST_F(TIssueRegistrationTest, QuantityOfZeroIsRefusedWithItsTextSelected)
{
    for (const char* zero : {"0", "00"}) {
        FillIssue("张三", "签字笔", zero, "");
        PressConfirm();
        EXPECT_EQ(Messages().last(), u"请确认物品数量 ！");
        EXPECT_EQ(MF1->ActiveControl(), MF1->ComboBox7);
        // The refused text is selected whole, "00" included, so typing replaces it.
        EXPECT_EQ(MF1->ComboBox7->SelText(), String::fromUtf8(zero));
        MF1->Button2->Click();
    }
    EXPECT_TRUE(StoredIssues().isEmpty());
}

TEST_F(TIssueRegistrationTest, PastedQuantityBelowOneIsRefusedAsZero)
{
    for (const char* pasted : {"-5", "-0", " -1"}) {
        FillIssue("张三", "签字笔", "", "");
        // SetText bypasses the typing filter, which would drop '-', so these values arrive as if
        // pasted.
        MF1->ComboBox7->SetText(String::fromUtf8(pasted));
        PressConfirm();
        EXPECT_EQ(Messages().last(), u"请确认物品数量 ！");
        EXPECT_EQ(MF1->ActiveControl(), MF1->ComboBox7);
        EXPECT_EQ(MF1->ComboBox7->SelText(), String::fromUtf8(pasted));
        MF1->Button2->Click();
    }
    EXPECT_EQ(Messages().size(), 3);
    EXPECT_TRUE(StoredIssues().isEmpty());
    EXPECT_TRUE(Rows("select * from ptype").isEmpty());
}

// The list's total and footer sum in Currency: a quantity they could not hold is refused.
TEST_F(TIssueRegistrationTest, AQuantityTheSumsCannotHoldIsRefusedBeforeAnythingIsStored)
{
    // Currency holds at most 922337203685477.5807, and 922337203685000 + 99999 = 922337203784999
    // exceeds it.
    Execute("insert into oprint(数量) values(922337203685000)");
    FillIssue("张三", "签字笔", "99999", "");
    PressConfirm();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("数量过大，合计将超出可保存的范围 ！")});
    EXPECT_EQ(MF1->ActiveControl(), MF1->ComboBox7);
    EXPECT_EQ(MF1->ComboBox7->SelText(), u"99999");
    EXPECT_EQ(Rows("select count(*) from oprint"), QStringList{QStringLiteral("1")});
    // The check runs before anything is written, so the person's counter stays at 0.
    EXPECT_EQ(Rows("select 次数 from ouser"), QStringList{QStringLiteral("0")});
}

TEST_F(TIssueRegistrationTest, QuantityTakesOnlyDigitsAndPastedTextMustBeANumber)
{
    // Typing keeps only digits and spaces: "a1b 2-" becomes "1 2".
    TypeText(MF1->ComboBox7->Handle(), QStringLiteral("a1b 2-"));
    EXPECT_EQ(MF1->ComboBox7->Text(), u"1 2");

    FillIssue("张三", "签字笔", "", "");
    MF1->ComboBox7->SetText(QStringLiteral("abc"));
    PressConfirm();
    ASSERT_EQ(Messages().size(), 1);
    // The refusal quotes the pasted text.
    EXPECT_TRUE(Messages().front().contains(u"“abc”"));
    EXPECT_TRUE(StoredIssues().isEmpty());
    EXPECT_TRUE(Rows("select * from ptype").isEmpty());
}

TEST_F(TIssueRegistrationTest, AFailureInTheMiddleStoresNothingAndARetryStoresOnce)
{
    // Any update of ouser aborts, so the raising of the counter fails after the other steps have
    // begun.
    Execute("create trigger refuse before update on ouser begin select raise(abort, 'refused'); end;");
    FillIssue("张三", "签字笔", "3", "急用");
    PressConfirm();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("操作失败 ！")});
    EXPECT_EQ(FDialogs.Shown().back().Icon, TMsgDlgType::mtWarning);
    EXPECT_TRUE(StoredIssues().isEmpty());
    EXPECT_EQ(Rows("select 次数 from rmark"), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Rows("select * from ptype").isEmpty());
    // The page keeps what the user entered, ready for another try.
    EXPECT_EQ(MF1->ComboBox3->Text(), u"张三");
    EXPECT_FALSE(MF1->ADOCon1->InTransaction());

    Execute("drop trigger refuse;");
    // With the trigger gone, the same fields register once.
    PressConfirm();
    EXPECT_EQ(Messages().last(), u"登记成功 ！");
    EXPECT_EQ(StoredIssues(), QStringList{QStringLiteral("张三|办公室|3|支|签字笔|0.5mm|急用")});
}

TEST_F(TIssueRegistrationTest, AFailingCatalogueStepTakesTheIssueBackToo)
{
    // The catalogue insert fails, and the issue and the person's counter are taken back with it.
    Execute("create trigger refuse before insert on ptype begin select raise(abort, 'refused'); end;");
    FillIssue("张三", "签字笔", "3", "急用");
    PressConfirm();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("操作失败 ！")});
    EXPECT_TRUE(StoredIssues().isEmpty());
    EXPECT_EQ(Rows("select 次数 from ouser"), QStringList{QStringLiteral("0")});
}

TEST_F(TIssueRegistrationTest, TotalsOfAnEmptyListAreZero)
{
    EXPECT_EQ(MF1->Memo1->Text(), u"0");
    EXPECT_EQ(MF1->Memo2->Text(), u"0");
    EXPECT_EQ(MF1->ComboBox20->Text(), u"本年");
}

TEST_F(TIssueRegistrationTest, QueryFiltersByTheFilledFieldsWithoutSplicingThem)
{
    Execute("insert into oprint(姓名,部门,数量,单位,物品名称,类型,日期,时间,备注) values"
            "('张三','销售公司',2,'支','笔','','2008-06-06 00:00:00','09:15:30',''),"
            "('李\"四','制造部',5,'个','本','','2008-06-07 00:00:00','10:00:00','');");
    // "销售" matches 销售公司, so a partial department text filters.
    MF1->ComboBox1->SetText(QStringLiteral("销售"));
    MF1->ComboBox8->SetText(QStringLiteral("不限制"));
    MF1->BitBtn1->Click();
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    EXPECT_EQ(MF1->Memo2->Text(), u"2");
    EXPECT_EQ(MF1->ComboBox20->Text(), u"查询");

    MF1->Button2->Click();
    // A name containing a double quote still matches exactly, which a statement built by splicing
    // in the value would not.
    MF1->ComboBox3->SetText(QStringLiteral("李\"四"));
    MF1->BitBtn1->Click();
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    EXPECT_EQ(MF1->Memo2->Text(), u"5");

    MF1->Button2->Click();
    // Between 6-1 and 6-6 finds the 6-6 record, so the end date is included.
    MF1->ComboBox8->SetText(QStringLiteral("介于"));
    MF1->DateTimePicker1->SetDateTime(EncodeDate(2008, 6, 1));
    MF1->DateTimePicker2->SetDateTime(EncodeDate(2008, 6, 6));
    MF1->BitBtn1->Click();
    EXPECT_EQ(MF1->Memo1->Text(), u"1");
    EXPECT_EQ(MF1->Memo2->Text(), u"2");
}

namespace {

// Another program writing the file, forked before the windows open it.
class TIssueRegistrationBesideAWriterTest : public TIssueRegistrationTest {
protected:
    void SetUp() override
    {
        // Created before the base setup, so the other program exists before the windows open the
        // file.
        FOther.emplace(DatabasePath());
        TIssueRegistrationTest::SetUp();
    }

    // The other program takes the write lock, a department inserted.
    bool Lock() { return FOther->Run("BEGIN IMMEDIATE; insert into dept(部门) values('其他程序')"); }

    // An optional so it can be constructed in SetUp once the database path is known.
    std::optional<TOtherProgram> FOther;
};

}  // namespace

TEST_F(TIssueRegistrationBesideAWriterTest, AShortWriteIsWaitedOutAndALongOneReportedWithTheFieldsKept)
{
    FillIssue("张三", "签字笔", "3", "急用");
    ASSERT_TRUE(Lock());
    // The other program commits after 400 ms while the registration waits on the lock, and the
    // registration then succeeds.
    FOther->Send("COMMIT", std::chrono::milliseconds(400));
    PressConfirm();
    EXPECT_TRUE(FOther->Ran());

    // A shorter command timeout, so the held lock outlasts the wait and the registration is
    // reported as not saved.
    MF1->ADOCon1->SetCommandTimeout(1);
    FillIssue("张三", "订书机", "2", "");
    ASSERT_TRUE(Lock());
    PressConfirm();
    // The lock is released only after the failed registration.
    ASSERT_TRUE(FOther->Run("ROLLBACK"));
    EXPECT_EQ(StoredIssues(), QStringList{QStringLiteral("张三|办公室|3|支|签字笔|0.5mm|急用")});
    EXPECT_FALSE(MF1->ADOCon1->InTransaction());
    PressConfirm();  // the fields kept what was typed
    EXPECT_EQ(StoredIssues().size(), 2);
    EXPECT_EQ(Messages(), QStringList({u"登记成功 ！"_s, u"数据库正被其他程序使用，本次登记未保存，请稍后再试 ！"_s, u"登记成功 ！"_s}));
}

// The lists read from snapshots of the file, which the log must keep while they last: a day of
// registrations beside them must not grow it without end, nor change what a list shows.
TEST_F(TIssueRegistrationTest, RegistrationsBesideOpenListsKeepTheLogShortAndTheListsAsTheyWere)
{
    const String year = QDate::currentDate().toString(u"yyyy"_s);
    // More gifts than a list reads at once; its last block is read only after the registrations.
    Execute(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 600) "
            "insert into gift(来客姓名,数量,礼品名称,日期) select '客' || i, i, '茶叶', '%1-01-02' from n"_s.arg(year).toUtf8().constData());
    MF1->Button4->Click();
    const auto shown = [](bool Last) {
        // The ternary is used only for its move. The lambda returns the count and the current
        // record's name.
        Last ? MF1->ADOg1->Last() : MF1->ADOg1->First();
        return QString::number(MF1->ADOg1->RecordCount()) + u' ' + MF1->ADOg1->FieldByName(u"来客姓名"_s)->AsString();
    };
    // The list opens at 客600, so the largest number is listed first.
    EXPECT_EQ(shown(false), u"600 客600");
    // Written after the list opened: at its top and bottom, were it read again.
    Execute(u"insert into gift(来客姓名,数量,日期) values('新客',1,'%1-12-31'),('旧客',2,'%1-01-01')"_s.arg(year).toUtf8().constData());
    Execute("PRAGMA synchronous=NORMAL");  // not the disk's speed: a commit need not wait for it
    qint64 longestLog = 0;
    for (int i = 0; i < 1000; ++i) {
        MF1->ComboBox1->SetText(u"办公室"_s);
        MF1->ComboBox3->SetText(u"张三"_s);
        MF1->ComboBox5->SetText(u"签字笔"_s);
        MF1->ComboBox7->SetText(u"1"_s);
        PressConfirm();
        // The -wal file is measured after each registration and must stay under 8 << 20 =
        // 8,388,608 bytes.
        longestLog = std::max(longestLog, QFileInfo(DatabasePath() + u"-wal"_s).size());
    }
    EXPECT_EQ(Messages(), QStringList(1000, u"登记成功 ！"_s));
    EXPECT_LT(longestLog, 8 << 20);
    // The rows written after the list opened do not show: still 600 records, from 客600 to 客1.
    EXPECT_EQ(shown(false) + u'|' + shown(true), u"600 客600|600 客1");
}

TEST_F(TIssueRegistrationTest, AFieldOfBlanksFiltersByItsTextAsTyped)
{
    FillIssue("张三", "签字笔", "3", "");
    PressConfirm();
    // Three blanks are filtered as typed text and match no record.
    MF1->ComboBox5->SetText(QStringLiteral("   "));
    MF1->BitBtn1->Click();
    EXPECT_EQ(MF1->ComboBox20->Text(), u"查询");
    EXPECT_EQ(MF1->Memo1->Text(), u"0");
}
