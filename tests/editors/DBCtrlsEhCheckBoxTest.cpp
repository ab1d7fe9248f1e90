// The check box edit: states read from value lists, Boolean fields and its own value, what one
// real click writes, its pressed look and cancel mode, and the actions it leaves to its link.
#include "DBCtrlsEhTestSupport.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"

#include <QImage>
#include <QMenu>

#include <functional>

namespace {

class DBCheckBoxTest : public DBEditTest {
protected:
    // Bound only when Bound is given, otherwise the box holds its own value; focus then moves to
    // Other so each test starts with the box unfocused, which the first click of several tests
    // relies on.
    TDBCheckBoxEh* ShowBox(TDataSource* Bound, const String& Field)
    {
        auto* box = new TDBCheckBoxEh(Form);
        box->SetBounds(10, 50, 120, 17);
        box->SetCaption(u"已归还"_s);
        box->SetParent(Form);
        if (Bound != nullptr) {
            box->SetDataSource(Bound);
            box->SetDataField(Field);
        }
        Form->Show();
        QApplication::setActiveWindow(Form->Handle());
        Other->SetFocus();
        return box;
    }
    void SetName(const String& Text)
    {
        // Writes through Edit and Post so the bound box reads the new text as a record change.
        Data->Edit();
        Data->FieldByName(NameField)->SetAsString(Text);
        Data->Post();
    }
    // (6, 8) is the point every test treats as over the box.
    static void Click(TDBCheckBoxEh* Box) { ClickAt(Box->Handle(), QPoint(6, 8)); }
};

TEST_F(DBCheckBoxTest, ValueListsGiveTheStateAndAClickWritesTheirFirstItem)
{
    TDBCheckBoxEh* box = ShowBox(Source.get(), NameField);
    // Lists are split at ';' and the trailing ';' adds an empty item, so empty text counts as
    // unchecked. Matching ignores case: yes is checked and NO unchecked, while text in neither
    // list shows grayed.
    box->SetValueChecked(u"Y;Yes"_s);
    box->SetValueUnchecked(u"N;No;"_s);
    const std::pair<const char16_t*, TCheckBoxState> cases[] = {
        {u"yes", TCheckBoxState::cbChecked},
        {u"", TCheckBoxState::cbUnchecked},
        {u"maybe", TCheckBoxState::cbGrayed},
        {u"NO", TCheckBoxState::cbUnchecked},
    };
    for (const auto& [text, state] : cases) {
        SetName(String::fromUtf16(text));
        EXPECT_EQ(box->State(), state) << QString::fromUtf16(text).toStdString();
    }
    Click(box);  // unfocused: the click focuses and toggles once
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
    // The toggle stays in the box until focus leaves; only then is the first checked item, Y,
    // written.
    EXPECT_EQ(Stored(NameField), u"NO"_s);  // written when the box is left
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"Y"_s);
    Click(box);
    EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
    SendKey(box->Handle(), Qt::Key_Escape, u"\x1b"_s);  // undoes the toggle
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
    SendKey(box->Handle(), Qt::Key_Space, u" "_s);
    EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(Stored(NameField), u"Y"_s);
    LeaveEdit();
    EXPECT_EQ(Stored(NameField), u"N"_s);
}

TEST_F(DBCheckBoxTest, ABooleanFieldShowsNullGrayedAndAClickChecksIt)
{
    // The box stays linked to this source, so it is deleted at the end before the source and
    // dataset leave scope.
    TMemoryDataSet flags(nullptr);
    flags.FieldDefs()->Add(u"已归还"_s, TFieldType::ftBoolean);
    flags.Open();
    flags.AppendRecord({Variant::Null()});
    TDataSource source(nullptr);
    source.SetDataSet(&flags);
    TDBCheckBoxEh* box = ShowBox(&source, u"已归还"_s);
    EXPECT_EQ(box->State(), TCheckBoxState::cbGrayed);
    Click(box);
    // Without AllowGrayed a click on a grayed box checks it; the next click unchecks it and stores
    // false, not null.
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
    LeaveEdit();
    EXPECT_TRUE(flags.FieldByName(u"已归还"_s)->AsBoolean());
    Click(box);
    LeaveEdit();
    EXPECT_FALSE(flags.FieldByName(u"已归还"_s)->AsBoolean());
    EXPECT_FALSE(flags.FieldByName(u"已归还"_s)->IsNull());
    delete box;
}

