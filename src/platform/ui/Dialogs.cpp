// Message boxes and file dialogs on Qt, and the scripted service that stands in for a person.
#include "platform/ui/Dialogs.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ModalScope.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <map>

namespace {

// Qt's file list writes its dates in the desktop's language; the program's dialogs speak the
// program's own language (Chinese), dates included.
class TProgramLocaleDates : public QIdentityProxyModel {
public:
    // The date-modified column of QFileSystemModel's fixed order (name, size, type, date
    // modified); only this column's display text is replaced.
    static constexpr int DateModifiedColumn = 3;

    // Every other role and column passes through unchanged. For the date, the time is read again
    // from the file model and written by the default QLocale in short form, so it follows the
    // program's default locale.
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        // qobject_cast gives nullptr when no source model is set or it is not a file model; then
        // everything passes through.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Role != Qt::DisplayRole || Index.column() != DateModifiedColumn || files == nullptr)
            return QIdentityProxyModel::data(Index, Role);
        // An identity proxy keeps rows and columns, so mapToSource only swaps the model the index
        // belongs to.
        return QLocale().toString(files->lastModified(mapToSource(Index)), QLocale::ShortFormat);
    }
};

// Links the result code handed back to callers with the Qt button that shows it.
struct TButtonKind {
    int Result;
    QMessageBox::StandardButton Qt;
};

