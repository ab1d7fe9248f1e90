// TWinControl: the window, its children, focus, keys and the layout of the client area.
//
// Sections:
//   the window           handle creation and destruction, create params, font, bounds, showing
//   children             inserting, removing and finding child controls
//   focus and tab order
//   client area          border, client rect, invalidation, bounds, scrolling, scroll bars
//   timers, caret and translucency
//   alignment            aligned and anchored children
//   messages             routing of mouse messages, WndProc, the message dispatch
//   keys and focus events
//   painting             the window, then its windowless children
#include "platform/ui/Controls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WindowHost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

// ---- the window

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // The steps run in this order: leave the parent, destroy this window together with its
    // children's windows, then free the children.
    Destroying();
    // Leaves the parent while still a windowed control: ~TControl sees only a TControl and could
    // not take it out of the parent's tab order, where a dialog key would find it freed.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    DestroyHandle();
    // A control frees the controls it parents.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        // RemoveControl clears the child's FParent, so the child's own destructor does not try to
        // leave this control again.
        RemoveControl(child);
        delete child;
    }
}

// The window is made on first request, along with any parent windows it needs.
HWND TWinControl::Handle()
{
    if (!FHost)
        CreateHandle();
    return FHost->Widget();
}

void TWinControl::CreateHandle()
{
    if (FHost)
        return;
    if (FParent != nullptr) {
        FParent->HandleNeeded();
        // A parent made now makes its children's windows, this one's among them.
        if (FHost)
            return;
    }
    FControlState.Include(csCreating);
    CreateWnd();
    FControlState.Exclude(csCreating);
    // Windowed children are made after this window, because their CreateWindowHandle uses this
    // window as their parent.
    for (TControl* child : FControls)
        if (auto* window = dynamic_cast<TWinControl*>(child))
            window->CreateHandle();
    // A new window takes the current showing state. UpdateShowing creates windows before it sets
    // FShowing, so a window made there starts hidden and is shown afterwards.
    FHost->Widget()->setVisible(FShowing);
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    QWidget* widget = CreateWindowHandle(params);
    // The host must exist before the calls below, which all reach the window through FHost.
    FHost = std::make_unique<TWindowHost>(*this, widget, params);
    widget->setEnabled(FEnabled);
    ApplyFontAndColor();
    // Bounds are applied before the layout update, and the parent's client area is read from its
    // host, so the parent's window must already exist.
    ApplyBoundsToHandle();
    FHost->UpdateLayout();
}

void TWinControl::DestroyWnd()
{
    FHost.reset();
}

// Child windows go before their parent's. csDestroyingHandle stays set for the whole teardown.
void TWinControl::DestroyHandle()
{
    if (!FHost)
        return;
    FControlState.Include(csDestroyingHandle);
    for (TControl* child : FControls)
        if (auto* window = dynamic_cast<TWinControl*>(child))
            window->DestroyHandle();
    DestroyWnd();
    FControlState.Exclude(csDestroyingHandle);
}

