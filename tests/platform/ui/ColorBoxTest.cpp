// Colour boxes: filled as the main window fills its grid-line colour boxes, chosen by the user
// with the keys (the custom entry asking for a colour through the replaceable dialog) or the
// mouse in the opened list, and selected in code without OnChange.
#include "platform/ui/ColorBox.h"
#include "platform/ui/Forms.h"
#include "UiTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A colour box that counts the cancel-mode messages it gets.
class TCancelCountingColorBox : public TColorBox {
public:
    using TColorBox::TColorBox;
    // Counts WM_CANCELMODE before handing every message on to the base class unchanged, so the box
    // behaves as a plain TColorBox and the count can be read after mouse tests.
    void WndProc(TMessage& Message) override
    {
        Cancels += Message.Msg == WM_CANCELMODE ? 1 : 0;
        TColorBox::WndProc(Message);
    }
    // Number of cancel-mode messages this box has received, starting from 0 for each fixture.
    int Cancels = 0;
};

class ColorBoxTest : public ::testing::Test {
protected:
    // The custom style puts the custom entry at index 0, so the three added colours sit at indices
    // 1 to 3. Colour 1 matches none of them, so SetSelected(1) lands on the custom entry. OnChange
    // is attached after that call, so the setup's own choice is never logged.
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 100);
        Box = new TCancelCountingColorBox(Form);
        Box->SetParent(Form);
        Box->SetStyle(cbCustomColor);
        // Index 0 already exists once cbCustomColor is set; this renames it rather than adding an
        // entry.
        Box->Items()->SetStrings(0, QStringLiteral("自定义..."));
        Box->Items()->AddObject(QStringLiteral("默认"), ColorToObject(12632256));
        Box->Items()->AddObject(QStringLiteral("黑色"), ColorToObject(0));
        Box->Items()->AddObject(QStringLiteral("栗色"), ColorToObject(128));
        Box->SetSelected(1);
        Box->OnChange = [this](TObject*) { Changes.push_back(Box->Selected()); };
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
        Box->SetFocus();
        // The hook records the colour it was started with. A negative Answer means a cancelled
        // dialog, and Answer starts at -1, so an unscripted dialog cancels. TearDown resets the
        // static hook so a later test never reaches this lambda's dangling this.
        TColorBox::CustomColorDialog = [this](TColor& Color) {
            Asked.push_back(Color);
            if (Answer < 0)
                return false;
            Color = Answer;
            return true;
        };
    }
    void TearDown() override
    {
        TColorBox::CustomColorDialog = nullptr;
        delete Form;
    }
    // The cast relies on Handle() returning the QComboBox that the box wraps.
    QComboBox* Combo() const { return static_cast<QComboBox*>(Box->Handle()); }

    TForm* Form = nullptr;
    TCancelCountingColorBox* Box = nullptr;
    TColor Answer = -1;
    std::vector<TColor> Changes;
    std::vector<TColor> Asked;
};

TEST_F(ColorBoxTest, AColourNoEntryHasGoesToTheRenamedCustomEntry)
{
    // Four entries: the renamed custom entry plus the three colours added in SetUp.
    EXPECT_EQ(Box->Items()->Count(), 4);
    EXPECT_EQ(Box->ItemIndex(), 0);
    EXPECT_EQ(Box->Selected(), 1);
    EXPECT_EQ(Combo()->itemText(0), QStringLiteral("自定义..."));
    EXPECT_EQ(Combo()->currentIndex(), 0);
    // Colour 128 is held only by entry 3. Changes stays empty because a selection made in code
    // fires no OnChange.
    Box->SetSelected(128);
    EXPECT_EQ(Box->ItemIndex(), 3);
    EXPECT_TRUE(Changes.empty());
}

TEST_F(ColorBoxTest, ChoosingAnEntryWithTheKeysReportsTheColour)
{
    // From entry 0, two Downs reach entries 1 and 2 and report their colours, 12632256 and 0.
    // Neither is the custom entry, so the dialog is never asked.
    SendKey(Box->Handle(), Qt::Key_Down);
    SendKey(Box->Handle(), Qt::Key_Down);
    EXPECT_EQ(Changes, (std::vector<TColor>{12632256, 0}));
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_TRUE(Asked.empty());
}