// The message box's buttons; "全部" (All) has no standard Qt button and gets a plain one.
constexpr std::array<TButtonKind, 10> ButtonKinds{{
    {IDOK, QMessageBox::Ok},
    {IDCANCEL, QMessageBox::Cancel},
    {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry},
    {IDIGNORE, QMessageBox::Ignore},
    {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
    {mrAll, QMessageBox::NoButton},
    {mrNoToAll, QMessageBox::NoToAll},
    {mrYesToAll, QMessageBox::YesToAll},
}};

// mtCustom, and any kind not listed, shows no icon.
QMessageBox::Icon QtIcon(TMsgDlgType Type)
{
    switch (Type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// The owner's top-level window parents the box. With no owner it is the active window, which is
// nullptr when the application has none active.
QWidget* DialogParent(HWND Owner) { return Owner != nullptr ? Owner->window() : QApplication::activeWindow(); }

// "Name|*.a;*.b|..." as Qt's "Name (*.a *.b)" filters.
QStringList QtNameFilters(const String& Filter)
{
    // Split on '|', names and patterns alternate, so the loop takes them in pairs and drops a
    // trailing name that has no patterns. An empty filter gives one empty part, so the loop never
    // runs. Example: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*)".
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces. "*" replaces "*.*" so names without a dot match too.
        patterns.replace(u';', u' ').replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

class TQtDialogService : public TDialogService {
public:
    int MessageBox(const TMessageBoxRequest& Request) override
    {
        // A carriage return alone breaks the line too, as in the platform's boxes.
        const String text = QString(Request.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // The box starts with no buttons; they are added in the order of Request.Buttons.
        QMessageBox box(QtIcon(Request.Icon), Request.Caption, text,
                        QMessageBox::NoButton, DialogParent(Request.Owner));
        // clickedButton returns the widget, so each widget added is mapped back to the caller's
        // result code.
        std::map<QAbstractButton*, int> results;
        for (const int result : Request.Buttons) {
            const auto kind = std::find_if(ButtonKinds.begin(), ButtonKinds.end(),
                                           [result](const TButtonKind& Kind) { return Kind.Result == result; });
            // Only mrAll has no standard button; it gets a text button with the accept role.
            QPushButton* button = kind->Qt != QMessageBox::NoButton
                                      ? box.addButton(kind->Qt)
                                      : box.addButton(QStringLiteral("全部"), QMessageBox::AcceptRole);
            results[button] = result;
            // The default is matched by result code. If two buttons share a code, the later one
            // wins.
            if (result == Request.DefaultButton)
                box.setDefaultButton(button);
            // Escape answers with Cancel, or with the only button of a one-button box. A Yes/No
            // box sets no escape button here.
            if (result == IDCANCEL || Request.Buttons.size() == 1)
                box.setEscapeButton(button);
        }
        box.exec();
        // If no listed button was clicked, the box answers IDCANCEL.
        const auto chosen = results.find(box.clickedButton());
        return chosen != results.end() ? chosen->second : IDCANCEL;
    }

    bool FileDialog(TFileDialogRequest& Request) override
    {
        // Parented to the active window, not to any owner in the request.
        QFileDialog dialog(QApplication::activeWindow(), Request.Title, Request.InitialDir);
        dialog.setProxyModel(new TProgramLocaleDates);  // the dialog owns it
        dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving accepts a name that does not exist yet; opening requires exactly one existing
        // file.
        dialog.setFileMode(Request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The overwrite question is asked only when ofOverwritePrompt is in Options.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !Request.Options.Contains(ofOverwritePrompt));
        const QStringList filters = QtNameFilters(Request.Filter);
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1. A value of 0 or one past the list leaves Qt's own choice.
        // Example: index 2 with filters [Text, All] selects "All (*)".
        if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[Request.FilterIndex - 1]);
        dialog.setDefaultSuffix(Request.DefaultExt);
        if (!Request.FileName.isEmpty())
            dialog.selectFile(Request.FileName);
        // On cancel, Request is left exactly as it came in.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        Request.FileName = dialog.selectedFiles().front();
        // indexOf gives -1 for a filter not in the list, so the stored index becomes 0. A match at
        // position 1 stores 2.
        Request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    }
};

// Returns the slot itself, so TScriptedDialogs can swap the service in and out. Both statics start
// on first use, pointing at the Qt dialogs.
TDialogService*& CurrentService()
{
    static TQtDialogService qtDialogs;
    static TDialogService* current = &qtDialogs;
    return current;
}

// Every box goes through DialogService(), so a scripted service sees the requests built by
// MessageBox, ShowMessage and MessageDlg. A TModalScope is held while the box is open.
int ShowBox(HWND Owner, const String& Text, const String& Caption, TMsgDlgType Icon, std::vector<int> Buttons,
            int DefaultButton)
{
    TMessageBoxRequest request{Owner, Text, Caption, Icon, std::move(Buttons), DefaultButton};
    const TModalScope modal;
    return DialogService()->MessageBox(request);
}

}  // namespace

TDialogService* DialogService() { return CurrentService(); }

// Installs itself and remembers the service it replaced. The destructor puts that one back, so
// nested instances stack only if they are destroyed in reverse order.
TScriptedDialogs::TScriptedDialogs() : FPrevious(CurrentService()) { CurrentService() = this; }

TScriptedDialogs::~TScriptedDialogs() { CurrentService() = FPrevious; }

// Records every request. Queued answers are used first in, first out; once they run out, each box
// answers with its default button.
int TScriptedDialogs::MessageBox(const TMessageBoxRequest& Request)
{
    FShown.push_back(Request);
    if (FAnswers.empty())
        return Request.DefaultButton;
    const int answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

// Records every request and uses queued answers in order. No answer left, or one with Accept
// false, acts as a cancel. Only an accepted answer writes the file name and filter index back.
bool TScriptedDialogs::FileDialog(TFileDialogRequest& Request)
{
    FFileDialogs.push_back(Request);
    if (FFiles.empty())
        return false;
    const TFileAnswer answer = FFiles.front();
    FFiles.pop_front();
    if (!answer.Accept)
        return false;
    Request.FileName = answer.FileName;
    Request.FilterIndex = answer.FilterIndex;
    return true;
}

int MessageBox(HWND Owner, const String& Text, const String& Caption, unsigned Flags)
{
    std::vector<int> buttons;
    // An unknown button type falls back to a box with OK only.
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    default: buttons = {IDOK}; break;
    }
    TMsgDlgType icon = TMsgDlgType::mtCustom;
    switch (Flags & MB_ICONMASK) {
    case MB_ICONHAND: icon = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: icon = TMsgDlgType::mtConfirmation; break;
    case MB_ICONEXCLAMATION: icon = TMsgDlgType::mtWarning; break;
    case MB_ICONASTERISK: icon = TMsgDlgType::mtInformation; break;
    default: break;
    }
    // MB_DEFBUTTONn puts n-1 in bits 8 and up. Example: MB_YESNOCANCEL | MB_DEFBUTTON2 gives index
    // 1, so the default is IDNO. An index past the list, such as button 3 on Yes/No, falls back to
    // the first button.
    const std::size_t defaultIndex = (Flags & MB_DEFMASK) >> 8;
    const int defaultButton = defaultIndex < buttons.size() ? buttons[defaultIndex] : buttons.front();
    return ShowBox(Owner, Text, Caption, icon, std::move(buttons), defaultButton);
}

void ShowMessage(const String& Msg) { ShowBox(nullptr, Msg, Application->Title(), TMsgDlgType::mtCustom, {IDOK}, IDOK); }

// Buttons show in the fixed order below, whatever order the set lists them in. HelpCtx is not
// used.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int /*HelpCtx*/)
{
    static const std::array<std::pair<TMsgDlgButtons, int>, 10> order{{
        {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}, {mbAbort, mrAbort},
        {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll},
    }};
    std::vector<int> results;
    for (const auto& [button, result] : order)
        if (Buttons.Contains(button))
            results.push_back(result);
    // The default is OK if present, else Yes, else mrRetry. mrRetry marks a default only when
    // Retry is among the buttons.
    const int defaultButton = Buttons.Contains(mbOK) ? mrOk : Buttons.Contains(mbYes) ? mrYes : mrRetry;
    String caption;
    switch (DlgType) {
    case TMsgDlgType::mtWarning: caption = QStringLiteral("警告"); break;
    case TMsgDlgType::mtError: caption = QStringLiteral("错误"); break;
    case TMsgDlgType::mtInformation: caption = QStringLiteral("信息"); break;
    case TMsgDlgType::mtConfirmation: caption = QStringLiteral("确认"); break;
    // mtCustom, and any kind not listed, uses the application title as the caption.
    default: caption = Application->Title(); break;
    }
    return ShowBox(nullptr, Msg, caption, DlgType, std::move(results), defaultButton);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The fields are copied into a request. Only an accepted dialog writes the chosen name and filter
// index back; a cancel leaves them as they were.
bool TOpenDialog::Execute()
{
    TFileDialogRequest request{IsSaveDialog(), FTitle, FFilter, FFilterIndex, FDefaultExt, FFileName, FInitialDir, FOptions};
    const TModalScope modal;
    if (!DialogService()->FileDialog(request))
        return false;
    FFileName = request.FileName;
    FFilterIndex = request.FilterIndex;
    return true;
}