TEST_F(DBCheckBoxTest, OwnValueCyclesThroughGrayedAndStoresNullForIt)
{
    TDBCheckBoxEh* box = ShowBox(nullptr, String());
    // With AllowGrayed each click steps unchecked, grayed, checked, unchecked.
    box->SetAllowGrayed(true);
    EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked);
    Click(box);
    EXPECT_EQ(box->State(), TCheckBoxState::cbGrayed);
    // While focused the own value still holds the old false; leaving stores null for grayed.
    EXPECT_EQ(box->DataLink()->OwnValue(), Variant(false));
    LeaveEdit();
    EXPECT_TRUE(VarIsNull(box->DataLink()->OwnValue()));
    Click(box);
    LeaveEdit();
    EXPECT_EQ(box->DataLink()->OwnValue(), Variant(true));
    Click(box);
    LeaveEdit();
    EXPECT_EQ(box->DataLink()->OwnValue(), Variant(false));
}

TEST_F(DBCheckBoxTest, APressLooksPressedOnlyOverTheBoxAndCancelModeEndsItWithoutAToggle)
{
    TDBCheckBoxEh* box = ShowBox(nullptr, String());
    box->SetFocus();
    // grab renders the widget now, so comparing images compares the box's pressed and idle looks.
    const auto look = [box] { return box->Handle()->grab().toImage(); };
    const QImage idle = look();
    const QPoint over(6, 8);
    TPopupMenu menu(nullptr);  // no items: opening it is what cancels the press
    const std::pair<const char*, std::function<void()>> cancels[] = {
        {"message box", [] { MessageBox(nullptr, u"请选择部门 ！"_s, u"提示"_s, MB_OK); }},
        {"popup menu", [&menu] { menu.Popup(0, 0); menu.Handle()->close(); }},
        {"CM_CANCELMODE", [box] { box->Perform(CM_CANCELMODE); }},
    };
    // Each way must end the press: capture is released, the look goes back to idle, and the
    // release that follows no longer toggles.
    for (const auto& [way, cancel] : cancels) {
        SendMouse(box->Handle(), QEvent::MouseButtonPress, over, Qt::LeftButton, Qt::LeftButton);
        cancel();
        EXPECT_FALSE(box->MouseCapture()) << way;
        EXPECT_EQ(look(), idle) << way;
        SendMouse(box->Handle(), QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(box->State(), TCheckBoxState::cbUnchecked) << way;
    }
    // Without a cancel the press looks pressed while the mouse is over the box and toggles on release.
    SendMouse(box->Handle(), QEvent::MouseButtonPress, over, Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = look();
    EXPECT_NE(pressed, idle);
    // (-30, 8) is left of the box; leaving drops the pressed look and coming back restores it,
    // with the button held throughout.
    SendMouse(box->Handle(), QEvent::MouseMove, QPoint(-30, 8), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(look(), idle);
    SendMouse(box->Handle(), QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(look(), pressed);
    SendMouse(box->Handle(), QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
}

// An action for any source with a dataset: it moves to the last record and is enabled before the end.
class TLastRecordAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
    bool HandlesTarget(TObject* Target) override
    {
        // Takes only a data source that has a dataset; the box offers its link's source as Target.
        auto* source = dynamic_cast<TDataSource*>(Target);
        return source != nullptr && source->DataSet() != nullptr;
    }
    bool ExecuteTarget(TObject* Target) override
    {
        static_cast<TDataSource*>(Target)->DataSet()->Last();
        return true;
    }
    // After Last the dataset reports Eof, so an update right after execution disables the action.
    void UpdateTarget(TObject* Target) override { SetEnabled(!static_cast<TDataSource*>(Target)->DataSet()->Eof()); }
};

TEST_F(DBCheckBoxTest, ActionsTheBoxDoesNotServeGoToTheDataSourceOfItsLink)
{
    TDBCheckBoxEh* box = ShowBox(Source.get(), NameField);
    TLastRecordAction last(nullptr);
    EXPECT_TRUE(box->ExecuteAction(&last));
    // Execution moved the bound dataset to its last record, whose name is 打印纸.
    EXPECT_EQ(Stored(NameField), u"打印纸"_s);
    EXPECT_TRUE(box->UpdateAction(&last));
    EXPECT_FALSE(last.Enabled());
    box->SetDataSource(nullptr);  // a box holding its own value has no source to offer
    EXPECT_FALSE(box->ExecuteAction(&last));
}

}  // namespace