TEST_F(ColorBoxTest, ChoosingTheCustomEntryAsksForAColour)
{
    // Starts on entry 2. The first Up reaches entry 1 and reports 12632256. The second reaches the
    // custom entry, whose dialog is started with 1, the custom colour from SetUp, and not with the
    // colour selected just before.
    Box->SetItemIndex(2);
    Answer = RGB(0x12, 0x34, 0x56);
    SendKey(Box->Handle(), Qt::Key_Up);
    SendKey(Box->Handle(), Qt::Key_Up);
    EXPECT_EQ(Asked, (std::vector<TColor>{1}));
    EXPECT_EQ(Box->Selected(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(Changes, (std::vector<TColor>{12632256, RGB(0x12, 0x34, 0x56)}));
}

TEST_F(ColorBoxTest, ACancelledCustomColourKeepsTheOldOne)
{
    // One Up from entry 1 reaches the custom entry. Answer is still -1, so the dialog cancels, the
    // custom entry stays chosen with its old colour 1, and that choice is reported once.
    Box->SetItemIndex(1);
    SendKey(Box->Handle(), Qt::Key_Up);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Box->ItemIndex(), 0);
    EXPECT_EQ(Box->Selected(), 1);
    EXPECT_EQ(Changes, (std::vector<TColor>{1}));
}

// The list a click opens takes the mouse over as a native list does: nothing is cancelled, the
// choice counts, and the next click goes where it is made.
TEST_F(ColorBoxTest, AColourChosenInTheOpenedListLeavesTheMouseFree)
{
    int formClicks = 0;
    Form->OnClick = [&formClicks](TObject*) { ++formClicks; };
    // The click opens the popup list. The list view is the popup's focus widget.
    ClickControl(Box);
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget()->focusWidget());
    ASSERT_NE(list, nullptr);
    // Row 2 holds colour 0, so Selected() must read 0 after the click.
    ClickInWindow(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(Box->Selected(), 0);
    EXPECT_EQ(Box->Cancels, 0);
    // The form's OnClick fires only if the closed popup left no mouse grab behind.
    ClickControl(Form, Point(250, 50));
    EXPECT_EQ(formClicks, 1);
}

TEST_F(ColorBoxTest, EntriesShowSwatchesOfTheirColours)
{
    // Renders entry 3's icon at the combo's icon size and reads its centre pixel, so any frame
    // drawn round the swatch does not affect the check.
    const QImage swatch = Combo()->itemIcon(3).pixmap(Combo()->iconSize()).toImage();
    EXPECT_EQ(swatch.pixel(swatch.width() / 2, swatch.height() / 2), qRgb(0x80, 0, 0));
}

TEST(ColorBoxStyleTest, StylesFillTheListWithNamedColours)
{
    // A box with no parent, used only for its item list, so nothing is shown.
    TColorBox box(nullptr);
    box.SetStyle(cbStandardColors | cbPrettyNames);
    // The standard set holds 16 colours. With pretty names, entry 4 reads "Navy".
    EXPECT_EQ(box.Items()->Count(), 16);
    EXPECT_EQ(box.Items()->Strings(4), QStringLiteral("Navy"));
    // A new style refills the list. Without cbPrettyNames the entries show identifiers such as
    // "clMoneyGreen", and clNone appears at index 4.
    box.SetStyle(cbExtendedColors | cbIncludeNone);
    EXPECT_EQ(box.Items()->Strings(0), QStringLiteral("clMoneyGreen"));
    EXPECT_EQ(box.Colors(4), clNone);
    box.SetSelected(clSkyBlue);
    EXPECT_EQ(box.ItemIndex(), 1);
    // The style has no cbCustomColor, so a colour missing from the list leaves ItemIndex on the
    // earlier clSkyBlue entry.
    box.SetSelected(clRed);
    EXPECT_EQ(box.ItemIndex(), 1) << "without a custom entry an unknown colour changes nothing";
}

}  // namespace
