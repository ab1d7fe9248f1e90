// Column and indicator titles acting as buttons, as the user sees them, classic and themed: sunken
// with their caption or drop-down sign moved while the button is held over them, raised again when
// the pointer leaves or lets go; and the frames of a flat grid's titles and indicator.
#include "DBGridEhPaintSupport.h"

#include "datagrid/DBGridEhIndicatorTitle.h"
#include "platform/ui/UiTestSupport.h"

#include <QRect>

#include <tuple>

namespace {

class TitlePressPaintTest : public StockGridPaintFixture {
protected:
    void SetUp() override
    {
        StockGridPaintFixture::SetUp();
        OpenStock(40);
        for (const char16_t* field : {u"名称", u"数量"}) {
            TColumnEh* column = Grid->Columns()->Add();
            column->SetFieldName(QString::fromUtf16(field));
            column->SetWidth(100);
            column->Title()->SetCaption(u"WW"_s);
        }
        Grid->SetDataSource(Source.get());
        // Record numbers widen the indicator beyond its sign's strip.
        Grid->SetOptionsEh(Grid->OptionsEh() | dghShowRecNo);
        // Only the first column's title acts as a button, as the handler decides.
        Grid->OnCheckButton = [](TObject*, int DataCol, TColumnEh*, bool& Enabled) { Enabled = DataCol == 0; };
        Form->Show();
        // Without menu items the indicator title stays down as a button's while the mouse holds it.
        Grid->IndicatorTitle()->SetTitleButton(true);
        Grid->OnBuildIndicatorTitleMenu = [](TObject*, TPopupMenu*& Menu) { Menu = nullptr; };
    }
    void TearDown() override
    {
        Mouse(QEvent::MouseButtonRelease, QPoint(-1, -1));
        StockGridPaintFixture::TearDown();
    }

