// A form's window state: maximized and minimized by code or by the user, the maximized bounds it
// reports, and the normal bounds it keeps and goes back to.
#include "platform/ui/Forms.h"
#include "platform/ui/QtConvert.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const TRect NormalBounds = Bounds(40, 50, 300, 200);
const TRect OtherBounds = Bounds(60, 70, 320, 210);

TEST(FormWindowStateTest, AMaximizedFormReportsTheMaximizedBoundsAndRestoresToTheNormalBoundsSetMeanwhile)
{
    for (const bool shownFirst : {true, false}) {
        TForm form(nullptr);
        form.SetBoundsRect(NormalBounds);
        if (shownFirst)
            form.Show();
        form.SetWindowState(TWindowState::wsMaximized);
        form.Show();
        QApplication::processEvents();
        EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
        EXPECT_TRUE(form.Handle()->isMaximized());
        EXPECT_EQ(form.BoundsRect(), FromQRect(form.Handle()->geometry()));
        EXPECT_GT(form.Width(), NormalBounds.Width());
        EXPECT_EQ(form.NormalBoundsRect(), NormalBounds);

        const TRect maximized = form.BoundsRect();
        form.SetNormalBounds(OtherBounds.Left, OtherBounds.Top, OtherBounds.Width(), OtherBounds.Height());
        QApplication::processEvents();
        EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
        EXPECT_EQ(form.BoundsRect(), maximized);
        EXPECT_EQ(form.NormalBoundsRect(), OtherBounds);

        form.SetWindowState(TWindowState::wsNormal);
        QApplication::processEvents();
        EXPECT_FALSE(form.Handle()->isMaximized());
        EXPECT_EQ(form.BoundsRect(), OtherBounds);
        EXPECT_EQ(FromQRect(form.Handle()->geometry()), OtherBounds);
        EXPECT_EQ(form.NormalBoundsRect(), OtherBounds);
    }
}

TEST(FormWindowStateTest, TheUsersMinimizingAndRestoringReachTheForm)
{
    TForm form(nullptr);
    form.SetBoundsRect(NormalBounds);
    form.Show();
    form.Handle()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(form.NormalBoundsRect(), NormalBounds);
    form.Handle()->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(form.BoundsRect(), NormalBounds);
}

}  // namespace
