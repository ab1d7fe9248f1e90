// The settings window's description: its five pages with their editors, buttons and lists,
// built while the window loads, as its stored description would build them.
#include "app/sys.h"

#include "app/FormBuilding.h"
#include "app/orecord.h"

#include "platform/ado/ADODB.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"

namespace {

// Rows of a page's editors inside its group, right below the group's caption, each row an
// editor's height and a small gap apart. The groups take no more height than their rows need, so
// the lists below keep the rows they show. The supplier page's rows stand closer: its search
// buttons are as tall as their edits.
constexpr int EditRow1 = 16;
// Rows stand FieldHeight plus 3 pixels apart, so the second row starts at 16 + FieldHeight + 3,
// and the items page's third row is one more pitch down.
constexpr int RowPitch = FieldHeight + 3;
constexpr int EditRow2 = EditRow1 + RowPitch;
constexpr int SupplierRow1 = EditRow1;
// The supplier page's five field rows, and its button row below them, are FieldHeight plus 1
// apart; the buttons sit at SupplierRow1 + 5 * SupplierPitch.
constexpr int SupplierPitch = FieldHeight + 1;
constexpr int ButtonWidth = 50;
// A page's group spans the page above its list, as wide as the list, and ends this far below
// its last row of buttons.
constexpr int GroupLeft = 4;
// The group spans x 4 to 462. ListBelow takes the list's left and right from the group, so the
// list spans the same.
constexpr int GroupWidth = 458;
// A group's height is its last row's top plus 28. On the users page that row is EditRow2, so the
// group ends at 16 + FieldHeight + 3 + 28, and ListBelow starts the list 2 pixels under that and
// ends it at 264.
constexpr int GroupBelowButtons = 25 + 3;

// Puts the caption at LabelLeft and the edit at EditLeft on the same Top, so the caller sets the
// gap to fit the caption's width; MaxLength caps what the edit accepts.
TEdit* AddEdit(TComponent* Owner, TWinControl* Parent, const char* Caption, const char* Name, int LabelLeft,
               int EditLeft, int Top, int Width, int MaxLength)
{
    AddLabel(Owner, Parent, LabelLeft, Top, Caption);
    auto* edit = Place<TEdit>(Owner, Parent, Name, EditLeft, Top, Width, FieldHeight);
    edit->SetMaxLength(MaxLength);
    return edit;
}

// A row of buttons from Left: two-character captions ButtonWidth wide, longer ones wider.
void AddButtonRow(TComponent* Owner, TWinControl* Parent, int Left, int Top,
                  std::initializer_list<std::pair<TBitBtn**, std::pair<const char*, const char*>>> Buttons)
{
    for (const auto& [field, nameAndCaption] : Buttons) {
        // The caption is decoded from UTF-8 before it is counted, so 增加 counts 2 and gets 50
        // pixels, while 显示全部 counts 4 and gets 64.
        const int width = String::fromUtf8(nameAndCaption.second).size() > 2 ? 64 : ButtonWidth;
        *field = AddButton<TBitBtn>(Owner, Parent, nameAndCaption.first, Left, Top, width, nameAndCaption.second);
        // Each button starts 4 pixels after the last. On the users page the seven buttons start at
        // 4, 58, 112, 166, 220, 274 and 342, and the last ends at 392, inside the 458-pixel group.
        Left += width + 4;
    }
}

// The captioned group of a page's editors and buttons; Bottom is where its last row ends.
TGroupBox* AddPageGroup(TComponent* Owner, TTabSheet* Page, const char* Name, const char* Caption, int LastRowTop)
{
    // The group starts at the page's top, so its height is also its bottom, which ListBelow reads.
    auto* group = Place<TGroupBox>(Owner, Page, Name, GroupLeft, 0, GroupWidth, LastRowTop + GroupBelowButtons);
    group->SetCaption(String::fromUtf8(Caption));
    return group;
}

}  // namespace

