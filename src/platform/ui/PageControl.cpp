// TPageControl: a QTabBar in the non-client top of a self-painted window whose client area holds
// the pages. The tab bar never changes the page by itself: its presses come here first.
#include "platform/ui/PageControl.h"

#include "platform/ui/WindowHost.h"

#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace {

// The frame between the tab row and the pages, and around the pages.
constexpr int BorderWidth = 2;

}  // namespace

// A new sheet becomes a container for the page's own controls and waits hidden until its page
// control makes it the active page.
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetColor(clBtnFace);
    // Only the active page shows.
    SetVisible(false);
}

// A sheet freed while still in a page control first leaves its list. The control then never keeps
// a freed page, and if this was the active page RemovePage hands activation to a neighbour.
TTabSheet::~TTabSheet()
{
    if (FPageControl != nullptr)
        FPageControl->RemovePage(this);
}

// Joining a page control is only re-parenting. SetParent does the list bookkeeping.
void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// Re-parenting to the current parent returns early, so InsertPage never appends the same sheet
// twice. The old page control drops the sheet before the window moves. The new parent registers it
// only when it is a TPageControl, so any other parent leaves FPageControl null.
void TTabSheet::SetParent(TWinControl* AParent)
{
    if (AParent == Parent())
        return;
    if (FPageControl != nullptr)
        FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
    if (auto* pageControl = dynamic_cast<TPageControl*>(AParent))
        pageControl->InsertPage(this);
}

// FPageControl is set only while the sheet is in FPages (InsertPage sets it, RemovePage and the
// control's destructor clear it), so the search always finds it. The index counts pages whose tab
// is hidden.
int TTabSheet::PageIndex() const
{
    if (FPageControl == nullptr)
        return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Without a page control this does nothing. With one, MovePage clamps the index, so 99 among three
// pages puts the sheet last.
void TTabSheet::SetPageIndex(int Value)
{
    if (FPageControl != nullptr)
        FPageControl->MovePage(this, Value);
}

// Hiding or showing a tab shifts the tab index of every later page, so the whole row is rebuilt.
// The sheet keeps its page index and, if it is active, stays active.
void TTabSheet::SetTabVisible(bool Value)
{
    if (Value == FTabVisible)
        return;
    FTabVisible = Value;
    if (FPageControl != nullptr)
        FPageControl->UpdateTabs();
}

// Counts only the tab-visible pages before this one. For pages A (tab hidden), B and C, C's tab
// index is 1 while its page index is 2. A sheet without a tab has none (-1).
int TTabSheet::TabIndex() const
{
    if (FPageControl == nullptr || !FTabVisible)
        return -1;
    int index = 0;
    for (const TTabSheet* page : FPageControl->FPages) {
        if (page == this)
            return index;
        index += page->FTabVisible ? 1 : 0;
    }
    return -1;
}

// The base handling runs first, then the sheet reacts. A caption change rebuilds the tab row, and
// a showing change raises OnShow or OnHide according to the new Showing().
void TTabSheet::Dispatch(TMessage& Message)
{
    TWinControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        if (FPageControl != nullptr)
            FPageControl->UpdateTabs();
        break;
    case CM_SHOWINGCHANGED:
        if (Showing() && OnShow)
            OnShow(this);
        else if (!Showing() && OnHide)
            OnHide(this);
        break;
    default: break;
    }
}

// Takes the tab bar's presses: a press on another tab asks the page control to change pages.
class TPageControl::TTabBarFilter : public QObject {
public:
    // Holds the page control by reference. The filter is owned by that control and installed only
    // on its tab bar.
    explicit TTabBarFilter(TPageControl& Owner) : FOwner(Owner) {}

protected:
    // Every press, double click, release and wheel event is consumed, so QTabBar never switches
    // tabs on its own. Only a left press on a tab acts: focus goes to the page control first, then
    // the page changes through ChangeActivePageByUser, where OnChanging may still veto.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(Event);
            // tabAt gives -1 for a point off every tab, which the check below filters out along
            // with other buttons.
            const int tab = static_cast<QTabBar*>(Watched)->tabAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && tab >= 0)
                CallGuarded(&FOwner, [this, tab] {
                    if (FOwner.CanFocus() && !FOwner.Focused())
                        FOwner.SetFocus();
                    if (TTabSheet* page = FOwner.PageOfTab(tab); page != FOwner.ActivePage())
                        FOwner.ChangeActivePageByUser(page);
                });
            // This returns true even for a right press or a press beside the tabs, so the bar sees
            // no press at all.
            return true;
        }
        case QEvent::MouseButtonRelease:
        // Wheel events are swallowed so that scrolling over the tab row cannot cycle the pages
        // past OnChanging.
        case QEvent::Wheel: return true;
        default: return false;
        }
    }

