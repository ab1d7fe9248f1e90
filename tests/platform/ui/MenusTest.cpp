// Menu items as a tree, the main menu as a form's menu bar, popup menus opened at a point or by a
// right click, choosing an item as the user does, and the click after a menu closes.
#include "platform/ui/Menus.h"

#include "platform/ui/Button.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The item is created with Owner as its owner and given a caption. When a log is given, each click
// appends the caption, so the log must outlive the item.
TMenuItem* NewItem(TComponent* Owner, const String& Caption, std::vector<std::string>* Log = nullptr)
{
    auto* item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    if (Log != nullptr)
        item->OnClick = [Log, Caption](TObject*) { Log->push_back(Caption.toStdString()); };
    return item;
}

// Returns the first action whose text matches exactly, or nullptr if none does.
QAction* ActionNamed(const QWidget* Menu, const QString& Text)
{
    for (QAction* action : Menu->actions())
        if (action->text() == Text)
            return action;
    return nullptr;
}

// Chooses an item of an open menu with the mouse.
void ChooseItem(QMenu* Menu, const QString& Text)
{
    QAction* action = ActionNamed(Menu, Text);
    // A failed ASSERT here returns only from ChooseItem, and the calling test goes on.
    ASSERT_NE(action, nullptr);
    // Clicking the centre of the action's geometry chooses it the way a user would, through the
    // menu's own mouse handling.
    ClickAt(Menu, Menu->actionGeometry(action).center());
}

// Insert(1) places the separator between the two items, and the caption "-" makes IsLine true.
// Adding an item that already has a parent throws EMenuError. Delete only detaches, so the test
// must free first itself. Deleting an item removes it from its parent, and Clear frees what is
// left.
TEST(MenuItemTest, ItemsFormATreeAndDeleteOnlyDetaches)
{
    TPopupMenu menu(nullptr);
    TMenuItem* first = NewItem(&menu, QStringLiteral("复制"));
    TMenuItem* second = NewItem(&menu, QStringLiteral("粘贴"));
    TMenuItem* between = NewItem(&menu, QStringLiteral("-"));
    menu.Items()->Add(first);
    menu.Items()->Add(second);
    menu.Items()->Insert(1, between);
    ASSERT_EQ(menu.Items()->Count(), 3);
    EXPECT_EQ(menu.Items()->Items(1), between);
    EXPECT_TRUE(between->IsLine());
    EXPECT_EQ(second->Parent(), menu.Items());
    EXPECT_EQ(second->GetParentMenu(), &menu);
    EXPECT_THROW(menu.Items()->Add(first), EMenuError);

    menu.Items()->Delete(0);
    EXPECT_EQ(menu.Items()->Count(), 2);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(first->GetParentMenu(), nullptr);
    EXPECT_EQ(menu.Items()->IndexOf(first), -1);
    delete first;

    // A freed item leaves its parent; Clear frees the rest.
    delete between;
    EXPECT_EQ(menu.Items()->Count(), 1);
    // After the deletes, only second is left in the menu. It was created with the menu as owner,
    // so Clear freeing it lowers the component count by exactly one.
    const int owned = menu.ComponentCount();
    menu.Items()->Clear();
    EXPECT_EQ(menu.Items()->Count(), 0);
    EXPECT_EQ(menu.ComponentCount(), owned - 1);
}

TEST(MenuItemTest, ShortCutPacksTheKeyWithItsModifiers)
{
    // The modifier flags are ORed onto the key code, so Ctrl+S is scCtrl | 'S'.
    EXPECT_EQ(ShortCut('S', ssCtrl), scCtrl | 'S');
    EXPECT_EQ(ShortCut(VK_DELETE, ssShift | ssAlt), scShift | scAlt | VK_DELETE);
}

