// Menu items and menus, shown through Qt's menus and menu bar.
#include "platform/ui/Menus.h"

#include "platform/ui/QueuedCall.h"
#include "platform/ui/WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the Qt key sequence for a shortcut: the low byte is a virtual key mapped by
// QtKeyFromVirtualKey, and scShift, scCtrl and scAlt become Qt modifiers. scNone yields an empty
// sequence, so the action shows no shortcut at all.
QKeySequence QtShortCut(TShortCut Value)
{
    if (Value == scNone)
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (Value & scShift)
        modifiers |= Qt::ShiftModifier;
    if (Value & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (Value & scAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(QtKeyFromVirtualKey(Value & 0xFF))));
}

// Shows a control's popup menu where the right click happened.
void OpenPopupMenu(TPopupMenu* Menu, TControl* Control, TPoint ScreenPos)
{
    // The popup component is set before Popup runs, so an OnPopup handler can already read which
    // control was clicked.
    Menu->SetPopupComponent(Control);
    Menu->Popup(ScreenPos.X, ScreenPos.Y);
}

}  // namespace

// Packs a key and shift state into one TShortCut: only the key's low byte is kept, and mouse
// buttons in Shift are dropped. For example, Ctrl plus key 0x41 gives 0x41 | scCtrl.
TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    TShortCut result = Key & 0xFF;
    if (Shift.Contains(ssShift))
        result |= scShift;
    if (Shift.Contains(ssCtrl))
        result |= scCtrl;
    if (Shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Detaching from the parent first keeps the parent's list from holding a pointer to this dying
    // item.
    if (FParent != nullptr)
        FParent->Remove(this);
    // Each delete shrinks FItems, because the child's destructor removes itself from this item
    // through Remove.
    while (!FItems.empty())
        delete FItems.back();
}

// Each setter returns early on an equal value, so only a real change makes the owning menu
// rebuild.
void TMenuItem::SetCaption(const String& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed();
}

void TMenuItem::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    Changed();
}

void TMenuItem::SetHint(const String& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    Changed();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto found = std::find(FItems.begin(), FItems.end(), Item);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Index may equal Count, which appends. An item that already has a parent is refused, and an
// inserted item is afterwards freed with its parent.
void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (Item->FParent != nullptr)
        throw EMenuError(QStringLiteral("菜单被插入两次"));
    if (Index < 0 || Index > Count())
        throw EMenuError(QStringLiteral("菜单索引超出范围"));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Changed();
}

// Delete only detaches: the item is not freed, and the caller owns it from then on.
void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EMenuError(QStringLiteral("菜单索引超出范围"));
    TMenuItem* item = FItems[static_cast<std::size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const int index = IndexOf(Item);
    if (index < 0)
        throw EMenuError(QStringLiteral("子菜单不在菜单中"));
    Delete(index);
}

// Unlike Delete, Clear frees the children.
void TMenuItem::Clear()
{
    while (!FItems.empty())
        delete FItems.back();
}

// Only the root item has FMenu, set by TMenu's constructor, so a subtree that is not attached
// under a menu yields null.
TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* root = this;
    while (root->FParent != nullptr)
        root = root->FParent;
    return root->FMenu;
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

// A change anywhere in the tree reaches the menu, which then rebuilds what it shows.
void TMenuItem::Changed()
{
    if (TMenu* menu = GetParentMenu())
        menu->MenuChanged();
}

// The menu owns its invisible root item, which has no owner component, and the root points back to
// this menu.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    // The items go without telling a menu that is going too.
    FItems->FMenu = nullptr;
}

// Recursively makes one QAction for each visible child, parented to Holder, so deleting Holder
// frees every action and submenu. A hidden item is skipped together with all of its subitems, and
// a line becomes a separator.
void TMenu::BuildActions(QWidget* Target, QWidget* Holder, const TMenuItem* Item)
{
    for (TMenuItem* child : Item->FItems) {
        if (!child->Visible())
            continue;
        auto* action = new QAction(Holder);
        if (child->IsLine()) {
            action->setSeparator(true);
            Target->addAction(action);
            continue;
        }
        action->setText(child->Caption());
        action->setEnabled(child->Enabled());
        // Only a checked item is made checkable, so an unchecked item shows no check box.
        action->setCheckable(child->Checked());
        action->setChecked(child->Checked());
        action->setStatusTip(child->Hint());
        action->setShortcut(QtShortCut(child->ShortCut()));
        if (child->Count() > 0) {
            auto* sub = new QMenu(Holder);
            BuildActions(sub, Holder, child);
            // Opening a submenu runs its item's click, so the handler runs before the subitems
            // show.
            QObject::connect(sub, &QMenu::aboutToShow, [this, child] { RunItemClick(child); });
            action->setMenu(sub);
        } else {
            // The platform never toggles a check mark itself: OnClick decides.
            QObject::connect(action, &QAction::triggered, [this, child, action] {
                // Qt has already toggled the check state on trigger; resetting it to the item's
                // value undoes that.
                action->setChecked(child->Checked());
                RunItemClick(child);
            });
        }
        Target->addAction(action);
    }
}

