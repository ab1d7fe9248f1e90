// The interceptor registry, reading a stored description through it, and the form interceptor.
#include "controls/PropFilerEh.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringLiterals.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Types.h"

#include <iterator>
#include <vector>

namespace {

// Two parallel vectors in which index i of each forms one pairing. RemoveEntries erases both at
// the same index, so the two stay aligned. Later entries win, because FindReadPropertyInterceptor
// scans from the end.
struct TInterceptorRegistry {
    std::vector<TInterceptedClassEh> TargetClasses;
    std::vector<TStoragePropertyInterceptorClass> InterceptorClasses;
};

// Made on first use with the unit's own registration, freed when the program ends.
TInterceptorRegistry& Registry()
{
    // A function-local static, built on the first call. It starts with the form pairing, so forms
    // are intercepted without any call to InstallReadPropertyInterceptor.
    static TInterceptorRegistry registry{{TargetClass<TCustomForm>}, {InterceptorClass<TFormStoragePropertyInterceptor>}};
    return registry;
}

template <class TKeep>
void RemoveEntries(TInterceptorRegistry& Registry, TKeep Keep)
{
    // Walking from the end means an erase never shifts an index still to be visited. For a size of
    // 3 this visits 2, 1, 0; an empty registry runs no iteration.
    for (auto i = Registry.TargetClasses.size(); i-- > 0;)
        if (!Keep(i)) {
            Registry.TargetClasses.erase(Registry.TargetClasses.begin() + static_cast<std::ptrdiff_t>(i));
            Registry.InterceptorClasses.erase(Registry.InterceptorClasses.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

TCustomForm* AsForm(TObject* Object)
{
    return dynamic_cast<TCustomForm*>(Object);
}

// The normal bounds of the form Target is; empty when it is none.
TRect NormalBoundsOf(TObject* Target)
{
    // A target that is not a form gives an all-zero TRect, so the placement getters return 0.
    const TCustomForm* form = AsForm(Target);
    return form != nullptr ? RestoredFormBounds(form) : TRect{};
}

// The stored names of the window states, in the order of their values.
constexpr const char* WindowStateNames[] = {"wsNormal", "wsMinimized", "wsMaximized"};

// Matching ignores case, and the array index becomes the enum value: "WSMAXIMIZED" matches at
// index 2, giving wsMaximized. An unknown name throws EReadError, which propagates out of
// ReadInterceptedProperties.
TWindowState WindowStateFromName(const String& Name)
{
    for (std::size_t i = 0; i < std::size(WindowStateNames); ++i)
        if (Name.compare(QLatin1String(WindowStateNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TWindowState>(i);
    throw EReadError(QStringLiteral("Invalid property value"));
}

}  // namespace

bool TStoragePropertyInterceptor::ReadProperty(const String&, const String&)
{
    return false;
}

void InstallReadPropertyInterceptor(TInterceptedClassEh ATargetClass, TStoragePropertyInterceptorClass AInterceptorClass)
{
    TInterceptorRegistry& registry = Registry();
    // Drops every earlier pairing of ATargetClass, whatever its interceptor, before appending.
    // Installing TargetClass<TCustomForm> with another interceptor therefore replaces the built-in
    // form pairing.
    RemoveEntries(registry, [&](std::size_t I) { return registry.TargetClasses[I] != ATargetClass; });
    registry.TargetClasses.push_back(ATargetClass);
    registry.InterceptorClasses.push_back(AInterceptorClass);
}

void RemoveReadPropertyInterceptor(TInterceptedClassEh ATargetClass, TStoragePropertyInterceptorClass AInterceptorClass)
{
    TInterceptorRegistry& registry = Registry();
    // An entry is kept unless both its target class and its interceptor class match.
    RemoveEntries(registry, [&](std::size_t I) {
        return registry.TargetClasses[I] != ATargetClass || registry.InterceptorClasses[I] != AInterceptorClass;
    });
}

TStoragePropertyInterceptorClass FindReadPropertyInterceptor(const TObject* Target)
{
    const TInterceptorRegistry& registry = Registry();
    // The latest matching pairing wins, not the most specific one. A base-class pairing installed
    // after a descendant's pairing takes the descendant's objects too.
    for (auto i = registry.TargetClasses.size(); i-- > 0;)
        if (registry.TargetClasses[i](Target))
            return registry.InterceptorClasses[i];
    return nullptr;
}

bool ReadInterceptedProperties(TObject* Target, const TStrings& Description)
{
    const TStoragePropertyInterceptorClass interceptorClass = FindReadPropertyInterceptor(Target);
    if (interceptorClass == nullptr)
        return false;
    // A fresh interceptor is built for each read; unique_ptr destroys it on return or on throw.
    const std::unique_ptr<TStoragePropertyInterceptor> interceptor = interceptorClass(Target);
    if (!interceptor->WantsInterception())
        return false;
    // Lines apply in order, so a repeated name keeps its last value. Names and values are trimmed,
    // so " Left = 10 " sets Left to 10. The first unknown name throws before AfterPropertiesRead,
    // so the form interceptor leaves its form untouched.
    for (int i = 0; i < Description.Count(); ++i) {
        const String name = Description.Names(i).trimmed();
        if (!interceptor->ReadProperty(name, Description.ValueFromIndex(i).trimmed()))
            throw EReadError(QStringLiteral("Property %1 does not exist").arg(name));
    }
    interceptor->AfterPropertiesRead();
    return true;
}

TRect RestoredFormBounds(const TCustomForm* Form) { return Form->NormalBoundsRect(); }

// Fields start from the form's present normal bounds, state and active control, so a description
// missing a line keeps the current value. FPixelsPerInch starts at the screen's density, so
// without a stored density the rescale is MulDiv(x, s, s), which is x.
TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TObject* Target)
    : TStoragePropertyInterceptor(Target), FPixelsPerInch(Screen->PixelsPerInch()), FWindowState(TWindowState::wsNormal)
{
    if (const TCustomForm* form = AsForm(Target)) {
        const TRect bounds = RestoredFormBounds(form);
        FLeft = bounds.Left;
        FTop = bounds.Top;
        FWidth = bounds.Width();
        FHeight = bounds.Height();
        FWindowState = form->WindowState();
        FActiveControl = form->ActiveControl();
    }
}

// The getters read the live form, not the fields, so WriteProperties records the form's present
// placement rather than what was read.
int TFormStoragePropertyInterceptor::Left() const { return NormalBoundsOf(Target()).Left; }

int TFormStoragePropertyInterceptor::Top() const { return NormalBoundsOf(Target()).Top; }

int TFormStoragePropertyInterceptor::Width() const { return NormalBoundsOf(Target()).Width(); }

int TFormStoragePropertyInterceptor::Height() const { return NormalBoundsOf(Target()).Height(); }

void TFormStoragePropertyInterceptor::SetLeft(int Value)
{
    FLeft = Value;
    // Only Left and Top set FPositionRead; a stored size alone leaves a centred Position alone.
    FPositionRead = true;
}

void TFormStoragePropertyInterceptor::SetTop(int Value)
{
    FTop = Value;
    FPositionRead = true;
}

bool TFormStoragePropertyInterceptor::ReadProperty(const String& Name, const String& Value)
{
    // Names are published case-insensitively, so "left" matches Left.
    const auto is = [&Name](const char* Published) { return Name.compare(QLatin1String(Published), Qt::CaseInsensitive) == 0; };
    if (is("Left"))
        SetLeft(StrToInt(Value));
    else if (is("Top"))
        SetTop(StrToInt(Value));
    else if (is("Width"))
        SetWidth(StrToInt(Value));
    else if (is("Height"))
        SetHeight(StrToInt(Value));
    else if (is("PixelsPerInch"))
        SetPixelsPerInch(StrToInt(Value));
    else if (is("WindowState"))
        SetWindowState(WindowStateFromName(Value));
    else if (is("ActiveControl")) {
        // A reference to a control of the form by name; one the form does not have stays empty.
        const TCustomForm* form = AsForm(Target());
        // A component found under that name that is not a TWinControl also gives nullptr.
        SetActiveControl(form != nullptr ? dynamic_cast<TWinControl*>(form->FindComponent(Value)) : nullptr);
    } else
        return false;
    return true;
}

void TFormStoragePropertyInterceptor::WriteProperties(TStrings& Description) const
{
    // Lines are written in name order, and ActiveControl is left out when the form has none.
    if (FActiveControl != nullptr)
        Description.Add(u"ActiveControl="_s + FActiveControl->Name());
    Description.Add(u"Height="_s + IntToStr(Height()));
    Description.Add(u"Left="_s + IntToStr(Left()));
    Description.Add(u"PixelsPerInch="_s + IntToStr(FPixelsPerInch));
    Description.Add(u"Top="_s + IntToStr(Top()));
    Description.Add(u"Width="_s + IntToStr(Width()));
    // Indexes WindowStateNames by the enum value, the reverse of WindowStateFromName.
    Description.Add(u"WindowState="_s + QLatin1String(WindowStateNames[static_cast<std::size_t>(FWindowState)]));
}

void TFormStoragePropertyInterceptor::AfterPropertiesRead()
{
    // A stored density of 0 or less would scale the placement to -1 (MulDiv's answer): keep it.
    if (FPixelsPerInch > 0) {
        // Example: stored 96, screen 144, Left 100 gives MulDiv(100, 144, 96) = 150.
        const int screen = Screen->PixelsPerInch();
        FLeft = MulDiv(FLeft, screen, FPixelsPerInch);
        FTop = MulDiv(FTop, screen, FPixelsPerInch);
        FWidth = MulDiv(FWidth, screen, FPixelsPerInch);
        FHeight = MulDiv(FHeight, screen, FPixelsPerInch);
    }
    TCustomForm* form = AsForm(Target());
    if (form == nullptr)
        return;
    // The window state is set before the normal bounds.
    form->SetWindowState(FWindowState);
    // Only a control that can take the focus now can be made active; restoring settings raises nothing.
    if (FActiveControl != nullptr && FActiveControl->CanFocus())
        form->SetActiveControl(FActiveControl);
    // A maximized or minimized form stays so: the read bounds are where restoring it puts it.
    form->SetNormalBounds(FLeft, FTop, FWidth, FHeight);
    // A centred Position would move the form on showing and override the stored Left and Top;
    // poDesigned keeps them.
    if (FPositionRead && (form->Position() == TPosition::poScreenCenter || form->Position() == TPosition::poDesktopCenter))
        form->SetPosition(TPosition::poDesigned);
}
