// The memo: its lines as a string list over the text, a right-aligned read-only total, and
// change events for typing only.
#include "platform/ui/Forms.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTestSupport.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <utility>

namespace {

// Each test gets a 300×200 form with a memo as its child. The form is shown and made active, the
// memo is focused, and Changes counts every OnChange the memo fires.
class MemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Form->Show();
        // Activating the window comes before SetFocus because Qt gives keyboard focus only to a
        // widget in the active window, and the key tests below need it.
        QApplication::setActiveWindow(Form->Handle());
        Memo->SetFocus();
        // The handler is hooked last, so nothing done during setup is counted and Changes starts
        // at zero in every test.
        Memo->OnChange = [this](TObject*) { ++Changes; };
    }
    // Deleting the form also takes the memo, which was created with the form as its owner.
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    int Changes = 0;
};

// Add ends every line with CRLF, the last one too. SetText splits on CRLF or a bare LF and keeps
// an unterminated last line, so "a\r\nb\nc" gives three lines. Delete(1) drops "b" and
// SetStrings(0) replaces "a", giving "x\r\nc\r\n". None of these changes made in code fire
// OnChange.
TEST_F(MemoTest, LinesAndTextAreTwoViewsOfOneText)
{
    Memo->Lines()->Add(QStringLiteral("合计"));
    Memo->Lines()->Add(QStringLiteral("12.50"));
    EXPECT_EQ(Memo->Text(), QStringLiteral("合计\r\n12.50\r\n"));
    Memo->SetText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(Memo->Lines()->Count(), 3);
    EXPECT_EQ(Memo->Lines()->Strings(2), QStringLiteral("c"));
    Memo->Lines()->Delete(1);
    Memo->Lines()->SetStrings(0, QStringLiteral("x"));
    EXPECT_EQ(Memo->Text(), QStringLiteral("x\r\nc\r\n"));
    Memo->Lines()->Clear();
    EXPECT_EQ(Memo->Lines()->Count(), 0);
    EXPECT_EQ(Changes, 0);
}

// Return arrives with the text "\r" but appears in Text as a CRLF line break. Committed
// input-method text is inserted like typed text, and all of this user input is counted by
// OnChange.
TEST_F(MemoTest, TypingChangesTheTextAndFiresChange)
{
    TypeText(Memo->Handle(), QStringLiteral("ab"));
    SendKey(Memo->Handle(), Qt::Key_Return, QStringLiteral("\r"));
    CommitText(Memo->Handle(), QStringLiteral("数量"));
    EXPECT_EQ(Memo->Text(), QStringLiteral("ab\r\n数量"));
    EXPECT_EQ(Changes, 5);
}

// Read-only blocks the typed "9". The text set in code is not counted, and taRightJustify becomes
// Qt::AlignRight on the document's default text option.
TEST_F(MemoTest, ReadOnlyRightAlignedTotalTakesNoTyping)
{
    Memo->SetReadOnly(true);
    Memo->SetAlignment(TAlignment::taRightJustify);
    Memo->SetText(QStringLiteral("1,234.00"));
    TypeText(Memo->Handle(), QStringLiteral("9"));
    EXPECT_EQ(Memo->Text(), QStringLiteral("1,234.00"));
    // The memo's window is expected to be a QPlainTextEdit, so its document can be inspected
    // directly.
    auto* edit = static_cast<QPlainTextEdit*>(Memo->Handle());
    EXPECT_EQ(edit->document()->defaultTextOption().alignment(), Qt::AlignRight);
    EXPECT_EQ(Changes, 0);
}