// Settings is a top-level item holding Users and Backup, with Backup on Ctrl+B. All three log
// their clicks and are owned by the form, not by the menu.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Menu = new TMainMenu(Form);
        Settings = NewItem(Form, QStringLiteral("设置"), &Log);
        Menu->Items()->Add(Settings);
        Users = NewItem(Form, QStringLiteral("用户"), &Log);
        Settings->Add(Users);
        Backup = NewItem(Form, QStringLiteral("备份"), &Log);
        Backup->SetShortCut(ShortCut('B', ssCtrl));
        Settings->Add(Backup);
        Form->SetMenu(Menu);
        Form->Show();
    }
    void TearDown() override { delete Form; }

    // The bar is looked up as a QMenuBar inside the form's window, and is nullptr when the form
    // has no menu.
    QMenuBar* Bar() const { return Form->Handle()->findChild<QMenuBar*>(); }
    // The submenu belongs to the bar's "设置" action. The lookup result is used without a check, so
    // it needs the bar to be there.
    QMenu* SettingsMenu() const { return ActionNamed(Bar(), QStringLiteral("设置"))->menu(); }

    TForm* Form = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* Settings = nullptr;
    TMenuItem* Users = nullptr;
    TMenuItem* Backup = nullptr;
    std::vector<std::string> Log;
};

TEST_F(MainMenuTest, TheFormShowsItsMenuAsABarAboveTheClientArea)
{
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->isVisible());
    const int barHeight = Bar()->height();
    EXPECT_GT(barHeight, 0);
    // The bar takes its height from the client area. For example, a 25 px bar leaves a client
    // height of 275.
    EXPECT_EQ(Form->ClientHeight(), 300 - barHeight);
    // A child at the client area's top sits right below the bar.
    auto* child = new TCustomControl(Form);
    child->SetBounds(0, 0, 50, 20);
    child->SetParent(Form);
    // Client y = 0 maps to y = barHeight in the window, so children are never hidden under the
    // bar.
    EXPECT_EQ(child->Handle()->geometry().top(), barHeight);
    ASSERT_NE(SettingsMenu(), nullptr);
    QAction* backup = ActionNamed(SettingsMenu(), QStringLiteral("备份"));
    ASSERT_NE(backup, nullptr);
    // The ShortCut value made from 'B' and ssCtrl must reach the action as Qt's Ctrl+B.
    EXPECT_EQ(backup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
}

TEST_F(MainMenuTest, ChoosingAnItemClicksItAndOpeningASubMenuClicksItsParent)
{
    SettingsMenu()->popup(QPoint(0, 0));
    ChooseItem(SettingsMenu(), QStringLiteral("用户"));
    // Opening the submenu fires the parent item's click first, then the chosen child's, so the log
    // is parent then child.
    EXPECT_EQ(Log, (std::vector<std::string>{"设置", "用户"}));
}

// Hiding, disabling and adding items show in the menu at once, without setting the menu on the
// form again.
TEST_F(MainMenuTest, ChangedItemsShowAtOnce)
{
    Users->SetVisible(false);
    Backup->SetEnabled(false);
    Settings->Add(NewItem(Form, QStringLiteral("还原")));
    EXPECT_EQ(ActionNamed(SettingsMenu(), QStringLiteral("用户")), nullptr);
    EXPECT_FALSE(ActionNamed(SettingsMenu(), QStringLiteral("备份"))->isEnabled());
    EXPECT_NE(ActionNamed(SettingsMenu(), QStringLiteral("还原")), nullptr);
}

TEST_F(MainMenuTest, AFreedMenuLeavesTheFormWithoutABar)
{
    // Freeing the main menu clears Form->Menu(), removes the bar and gives its height back to the
    // client area.
    delete Menu;
    EXPECT_EQ(Form->Menu(), nullptr);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(Form->ClientHeight(), 300);
}

