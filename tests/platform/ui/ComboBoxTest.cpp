// The combo box driven as a user drives it: typing with the list dropped, choosing by keys and
// by mouse, the list window that never takes the focus, and events only for what the user did.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTestSupport.h"

#include <QFontMetrics>
#include <QWheelEvent>
#include <QWindow>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Handlers are attached after the items are filled, the form is shown and the combo is focused, so
// setup leaves Events empty. Each handler logs the combo's Text as it stands when the handler
// runs.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Combo = new TComboBox(Form);
        Combo->SetBounds(10, 10, 150, 21);
        Combo->SetParent(Form);
        // Four items, indices 0 to 3. Several tests aim at index 2 by row position.
        Combo->Items()->SetCommaText(QStringLiteral("办公室,销售公司,制造部,技术中心"));
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
        Combo->SetFocus();
        Combo->OnChange = [this](TObject*) { Events.push_back("change " + Combo->Text().toStdString()); };
        Combo->OnDropDown = [this](TObject*) { Events.push_back("dropdown"); };
        Combo->OnCloseUp = [this](TObject*) { Events.push_back("closeup"); };
        // The key is logged as its decimal code point, so 'a' appears as "press 97".
        Combo->OnKeyPress = [this](TObject*, Char& Key) { Events.push_back("press " + std::to_string(Key.unicode())); };
    }

    void TearDown() override
    {
        // Application is shared by every test. The wheel test installs a hook that swallows wheel
        // messages, and this keeps it from reaching later tests.
        Application->OnMessage = nullptr;
        delete Form;
    }

    QWidget* Widget() const { return Combo->Handle(); }

    // The visible list window, if any.
    static QWidget* ListWindow()
    {
        // The dropped list is recognised as the visible top-level widget of type Qt::ToolTip. The
        // first such widget is returned, and nullptr means the list is closed.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowType() == Qt::ToolTip && window->isVisible())
                return window;
        return nullptr;
    }

    // Row height is the font's line height plus 2. Row n's centre is then at y = n * h + h / 2, so
    // index 2 is at 2h + h/2.
    int ItemHeight() const { return QFontMetrics(Combo->Font()->Handle()).height() + 2; }

    void Wheel(int Delta)
    {
        // One wheel notch is 120 angle units in Qt, and a negative y moves toward the user. The
        // event is sent straight to the combo widget.
        QWheelEvent event(QPointF(5, 5), Widget()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, Delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Widget(), &event);
    }

    TForm* Form = nullptr;
    TComboBox* Combo = nullptr;
    Log Events;
};