    // A press or release of the left button, or a move holding it.
    void Mouse(QEvent::Type Type, QPoint At)
    {
        SendMouse(Grid->Handle(), Type, At, Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    }
    QPoint Centre(int ACol, int ARow) const { const TRect r = Grid->CellPixelRect(ACol, ARow); return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
    // Where black lies in the area, painted now.
    QRect Black(int Left, int Top, int Right, int Bottom)
    {
        Grid->PaintScreen();
        QRect black;
        for (int y = Top; y < Bottom; ++y)
            for (int x = Left; x < Right; ++x)
                if (Grid->Pixel(x, y) == clBlack)
                    black |= QRect(x, y, 1, 1);
        return black;
    }
    // A title painted now: its left and right edge and where its caption or sign lies.
    std::tuple<QRect, TColor, TColor> Look(int ACol)
    {
        const TRect r = Grid->CellPixelRect(ACol, 0);
        // Braced elements are evaluated in order: paint first.
        return {Black(r.Left, r.Top, r.Right, r.Bottom), Grid->Pixel(r.Left, r.Top + 2), Grid->Pixel(r.Right - 1, r.Top + 2)};
    }
};

TEST_F(TitlePressPaintTest, AHeldTitleButtonIsSunkenOnlyWhileThePointerIsOverIt)
{
    const TRect indicator = Grid->CellPixelRect(0, 0);
    ASSERT_GT(indicator.Width(), 16);
    auto up = [](QRect Black) { return std::tuple(Black, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow)); };
    auto down = [](QRect Black) { return std::tuple(Black.translated(1, 1), ColorToRGB(cl3DDkShadow), ColorToRGB(cl3DLight)); };
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        PlatformMetrics().SetThemesActive(themed);
        Grid->IndicatorTitle()->SetShowDropDownSign(false);
        EXPECT_TRUE(std::get<QRect>(Look(0)).isEmpty()) << "no sign unless asked for";
        Grid->IndicatorTitle()->SetShowDropDownSign(true);
        const QRect black[] = {std::get<QRect>(Look(0)), std::get<QRect>(Look(1)), std::get<QRect>(Look(2))};
        // The sign: a downward triangle four rows high, centred in the 12 pixels at the right.
        EXPECT_EQ(black[0].height(), 4);
        EXPECT_GE(black[0].width(), 7);
        EXPECT_TRUE(QRect(QPoint(indicator.Right - 12, indicator.Top), QPoint(indicator.Right - 2, indicator.Bottom)).contains(black[0]));
        EXPECT_NEAR(black[0].center().y(), (indicator.Top + indicator.Bottom) / 2, 1);

        // The column 2 title is no button and never goes down; the others stay up meanwhile.
        for (auto [col, event, row, pressed] :
             {std::tuple(0, QEvent::MouseButtonPress, 0, true), {0, QEvent::MouseButtonRelease, 0, false},
              {1, QEvent::MouseButtonPress, 0, true}, {1, QEvent::MouseMove, 3, false}, {1, QEvent::MouseMove, 0, true},
              {1, QEvent::MouseButtonRelease, 0, false}, {2, QEvent::MouseButtonPress, 0, false},
              {2, QEvent::MouseButtonRelease, 0, false}}) {
            Mouse(event, Centre(col, row));
            for (int c : {0, 1, 2})
                EXPECT_EQ(Look(c), c == col && pressed ? down(black[c]) : up(black[c])) << col << " " << event << " " << row << ": " << c;
        }

        // A whole-grid selection shows its highlight on the indicator, not the theme's header.
        Grid->Selection()->SelectAllCells();
        Grid->PaintScreen();
        EXPECT_EQ(Grid->Pixel(indicator.Left + 3, indicator.Top + 3), RGB(64, 64, 64));
        Grid->Selection()->ResetSelection();
    }
}

TEST_F(TitlePressPaintTest, AFlatGridShadesItsTitlesAndIndicatorAndFramesNoSharedPartUnlessThemed)
{
    Grid->SetFlat(true);
    const TColor face = ColorToRGB(Grid->FixedColor()), shade = ColorToRGB(clBtnShadow);
    for (bool themed : {false, true}) {
        PlatformMetrics().SetThemesActive(themed);
        Grid->PaintScreen();
        // Classic, raised by the shade below and at the right, with no light edge.
        for (int row : {0, Grid->RowsAboveData() + 2}) {
            const TRect r = Grid->CellPixelRect(0, row);
            EXPECT_EQ(std::tuple(Grid->Pixel(r.Left + 2, r.Top) == face, Grid->Pixel(r.Left + 2, r.Bottom - 1) == shade,
                                 Grid->Pixel(r.Right - 1, r.Top + 3) == shade),
                      std::tuple(true, !themed, !themed)) << themed << " row " << row;
        }
    }
    // Held down, the indicator's and a column's title are shaded from the top.
    PlatformMetrics().SetThemesActive(false);
    for (int col : {0, 1}) {
        const TRect r = Grid->CellPixelRect(col, 0);
        const int x = col == 0 ? r.Left + 2 : r.Right - 6;
        auto edges = [&] { Grid->PaintScreen(); return std::pair(Grid->Pixel(x, r.Top), Grid->Pixel(x, r.Bottom - 1)); };
        EXPECT_EQ(edges(), std::pair(face, shade)) << col;
        Mouse(QEvent::MouseButtonPress, Centre(col, 0));
        EXPECT_EQ(edges(), std::pair(ColorToRGB(cl3DDkShadow), face)) << col;
        Mouse(QEvent::MouseButtonRelease, Centre(col, 0));
    }

    Grid->Columns()->ColumnAt(0)->Title()->SetCaption(u"P|Q"_s);
    Grid->Columns()->ColumnAt(1)->Title()->SetCaption(u"P|R"_s);
    Grid->SetUseMultiTitle(true);
    const TRect title = Grid->CellPixelRect(1, 0);
    for (bool themed : {false, true}) {
        PlatformMetrics().SetThemesActive(themed);
        Grid->PaintScreen();
        // The shared part P is 20 pixels high, its line below it.
        EXPECT_EQ(Grid->Pixel(title.Right - 6, title.Top + 18) == shade, !themed) << themed;
    }
}

TEST_F(TitlePressPaintTest, ARowPanelTitleMovedByItsButtonIsNoLongerPressed)
{
    Grid->SetOptionsEh(Grid->OptionsEh() | dghColumnMove);
    Grid->RowPanel()->SetActive(true);
    const TRect panel = Grid->CellPixelRect(1, 0);
    // The first column's part, and its caption, start at the panel's left.
    const QPoint at(panel.Left + 20, (panel.Top + panel.Bottom) / 2);
    auto caption = [&] { return Black(panel.Left + 1, panel.Top + 1, panel.Left + 90, panel.Bottom - 1); };
    const QRect up = caption();
    Mouse(QEvent::MouseButtonPress, at);
    EXPECT_EQ(caption(), up.translated(1, 1));
    Mouse(QEvent::MouseMove, at + QPoint(30, 0));
    EXPECT_EQ(caption(), up) << "moving, the title is no button held down";
}

} // namespace
