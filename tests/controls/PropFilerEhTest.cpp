// Reading stored properties through interceptors: the registry's pairings, and the form
// interceptor rescaling a stored placement to the screen's pixel density.
#include "controls/PropFilerEh.h"
#include "platform/core/StringList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The base class and its descendant let the tests check how a pairing on a class reaches its
// descendants.
class TTarget : public TPersistent {};
class TDerivedTarget : public TTarget {};

// Publishes every name it is given, so tests see what reached it.
class TRecordingInterceptor : public TStoragePropertyInterceptor {
public:
    using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
    // The tests never hold the interceptor instance, so what it sees is kept in static members and
    // reset in SetUp.
    static inline std::vector<String> Read;
    static inline int Applied = 0;

    // Accepts every value and records it as "Name=Value". The test below shows that "Left = 10"
    // arrives trimmed, as Left=10.
    bool ReadProperty(const String& Name, const String& Value) override
    {
        Read.push_back(Name + u'=' + Value);
        return true;
    }
    // Counts the apply calls; one read of a description makes one call.
    void AfterPropertiesRead() override { ++Applied; }
};

class TOtherInterceptor : public TRecordingInterceptor {
public:
    using TRecordingInterceptor::TRecordingInterceptor;
};

class TDecliningInterceptor : public TRecordingInterceptor {
public:
    using TRecordingInterceptor::TRecordingInterceptor;
    // Declining the read makes ReadInterceptedProperties return false, and AfterPropertiesRead is
    // not called.
    bool WantsInterception() override { return false; }
};

// Reads a stored description given as "Name=Value" lines.
bool ReadDescription(TObject* Target, const char* Text)
{
    TStringList lines;
    // SetText splits the text at line breaks, giving one property per line.
    lines.SetText(QString::fromUtf8(Text));
    return ReadInterceptedProperties(Target, lines);
}

class PropFilerEhTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRecordingInterceptor::Read.clear();
        TRecordingInterceptor::Applied = 0;
    }
    void TearDown() override
    {
        // The registry outlives each test, so every pair a test may have installed is removed on
        // both target classes.
        for (auto interceptor : {InterceptorClass<TRecordingInterceptor>, InterceptorClass<TOtherInterceptor>,
                                 InterceptorClass<TDecliningInterceptor>}) {
            RemoveReadPropertyInterceptor(TargetClass<TTarget>, interceptor);
            RemoveReadPropertyInterceptor(TargetClass<TDerivedTarget>, interceptor);
        }
    }
};

TEST_F(PropFilerEhTest, FormsHaveTheirInterceptorFromTheStart)
{
    TForm form(nullptr);
    TEdit edit(nullptr);
    // Forms are paired with no install call, while an edit has no interceptor.
    EXPECT_EQ(FindReadPropertyInterceptor(&form), InterceptorClass<TFormStoragePropertyInterceptor>);
    EXPECT_EQ(FindReadPropertyInterceptor(&edit), nullptr);
}

TEST_F(PropFilerEhTest, ALaterPairingForTheSameClassReplacesTheEarlierOne)
{
    TTarget target;
    TDerivedTarget derived;
    // The second install on the same class replaces the first rather than adding beside it.
    InstallReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TRecordingInterceptor>);
    InstallReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TOtherInterceptor>);
    EXPECT_EQ(FindReadPropertyInterceptor(&target), InterceptorClass<TOtherInterceptor>);
    // Descendants are targets too; a pairing of their own class, registered later, wins.
    EXPECT_EQ(FindReadPropertyInterceptor(&derived), InterceptorClass<TOtherInterceptor>);
    InstallReadPropertyInterceptor(TargetClass<TDerivedTarget>, InterceptorClass<TRecordingInterceptor>);
    EXPECT_EQ(FindReadPropertyInterceptor(&derived), InterceptorClass<TRecordingInterceptor>);
    // Removing needs the exact pair.
    RemoveReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TRecordingInterceptor>);
    EXPECT_EQ(FindReadPropertyInterceptor(&target), InterceptorClass<TOtherInterceptor>);
    RemoveReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TOtherInterceptor>);
    EXPECT_EQ(FindReadPropertyInterceptor(&target), nullptr);
}

TEST_F(PropFilerEhTest, ValuesLandInTheInterceptorWhichThenApplies)
{
    TTarget target;
    // With no pairing the read does nothing and returns false.
    EXPECT_FALSE(ReadDescription(&target, "Caption=x"));
    InstallReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TRecordingInterceptor>);
    EXPECT_TRUE(ReadDescription(&target, "Left = 10\nCaption=领用登记"));
    EXPECT_EQ(TRecordingInterceptor::Read, (std::vector<String>{QStringLiteral("Left=10"), QStringLiteral("Caption=领用登记")}));
    EXPECT_EQ(TRecordingInterceptor::Applied, 1);
    // The declining pairing replaces the recording one, so nothing is applied and Applied stays at
    // 1.
    InstallReadPropertyInterceptor(TargetClass<TTarget>, InterceptorClass<TDecliningInterceptor>);
    EXPECT_FALSE(ReadDescription(&target, "Left=20"));
    EXPECT_EQ(TRecordingInterceptor::Applied, 1);
}

class FormInterceptorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        // This placement, at (10, 20) with size 300 by 200, is the starting point the tests below
        // compare against.
        Form->SetBounds(10, 20, 300, 200);
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
};