TEST_F(ComboBoxTest, TypingFiresChangeAndCodeFiresNothing)
{
    Combo->SetAutoComplete(false);
    TypeText(Widget(), QStringLiteral("ab"));
    // With AutoComplete off, each typed character gives its own press followed by a change
    // carrying the text so far.
    EXPECT_EQ(Events, (Log{"press 97", "change a", "press 98", "change ab"}));
    Events.clear();
    // Setting the text, the index and the items from code fires nothing. Dropping and closing from
    // code still fires dropdown and closeup. The final text is item 2's because SetItemIndex comes
    // after SetText.
    Combo->SetText(QStringLiteral("请选择部门..."));
    Combo->SetItemIndex(2);
    Combo->Items()->Add(QStringLiteral("品质保证部"));
    Combo->SetDroppedDown(true);
    Combo->SetDroppedDown(false);
    EXPECT_EQ(Combo->Text(), QStringLiteral("制造部"));
    EXPECT_EQ(Events, (Log{"dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, DropDownFiresBeforeTheListOpensSoItCanRefillIt)
{
    bool openDuringHandler = true;
    // Records whether the list was already open when the handler ran, then refills the list so the
    // open list can show only the new item.
    Combo->OnDropDown = [&](TObject*) {
        openDuringHandler = ListWindow() != nullptr || Combo->DroppedDown();
        Combo->Items()->Clear();
        Combo->Items()->Add(QStringLiteral("新项目"));
    };
    SendKey(Widget(), Qt::Key_F4);
    EXPECT_FALSE(openDuringHandler);
    ASSERT_NE(ListWindow(), nullptr);
    EXPECT_TRUE(Combo->DroppedDown());
    // Down then Return choose the only item, the one added by the handler. This shows the list
    // that opened was filled after the handler.
    SendKey(Widget(), Qt::Key_Down);
    SendKey(Widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("新项目"));
}

TEST_F(ComboBoxTest, ListWindowNeverTakesTheFocus)
{
    Combo->SetDroppedDown(true);
    QApplication::processEvents();
    ASSERT_NE(ListWindow(), nullptr);
    // Dropping leaves the focus on the combo and the form active. A click on row 0 of the list
    // must not move the focus either.
    EXPECT_TRUE(Combo->Focused());
    EXPECT_EQ(QApplication::focusWidget(), Widget());
    EXPECT_EQ(QApplication::activeWindow(), Form->Handle());
    ClickAt(ListWindow(), QPoint(5, ItemHeight() / 2));
    EXPECT_TRUE(Combo->Focused());
}

TEST_F(ComboBoxTest, KeysMoveInTheOpenListAndEnterChooses)
{
    // Alt+Down opens the list. Starting at no item (-1), Down goes to 0, Down to 1, and Up back to
    // 0, but only Return commits it.
    PressKey(Qt::Key_Down, Qt::AltModifier);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Up);
    // Moving in the list changes nothing yet.
    EXPECT_EQ(Combo->Text(), QString());
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Combo->Text(), QStringLiteral("办公室"));
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(ListWindow(), nullptr);
    // A single change is logged, for the Return, between dropdown and closeup.
    EXPECT_EQ(Events, (Log{"dropdown", "change 办公室", "closeup"}));
}

TEST_F(ComboBoxTest, EscapeClosesWithoutChoosing)
{
    // The text set in code fires nothing. Escape after moving in the list restores that text and
    // logs only dropdown and closeup.
    Combo->SetText(QStringLiteral("原文"));
    PressKey(Qt::Key_F4);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Combo->Text(), QStringLiteral("原文"));
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Events, (Log{"dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, ClickOnAnItemChoosesItAndSelectFiresInsteadOfChange)
{
    Combo->OnSelect = [this](TObject*) { Events.push_back("select " + std::to_string(Combo->ItemIndex())); };
    Combo->OnClick = [this](TObject*) { Events.push_back("click"); };
    SendKey(Widget(), Qt::Key_F4);
    // Aims at the centre of row 2.
    ClickAt(ListWindow(), QPoint(5, ItemHeight() * 2 + ItemHeight() / 2));
    EXPECT_EQ(Combo->Text(), QStringLiteral("制造部"));
    // A mouse choice logs click and select 2 in place of a change, before the list closes.
    EXPECT_EQ(Events, (Log{"dropdown", "click", "select 2", "closeup"}));
    EXPECT_TRUE(Combo->Focused());
}

// The window system hands a mouse event to the window under the pointer; Qt's window layer then
// applies modality before any widget sees it.
void SendToWindow(QWidget* Window, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
    // The event is sent to the QWindow rather than to the widget, so it passes through the window
    // layer where modality is applied.
    QMouseEvent event(Type, At, Window->mapToGlobal(At), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Window->windowHandle(), &event);
}

TEST_F(ComboBoxTest, OnAModalWindowTheMouseChoosesInTheList)
{
    // Modality takes effect as a window shows, as ShowModal shows it.
    Form->Hide();
    Form->Handle()->setWindowModality(Qt::ApplicationModal);
    Form->Show();
    Combo->SetFocus();
    SendKey(Widget(), Qt::Key_F4);
    QWidget* list = ListWindow();
    ASSERT_NE(list, nullptr);
    const QPoint third(5, ItemHeight() * 2 + ItemHeight() / 2);
    // A move over row 2 alone leaves the list open. Only the press and release choose the item.
    SendToWindow(list, QEvent::MouseMove, third, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(Combo->DroppedDown());
    SendToWindow(list, QEvent::MouseButtonPress, third, Qt::LeftButton, Qt::LeftButton);
    SendToWindow(list, QEvent::MouseButtonRelease, third, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Combo->Text(), QStringLiteral("制造部"));
    EXPECT_FALSE(Combo->DroppedDown());
}

TEST_F(ComboBoxTest, ClickOnTheButtonTogglesTheList)
{
    // The button point is 5 pixels inside the right edge, at half the height.
    const QPoint button(Combo->Width() - 5, Combo->Height() / 2);
    ClickAt(Widget(), button);
    EXPECT_TRUE(Combo->DroppedDown());
    ClickAt(Widget(), button);
    EXPECT_FALSE(Combo->DroppedDown());
}

// A focus-follows-mouse window manager takes the activation as the pointer moves onto the list:
// the list stays open until the pointer leaves the application or another window really has the
// activation (a plain Qt window, the form the pointer enters); lost otherwise, it closes at once.
TEST_F(ComboBoxTest, TheListOutlivesTheActivationFollowingThePointerOntoIt)
{
    const QPoint button(Combo->Width() - 5, Combo->Height() / 2);
    const QPoint third(5, ItemHeight() * 2 + ItemHeight() / 2);
    // A plain Qt window with a focused line edit, placed apart from the form at (500, 400). Only
    // the QtWindow case activates it.
    QWidget box;
    auto* line = new QLineEdit(&box);
    line->setFocus();
    box.setGeometry(500, 400, 100, 40);
    box.show();
    // Each pass opens the list, moves the pointer onto it (except for PointerOnForm), and drops
    // the activation to no window, as a focus-follows-mouse manager would. The list must survive
    // only when the pointer went onto it.
    enum { Click, PointerLeaves, QtWindow, FormEntered, PointerOnForm };
    for (const int end : {Click, PointerLeaves, QtWindow, FormEntered, PointerOnForm}) {
        MovePointerTo(Widget(), button);
        // Reactivates the form on each pass, because the previous pass may have left the plain Qt
        // window active.
        QApplication::setActiveWindow(Form->Handle());
        EXPECT_TRUE(Combo->Focused());
        ClickInWindow(Widget(), button);
        ASSERT_NE(ListWindow(), nullptr);
        if (end != PointerOnForm)
            MovePointerTo(ListWindow(), third);
        QApplication::setActiveWindow(nullptr);
        // Streaming end names the failing pass in the message.
        ASSERT_EQ(Combo->DroppedDown(), end != PointerOnForm) << end;
        if (end == Click)
            ClickInWindow(ListWindow(), third);
        else if (end == PointerLeaves)
            MovePointerOutOf(ListWindow(), Form->Handle()->frameGeometry().bottomRight() + QPoint(100, 100));
        else if (end == QtWindow) {
            QApplication::setActiveWindow(&box);
            EXPECT_TRUE(line->hasFocus());
        } else if (end == FormEntered)
            MovePointerTo(Widget(), QPoint(5, 5));
        ProcessUntil([this] { return !Combo->DroppedDown(); });
    }
    // Only the Click pass chooses an item, row 2. The other four passes each log only dropdown and
    // closeup.
    EXPECT_EQ(Events, (Log{"dropdown", "change 制造部", "closeup", "dropdown", "closeup", "dropdown", "closeup",
                           "dropdown", "closeup", "dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, PressOutsideClosesTheList)
{
    Combo->SetDroppedDown(true);
    // The point (250, 150) is inside the 300 by 200 form, clear of the combo at (10, 10, 150, 21).
    ClickAt(Form->Handle(), QPoint(250, 150));
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Events, (Log{"dropdown", "closeup"}));
}

TEST_F(ComboBoxTest, ArrowsWithTheListClosedStepThroughTheItems)
{
    // With the list closed, each arrow commits at once: -1 to 0, then 1, then back to 0, giving
    // three changes.
    SendKey(Widget(), Qt::Key_Down);
    SendKey(Widget(), Qt::Key_Down);
    SendKey(Widget(), Qt::Key_Up);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_EQ(Events, (Log{"change 办公室", "change 销售公司", "change 办公室"}));
}

TEST_F(ComboBoxTest, MaxLengthLimitsTypedCharacters)
{
    Combo->SetAutoComplete(false);
    // "1234567" stops at five characters, and the committed character is refused as well once the
    // text is full.
    Combo->SetMaxLength(5);
    TypeText(Widget(), QStringLiteral("1234567"));
    CommitText(Widget(), QStringLiteral("支"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("12345"));
}

// An item chosen in code shows selected while the combo has the focus, as one the user chose
// does, so the next typed character replaces it: also when the list's filler chooses an item as
// the list drops down on that very character.
TEST_F(ComboBoxTest, AnItemChosenInCodeIsSelectedSoTypingReplacesIt)
{
    Combo->SetAutoComplete(false);
    // Choosing in code selects the whole text, so the typed "x" replaces it.
    Combo->SetItemIndex(2);
    EXPECT_EQ(Combo->SelText(), QStringLiteral("制造部"));
    TypeText(Widget(), QStringLiteral("x"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("x"));

    Combo->SetAutoDropDown(true);
    // The handler adds an item and chooses it at drop time. With AutoDropDown the drop happens on
    // the typed 'a', yet the chosen item is replaced by that very character, giving "ab" with the
    // caret at 2.
    Combo->OnDropDown = [this](TObject*) {
        Combo->Items()->Add(QStringLiteral("请选择部门..."));
        Combo->SetItemIndex(Combo->Items()->Count() - 1);
    };
    TypeText(Widget(), QStringLiteral("ab"));
    EXPECT_TRUE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Text(), QStringLiteral("ab"));
    EXPECT_EQ(Combo->SelStart(), 2);
}

TEST_F(ComboBoxTest, ClearingItemsKeepsTheText)
{
    // Clearing the items keeps the text but leaves no item chosen.
    Combo->SetItemIndex(1);
    Combo->Items()->Clear();
    EXPECT_EQ(Combo->Text(), QStringLiteral("销售公司"));
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboBoxTest, KeyPressZeroDropsACharacter)
{
    // Digits and Backspace pass, anything else is dropped, as a quantity field filters.
    Combo->OnKeyPress = [](TObject*, Char& Key) {
        // A null Char drops the key. Backspace is let through so it still deletes.
        if (!Key.isDigit() && Key != u'\b')
            Key = Char();
    };
    // "1a2" gives "12", Backspace gives "1", and "5" gives "15".
    TypeText(Widget(), QStringLiteral("1a2"));
    SendKey(Widget(), Qt::Key_Backspace, QStringLiteral("\b"));
    TypeText(Widget(), QStringLiteral("5"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("15"));
}

TEST_F(ComboBoxTest, ChineseFromTheInputMethodReachesKeyPressAndText)
{
    Combo->SetAutoComplete(false);
    // A multi-character commit is logged as one press and one change per character, with each
    // character's code point.
    CommitText(Widget(), QStringLiteral("办公桌"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("办公桌"));
    EXPECT_EQ(Events, (Log{"press 21150", "change 办", "press 20844", "change 办公", "press 26700", "change 办公桌"}));
}

TEST_F(ComboBoxTest, AutoCompleteOffersTheItemAndYieldsToFurtherTyping)
{
    // "技术" completes to item 3, and the added part is left selected, so the next committed "部"
    // replaces "中心" and no item matches any more.
    CommitText(Widget(), QStringLiteral("技术"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("技术中心"));
    EXPECT_EQ(Combo->SelText(), QStringLiteral("中心"));
    EXPECT_EQ(Combo->ItemIndex(), 3);
    CommitText(Widget(), QStringLiteral("部"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("技术部"));
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

// Completing chooses the item: after the typed text, the change handler sees the completed one.
TEST_F(ComboBoxTest, AutoCompleteReportsTheCompletedTextAsAChoice)
{
    CommitText(Widget(), QStringLiteral("技术"));
    // Each character logs its press, a change with the typed text, then a change with the
    // completed text. "技" alone already completes to item 3, and "术" then replaces the selected
    // rest.
    EXPECT_EQ(Events, (Log{"press 25216", "change 技", "change 技术中心", "press 26415", "change 技术", "change 技术中心"}));
    EXPECT_EQ(Combo->Text(), QStringLiteral("技术中心"));
}

TEST_F(ComboBoxTest, AutoDropDownOpensAsTheUserTypesAndTheCaretStays)
{
    Combo->SetAutoComplete(false);
    Combo->SetAutoDropDown(true);
    // The first typed character opens the list, and dropdown is logged before that character's
    // change. The caret stays at the end, so the second character appends.
    TypeText(Widget(), QStringLiteral("x"));
    CommitText(Widget(), QStringLiteral("制"));
    EXPECT_TRUE(Combo->DroppedDown());
    EXPECT_TRUE(Combo->Focused());
    EXPECT_EQ(Combo->Text(), QStringLiteral("x制"));
    EXPECT_EQ(Events, (Log{"press 120", "dropdown", "change x", "press 21046", "change x制"}));
    Combo->SetText(QString());
    CommitText(Widget(), QStringLiteral("制"));
    // With the list open and AutoComplete off, Return takes the item starting with the typed text.
    SendKey(Widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("制造部"));
}

TEST_F(ComboBoxTest, WheelStepsItemsUnlessTheApplicationHookStopsIt)
{
    // One notch down from no item chooses item 0. With the hook marking WM_MOUSEWHEEL as handled,
    // the second notch leaves it at 0 rather than 1.
    Wheel(-120);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    Application->OnMessage = [](TMsg& Msg, bool& Handled) { Handled = Msg.message == WM_MOUSEWHEEL; };
    Wheel(-120);
    EXPECT_EQ(Combo->ItemIndex(), 0);
}

TEST_F(ComboBoxTest, DropDownListTakesNoFreeTextAndFindsItemsByLetter)
{
    // In this style a letter jumps to the next item starting with it: the first "b" gives
    // "banana", the second "blueberry". Text set in code that matches no item clears the text and
    // the index.
    Combo->SetStyle(TComboBoxStyle::csDropDownList);
    Combo->Items()->SetCommaText(QStringLiteral("apple,banana,blueberry"));
    TypeText(Widget(), QStringLiteral("b"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("banana"));
    TypeText(Widget(), QStringLiteral("b"));
    EXPECT_EQ(Combo->Text(), QStringLiteral("blueberry"));
    Combo->SetText(QStringLiteral("cherry"));
    EXPECT_EQ(Combo->Text(), QString());
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

}  // namespace