// Each setting must reach the widget the memo currently has: taCenter becomes Qt::AlignHCenter,
// and bsNone becomes a frame with no shape.
TEST_F(MemoTest, SettingsSurviveRecreatingTheWindow)
{
    Memo->SetText(QStringLiteral("保留"));
    Memo->SetAlignment(TAlignment::taCenter);
    Memo->SetBorderStyle(TBorderStyle::bsNone);
    auto* edit = static_cast<QPlainTextEdit*>(Memo->Handle());
    EXPECT_EQ(Memo->Text(), QStringLiteral("保留"));
    EXPECT_EQ(edit->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(edit->frameShape(), QFrame::NoFrame);
}

// A right click on the text through the window: the memo sees the release, then its popup menu
// or, without one, the text's standard menu opens.
TEST_F(MemoTest, ARightClickOpensTheMenuAfterTheRelease)
{
    // The log records the order of events, so the test sees whether the release comes before the
    // menu.
    std::string log;
    Memo->OnMouseUp = [&log](TObject*, TMouseButton Button, TShiftState, int, int) {
        log += Button == TMouseButton::mbRight ? "up " : "other up ";
    };
    auto* popup = new TPopupMenu(Form);
    popup->OnPopup = [&log](TObject*) { log += "menu "; };
    // The first pass, with no popup menu, must open the text's standard menu. The second must open
    // the memo's own menu, which logs "menu ". Each open menu is closed so the next pass starts
    // with no popup.
    for (TPopupMenu* menu : {static_cast<TPopupMenu*>(nullptr), popup}) {
        Memo->SetPopupMenu(menu);
        ClickControl(Memo, Point(20, 20), Qt::NoModifier, Qt::RightButton);
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        shown->close();
    }
    EXPECT_EQ(log, "up up menu ");
}

// Forty lines are joined without a trailing CRLF, and Ctrl+End moves the cursor to the last one.
// The view must then have scrolled, and the block just above the viewport's bottom edge must be
// "40".
TEST_F(MemoTest, ALongMemoStillScrollsToItsLastLine)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QString::number(i);
    Memo->SetText(lines.join(QStringLiteral("\r\n")));
    auto* edit = static_cast<QPlainTextEdit*>(Memo->Handle());
    SendKey(edit, Qt::Key_End, QString(), Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_GT(edit->verticalScrollBar()->value(), 0);
    // The probe point is 2 px in from the left and 4 px above the viewport's bottom, so it lands
    // on the last visible line.
    EXPECT_EQ(edit->cursorForPosition(QPoint(2, edit->viewport()->height() - 4)).block().text(), QStringLiteral("40"));
}

// A totals box as the program makes it: one line high, read-only, right-aligned, no wrapping.
class TotalsMemoTest : public MemoTest {
protected:
    // The box is 60×21 at (44,10), holds "128", and takes neither wrapping nor Return. The tests
    // check that its one line stays in view.
    void SetUp() override
    {
        MemoTest::SetUp();
        Memo->SetBounds(44, 10, 60, 21);
        Memo->SetReadOnly(true);
        Memo->SetAlignment(TAlignment::taRightJustify);
        Memo->SetWordWrap(false);
        Memo->SetWantReturns(false);
        Memo->SetText(QStringLiteral("128"));
    }

    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Handle()); }
    // Where the line's text sits in the edit's viewport.
    QRect LineRect() const
    {
        // A cursor at the document's start marks where the first and only line is drawn. Comparing
        // its rect before and after keys shows whether the view moved.
        QTextCursor start(Edit()->document());
        return Edit()->cursorRect(start);
    }
    // Rows of the window's pixels that differ from the background: the digits' ink.
    std::pair<int, int> InkRows() const
    {
        QApplication::processEvents();
        const QImage image = Edit()->viewport()->grab().toImage();
        // The pixel at (1,1) is taken as the background colour, so the check depends on that
        // corner being free of ink.
        const QRgb background = image.pixel(1, 1);
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) {
                    if (first < 0)
                        first = y;
                    last = y;
                    // One differing pixel marks the whole row as ink, so the scan goes on with the
                    // next row. If nothing differs, both results stay -1.
                    break;
                }
        return {first, last};
    }
    // The keys are sent with no text, so they only move the cursor and never insert characters.
    void Press(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        SendKey(Memo->Handle(), QtKey, QString(), Modifiers);
    }
};

// Select-all, End, Down and PageDown must leave the line's rect and the scroll bar where they
// were: a one-line box must not scroll its line up out of view.
TEST_F(TotalsMemoTest, TheLineSitsAtTheTopAndKeysNeverScrollItAway)
{
    const QRect placed = LineRect();
    EXPECT_LE(placed.top(), 1) << "the line starts at the top of the client area";
    EXPECT_GE(InkRows().first, 0);
    ClickAt(Memo->Handle(), QPoint(30, 10));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_End);
    EXPECT_EQ(LineRect(), placed);
    Press(Qt::Key_Down);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(LineRect(), placed);
    EXPECT_EQ(Edit()->verticalScrollBar()->value(), 0);
}

TEST_F(TotalsMemoTest, ANewTotalAfterTheUserMovedInTheBoxIsShown)
{
    // The clerk clicks the count, selects it, goes to its end, then resets the page.
    ClickAt(Memo->Handle(), QPoint(30, 10));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_End);
    // Clearing and then setting the text after the cursor was moved must still show the new value
    // from the top. Its ink must end inside the viewport.
    Memo->SetText(String());
    Memo->SetText(QStringLiteral("7"));
    EXPECT_LE(LineRect().top(), 1);
    const auto [first, last] = InkRows();
    EXPECT_GE(first, 0) << "the new number is drawn";
    EXPECT_LT(last, Edit()->viewport()->height());
}

TEST_F(TotalsMemoTest, ABoxLowerThanItsLineStillShowsTheLineFromItsTop)
{
    // At 12 px the box is lower than a line of text. The keys still must not scroll, so the top of
    // the line stays visible.
    Memo->SetBounds(44, 10, 60, 12);
    const QRect placed = LineRect();
    ClickAt(Memo->Handle(), QPoint(30, 5));
    Press(Qt::Key_End);
    Press(Qt::Key_Down);
    EXPECT_EQ(LineRect(), placed);
    EXPECT_EQ(Edit()->verticalScrollBar()->value(), 0);
}

}  // namespace
