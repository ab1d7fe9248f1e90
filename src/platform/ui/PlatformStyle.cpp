// Scroll bars as on the Windows platform: a light track, the thumb a darker block as long as the
// page is against the range, grey arrows; a bar that scrolls nothing shows no thumb.
#include "platform/ui/PlatformStyle.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

constexpr QRgb TrackColor = 0xF0F0F0;
constexpr QRgb ThumbColor = 0xCDCDCD;
constexpr QRgb HotThumbColor = 0xA6A6A6;
constexpr QRgb HotButtonColor = 0xDADADA;
// A thumb or arrow button held down.
constexpr QRgb PressedColor = 0x606060;
constexpr QRgb ArrowColor = 0x606060;
constexpr QRgb PressedArrowColor = 0xFFFFFF;
constexpr QRgb DisabledArrowColor = 0xBFBFBF;
// An arrow's rows from its base to its tip: 7, 5, 3 and 1 pixels.
constexpr int ArrowDepth = 4;

// Which look a part of the bar takes.
enum class TPartLook { Normal, Hot, Pressed };

TPartLook LookOf(const QStyleOptionSlider& Bar, QStyle::SubControl Part)
{
    if (!(Bar.activeSubControls & Part))
        return TPartLook::Normal;
    if (Bar.state & QStyle::State_Sunken)
        return TPartLook::Pressed;
    return Bar.state & QStyle::State_MouseOver ? TPartLook::Hot : TPartLook::Normal;
}

// A solid triangle centred on Button pointing towards Direction (Up, Down, Left or Right).
void DrawArrow(QPainter& Painter, const QRect& Button, Qt::ArrowType Direction, QColor Color)
{
    const QPoint centre = Button.center();
    const bool vertical = Direction == Qt::UpArrow || Direction == Qt::DownArrow;
    const int towards = Direction == Qt::UpArrow || Direction == Qt::LeftArrow ? -1 : 1;
    const int base = (vertical ? centre.y() : centre.x()) - towards;
    for (int step = 0; step < ArrowDepth; ++step) {
        const int half = ArrowDepth - 1 - step;
        const int along = base + towards * step;
        Painter.fillRect(vertical ? QRect(centre.x() - half, along, 2 * half + 1, 1)
                                  : QRect(along, centre.y() - half, 1, 2 * half + 1),
                         Color);
    }
}

class TPlatformStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                            const QWidget* Widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option);
        if (Control == CC_ScrollBar && bar != nullptr)
            DrawScrollBar(*bar, *Painter, Widget);
        else
            QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    }

private:
    void DrawScrollBar(const QStyleOptionSlider& Bar, QPainter& Painter, const QWidget* Widget) const
    {
        Painter.fillRect(Bar.rect, QColor(TrackColor));
        const bool enabled = (Bar.state & State_Enabled) && Bar.maximum > Bar.minimum;
        if (enabled) {
            const TPartLook look = LookOf(Bar, SC_ScrollBarSlider);
            const QRgb thumb = look == TPartLook::Pressed ? PressedColor : look == TPartLook::Hot ? HotThumbColor : ThumbColor;
            Painter.fillRect(proxy()->subControlRect(CC_ScrollBar, &Bar, SC_ScrollBarSlider, Widget), QColor(thumb));
        }
        const bool vertical = Bar.orientation == Qt::Vertical;
        DrawButton(Bar, Painter, Widget, SC_ScrollBarSubLine, vertical ? Qt::UpArrow : Qt::LeftArrow, enabled);
        DrawButton(Bar, Painter, Widget, SC_ScrollBarAddLine, vertical ? Qt::DownArrow : Qt::RightArrow, enabled);
    }

    void DrawButton(const QStyleOptionSlider& Bar, QPainter& Painter, const QWidget* Widget, SubControl Part,
                    Qt::ArrowType Direction, bool Enabled) const
    {
        const QRect button = proxy()->subControlRect(CC_ScrollBar, &Bar, Part, Widget);
        const TPartLook look = Enabled ? LookOf(Bar, Part) : TPartLook::Normal;
        if (look != TPartLook::Normal)
            Painter.fillRect(button, QColor(look == TPartLook::Pressed ? PressedColor : HotButtonColor));
        const QRgb arrow = !Enabled ? DisabledArrowColor : look == TPartLook::Pressed ? PressedArrowColor : ArrowColor;
        DrawArrow(Painter, button, Direction, QColor(arrow));
    }
};

}  // namespace

QStyle* NewPlatformStyle() { return new TPlatformStyle; }