// A control without a window only records the change; the next CreateHandle picks up the new
// create params.
void TWinControl::RecreateWnd()
{
    if (!FHost)
        return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent;
    Params.WindowClassStyle = CS_DBLCLKS;
    // Only a parented control is a child window. An unparented one becomes a top-level window or a
    // popup in CreateWindowHandle.
    if (FParent != nullptr)
        Params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    if (!FEnabled)
        Params.Style |= WS_DISABLED;
    // A single border is sunken client edge with Ctl3D, and a flat frame without it. The
    // WM_NCPAINT handling draws either.
    if (FBorderStyle == TBorderStyle::bsSingle) {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

QWidget* TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // Asking for the parent's Handle makes the parent's window if it is missing.
    QWidget* owner = Params.WndParent != nullptr ? Params.WndParent->Handle() : nullptr;
    if (Params.Style & WS_POPUP) {
        // A popup never takes the focus or activation from the window that shows it.
        Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint;
        if (Params.ExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        auto* widget = new QWidget(owner, flags);
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
        widget->setAttribute(Qt::WA_X11DoNotAcceptFocus);
        return widget;
    }
    if (Params.Style & WS_CHILD)
        return new QWidget(owner);
    // Neither a popup nor a child: a top-level window without an owner.
    return new QWidget(nullptr, Qt::Window);
}

void TWinControl::ApplyFontAndColor()
{
    // The font reaches the window and, through Qt's propagation, the parts it is built of (a page
    // control's tabs). A wrapped Qt control also shows its text in the font's colour; a window
    // painted here takes both from its canvas.
    QWidget* widget = FHost->Widget();
    widget->setFont(FFont->Handle());
    // A window painted here keeps the style's palette, because its canvas sets the colours when
    // painting.
    if (FHost->SelfPainted())
        return;
    QPalette palette = widget->palette();
    const QColor text = ToQColor(FFont->Color());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    // Color fills the field of an edit-like control; button faces and the backgrounds of static
    // controls stay the style's, as themed controls keep theirs on the platform.
    if (widget->backgroundRole() == QPalette::Base)
        palette.setColor(QPalette::Base, ToQColor(FColor));
    widget->setPalette(palette);
}

void TWinControl::ApplyBoundsToHandle()
{
    QWidget* widget = FHost->Widget();
    std::int64_t left = FLeft;
    std::int64_t top = FTop;
    // FLeft and FTop are relative to the parent's client area, while the widget is placed in the
    // parent's whole window. A child at (0, 0) under a parent whose client area starts at (2, 23)
    // goes to (2, 23).
    if (!widget->isWindow() && FParent != nullptr && FParent->FHost) {
        const TRect parentClient = FParent->FHost->ClientArea();
        left += parentClient.Left;
        top += parentClient.Top;
    }
    // Minimum and maximum at the size tell the window manager the user cannot resize it.
    if (widget->isWindow() && !(FHost->Style() & WS_THICKFRAME))
        widget->setFixedSize(HeldWindowExtent(FWidth), HeldWindowExtent(FHeight));
    // The window gets the nearest bounds it can hold.
    widget->setGeometry(HeldWindowExtent(left), HeldWindowExtent(top), HeldWindowExtent(FWidth),
                        HeldWindowExtent(FHeight));
}

void TWinControl::UpdateShowing()
{
    // A control shows only when it is visible and its parent shows. The change is passed down to
    // every windowed child below.
    const bool showing = FVisible && (FParent == nullptr || FParent->FShowing);
    if (showing == FShowing)
        return;
    if (showing)
        HandleNeeded();
    FShowing = showing;
    if (FHost) {
        FHost->Widget()->setVisible(showing);
        if (showing)
            JoinModalWindow();
    }
    // The showing change is announced after the window's visibility has changed, so handlers such
    // as a sheet's OnShow read the new Showing().
    Perform(CM_SHOWINGCHANGED);
    for (TControl* child : FControls)
        if (auto* window = dynamic_cast<TWinControl*>(child))
            window->UpdateShowing();
}

// A popup of no owner shown while a modal window is up belongs to that window: on the platform
// it is not among the windows the modal one disabled, so the mouse reaches it. Qt blocks every
// window the modal one does not own.
void TWinControl::JoinModalWindow()
{
    QWidget* widget = FHost->Widget();
    // Only popups without a parent widget join. If no modal window is up, the transient parent is
    // cleared.
    if (!(FHost->Style() & WS_POPUP) || widget->parentWidget() != nullptr)
        return;
    if (QWindow* window = widget->windowHandle())
        window->setTransientParent(QGuiApplication::modalWindow());
}

// ---- children

void TWinControl::InsertControl(TControl* AControl)
{
    AControl->FParent = this;
    FControls.push_back(AControl);
    if (auto* window = dynamic_cast<TWinControl*>(AControl)) {
        // Every windowed child joins the tab order at its end.
        FTabList.push_back(window);
        // Without a window of its own, this control makes the child's window later in its
        // CreateHandle loop.
        if (FHost)
            window->CreateHandle();
        window->UpdateShowing();
    }
    // The new child is told its parent changed, so any font, colour and hint it takes from the
    // parent are taken from this one.
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    // Only an aligned child changes the layout of its siblings.
    if (AControl->FAlign != TAlign::alNone)
        Realign();
    AControl->Invalidate();
}

void TWinControl::RemoveControl(TControl* AControl)
{
    if (GetCaptureControl() == AControl)
        SetCaptureControl(nullptr);
    // Invalidated while still parented, so the area it covered is repainted.
    AControl->Invalidate();
    if (auto* window = dynamic_cast<TWinControl*>(AControl)) {
        // Focus leaves the child and its window is destroyed before it drops out of the lists.
        if (TCustomForm* form = GetParentForm(this))
            form->DefocusControl(window, true);
        window->DestroyHandle();
        window->FShowing = false;
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), window), FTabList.end());
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    // No realignment while this control is being destroyed.
    if (AControl->FAlign != TAlign::alNone && !ComponentState().Contains(TComponentStateFlag::csDestroying))
        Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    // True for this control itself and for any descendant, at any depth.
    while (Control != nullptr && Control != this)
        Control = Control->Parent();
    return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const
{
    // Searched from the last child back, which is the topmost, because PaintControls paints
    // children in list order. Pos is in client coordinates.
    for (auto child = FControls.rbegin(); child != FControls.rend(); ++child) {
        TControl* control = *child;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(control) != nullptr)
            continue;
        if (control->Visible() && (AllowDisabled || control->Enabled()) && PtInRect(control->BoundsRect(), Pos))
            return control;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message)
{
    // A copy is walked, so a handler may add or remove children. The first non-zero result stops
    // the broadcast.
    for (TControl* child : std::vector<TControl*>(FControls)) {
        child->WndProc(Message);
        if (Message.Result != 0)
            return;
    }
}

// ---- focus and tab order

void TWinControl::SetTabStop(bool Value)
{
    if (Value == FTabStop)
        return;
    FTabStop = Value;
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    // The position in the parent's tab list, or -1 without a parent.
    if (FParent == nullptr)
        return -1;
    const auto& list = FParent->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (FParent == nullptr)
        return;
    auto& list = FParent->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index is clamped against the list without this control: 10 among three siblings puts it
    // last.
    const auto index = static_cast<std::size_t>(std::clamp(Value, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    // Depth first: each child is followed by all of its own descendants.
    for (TWinControl* child : FTabList) {
        List.push_back(child);
        child->GetTabOrderList(List);
    }
}

// Walks the flattened tab list cyclically and never returns CurControl. If CurControl is not in
// the list, going forward starts at the first entry and going backward at the last. CheckParent
// limits the result to direct children.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const auto count = list.size();
    auto found = std::find(list.begin(), list.end(), CurControl);
    std::size_t start = found != list.end() ? static_cast<std::size_t>(found - list.begin()) : (GoForward ? count - 1 : 0);
    std::size_t i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[i];
        if (candidate != CurControl && candidate->CanFocus() && (!CheckTabStop || candidate->TabStop()) &&
            (!CheckParent || candidate->Parent() == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // Without the tab-stop check the search stays among direct children.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

bool TWinControl::CanFocus() const
{
    // Every control from this one up to, but not including, the form must be visible and enabled.
    // The form itself is checked afterwards. With no form, the whole chain up to the top is
    // checked.
    const TCustomForm* form = GetParentForm(this);
    const TControl* control = this;
    for (; control != nullptr && control != form; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return form == nullptr || (form->Visible() && form->Enabled());
}

// True only when this control's own widget has the Qt focus. A control without a window is never
// focused.
bool TWinControl::Focused() const { return FHost && FHost->Widget()->hasFocus(); }

void TWinControl::SetFocus()
{
    // Inside a form the focus goes through the form, which keeps its focused control in step.
    // Without a form, the Qt window is focused directly and made first if needed.
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    Handle()->setFocus(Qt::OtherFocusReason);
}

// ---- client area

void TWinControl::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // The border is part of the create params, so only a new window shows it.
    RecreateWnd();
}

void TWinControl::SetCtl3D(bool Value)
{
    if (Value == FCtl3D)
        return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED);
    RecreateWnd();
}

TRect TWinControl::ClientRect() const
{
    // The client area's origin is 0, 0; only its size comes from the host. Before the window
    // exists, TControl's own rect is used.
    if (!FHost)
        return TControl::ClientRect();
    const TRect area = FHost->ClientArea();
    return Rect(0, 0, area.Width(), area.Height());
}

TPoint TWinControl::ClientOrigin() const
{
    if (!FHost)
        return TControl::ClientOrigin();
    const TRect area = FHost->ClientArea();
    // The screen position of the client area's top-left corner, border and tab row excluded.
    return FromQPoint(FHost->Widget()->mapToGlobal(QPoint(area.Left, area.Top)));
}

void TWinControl::Invalidate()
{
    if (FHost)
        FHost->Widget()->update();
}

void TWinControl::InvalidateRect(const TRect* Rect)
{
    if (!FHost)
        return;
    // A null rect repaints the whole client area, while Invalidate also repaints the non-client
    // part. A given rect is in client coordinates and is shifted into the window's.
    if (Rect == nullptr) {
        FHost->Widget()->update(ToQRect(FHost->ClientArea()));
        return;
    }
    TRect area = *Rect;
    area.Offset(FHost->ClientArea().Left, FHost->ClientArea().Top);
    FHost->Widget()->update(ToQRect(area));
}

void TWinControl::Update()
{
    // Paints what is marked for painting in the window now, as the platform's UpdateWindow does.
    if (FHost)
        QCoreApplication::sendPostedEvents(FHost->Widget()->window(), QEvent::UpdateRequest);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Equal bounds return at once. A pure move skips the layout update and WM_SIZE, but still
    // requests alignment.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHost) {
        ApplyBoundsToHandle();
        if (sized)
            FHost->UpdateLayout();
    }
    if (sized)
        HandleSize();
    RequestAlign();
}

void TWinControl::HandleSize()
{
    const TRect client = ClientRect();
    // WM_SIZE carries the client size, not the outer size. Its handling realigns the children.
    Perform(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    ScrollWindowEx(DeltaX, DeltaY, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
}

void TWinControl::ScrollWindowEx(int DX, int DY, const TRect* Scroll, const TRect* Clip, unsigned Flags)
{
    const TRect client = ClientRect();
    // The scrolled area is the client rect, cut by the scroll rect and then by the clip rect.
    TRect area = Scroll != nullptr ? Scroll->Intersected(client) : client;
    if (Clip != nullptr)
        area = area.Intersected(*Clip);
    if (Flags & SW_SCROLLCHILDREN) {
        // With a scroll rect given, only children that overlap it move. Without one, every child
        // moves by the offset.
        for (TControl* child : FControls)
            if (Scroll == nullptr || !child->BoundsRect().Intersected(*Scroll).IsEmpty())
                child->SetBounds(child->Left() + DX, child->Top() + DY, child->Width(), child->Height());
    }
    // Children move even without a window. Only the pixel scroll needs one.
    if (!FHost || area.IsEmpty())
        return;
    area.Offset(FHost->ClientArea().Left, FHost->ClientArea().Top);
    FHost->Widget()->scroll(DX, DY, ToQRect(area));
}

int TWinControl::SetScrollInfo(int Bar, const TScrollInfo& Info, bool)
{
    // Setting scroll info creates the window and, through the host, the bar.
    return Handle() != nullptr ? FHost->ScrollBar(Bar).SetInfo(Info) : 0;
}

bool TWinControl::GetScrollInfo(int Bar, TScrollInfo& Info) const
{
    // False when there is no window or the bar was never made.
    const TWindowScrollBar* bar = FHost ? FHost->FindScrollBar(Bar) : nullptr;
    if (bar == nullptr)
        return false;
    bar->GetInfo(Info);
    return true;
}

bool TWinControl::ScrollBarShown(int Bar) const
{
    const TWindowScrollBar* bar = FHost ? FHost->FindScrollBar(Bar) : nullptr;
    return bar != nullptr && bar->Shown();
}

void TWinControl::ShowScrollBar(int Bar, bool Show)
{
    // The bars are forced into view or back to their own decision. SB_BOTH applies to both.
    HandleNeeded();
    if (Bar == SB_BOTH || Bar == SB_HORZ)
        FHost->ScrollBar(SB_HORZ).SetForcedShown(Show);
    if (Bar == SB_BOTH || Bar == SB_VERT)
        FHost->ScrollBar(SB_VERT).SetForcedShown(Show);
}

// ---- timers, caret and translucency

void TWinControl::SetTimer(WPARAM Id, unsigned Interval)
{
    // A timer needs a window, so one is made. KillTimer without a window does nothing.
    HandleNeeded();
    FHost->SetTimer(Id, Interval);
}

void TWinControl::KillTimer(WPARAM Id)
{
    if (FHost)
        FHost->KillTimer(Id);
}

void TWinControl::CreateCaret(int Width, int Height)
{
    HandleNeeded();
    FHost->CreateCaret(Width, Height);
}

void TWinControl::DestroyCaret()
{
    if (FHost)
        FHost->DestroyCaret();
}

void TWinControl::ShowCaret()
{
    if (FHost)
        FHost->ShowCaret(true);
}

void TWinControl::HideCaret()
{
    if (FHost)
        FHost->ShowCaret(false);
}

void TWinControl::SetCaretPos(int X, int Y)
{
    if (FHost)
        FHost->SetCaretPos(Point(X, Y));
}

TPoint TWinControl::GetCaretPos() const { return FHost ? FHost->CaretPos() : TPoint{}; }

void TWinControl::SetWindowAlpha(int Alpha)
{
    // 0 to 255 is mapped to Qt's opacity range of 0 to 1, so 128 gives about 0.5. Values outside
    // are clamped first.
    Handle()->setWindowOpacity(std::clamp(Alpha, 0, 255) / 255.0);
}

// ---- alignment

void TWinControl::Realign()
{
    // A raised align level blocks re-entry from a child's SetAlignedBounds, and defers the pass
    // until EnableAlign brings the level back to zero.
    if (FAlignLevel > 0)
        return;
    const TRect client = ClientRect();
    ++FAlignLevel;
    // Anchors use the client size of the previous pass. A negative stored width means no pass yet,
    // so the first pass moves no anchored child.
    if (FAlignedClientWidth >= 0)
        AnchorControls(FAlignedClientWidth, FAlignedClientHeight);
    TRect rect = client;
    AlignControls(nullptr, rect);
    --FAlignLevel;
    FAlignedClientWidth = client.Width();
    FAlignedClientHeight = client.Height();
}

void TWinControl::EnableAlign()
{
    if (--FAlignLevel == 0)
        Realign();
}

// Children with an alignment are skipped. With the client 50 pixels wider, a child anchored left
// and right grows by 50, one anchored right only moves by 50, and one anchored left only stays.
void TWinControl::AnchorControls(int OldClientWidth, int OldClientHeight)
{
    const TRect client = ClientRect();
    const int dx = client.Width() - OldClientWidth;
    const int dy = client.Height() - OldClientHeight;
    if (dx == 0 && dy == 0)
        return;
    for (TControl* child : FControls) {
        if (child->Align() != TAlign::alNone)
            continue;
        const TAnchors anchors = child->Anchors();
        int left = child->Left();
        int top = child->Top();
        int width = child->Width();
        int height = child->Height();
        if (anchors.Contains(akRight)) {
            if (anchors.Contains(akLeft))
                width += dx;
            else
                left += dx;
        }
        if (anchors.Contains(akBottom)) {
            if (anchors.Contains(akTop))
                height += dy;
            else
                top += dy;
        }
        child->SetAlignedBounds(left, top, width, height);
    }
}

void TWinControl::AlignControls(TControl*, TRect& Rect)
{
    // The order is top, bottom, left, right, then client; each child takes its strip off Rect. For
    // a 300 by 200 client, a top child 30 high leaves 0, 30, 300, 200. A left child 50 wide then
    // gets 0, 30, 50, 170, and an alClient child gets the rest. Hidden children are skipped.
    for (const TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* child : FControls) {
            if (child->Align() != align || !child->Visible())
                continue;
            const int width = child->Width();
            const int height = child->Height();
            switch (align) {
            case TAlign::alTop:
                child->SetAlignedBounds(Rect.Left, Rect.Top, Rect.Width(), height);
                Rect.Top += height;
                break;
            case TAlign::alBottom:
                Rect.Bottom -= height;
                child->SetAlignedBounds(Rect.Left, Rect.Bottom, Rect.Width(), height);
                break;
            case TAlign::alLeft:
                child->SetAlignedBounds(Rect.Left, Rect.Top, width, Rect.Height());
                Rect.Left += width;
                break;
            case TAlign::alRight:
                Rect.Right -= width;
                child->SetAlignedBounds(Rect.Right, Rect.Top, width, Rect.Height());
                break;
            default: child->SetAlignedBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Realigned once the streamed properties are all in.
    Realign();
}

// ---- messages

TControl* TWinControl::MouseTarget(const TMessage& Message) const
{
    // While any control holds the capture, only a windowless child of this one gets the mouse
    // here. Wheel messages are never routed by position.
    TControl* capture = GetCaptureControl();
    if (capture != nullptr)
        return capture->Parent() == this && dynamic_cast<TWinControl*>(capture) == nullptr ? capture : nullptr;
    if (Message.Msg == WM_MOUSEWHEEL)
        return nullptr;
    return ControlAtPos(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
}

void TWinControl::RouteMouseToChild(TMessage& Message, TControl* Child)
{
    TMessage moved = Message;
    // Coordinates become relative to the child: a press at 40, 25 over a child at 30, 20 arrives
    // at 10, 5. The child's result is copied back.
    moved.LParam = MAKELPARAM(GET_X_LPARAM(Message.LParam) - Child->Left(), GET_Y_LPARAM(Message.LParam) - Child->Top());
    Child->WndProc(moved);
    Message.Result = moved.Result;
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // A form that refuses this control as its focused control drops the message.
        if (TCustomForm* form = GetParentForm(this); form != nullptr && !form->SetFocusedControl(this))
            return;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // A mouse message over a windowless child goes to that child instead of this control.
        if (TControl* child = MouseTarget(Message)) {
            RouteMouseToChild(Message, child);
            return;
        }
        break;
    default: break;
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        // The window is painted first, then its windowless children over it. Without a client
        // painter, the host's default processing handles the message.
        if (FHost && FHost->ClientPainter() != nullptr) {
            PaintWindow(FHost->ClientPainter());
            PaintControls(FHost->ClientPainter());
        } else {
            DefaultHandler(Message);
        }
        return;
    case WM_ERASEBKGND:
        // Straight on the painter: this runs before every paint of the window.
        if (!FControlStyle.Contains(csOpaque) && Message.WParam != 0)
            reinterpret_cast<HDC>(Message.WParam)->fillRect(ToQRect(ClientRect()), ToQColor(FColor));
        // Reports the background as erased, even when csOpaque skipped the fill.
        Message.Result = 1;
        return;
    case WM_NCPAINT: {
        TCanvas canvas;
        canvas.BeginPaint(reinterpret_cast<HDC>(Message.WParam));
        TRect window = Rect(0, 0, FWidth, FHeight);
        if (FBorderStyle == TBorderStyle::bsSingle && FCtl3D) {
            canvas.DrawEdge(window, EDGE_SUNKEN, BF_RECT);
        } else if (FBorderStyle == TBorderStyle::bsSingle) {
            canvas.Brush()->SetColor(clWindowFrame);
            canvas.FrameRect(window);
        }
        // When both bars show, the square where they meet is filled. It takes the vertical bar's x
        // and width and the horizontal bar's y and height.
        const TWindowScrollBar* vert = FHost ? FHost->FindScrollBar(SB_VERT) : nullptr;
        const TWindowScrollBar* horz = FHost ? FHost->FindScrollBar(SB_HORZ) : nullptr;
        if (vert != nullptr && horz != nullptr && vert->Shown() && horz->Shown()) {
            const QRect v = vert->Widget()->geometry();
            const QRect h = horz->Widget()->geometry();
            canvas.Brush()->SetColor(clBtnFace);
            canvas.FillRect(Bounds(v.x(), h.y(), v.width(), h.height()));
        }
        canvas.EndPaint();
        return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A handler that clears the key has handled it. Otherwise the possibly changed key goes on
        // to the default processing.
        if (!DoKeyDown(Message))
            DefaultHandler(Message);
        return;
    case WM_CHAR:
        if (!DoKeyPress(Message))
            DefaultHandler(Message);
        return;
    case WM_SYSCHAR:
        // An Alt+letter the control leaves alone is a mnemonic: the form offers it to its controls.
        if (!DoKeyPress(Message) && !HandledAsMnemonic(Message))
            DefaultHandler(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message))
            DefaultHandler(Message);
        return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    // The whole window counts as client area for hit testing.
    case WM_NCHITTEST: Message.Result = HTCLIENT; return;
    case WM_SETCURSOR: HandleSetCursor(Message); return;
    case WM_MOUSEWHEEL: MouseWheelHandler(Message); return;
    case WM_SIZE:
        // Children are realigned before the base handling.
        Realign();
        TControl::Dispatch(Message);
        return;
    case CM_CHILDKEY:
        // Child keys climb the parent chain, and the topmost answer is the result.
        if (FParent != nullptr)
            Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: Broadcast(Message); return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_SHOWHINTCHANGED: {
        // Changes to this control's font or colour are applied to its window, then passed to each
        // child as a parent-changed notice. A copy of the list is walked.
        if (FHost && Message.Msg != CM_SHOWHINTCHANGED)
            ApplyFontAndColor();
        TControl::Dispatch(Message);
        const unsigned notice = Message.Msg == CM_FONTCHANGED    ? CM_PARENTFONTCHANGED
                                : Message.Msg == CM_COLORCHANGED ? CM_PARENTCOLORCHANGED
                                                                 : CM_PARENTSHOWHINTCHANGED;
        for (TControl* child : std::vector<TControl*>(FControls))
            child->Perform(notice);
        return;
    }
    case CM_ENABLEDCHANGED:
        if (FHost)
            FHost->Widget()->setEnabled(FEnabled);
        TControl::Dispatch(Message);
        return;
    // Visibility changes only the showing state here; the base handling is not called.
    case CM_VISIBLECHANGED: UpdateShowing(); return;
    case CM_CURSORCHANGED:
        if (FHost)
            FHost->SetWindowCursor(FCursor);
        return;
    default: TControl::Dispatch(Message); return;
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    if (FHost)
        FHost->DefaultProcessing(Message);
}

void TWinControl::HandleSetCursor(TMessage& Message)
{
    // A windowless child under the last mouse position that has a cursor of its own wins over this
    // control's cursor. The result is 1 when a non-default cursor was set.
    if (LOWORD(static_cast<std::uintptr_t>(Message.LParam)) == static_cast<unsigned>(HTCLIENT) && FHost) {
        TCursor cursor = FCursor;
        if (TControl* child = ControlAtPos(FHost->LastMousePos()); child != nullptr && child->Cursor() != crDefault)
            cursor = child->Cursor();
        FHost->SetWindowCursor(cursor);
        Message.Result = cursor != crDefault ? 1 : 0;
        return;
    }
    DefaultHandler(Message);
}

void TWinControl::MouseWheelHandler(TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    // A control inside a form hands the wheel to the form, which sends CM_MOUSEWHEEL to itself.
    // The check that the form is not this control ends the forwarding.
    if (form != nullptr && form != this) {
        static_cast<TWinControl*>(form)->MouseWheelHandler(Message);
        return;
    }
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TWinControl::DoKeyDown(TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    // A form with KeyPreview sees the key first and can handle it. csNoStdEvents skips the
    // control's key events.
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyDown(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    auto key = static_cast<WORD>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    // The handler may change the key. Zero means handled.
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyPress(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    Char key(static_cast<char16_t>(Message.WParam));
    KeyPress(key);
    Message.WParam = key.unicode();
    // A null character means the handler consumed the press.
    return key.isNull();
}

bool TWinControl::HandledAsMnemonic(const TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    // A non-zero answer from the form means one of its controls took the mnemonic.
    return form != nullptr && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyUp(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    auto key = static_cast<WORD>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

// ---- keys and focus events

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// ---- painting

void TWinControl::PaintWindow(HDC) {}

// Null without a window.
HDC TWinControl::PaintDC() const { return FHost ? FHost->ClientPainter() : nullptr; }

void TWinControl::PaintControls(HDC DC)
{
    for (TControl* child : FControls) {
        // Windowed children paint themselves, and invisible ones are skipped.
        if (dynamic_cast<TWinControl*>(child) != nullptr || !child->Visible())
            continue;
        // Each child paints in its own coordinates, clipped to its bounds. Restoring afterwards
        // keeps one child's translation and clip away from the next.
        DC->save();
        DC->translate(child->Left(), child->Top());
        DC->setClipRect(0, 0, child->Width(), child->Height(), Qt::IntersectClip);
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
        DC->restore();
    }
}
