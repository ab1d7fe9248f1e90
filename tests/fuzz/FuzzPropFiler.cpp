// The stored-property reader: any text as a stored description, read into a shown form with
// named controls and into an object no interceptor stands in for.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "controls/PropFilerEh.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"

namespace {

// Builds a form named "MainForm" with two named edits, Edit1 and Edit2, and shows it, so
// descriptions can name real, live controls.
struct TFuzzForm {
    TForm* Form;

    TFuzzForm()
    {
        EnsureFuzzApplication();
        Form = new TForm(nullptr);
        Form->SetName(QStringLiteral("MainForm"));
        for (const char* name : {"Edit1", "Edit2"}) {
            auto* edit = new TEdit(Form);
            edit->SetName(QString::fromLatin1(name));
            edit->SetBounds(10, 10, 100, 21);
            edit->SetParent(Form);
        }
        Form->Show();
    }
};

TForm& FuzzForm()
{
    // The form is built on the first input and reused by every later input for the whole run.
    static TFuzzForm form;
    return *form.Form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzInput input(Data, Size);
    // The first input value picks the target; the rest of the input becomes the description's
    // lines.
    const bool toForm = input.Bool();
    TStringList description;
    description.SetText(input.RestText());

    TForm& form = FuzzForm();
    // Position, state and bounds are reset before each input, since an earlier description may
    // have changed the shared form.
    form.SetPosition(TPosition::poDesigned);
    form.SetWindowState(TWindowState::wsNormal);
    form.SetBounds(0, 0, 300, 200);
    try {
        if (toForm)
            FUZZ_CHECK(ReadInterceptedProperties(&form, description));
        else {
            TStringList plain;
            // A plain string list has no interceptor, so reading into it must return false.
            FUZZ_CHECK(!ReadInterceptedProperties(&plain, description));
        }
    } catch (const EReadError&) {
    } catch (const EConvertError&) {
    }
    return 0;
}
