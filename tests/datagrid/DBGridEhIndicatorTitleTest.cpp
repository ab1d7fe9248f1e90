// The indicator title as the user sees it, classic and themed: sunken while its button is held
// down, and with its drop-down sign at its right when asked for.
#include "DBGridEhPaintSupport.h"

#include "datagrid/DBGridEhIndicatorTitle.h"
#include "platform/ui/UiTestSupport.h"

#include <QRect>

namespace {

class IndicatorTitlePaintTest : public StockGridPaintFixture {
protected:
    void SetUp() override
    {
        StockGridPaintFixture::SetUp();
        OpenStock(40);
        Grid->SetDataSource(Source.get());
        // Record numbers widen the indicator beyond the sign's strip.
        Grid->SetOptionsEh(Grid->OptionsEh() | dghShowRecNo);
        Form->Show();
        // Without menu items the title stays down as a button's while the mouse holds it.
        Grid->IndicatorTitle()->SetTitleButton(true);
        Grid->OnBuildIndicatorTitleMenu = [](TObject*, TPopupMenu*& Menu) { Menu = nullptr; };
    }

    void Mouse(QEvent::Type Type, Qt::MouseButtons Held)
    {
        const TRect title = Grid->CellPixelRect(0, 0);
        const QPoint centre((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
        SendMouse(Grid->Handle(), Type, centre, Qt::LeftButton, Held);
    }

    // The title cell painted now: its left and right edge, and where the black of its sign lies.
    struct TTitleLook {
        TColor Left, Right;
        QRect Sign;
    };
    TTitleLook Look()
    {
        Grid->PaintScreen();
        const TRect title = Grid->CellPixelRect(0, 0);
        TTitleLook look{Grid->Pixel(title.Left, title.Top + 5), Grid->Pixel(title.Right - 1, title.Top + 5), QRect()};
        for (int y = title.Top; y < title.Bottom; ++y)
            for (int x = title.Left; x < title.Right; ++x)
                if (Grid->Pixel(x, y) == clBlack)
                    look.Sign |= QRect(x, y, 1, 1);
        return look;
    }
};

TEST_F(IndicatorTitlePaintTest, TheTitleIsSunkenWhileHeldAndShowsItsSignAtTheRightWhenAsked)
{
    const TRect title = Grid->CellPixelRect(0, 0);
    ASSERT_GT(title.Width(), 16);
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        PlatformMetrics().SetThemesActive(themed);
        Grid->IndicatorTitle()->SetShowDropDownSign(false);
        EXPECT_TRUE(Look().Sign.isEmpty());
        Grid->IndicatorTitle()->SetShowDropDownSign(true);
        const TTitleLook up = Look();
        EXPECT_EQ(std::pair(up.Left, up.Right), std::pair(ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow)));
        // A downward triangle four rows high, centred in the 12 pixels at the right.
        EXPECT_EQ(up.Sign.height(), 4);
        EXPECT_GE(up.Sign.width(), 7);
        EXPECT_GE(up.Sign.left(), title.Right - 12);
        EXPECT_LE(up.Sign.right(), title.Right - 2);
        EXPECT_NEAR(up.Sign.center().y(), (title.Top + title.Bottom) / 2, 1);

        Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        ASSERT_TRUE(Grid->IndicatorTitle()->Pressed());
        const TTitleLook down = Look();
        EXPECT_EQ(std::pair(down.Left, down.Right), std::pair(ColorToRGB(cl3DDkShadow), ColorToRGB(cl3DLight)));
        EXPECT_EQ(down.Sign, up.Sign.translated(1, 1)) << "the sign moves with the pressed face";
        Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(Look().Sign, up.Sign);
    }
}

TEST_F(IndicatorTitlePaintTest, AFlatGridRaisesItsIndicatorByItsShadeUnlessThemed)
{
    Grid->SetFlat(true);
    const TColor shade = ColorToRGB(clBtnShadow);
    for (int row : {0, Grid->RowsAboveData() + 2}) {
        SCOPED_TRACE(row);
        const TRect r = Grid->CellPixelRect(0, row);
        PlatformMetrics().SetThemesActive(false);
        Grid->PaintScreen();
        EXPECT_EQ(Grid->Pixel(r.Left + 2, r.Top), ColorToRGB(Grid->FixedColor())) << "no light edge";
        EXPECT_EQ(Grid->Pixel(r.Left + 2, r.Bottom - 1), shade);
        EXPECT_EQ(Grid->Pixel(r.Right - 1, r.Top + 3), shade);
        PlatformMetrics().SetThemesActive(true);
        Grid->PaintScreen();
        EXPECT_NE(Grid->Pixel(r.Left + 2, r.Bottom - 1), shade);
        EXPECT_NE(Grid->Pixel(r.Right - 1, r.Top + 3), shade);
    }
    // Held down, the shade moves to the top.
    PlatformMetrics().SetThemesActive(false);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Grid->PaintScreen();
    const TRect title = Grid->CellPixelRect(0, 0);
    EXPECT_EQ(Grid->Pixel(title.Left + 2, title.Top), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(Grid->Pixel(title.Left + 2, title.Bottom - 1), ColorToRGB(Grid->FixedColor()));
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(IndicatorTitlePaintTest, EverythingSelectedHighlightsTheIndicatorTitleThemedOrNot)
{
    Grid->Selection()->SelectAllCells();
    ASSERT_EQ(Grid->Selection()->SelectionType(), TDBGridEhSelectionType::gstAll);
    const TRect title = Grid->CellPixelRect(0, 0);
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        PlatformMetrics().SetThemesActive(themed);
        Grid->PaintScreen();
        EXPECT_EQ(Grid->Pixel(title.Left + 3, title.Top + 3), RGB(64, 64, 64));
    }
}

}  // namespace
