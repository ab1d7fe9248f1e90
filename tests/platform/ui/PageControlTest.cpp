// Page controls: tab clicks change pages with OnChanging/OnChange; pages set in code change
// silently except for the sheets' own OnShow and OnHide.
#include "platform/ui/PageControl.h"
#include "platform/ui/Forms.h"
#include "UiTestSupport.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The three sheets are owned by the form and joined to the page control through SetPageControl.
// Each logs its show and hide with its index. OnChanging logs and answers with AllowChange, and
// OnChange logs the new active index.
class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Pages = new TPageControl(Form);
        Pages->SetBounds(10, 10, 380, 280);
        Pages->SetParent(Form);
        const char* captions[] = {"领用登记", "来宾礼品", "入库登记"};
        for (int i = 0; i < 3; ++i) {
            Sheets[i] = new TTabSheet(Form);
            Sheets[i]->SetCaption(QString::fromUtf8(captions[i]));
            Sheets[i]->SetPageControl(Pages);
            Sheets[i]->OnShow = [this, i](TObject*) { Events.push_back("show " + std::to_string(i)); };
            Sheets[i]->OnHide = [this, i](TObject*) { Events.push_back("hide " + std::to_string(i)); };
        }
        Pages->OnChanging = [this](TObject*, bool& Allow) {
            Events.push_back("changing");
            Allow = AllowChange;
        };
        // ActivePageIndex is read inside the handler, so the logged index is the page just made
        // active.
        Pages->OnChange = [this](TObject*) { Events.push_back("change " + std::to_string(Pages->ActivePageIndex())); };
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
    }
    void TearDown() override { delete Form; }

    QTabBar* Bar() const { return Pages->Handle()->findChild<QTabBar*>(); }
    // Clicking the centre of a tab's rect selects it the way a user would.
    void ClickTab(int Index) { ClickAt(Bar(), Bar()->tabRect(Index).center()); }

    TForm* Form = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Sheets[3] = {};
    bool AllowChange = true;
    Log Events;
};

TEST_F(PageControlTest, FirstPageShowsWithTheFormAndPagesFillTheClientArea)
{
    // Only sheet 0 is shown when the form appears, so the log holds just "show 0".
    EXPECT_EQ(Events, (Log{"show 0"}));
    EXPECT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Sheets[1]->BoundsRect(), Pages->ClientRect());
    // The tab bar takes its height from the control: ClientHeight must be at most Height minus the
    // bar's height.
    EXPECT_LT(Pages->ClientHeight(), Pages->Height() - Bar()->height() + 1);
    EXPECT_EQ(Bar()->count(), 3);
    EXPECT_EQ(Bar()->tabText(2), QStringLiteral("入库登记"));
}

TEST_F(PageControlTest, TabClickChangesThePageWithEventsInOrder)
{
    Events.clear();
    ClickTab(2);
    // The new sheet is shown before the old one is hidden, and OnChange comes last. The click also
    // gives the page control focus.
    EXPECT_EQ(Events, (Log{"changing", "show 2", "hide 0", "change 2"}));
    EXPECT_TRUE(Sheets[2]->Showing());
    EXPECT_FALSE(Sheets[0]->Showing());
    EXPECT_EQ(Bar()->currentIndex(), 2);
    EXPECT_TRUE(Pages->Focused());
}

TEST_F(PageControlTest, OnChangingMayRefuse)
{
    Events.clear();
    AllowChange = false;
    ClickTab(1);
    // When OnChanging refuses, nothing else is logged, and both the active index and the bar's
    // current tab stay at 0.
    EXPECT_EQ(Events, (Log{"changing"}));
    EXPECT_EQ(Pages->ActivePageIndex(), 0);
    EXPECT_EQ(Bar()->currentIndex(), 0);
}

TEST_F(PageControlTest, PageSetInCodeFiresOnlyTheSheetEvents)
{
    Events.clear();
    Pages->SetActivePageIndex(1);
    Pages->SetActivePage(Sheets[2]);
    // Changing the page in code skips OnChanging and OnChange, but each switch still shows the new
    // sheet before hiding the old one.
    EXPECT_EQ(Events, (Log{"show 1", "hide 0", "show 2", "hide 1"}));
    EXPECT_EQ(Bar()->currentIndex(), 2);
}

TEST_F(PageControlTest, ArrowKeysOnTheFocusedControlMoveBetweenTabs)
{
    Pages->SetFocus();
    Events.clear();
    SendKey(Pages->Handle(), Qt::Key_Right);
    EXPECT_EQ(Events, (Log{"changing", "show 1", "hide 0", "change 1"}));
    SendKey(Pages->Handle(), Qt::Key_Left);
    SendKey(Pages->Handle(), Qt::Key_Left);
    // From page 1, the first Left reaches page 0 and the second does nothing.
    EXPECT_EQ(Pages->ActivePageIndex(), 0) << "the arrows stop at the first tab";
    Sheets[1]->SetTabVisible(false);
    Sheets[2]->SetTabVisible(false);
    Events.clear();
    PressKey(Qt::Key_Left);
    PressKey(Qt::Key_Right);
    // With tabs 1 and 2 hidden, tab 0 is alone in the row, so neither arrow changes the page or
    // logs an event.
    EXPECT_EQ(Events, Log{}) << "a tab alone in its row stays, unannounced";
}

TEST_F(PageControlTest, HiddenTabsLeaveTheRowAndPagesMayMove)
{
    Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Bar()->count(), 2);
    // TabIndex counts only visible tabs: sheet 2 moves to 1 and the hidden sheet reports -1.
    EXPECT_EQ(Sheets[2]->TabIndex(), 1);
    EXPECT_EQ(Sheets[1]->TabIndex(), -1);
    // Moving sheet 2 to page 0 also moves its tab to the front of the bar, and later caption
    // changes update that tab's text.
    Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(Pages->Pages(0), Sheets[2]);
    EXPECT_EQ(Bar()->tabText(0), QStringLiteral("入库登记"));
    Sheets[2]->SetCaption(QStringLiteral("入库"));
    EXPECT_EQ(Bar()->tabText(0), QStringLiteral("入库"));
}

TEST_F(PageControlTest, FreeingTheActivePageActivatesTheNext)
{
    // Freeing the active sheet makes the next sheet, here sheet 1, the active page.
    delete Sheets[0];
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
    EXPECT_EQ(Bar()->count(), 2);
}

TEST_F(PageControlTest, TabsAreAsWideAsTheirCaptionsNotSpreadOverTheRow)
{
    const QRect first = Bar()->tabRect(0);
    // An even share of the 380 px row would be about 126 px per tab. Each tab must be narrower
    // than that, yet at least as wide as its caption's text.
    EXPECT_LT(first.width(), Pages->Width() / Bar()->count());
    EXPECT_GE(first.width(), Bar()->fontMetrics().horizontalAdvance(Bar()->tabText(0)));
}

}  // namespace