// A control with a popup menu, as the grids have.
class TSurface : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// The grid at (10,10), 200×150, has a popup menu of Copy, a separator and Delete. Only Copy and
// Delete log their clicks.
class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Grid = new TSurface(Form);
        Grid->SetBounds(10, 10, 200, 150);
        Grid->SetParent(Form);
        Popup = new TPopupMenu(Form);
        Copy = NewItem(Form, QStringLiteral("复制"), &Log);
        Popup->Items()->Add(Copy);
        Popup->Items()->Add(NewItem(Form, QStringLiteral("-")));
        Popup->Items()->Add(NewItem(Form, QStringLiteral("删除"), &Log));
        Grid->SetPopupMenu(Popup);
        Form->Show();
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TSurface* Grid = nullptr;
    TPopupMenu* Popup = nullptr;
    TMenuItem* Copy = nullptr;
    std::vector<std::string> Log;
};

TEST_F(PopupMenuTest, RightClickOpensTheControlsMenuAndAChosenItemFiresItsClick)
{
    // The popup's QMenu exists only while the menu is open. It is nullptr before the right click
    // and again after an item is chosen.
    EXPECT_EQ(Popup->Handle(), nullptr);
    RightClickAt(Grid->Handle(), QPoint(20, 30));
    QMenu* menu = Popup->Handle();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Popup->PopupComponent(), Grid);
    // PopupPoint is in screen coordinates: the click point mapped from the grid's client area.
    const TPoint at = Grid->ClientToScreen(Point(20, 30));
    EXPECT_EQ(Popup->PopupPoint(), at);
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    ChooseItem(menu, QStringLiteral("删除"));
    EXPECT_EQ(Log, (std::vector<std::string>{"删除"}));
    EXPECT_EQ(Popup->Handle(), nullptr);
}

// In the first loop, a chosen item's click is logged before the close, and hiding alone logs only
// the close.
TEST_F(PopupMenuTest, TheCloseIsReportedAfterTheChosenItemsClickOrWhenNothingIsChosen)
{
    Popup->OnClose = [this](TObject*) { Log.push_back("close"); };
    for (bool choose : {true, false}) {
        Log.clear();
        Popup->Popup(0, 0);
        ASSERT_NE(Popup->Handle(), nullptr);
        if (choose)
            ChooseItem(Popup->Handle(), QStringLiteral("删除"));
        else
            Popup->Handle()->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(Log, choose ? (std::vector<std::string>{"删除", "close"}) : (std::vector<std::string>{"close"}));
    }
    // A handler may free the menu (and its items), even after a click that ran a modal loop of
    // its own: the close waits for the click to end.
    for (bool choose : {false, true}) {
        Log.clear();
        // On the first pass of this loop, OnClose freed the menu, so a new one is made for the
        // next pass.
        if (Popup == nullptr)
            Popup = new TPopupMenu(Form);
        TMenuItem* modal = NewItem(Form, QStringLiteral("查看"));
        modal->OnClick = [this](TObject*) {
            // Calling processEvents inside the click runs a nested event loop. The entry logged
            // after it shows whether the menu was freed while the click was still running.
            QCoreApplication::processEvents();
            Log.push_back(Popup != nullptr ? "click ends, menu alive" : "click ends, menu freed");
        };
        Popup->Items()->Add(modal);
        Popup->OnClose = [this](TObject*) {
            Log.push_back("close");
            delete Popup;
            Popup = nullptr;
        };
        Popup->Popup(0, 0);
        if (choose)
            ChooseItem(Popup->Handle(), QStringLiteral("查看"));
        else
            Popup->Handle()->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(Log, choose ? (std::vector<std::string>{"click ends, menu alive", "close"})
                              : (std::vector<std::string>{"close"}));
        // OnClose always freed the menu and set Popup to nullptr, whether or not an item was
        // chosen.
        EXPECT_EQ(Popup, nullptr);
    }
}

// OnPopup runs before the menu's actions are built, so Copy's action is already disabled when it
// shows. With the default alignment, the menu's top-left sits at (50,60).
TEST_F(PopupMenuTest, OnPopupAdjustsTheItemsBeforeTheyShow)
{
    Popup->OnPopup = [this](TObject*) { Copy->SetEnabled(false); };
    Popup->Popup(50, 60);
    ASSERT_NE(Popup->Handle(), nullptr);
    EXPECT_FALSE(ActionNamed(Popup->Handle(), QStringLiteral("复制"))->isEnabled());
    EXPECT_EQ(Popup->Handle()->pos(), QPoint(50, 60));
}