TEST_F(FormInterceptorTest, AStoredPlacementIsRescaledToTheScreensDensity)
{
    // The expected numbers assume a 96 pixels-per-inch screen.
    ASSERT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_TRUE(ReadDescription(Form, "PixelsPerInch=120\nLeft=150\nTop=75\nWidth=500\nHeight=250"));
    // Each stored value is multiplied by 96/120 = 0.8: 150 becomes 120, 75 becomes 60, 500 becomes
    // 400 and 250 becomes 200.
    EXPECT_EQ(Form->BoundsRect(), Bounds(120, 60, 400, 200));
}

TEST_F(FormInterceptorTest, UnreadValuesKeepTheFormsOwn)
{
    // Only the width is read; left, top and height keep SetUp's 10, 20 and 200.
    ReadDescription(Form, "Width=420");
    EXPECT_EQ(Form->BoundsRect(), Bounds(10, 20, 420, 200));
    // A density of 0 scales nothing.
    ReadDescription(Form, "PixelsPerInch=0\nWidth=333");
    EXPECT_EQ(Form->Width(), 333);
}

TEST_F(FormInterceptorTest, AReadPositionStopsACentredFormFromBeingCentredAgain)
{
    Form->SetPosition(TPosition::poScreenCenter);
    // Reading the width alone leaves the form centred.
    ReadDescription(Form, "Width=400");
    EXPECT_EQ(Form->Position(), TPosition::poScreenCenter);
    // Reading a top fixes the position, so the form switches to poDesigned and keeps the top of
    // 40.
    ReadDescription(Form, "Top=40");
    EXPECT_EQ(Form->Position(), TPosition::poDesigned);
    EXPECT_EQ(Form->Top(), 40);
}

TEST_F(FormInterceptorTest, TheActiveControlIsFoundByName)
{
    auto* first = new TEdit(Form);
    first->SetName(QStringLiteral("Edit1"));
    first->SetParent(Form);
    auto* second = new TEdit(Form);
    second->SetName(QStringLiteral("Edit2"));
    second->SetParent(Form);
    Form->Show();
    ReadDescription(Form, "ActiveControl=Edit2");
    EXPECT_EQ(Form->ActiveControl(), second);
    // A name the form does not have leaves the active control as it is.
    ReadDescription(Form, "ActiveControl=Missing");
    EXPECT_EQ(Form->ActiveControl(), second);
}

TEST_F(FormInterceptorTest, AControlThatCannotTakeTheFocusIsNotMadeActive)
{
    auto* edit = new TEdit(Form);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetParent(Form);
    // The form is not shown: making the edit active would raise.
    EXPECT_NO_THROW(ReadDescription(Form, "ActiveControl=Edit1\nLeft=5"));
    // The skipped control does not stop the read: Left=5, which comes after it, is still applied.
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_EQ(Form->Left(), 5);
}

TEST_F(FormInterceptorTest, AnUnpublishedNameOrAnUnknownWindowStateRaises)
{
    // Color is not a name the interceptor publishes, so reading it raises EReadError.
    EXPECT_THROW(ReadDescription(Form, "Color=clRed"), EReadError);
    // An unknown window state also raises, and the state stays wsNormal.
    EXPECT_THROW(ReadDescription(Form, "WindowState=wsHidden"), EReadError);
    EXPECT_EQ(Form->WindowState(), TWindowState::wsNormal);
}

TEST_F(FormInterceptorTest, AMaximizedFormIsStoredWithItsNormalPlacementAndReadBackMaximized)
{
    Form->Show();
    Form->SetWindowState(TWindowState::wsMaximized);
    // Processing events lets the window system apply the maximized state before the width is
    // checked.
    QApplication::processEvents();
    ASSERT_GT(Form->Width(), 300);
    TStringList stored;
    TFormStoragePropertyInterceptor(Form).WriteProperties(stored);
    // The stored values are the normal placement from SetUp, not the maximized size. They are
    // sorted by name and each line ends in CRLF.
    EXPECT_EQ(stored.Text(), QStringLiteral("Height=200\r\nLeft=10\r\nPixelsPerInch=96\r\nTop=20\r\nWidth=300\r\nWindowState=wsMaximized\r\n"));

    TForm restored(nullptr);
    // The restored form starts somewhere else, so matching the stored placement shows the values
    // were read.
    restored.SetBounds(30, 40, 100, 100);
    EXPECT_TRUE(ReadInterceptedProperties(&restored, stored));
    restored.Show();
    QApplication::processEvents();
    EXPECT_EQ(restored.WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(restored.BoundsRect(), Form->BoundsRect());
    // While maximized, the form keeps the stored normal placement, and un-maximizing returns to
    // it.
    EXPECT_EQ(RestoredFormBounds(&restored), Bounds(10, 20, 300, 200));
    restored.SetWindowState(TWindowState::wsNormal);
    QApplication::processEvents();
    EXPECT_EQ(restored.BoundsRect(), Bounds(10, 20, 300, 200));
}

TEST_F(FormInterceptorTest, ThePlacementPropertiesReadTheForm)
{
    TFormStoragePropertyInterceptor interceptor(Form);
    // Left still reads 10 after SetLeft(999): the getters report the form's own placement.
    interceptor.SetLeft(999);
    EXPECT_EQ(interceptor.Left(), 10);
    EXPECT_EQ(interceptor.Width(), 300);
    EXPECT_EQ(interceptor.PixelsPerInch(), 96);
    TTarget notAForm;
    // Over an object that is not a form, the getters read 0, and setting values and applying them
    // do not raise.
    TFormStoragePropertyInterceptor detached(&notAForm);
    EXPECT_EQ(detached.Height(), 0);
    detached.SetWidth(50);
    EXPECT_NO_THROW(detached.AfterPropertiesRead());
}

}  // namespace