// Builds the window, its queries, the shared popup menu and the five pages' groups. CreateGrids
// places each list below one of these groups, so it can only run after this.
void TForm3::CreateComponents()
{
    SetName(QStringLiteral("Form3"));
    SetCaption(QStringLiteral("设置"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetClientWidth(494);
    SetClientHeight(323);

    GroupBox1 = Place<TGroupBox>(this, this, "GroupBox1", 4, 2, 486, 317);
    GroupBox1->SetCaption(QStringLiteral("参数设置"));
    PageControl1 = Place<TPageControl>(this, GroupBox1, "PageControl1", 6, 16, 474, 295);
    PageControl1->SetShowHint(true);
    TabSheet1 = AddTabSheet(this, PageControl1, "TabSheet1", "用户");
    TabSheet2 = AddTabSheet(this, PageControl1, "TabSheet2", "部门");
    TabSheet3 = AddTabSheet(this, PageControl1, "TabSheet3", "物品");
    TabSheet4 = AddTabSheet(this, PageControl1, "TabSheet4", "备注");
    TabSheet5 = AddTabSheet(this, PageControl1, "TabSheet5", "供应商");

    // Every query here runs on the main window's connection, the same one SaveRow's transaction is
    // given.
    TADOConnection* connection = MF1->ADOCon1;
    ADOQsu1 = AddQuery(this, connection, "ADOQsu1", "select * from ouser order by 部门 asc, 姓名 asc;", true);
    sdept1 = AddQuery(this, connection, "sdept1", "select * from dept order by 部门编号;", true);
    ADOQp1 = AddQuery(this, connection, "ADOQp1", "select * from ptype order by 物品名称 asc, 类型 asc;", true);
    ADOQremark1 = AddQuery(this, connection, "ADOQremark1", "select * from rmark;", true);
    ADOQgys = AddQuery(this, connection, "ADOQgys", "select * from supplier order by 供应商 asc;", true);
    // ADOQadd is a scratch query: IsDuplicate, SaveRow and the department rename each give it
    // their own statement through OpenSql or ExecSql.
    ADOQadd = AddQuery(this, connection, "ADOQadd", "select * from ouser;", true);
    Dsu1 = AddDataSource(this, "Dsu1", ADOQsu1);
    dsdept1 = AddDataSource(this, "dsdept1", sdept1);
    DSpty1 = AddDataSource(this, "DSpty1", ADOQp1);
    Dsrm1 = AddDataSource(this, "Dsrm1", ADOQremark1);
    Dgys1 = AddDataSource(this, "Dgys1", ADOQgys);

    // CreateGrids hands this one menu to all five grids. N1 to N5 each delete on their own page
    // only, and N6 copies from whichever grid is active.
    PMenu1 = new TPopupMenu(this);
    PMenu1->SetName(QStringLiteral("PMenu1"));
    N1 = AddMenuItem(this, PMenu1->Items(), "N1", "删除用户");
    N2 = AddMenuItem(this, PMenu1->Items(), "N2", "删除部门");
    N3 = AddMenuItem(this, PMenu1->Items(), "N3", "删除物品");
    N4 = AddMenuItem(this, PMenu1->Items(), "N4", "删除备注");
    N5 = AddMenuItem(this, PMenu1->Items(), "N5", "删除供应商");
    N6 = AddMenuItem(this, PMenu1->Items(), "N6", "复制信息");
    // All delete items start hidden. A mouse move over a grid hides them again and shows only its
    // own page's item, while the current row is selected.
    HideDeleteMenuItems();

    CreateUsersPage();
    CreateDepartmentsPage();
    CreateItemsPage();
    CreateRemarksPage();
    CreateSuppliersPage();
}

void TForm3::CreateUsersPage()
{
    GroupBox2 = AddPageGroup(this, TabSheet1, "GroupBox2", "用户设置", EditRow2);
    TGroupBox* page = GroupBox2;
    AddLabel(this, page, 4, EditRow1, "部门：");
    // The combo offers four fixed department names; SaveUser stores whatever text the combo holds,
    // trimmed.
    ComboBox1 = AddCombo(this, page, "ComboBox1", 40, EditRow1, 110, 0, {"办公室", "制造部", "技术中心", "品质保证部"});
    AddRequiredMark(this, page, 153, EditRow1);
    // Edit8, the name, is the field SaveUser requires, and the one it selects after a duplicate or
    // a save.
    Edit8 = AddEdit(this, page, "姓名：", "Edit8", 166, 202, EditRow1, 100, 20);
    AddRequiredMark(this, page, 305, EditRow1);
    // Edit7, the code, may be left empty: SaveUser fills it through FillCodeIfEmpty before
    // storing.
    Edit7 = AddEdit(this, page, "姓名编号：", "Edit7", 316, 376, EditRow1, 76, 20);
    AddButtonRow(this, page, 4, EditRow2,
                 {{&BitBtn17, {"BitBtn17", "增加"}},
                  {&BitBtn20, {"BitBtn20", "修改"}},
                  {&BitBtn19, {"BitBtn19", "删除"}},
                  {&BitBtn3, {"BitBtn3", "搜索"}},
                  {&BitBtn6, {"BitBtn6", "搜索"}},
                  {&BitBtn10, {"BitBtn10", "显示全部"}},
                  {&BitBtn16, {"BitBtn16", "编号"}}});
    GiveHint(BitBtn16, QStringLiteral("点击编号按钮对姓名编号。"));
}

void TForm3::CreateDepartmentsPage()
{
    GroupBox3 = AddPageGroup(this, TabSheet2, "GroupBox3", "部门设置", EditRow2);
    TGroupBox* page = GroupBox3;
    // The hint stands beside the code's edit, not under it.
    Edit1 = AddEdit(this, page, "部门编号：", "Edit1", 4, 64, EditRow1, 60, 20);
    AddLabel(this, page, 128, EditRow1, "（可以为空） ");
    // Edit2 is the required department name and takes up to 50 characters; the code takes 20.
    Edit2 = AddEdit(this, page, "部门名称：", "Edit2", 202, 262, EditRow1, 150, 50);
    AddRequiredMark(this, page, 415, EditRow1);
    AddButtonRow(this, page, 4, EditRow2,
                 {{&BitBtn1, {"BitBtn1", "增加"}},
                  {&BitBtn2, {"BitBtn2", "修改"}},
                  {&BitBtn4, {"BitBtn4", "删除"}},
                  {&BitBtn24, {"BitBtn24", "搜索"}},
                  {&BitBtn25, {"BitBtn25", "显示全部"}}});
}

void TForm3::CreateItemsPage()
{
    // This page has three rows: the edits, the unit with the two boxes, and the buttons. Its group
    // therefore ends one pitch further down than on the other pages.
    GroupBox4 = AddPageGroup(this, TabSheet3, "GroupBox4", "物品设置", EditRow2 + RowPitch);
    TGroupBox* page = GroupBox4;
    Edit3 = AddEdit(this, page, "名称：", "Edit3", 4, 40, EditRow1, 110, 50);
    AddRequiredMark(this, page, 153, EditRow1);
    Edit6 = AddEdit(this, page, "编号：", "Edit6", 166, 202, EditRow1, 80, 20);
    Edit5 = AddEdit(this, page, "类型：", "Edit5", 292, 328, EditRow1, 110, 50);
    AddLabel(this, page, 4, EditRow2, "单位：");
    ComboBox6 = AddCombo(this, page, "ComboBox6", 40, EditRow2, 60, 8, UnitChoices);
    CheckBox1 = Place<TCheckBox>(this, page, "CheckBox1", 116, EditRow2 + 2, 76, 17);
    CheckBox1->SetCaption(QStringLiteral("办公用品"));
    CheckBox1->SetChecked(true);
    CheckBox2 = Place<TCheckBox>(this, page, "CheckBox2", 200, EditRow2 + 2, 56, 17);
    CheckBox2->SetCaption(QStringLiteral("礼品"));
    AddButtonRow(this, page, 4, EditRow2 + RowPitch,
                 {{&BitBtn5, {"BitBtn5", "增加"}},
                  {&BitBtn8, {"BitBtn8", "修改"}},
                  {&BitBtn7, {"BitBtn7", "删除"}},
                  {&BitBtn13, {"BitBtn13", "搜索"}},
                  {&BitBtn38, {"BitBtn38", "搜索"}},
                  {&BitBtn14, {"BitBtn14", "显示全部"}},
                  {&BitBtn15, {"BitBtn15", "编号"}}});
    GiveHint(BitBtn15, QStringLiteral("点击编号按钮对物品编号。"));
}

void TForm3::CreateRemarksPage()
{
    GroupBox5 = AddPageGroup(this, TabSheet4, "GroupBox5", "备注设置", EditRow2);
    TGroupBox* page = GroupBox5;
    Edit4 = AddEdit(this, page, "备注：", "Edit4", 4, 40, EditRow1, 300, 50);
    AddRequiredMark(this, page, 343, EditRow1);
    AddButtonRow(this, page, 4, EditRow2,
                 {{&BitBtn9, {"BitBtn9", "增加"}},
                  {&BitBtn12, {"BitBtn12", "修改"}},
                  {&BitBtn11, {"BitBtn11", "删除"}},
                  {&BitBtn27, {"BitBtn27", "搜索"}},
                  {&BitBtn26, {"BitBtn26", "显示全部"}}});
}

void TForm3::CreateSuppliersPage()
{
    // Five rows of fields, then the button row, which is the last row that the group's height
    // counts.
    GroupBox6 = AddPageGroup(this, TabSheet5, "GroupBox6", "供应商设置", SupplierRow1 + 5 * SupplierPitch);
    TGroupBox* page = GroupBox6;
    // Two fields a row, each with its search button beside it.
    const auto field = [&](const char* Caption, const char* Name, int Column, int Row, TBitBtn** Search,
                           const char* SearchName) {
        // Column 0 puts the caption at 4, the edit from 54 to 174 and the search button from 178
        // to 222. Column 1 does the same from 232 and ends at 450, inside the group's 458 pixels.
        const int left = Column == 0 ? 4 : 232;
        const int top = SupplierRow1 + Row * SupplierPitch;
        TEdit* edit = AddEdit(this, page, Caption, Name, left, left + 50, top, 120, 50);
        if (Search != nullptr)
            *Search = AddButton<TBitBtn>(this, page, SearchName, left + 174, top, 44, "搜索", FieldHeight);
        return edit;
    };
    Edit10 = field("供应商：", "Edit10", 0, 0, &BitBtn28, "BitBtn28");
    AddRequiredMark(this, page, 217, SupplierRow1);
    // In column 1 of the first row, a 48-wide button captioned 编号： takes the caption's place.
    // Edit9 follows it at 282, the same left that every column-1 edit has.
    BitBtn23 = AddButton<TBitBtn>(this, page, "BitBtn23", 232, SupplierRow1, 48, "编号：", FieldHeight);
    GiveHint(BitBtn23, QStringLiteral("点击编号按钮对供应商编号。"));
    Edit9 = Place<TEdit>(this, page, "Edit9", 282, SupplierRow1, 120, FieldHeight);
    Edit9->SetMaxLength(20);
    Edit11 = field("联系人：", "Edit11", 0, 1, &BitBtn30, "BitBtn30");
    Edit13 = field("手机：", "Edit13", 1, 1, &BitBtn31, "BitBtn31");
    Edit12 = field("电话：", "Edit12", 0, 2, &BitBtn32, "BitBtn32");
    Edit14 = field("传真：", "Edit14", 1, 2, &BitBtn33, "BitBtn33");
    Edit16 = field("Q Q：", "Edit16", 0, 3, &BitBtn34, "BitBtn34");
    Edit15 = field("邮箱：", "Edit15", 1, 3, &BitBtn35, "BitBtn35");
    Edit17 = field("地址：", "Edit17", 0, 4, &BitBtn36, "BitBtn36");
    Edit18 = field("备注：", "Edit18", 1, 4, &BitBtn37, "BitBtn37");
    // Four buttons start from 4: three 50 wide and 显示全部 64 wide, ending at 230.
    AddButtonRow(this, page, 4, SupplierRow1 + 5 * SupplierPitch,
                 {{&BitBtn18, {"BitBtn18", "增加"}},
                  {&BitBtn22, {"BitBtn22", "修改"}},
                  {&BitBtn21, {"BitBtn21", "删除"}},
                  {&BitBtn29, {"BitBtn29", "显示全部"}}});
}