TEST_F(PopupMenuTest, TheAlignmentSaysWhichEdgeThePointGives)
{
    // The count says how many half-widths the menu moves left of x. For a menu 120 px wide at x =
    // 400: paLeft gives 400, paCenter gives 340 and paRight gives 280.
    const std::pair<TPopupAlignment, int> cases[] = {
        {TPopupAlignment::paLeft, 0}, {TPopupAlignment::paRight, 2}, {TPopupAlignment::paCenter, 1}};
    for (const auto& [alignment, halves] : cases) {
        Popup->SetAlignment(alignment);
        Popup->Popup(400, 60);
        QMenu* menu = Popup->Handle();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->pos(), QPoint(400 - menu->width() * halves / 2, 60)) << halves;
        menu->close();
    }
}

TEST_F(PopupMenuTest, ACheckMarkChangesOnlyWhenOnClickSaysSo)
{
    Copy->SetChecked(true);
    Popup->Popup(0, 0);
    QAction* copy = ActionNamed(Popup->Handle(), QStringLiteral("复制"));
    EXPECT_TRUE(copy->isChecked());
    // Triggering the action runs Copy's OnClick. The check mark stays set because the handler does
    // not change Checked.
    copy->trigger();
    EXPECT_TRUE(copy->isChecked());
    EXPECT_TRUE(Copy->Checked());
    EXPECT_EQ(Log, (std::vector<std::string>{"复制"}));
}

TEST_F(PopupMenuTest, HoweverTheMenuClosesTheNextClickBesideTheControlFiresThere)
{
    auto* query = new TButton(Form);
    query->SetBounds(220, 10, 70, 24);
    query->SetParent(Form);
    query->OnClick = [this](TObject*) { Log.push_back("query"); };
    const QPoint at(20, 30);
    // Each entry closes the open menu in a different way: Escape, a click outside it, or choosing
    // Copy.
    const std::pair<const char*, std::function<void(QMenu*)>> closes[] = {
        {"Esc", [](QMenu* Menu) { SendKey(Menu, Qt::Key_Escape); }},
        {"outside", [](QMenu* Menu) { ClickAt(Menu, QPoint(-20, -20)); }},
        {"item", [](QMenu* Menu) { ChooseItem(Menu, QStringLiteral("复制")); }},
    };
    for (const auto& [way, close] : closes) {
        // The window system's order: the press, the menu it opens at once, then the release, which
        // goes to the menu holding the mouse.
        SendMouse(Grid->Handle(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        // The context-menu request is sent right after the press, so the menu opens while the
        // right button is still down.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, Grid->Handle()->mapToGlobal(at));
        QApplication::sendEvent(Grid->Handle(), &request);
        QMenu* menu = Popup->Handle();
        ASSERT_NE(menu, nullptr) << way;
        // The release is aimed at the same screen point as the press, mapped into the menu's
        // coordinates, because the menu now holds the mouse.
        SendMouse(menu, QEvent::MouseButtonRelease, menu->mapFromGlobal(Grid->Handle()->mapToGlobal(at)),
                  Qt::RightButton, Qt::NoButton);
        close(menu);
        QCoreApplication::processEvents();
        // No control may keep the mouse captured after the menu closes. Otherwise the following
        // click on the button would not reach its OnClick.
        EXPECT_EQ(GetCapture(), nullptr) << way;
        Log.clear();
        ClickAt(query->Handle(), QPoint(10, 10));
        EXPECT_EQ(Log, std::vector<std::string>{"query"}) << way;
    }
}

TEST_F(PopupMenuTest, AFreedControlIsNoLongerThePopupComponent)
{
    RightClickAt(Grid->Handle(), QPoint(5, 5));
    delete Grid;
    // Freeing the control that opened the menu resets PopupComponent to nullptr.
    EXPECT_EQ(Popup->PopupComponent(), nullptr);
}

}  // namespace