// An exception from OnClick goes to the application's handler instead of propagating out through
// Qt's signal.
void TMenu::RunItemClick(TMenuItem* Item) { CallGuarded(Item, [Item] { Item->Click(); }); }

TMainMenu::~TMainMenu() { delete FHolder; }

void TMainMenu::FillMenuBar(QMenuBar* Bar)
{
    FBar = Bar;
    MenuChanged();
}

void TMainMenu::MenuChanged()
{
    // A handler may change the items while one of the old actions is still running it.
    if (FHolder)
        FHolder->deleteLater();
    if (!FBar)
        return;
    // Clearing removes the old actions from the bar at once; the old holder frees them later.
    FBar->clear();
    // The new holder has no Qt parent: this menu owns it and deletes it in its destructor.
    FHolder = new QWidget;
    BuildActions(FBar, FHolder, Items());
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner)
{
    // The first popup menu installs the handler that controls use for right-click popups; a
    // handler that is already set stays.
    if (!TControl::PopupMenuHandler)
        TControl::PopupMenuHandler = OpenPopupMenu;
}

TPopupMenu::~TPopupMenu()
{
    if (FMenu)
        FMenu->deleteLater();
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    if (Value == FPopupComponent)
        return;
    if (FPopupComponent != nullptr)
        FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    // The free notification lets Notification clear FPopupComponent when that component is
    // destroyed.
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs before the actions are built, so its handler can change the items shown. The
    // QMenu is its own holder, so its actions go with it.
    FPopupPoint = Point(X, Y);
    if (OnPopup)
        OnPopup(this);
    if (FMenu)
        FMenu->deleteLater();
    FMenu = new QMenu;
    BuildActions(FMenu, FMenu, Items());
    // The menu hides before the chosen action triggers: the close is reported once that ran.
    // A menu replaced by a newer popup meanwhile reports nothing.
    QObject::connect(FMenu, &QMenu::aboutToHide, [this, alive = std::weak_ptr<int>(FAliveToken), hiding = FMenu.data()] {
        QueueCall([this, alive, hiding] {
            // The weak token drops the check if this popup was destroyed before the queued call
            // ran.
            if (alive.expired() || hiding != FMenu.data())
                return;
            // A click handler still running, such as one showing a modal box, delays the close
            // report until RunItemClick ends.
            if (FRunningClicks > 0)
                FCloseWaiting = true;
            else
                ReportClose();
        });
    });
    // The menu holds the mouse while it shows: the release of the press that opened it goes to
    // the menu, so the control that took the capture on that press would keep it past the close.
    CancelMouseCapture();
    // The popup is aligned to its own width. For example, with a width of 120 and X of 300,
    // paRight gives a left of 180, paCenter 240, and otherwise 300.
    const int width = FMenu->sizeHint().width();
    const int left = FAlignment == TPopupAlignment::paRight    ? X - width
                     : FAlignment == TPopupAlignment::paCenter ? X - width / 2
                                                               : X;
    FMenu->popup(QPoint(left, Y));
}

void TPopupMenu::RunItemClick(TMenuItem* Item)
{
    const std::weak_ptr<int> alive = FAliveToken;
    ++FRunningClicks;
    TMenu::RunItemClick(Item);
    // If the handler destroyed this popup, no member may be touched.
    if (alive.expired())
        return;
    if (--FRunningClicks == 0 && FCloseWaiting) {
        FCloseWaiting = false;
        ReportClose();
    }
}

void TPopupMenu::ReportClose()
{
    if (!OnClose)
        return;
    // A copy of the handler is called, so one that reassigns or clears OnClose does not destroy
    // the function that is running.
    const TNotifyEvent handler = OnClose;
    CallGuarded(this, [&] { handler(this); });
}

// Yields a menu only while it is shown: null before the first popup and after the menu closes.
QMenu* TPopupMenu::Handle() const { return FMenu && FMenu->isVisible() ? FMenu.data() : nullptr; }
