// A column title acting as a button, as the user sees it, classic and themed: sunken with its
// caption moved while the button is held over it, raised again when the pointer leaves it or
// lets go; and the frames of a flat grid's titles.
#include "DBGridEhPaintSupport.h"

#include "platform/ui/UiTestSupport.h"

#include <QRect>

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
        // Only the first column's title acts as a button, as the handler decides.
        Grid->OnCheckButton = [](TObject*, int DataCol, TColumnEh*, bool& Enabled) { Enabled = DataCol == 0; };
        Form->Show();
    }
    void TearDown() override
    {
        SendMouse(Grid->Handle(), QEvent::MouseButtonRelease, QPoint(-1, -1), Qt::LeftButton, Qt::NoButton);
        StockGridPaintFixture::TearDown();
    }

    QPoint CellCentre(int ACol, int ARow) const
    {
        const TRect r = Grid->CellPixelRect(ACol, ARow);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Press(QPoint At) { SendMouse(Grid->Handle(), QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton); }
    void DragTo(QPoint At) { SendMouse(Grid->Handle(), QEvent::MouseMove, At, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint At) { SendMouse(Grid->Handle(), QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton); }

    // A title painted now: its left and right edge and where its caption's black lies.
    struct TTitleLook {
        TColor Left, Right;
        QRect Caption;
        bool operator==(const TTitleLook&) const = default;
    };
    TTitleLook Look(int ACol)
    {
        Grid->PaintScreen();
        const TRect r = Grid->CellPixelRect(ACol, 0);
        const int y = r.Top + 2;
        TTitleLook look{Grid->Pixel(r.Left, y), Grid->Pixel(r.Right - 1, y), QRect()};
        for (int row = r.Top + 2; row < r.Bottom - 2; ++row)
            for (int x = r.Left + 2; x < r.Right - 2; ++x)
                if (Grid->Pixel(x, row) == clBlack)
                    look.Caption |= QRect(x, row, 1, 1);
        return look;
    }
};

TEST_F(TitlePressPaintTest, AHeldTitleButtonIsSunkenOnlyWhileThePointerIsOverIt)
{
    const TTitleLook raised{ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow), QRect()};
    const TTitleLook sunken{ColorToRGB(cl3DDkShadow), ColorToRGB(cl3DLight), QRect()};
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        PlatformMetrics().SetThemesActive(themed);
        const TTitleLook up = Look(1);
        ASSERT_FALSE(up.Caption.isEmpty());
        EXPECT_EQ(std::pair(up.Left, up.Right), std::pair(raised.Left, raised.Right));

        Press(CellCentre(1, 0));
        const TTitleLook down = Look(1);
        EXPECT_EQ(std::pair(down.Left, down.Right), std::pair(sunken.Left, sunken.Right));
        EXPECT_EQ(down.Caption, up.Caption.translated(1, 1)) << "the caption moves with the pressed face";
        EXPECT_EQ(Look(2).Left, raised.Left) << "the other title stays up";

        DragTo(CellCentre(1, 3));
        EXPECT_EQ(Look(1), up) << "held off the title it is up";
        DragTo(CellCentre(1, 0));
        EXPECT_EQ(Look(1), down);
        Release(CellCentre(1, 0));
        EXPECT_EQ(Look(1), up);

        // A title that is no button never goes down.
        Press(CellCentre(2, 0));
        EXPECT_EQ(Look(2).Left, raised.Left);
        Release(CellCentre(2, 0));
    }
}

TEST_F(TitlePressPaintTest, AFlatGridShowsThePressedTitleByItsShade)
{
    Grid->SetFlat(true);
    const TRect r = Grid->CellPixelRect(1, 0);
    const int x = r.Right - 6;
    Grid->PaintScreen();
    EXPECT_EQ(Grid->Pixel(x, r.Top), ColorToRGB(Grid->FixedColor())) << "no light edge";
    EXPECT_EQ(Grid->Pixel(x, r.Bottom - 1), ColorToRGB(clBtnShadow)) << "the shade below";
    Press(CellCentre(1, 0));
    Grid->PaintScreen();
    EXPECT_EQ(Grid->Pixel(x, r.Top), ColorToRGB(cl3DDkShadow)) << "shaded from the top";
    EXPECT_EQ(Grid->Pixel(x, r.Bottom - 1), ColorToRGB(Grid->FixedColor()));
}

TEST_F(TitlePressPaintTest, ARowPanelTitleMovedByItsButtonIsNoLongerPressed)
{
    Grid->SetOptionsEh(Grid->OptionsEh() | dghColumnMove);
    Grid->RowPanel()->SetActive(true);
    const TRect panel = Grid->CellPixelRect(1, 0);
    // The first column's part starts at the panel's left.
    const QPoint at(panel.Left + 20, (panel.Top + panel.Bottom) / 2);
    // Where the first part's caption lies.
    auto caption = [&] {
        Grid->PaintScreen();
        QRect black;
        for (int y = panel.Top + 1; y < panel.Bottom - 1; ++y)
            for (int x = panel.Left + 1; x < panel.Left + 90; ++x)
                if (Grid->Pixel(x, y) == clBlack)
                    black |= QRect(x, y, 1, 1);
        return black;
    };
    const QRect up = caption();
    ASSERT_FALSE(up.isEmpty());
    Press(at);
    EXPECT_EQ(caption(), up.translated(1, 1));
    DragTo(at + QPoint(30, 0));
    EXPECT_EQ(caption(), up) << "moving, the title is no button held down";
}

TEST_F(TitlePressPaintTest, AFlatThemedGridFramesNoSharedTitlePart)
{
    Grid->Columns()->ColumnAt(0)->Title()->SetCaption(u"P|Q"_s);
    Grid->Columns()->ColumnAt(1)->Title()->SetCaption(u"P|R"_s);
    Grid->SetUseMultiTitle(true);
    Grid->SetFlat(true);
    const TRect title = Grid->CellPixelRect(1, 0);
    // The shared part P: 20 pixels high, its line below it.
    const int partBottom = title.Top + 20 - 2;
    const int x = title.Right - 6;
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        PlatformMetrics().SetThemesActive(themed);
        Grid->PaintScreen();
        EXPECT_EQ(Grid->Pixel(x, partBottom) == ColorToRGB(clBtnShadow), !themed);
    }
}

} // namespace