private:
    TPageControl& FOwner;
};

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    SetControlStyle(ControlStyle() | csNeedsBorderPaint);
    SetColor(clBtnFace);
    // The control is a tab stop so the arrow keys reach KeyDown once it holds the focus.
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // The pages go with the children; they need not leave one by one.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

QWidget* TPageControl::CreateWindowHandle(const TCreateParams& Params)
{
    QWidget* widget = TWinControl::CreateWindowHandle(Params);
    // The tabs are measured below, before the window layer gives the window its font.
    widget->setFont(Font()->Handle());
    // The bar is a child of the window, so it goes when the window goes. FTabBar must be set
    // before UpdateTabs, which does nothing while it is null.
    FTabBar = new QTabBar(widget);
    // Keyboard focus stays on the page control itself, whose KeyDown steps through the tabs.
    FTabBar->setFocusPolicy(Qt::NoFocus);
    // The bar's own base line is not drawn: PaintBorder draws the frame under the row.
    FTabBar->setDrawBase(false);
    // Tabs are as wide as their captions, as on the platform, not spread over the row.
    FTabBar->setExpanding(false);
    // The row keeps the height of one tab even while there are none.
    FTabBar->addTab(QStringLiteral("0"));
    // An empty QTabBar's size hint carries no tab height, so one sample tab is measured and then
    // removed. This leaves the bar empty for UpdateTabs to fill.
    FTabHeight = FTabBar->sizeHint().height();
    FTabBar->removeTab(0);
    FTabBarFilter = std::make_unique<TTabBarFilter>(*this);
    FTabBar->installEventFilter(FTabBarFilter.get());
    // Pages inserted before the window existed get their tabs only here, since UpdateTabs returns
    // early without a bar.
    UpdateTabs();
    return widget;
}

void TPageControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // The client area is known now: below the tabs, inside the border.
    Realign();
}

// New pages go to the end of the list, and the first page added becomes active. Realign gives the
// page the full client area at once through the AlignControls override.
void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    Page->FPageControl = this;
    UpdateTabs();
    Realign();
    if (FActivePage == nullptr)
        SetActivePage(Page);
}

// The replacement is chosen while the page is still in the list, because FindNextPage steps from
// its index. Hidden tabs are not skipped, so any neighbour can take over. Removing active page 2
// of [0, 1, 2] wraps forward to page 0. With a single page, FindNextPage returns the page itself,
// so no page stays active.
void TPageControl::RemovePage(TTabSheet* Page)
{
    TTabSheet* next = FActivePage == Page ? FindNextPage(Page, true, false) : FActivePage;
    if (FActivePage == Page)
        SetActivePage(next != Page ? next : nullptr);
    // The erase comes after SetActivePage, which accepts only sheets whose FPageControl is still
    // this control.
    FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
    Page->FPageControl = nullptr;
    UpdateTabs();
}

// The index is clamped against the list without the page: with four pages, 10 moves it to position
// 3. The active page stays the same, and UpdateTabs rebuilds the row in the new order.
void TPageControl::MovePage(TTabSheet* Page, int Index)
{
    FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
    const int at = std::clamp(Index, 0, static_cast<int>(FPages.size()));
    FPages.insert(FPages.begin() + at, Page);
    UpdateTabs();
}

// A sheet of another control is ignored, and nullptr leaves no page active. This path raises
// neither OnChanging nor OnChange; only ChangeActivePageByUser does.
void TPageControl::SetActivePage(TTabSheet* Page)
{
    if (Page == FActivePage || (Page != nullptr && Page->FPageControl != this))
        return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    // The new page shows before the old one hides, so each sees its own OnShow and OnHide.
    if (Page != nullptr) {
        // All pages share the same bounds, so the active one is raised above its siblings.
        Page->BringToFront();
        Page->SetVisible(true);
    }
    if (old != nullptr)
        old->SetVisible(false);
    if (FTabBar) {
        // Blocking signals keeps this selection made in code from emitting the bar's
        // currentChanged.
        const QSignalBlocker quiet(FTabBar);
        FTabBar->setCurrentIndex(TabIndex());
    }
}

void TPageControl::SetActivePageIndex(int Value)
{
    // Takes a page index, counting pages without a tab. An index out of range deactivates every
    // page instead of being clamped.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<std::size_t>(Value)] : nullptr);
}

void TPageControl::SetTabIndex(int Value)
{
    // Takes a tab index. An index that no tab has leaves the active page as it is, unlike
    // SetActivePageIndex.
    if (TTabSheet* page = PageOfTab(Value))
        SetActivePage(page);
}

