// A form's window state: maximized and minimized by code or by the user, the maximized bounds it
// reports, and the normal bounds it keeps and goes back to.
#include "platform/ui/Forms.h"
#include "platform/ui/QtConvert.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormWindowStateTest, AMaximizedFormReportsItsBoundsAndRestoresToTheNormalBoundsSetMeanwhile)
{
    const TRect normal = Bounds(40, 50, 300, 200);
    const TRect other = Bounds(60, 70, 320, 210);
    for (const bool shownFirst : {true, false}) {
        TForm form(nullptr);
        form.SetBoundsRect(normal);
        if (shownFirst)
            form.Show();
        form.SetWindowState(TWindowState::wsMaximized);
        form.Show();
        QApplication::processEvents();
        EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
        const TRect maximized = form.BoundsRect();
        EXPECT_EQ(maximized, FromQRect(form.Handle()->geometry()));
        EXPECT_GT(maximized.Width(), normal.Width());
        EXPECT_EQ(form.NormalBoundsRect(), normal);
        // New normal bounds wait for the restore instead of breaking the maximized window.
        form.SetNormalBounds(other.Left, other.Top, other.Width(), other.Height());
        QApplication::processEvents();
        EXPECT_EQ(form.BoundsRect(), maximized);
        EXPECT_EQ(form.NormalBoundsRect(), other);
        form.SetWindowState(TWindowState::wsNormal);
        QApplication::processEvents();
        EXPECT_EQ(form.BoundsRect(), other);
        EXPECT_EQ(FromQRect(form.Handle()->geometry()), other);
        // The user's minimizing and restoring reach the form.
        form.Handle()->showMinimized();
        QApplication::processEvents();
        EXPECT_EQ(form.WindowState(), TWindowState::wsMinimized);
        EXPECT_EQ(form.NormalBoundsRect(), other);
        form.Handle()->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
        EXPECT_EQ(form.BoundsRect(), other);
    }
}

}  // namespace