// Maps a tab index back to its sheet by asking each page for its own tab index. Returns nullptr
// when none matches.
TTabSheet* TPageControl::PageOfTab(int TabIndex) const
{
    for (TTabSheet* page : FPages)
        if (page->TabIndex() == TabIndex)
            return page;
    return nullptr;
}

// Steps cyclically from Current and wraps at both ends. With no current page, forward starts at
// the first page and backward at the last. It can return Current itself when no other page
// qualifies. For example, with 4 pages and Current at index 3, forward tries index 0 first.
TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const
{
    if (FPages.empty())
        return nullptr;
    const int count = PageCount();
    int start = Current != nullptr ? Current->PageIndex() : -1;
    if (start < 0 || start >= count)
        start = GoForward ? count - 1 : 0;
    int i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[static_cast<std::size_t>(i)];
        if (!CheckTabVisible || page->TabVisible())
            return page;
    } while (i != start);
    return nullptr;
}

// Wraps around, unlike the arrow keys, and considers only pages that show a tab. Nothing happens
// when the active page is the only candidate.
void TPageControl::SelectNextPage(bool GoForward)
{
    TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
    if (page != nullptr && page != FActivePage)
        ChangeActivePageByUser(page);
}

// OnChanging may veto, and OnChange fires after the switch. Callers pass only a page other than
// the active one, so each OnChange marks a real change.
void TPageControl::ChangeActivePageByUser(TTabSheet* Page)
{
    if (!CanChange())
        return;
    SetActivePage(Page);
    Change();
}

bool TPageControl::CanChange()
{
    // Starts as allowed; an OnChanging handler vetoes by setting it to false.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

// Rebuilds the row from scratch with signals blocked, so the removals and additions emit no
// currentChanged. Before the window exists this does nothing, and CreateWindowHandle runs it
// later.
void TPageControl::UpdateTabs()
{
    if (!FTabBar)
        return;
    const QSignalBlocker quiet(FTabBar);
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    for (TTabSheet* page : FPages)
        if (page->TabVisible())
            FTabBar->addTab(page->Caption());
    FTabBar->setCurrentIndex(TabIndex());
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Every page gets the whole client rect, including pages that are hidden, before the base
    // aligns any other children.
    for (TTabSheet* page : FPages)
        page->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    TWinControl::AlignControls(AControl, Rect);
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base runs first, so an OnKeyDown handler that clears Key stops the step.
    TWinControl::KeyDown(Key, Shift);
    if (Key != VK_LEFT && Key != VK_RIGHT)
        return;
    // The arrows step to the neighbouring tab and stop at the ends of the row; only Ctrl+Tab wraps.
    const bool forward = Key == VK_RIGHT;
    // A zero key tells DoKeyDown the press was handled.
    Key = 0;
    TTabSheet* page = FindNextPage(FActivePage, forward, true);
    // FindNextPage wraps, so a wrapped result is rejected by comparing page indices. On the last
    // page, Right yields the first page, whose index is lower, so nothing happens.
    if (page != nullptr && page != FActivePage &&
        (FActivePage == nullptr || (page->PageIndex() > FActivePage->PageIndex()) == forward))
        ChangeActivePageByUser(page);
}

void TPageControl::PaintBorder(HDC DC)
{
    TCanvas canvas;
    canvas.BeginPaint(DC);
    // The whole window, the tab row included, is first filled with the face colour, and then the
    // raised edge is drawn from the bottom of the tab row. The BorderWidth inset in WM_NCCALCSIZE
    // leaves room for it.
    const TRect window = Rect(0, 0, Width(), Height());
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(window);
    TRect frame = Rect(0, FTabHeight, Width(), Height());
    canvas.DrawEdge(frame, EDGE_RAISED, BF_RECT);
    canvas.EndPaint();
}

void TPageControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        // The rect handed in is shrunk in place into the client area. The tab bar spans its full
        // width at the top. For an area of 289 by 193 and a tab height of 21, the client becomes
        // 285 by 168.
        auto& area = *reinterpret_cast<TRect*>(Message.LParam);
        if (FTabBar)
            FTabBar->setGeometry(area.Left, area.Top, area.Width(), FTabHeight);
        area.Top += FTabHeight;
        area.Inflate(-BorderWidth, -BorderWidth);
        return;
    }
    case WM_NCPAINT: PaintBorder(reinterpret_cast<HDC>(Message.WParam)); return;
    // Asking for the arrows keeps dialog navigation from taking Left and Right, which KeyDown uses
    // to change tabs.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    default: TWinControl::Dispatch(Message); return;
    }
}
