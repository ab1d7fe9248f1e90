// The number edit: its limits and formats, typing and stepping, and the calculator drop-down.
#include "editors/DBCtrlsEhNumberEdit.h"

#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/data/TypedFields.h"

#include <cfloat>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Key codes as KeyPress receives them: Enter and Escape close an open calculator, and Backspace is
// checked for a thousand separator just before the caret.
constexpr Char KeyBackspace = Char(8);
constexpr Char KeyEnter = Char(13);
constexpr Char KeyEscape = Char(27);
// Beyond this a double has no fractional digits left to round.
constexpr long double ExactIntegerLimit = 9007199254740992.0L;  // 2^53
// When FDecimalPlaces exceeds this, ClampAndRound returns the clamped value without rounding it.
constexpr unsigned MaxRoundedPlaces = 18;

// Both separators are read from FormatSettings at every call rather than kept here.
Char DecimalSeparator() { return FormatSettings().DecimalSeparator; }
Char ThousandSeparator() { return FormatSettings().ThousandSeparator; }

// Trimmed, without thousand separators, with '.' or ',' read as the decimal separator when
// neither locale separator is that character.
String NormalizeNumberText(const String& Text)
{
    // Characters below code 33, which are the space and the control characters, are trimmed from
    // both ends.
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && Text[first].unicode() < 33)
        ++first;
    while (last > first && Text[last - 1].unicode() < 33)
        --last;
    String result = Text.mid(first, last - first);
    const Char decimal = DecimalSeparator();
    const Char thousand = ThousandSeparator();
    // A locale that uses one character for both keeps it as the decimal separator.
    if (thousand != decimal)
        result.remove(thousand);
    // Example: with decimal ',' and thousand ' ', "1.5" becomes "1,5"; with decimal '.' and
    // thousand ',', "1,234.5" loses its ',' above and nothing is replaced here.
    for (const Char ch : {Char(u'.'), Char(u',')})
        if (decimal != ch && thousand != ch)
            result.replace(ch, decimal);
    return result;
}

// Digits, the decimal separator, signs and exponents that read as a number a double holds;
// a sign alone reads as 0.
bool IsNumberText(const String& Text, long double& Value)
{
    // Any other character rejects the text; combinations such as "1-2" are left for TryStrToFloat
    // to refuse.
    for (const Char ch : Text)
        if (!ch.isDigit() && ch != DecimalSeparator() && ch != u'+' && ch != u'-' && ch != u'E' && ch != u'e')
            return false;
    // A lone sign passes, so a minus typed first is not refused by AcceptsChar.
    if (Text == u"+" || Text == u"-") {
        Value = 0;
        return true;
    }
    // Values beyond DBL_MAX are refused because FValue holds a double.
    return TryStrToFloat(Text, Value) && std::fabs(Value) <= DBL_MAX;
}

// Thousand separators between every three integer digits, counted from the decimal separator
// or the exponent leftwards, never before a leading sign.
String GroupThousands(String Text)
{
    // end stops at the first decimal separator or exponent letter, or at the text's end.
    qsizetype end = 0;
    while (end < Text.size() && Text[end] != DecimalSeparator() && Text[end] != u'E' && Text[end] != u'e')
        ++end;
    // Example: "-1234567.8" has end 8 and start 1, so separators go in at 5 and then at 2, giving
    // "-1,234,567.8"; inserting right to left keeps the lower positions valid.
    const qsizetype start = !Text.isEmpty() && (Text[0] == u'-' || Text[0] == u'+') ? 1 : 0;
    for (qsizetype at = end - 3; at > start; at -= 3)
        Text.insert(at, ThousandSeparator());
    return Text;
}

// The digits, grouping and point of a display format's first section.
String EditFormatOf(const String& DisplayFormat)
{
    String result;
    int exponents = 0;
    // Only the first section counts, up to the first ';'.
    for (qsizetype i = 0; i < DisplayFormat.size() && DisplayFormat[i] != u';'; ++i) {
        const Char ch = DisplayFormat[i];
        // Quoted literal text is skipped to its closing quote; an unclosed quote ends the scan.
        if (ch == u'\'' || ch == u'"') {
            const qsizetype close = DisplayFormat.indexOf(ch, i + 1);
            i = close < 0 ? DisplayFormat.size() : close;
        } else if (ch == u'E' || ch == u'e') {
            // The exponent letter, its sign and its zeros are left out of the result, so
            // "#,##0.00E+00" gives "#,##0.00"; after a fifth exponent letter the scan stops.
            if (++exponents > 4)
                break;
            if (i + 1 < DisplayFormat.size() && (DisplayFormat[i + 1] == u'+' || DisplayFormat[i + 1] == u'-'))
                ++i;
            while (i + 1 < DisplayFormat.size() && DisplayFormat[i + 1] == u'0')
                ++i;
        } else if (ch == u'#' || ch == u',' || ch == u'.' || ch == u'0') {
            result += ch;
        }
    }
    return result;
}

// Only integer, float and BCD fields give limits; any other field, or none, gives 0, and 0 for
// both limits means ClampAndRound does not clamp.
long double FieldMinValue(const TField* Field)
{
    if (const auto* integer = dynamic_cast<const TIntegerField*>(Field))
        return integer->MinValue();
    if (const auto* real = dynamic_cast<const TFloatField*>(Field))
        return real->MinValue();
    if (const auto* bcd = dynamic_cast<const TBCDField*>(Field))
        return bcd->MinValue().ToLongDouble();
    return 0;
}

long double FieldMaxValue(const TField* Field)
{
    if (const auto* integer = dynamic_cast<const TIntegerField*>(Field))
        return integer->MaxValue();
    if (const auto* real = dynamic_cast<const TFloatField*>(Field))
        return real->MaxValue();
    if (const auto* bcd = dynamic_cast<const TBCDField*>(Field))
        return bcd->MaxValue().ToLongDouble();
    return 0;
}

}  // namespace

TCustomDBNumberEditEh::TCustomDBNumberEditEh(TComponent* AOwner) : TCustomDBEditEh(AOwner)
{
    SetControlStyle(ControlStyle() - csSetCaption);
    RenewEditButton();
    SetMaxLength(0);
    // The empty value shows as the empty text the edit starts with.
    RebuildEditFormat();
}

TCustomDBNumberEditEh::~TCustomDBNumberEditEh() = default;

std::unique_ptr<TEditButtonEh> TCustomDBNumberEditEh::MakeEditButton()
{
    return std::make_unique<TDropDownEditButtonEh>(static_cast<TWinControl*>(this));
}

TAlignment TCustomDBNumberEditEh::InitialAlignment() const
{
    const TField* field = Field();
    // With no field the edit is right justified.
    return field != nullptr ? field->Alignment() : TAlignment::taRightJustify;
}

void TCustomDBNumberEditEh::RefreshWindowAlignment() { TCustomMaskEdit::SetAlignment(Alignment()); }

// --- Properties -----------------------------------------------------------------------------

void TCustomDBNumberEditEh::SetDecimalPlaces(unsigned Value)
{
    // FieldDataChanged rebuilds the edit format and puts the current value again, so the text
    // takes the new setting.
    FDecimalPlaces = Value;
    Invalidate();
    FieldDataChanged();
}

// An assigned limit wins over the field's even when it is 0.
long double TCustomDBNumberEditEh::MinValue() const { return FMinValueAssigned ? FMinValue : FieldMinValue(Field()); }

long double TCustomDBNumberEditEh::MaxValue() const { return FMaxValueAssigned ? FMaxValue : FieldMaxValue(Field()); }

void TCustomDBNumberEditEh::SetMinValue(long double Value)
{
    FMinValue = Value;
    FMinValueAssigned = true;
    if (DataLink()->OwnValueMode())
        PostEditToField();
}

void TCustomDBNumberEditEh::SetMaxValue(long double Value)
{
    FMaxValue = Value;
    FMaxValueAssigned = true;
    if (DataLink()->OwnValueMode())
        PostEditToField();
}

String TCustomDBNumberEditEh::DisplayFormat() const
{
    // The order is: assigned format, then a numeric field's, then a date-time field's, then empty.
    if (FDisplayFormatAssigned)
        return FDisplayFormat;
    if (const auto* numeric = dynamic_cast<const TNumericField*>(Field()))
        return numeric->DisplayFormat();
    if (const auto* dateTime = dynamic_cast<const TDateTimeField*>(Field()))
        return dateTime->DisplayFormat();
    return String();
}

void TCustomDBNumberEditEh::SetDisplayFormat(const String& Value)
{
    FDisplayFormat = Value;
    FDisplayFormatAssigned = true;
    Invalidate();
    FieldDataChanged();
}

bool TCustomDBNumberEditEh::currency() const
{
    if (FCurrencyAssigned)
        return FCurrency;
    if (const auto* real = dynamic_cast<const TFloatField*>(Field()))
        return real->Currency();
    if (const auto* bcd = dynamic_cast<const TBCDField*>(Field()))
        return bcd->Currency();
    return false;
}

void TCustomDBNumberEditEh::SetCurrency(bool Value)
{
    FCurrency = Value;
    FCurrencyAssigned = true;
    Invalidate();
    FieldDataChanged();
}

void TCustomDBNumberEditEh::RebuildEditFormat()
{
    const String format = DisplayFormat();
    // Example: with no display format and CurrencyDecimals 2 the edit format is ",#.00", whose ','
    // makes TypingText group thousands.
    if (format.isEmpty() && currency())
        FEditFormat = u",#."_s + String(FormatSettings().CurrencyDecimals, u'0');
    else
        FEditFormat = EditFormatOf(format);
}

// --- Value and text -------------------------------------------------------------------------

long double TCustomDBNumberEditEh::ClampAndRound(long double X) const
{
    // Only Min 10 and Max 0 as example: high < low with high 0 applies just the minimum, so 5
    // becomes 10 and 500 stays; equal limits, such as both 0, leave X alone.
    const long double low = MinValue();
    const long double high = MaxValue();
    if (high > low)
        X = std::clamp(X, low, high);
    else if (high < low && high == 0)
        X = std::max(X, low);
    else if (high < low && low == 0)
        X = std::min(X, high);
    // Example with FDecimalPlaces 2: 0.125 scales to exactly 12.5, which rounds to 12, giving
    // 0.12.
    if (FDecimalPlaces > MaxRoundedPlaces)
        return X;
    // Rounded in floating point, half to even: an integer conversion would overflow for large
    // values, which have no fractional digits to round anyway.
    const long double scale = std::pow(10.0L, FDecimalPlaces);
    const long double scaled = X * scale;
    // A scaled value at or beyond 2^53 is returned unrounded.
    return std::fabs(scaled) < ExactIntegerLimit ? std::nearbyint(scaled) / scale : X;
}

String TCustomDBNumberEditEh::DisplayTextForValue()
{
    // A null value shows as empty text.
    if (VarIsNull(FValue))
        return String();
    const long double value = FValue.AsDouble();
    const String format = DisplayFormat();
    if (!format.isEmpty())
        return FormatFloat(format, value);
    if (currency())
        return FloatToStrF(value, TFloatFormat::ffCurrency, 18, FormatSettings().CurrencyDecimals);
    return FloatToStr(value);
}

String TCustomDBNumberEditEh::TypingText(const String& Text) const
{
    // An empty text and a lone minus are returned as they are.
    if (Text.isEmpty() || Text == u"-")
        return Text;
    const String normal = NormalizeNumberText(Text);
    // Thousands are grouped only when the edit format holds ','.
    return FEditFormat.contains(u',') ? GroupThousands(normal) : normal;
}

void TCustomDBNumberEditEh::ShowGuarded(const String& Text)
{
    // While the flag is set, Change does not take the text as typed and a nested call returns at
    // once; the flag is cleared even when ShowEditText throws.
    if (FPuttingText)
        return;
    FPuttingText = true;
    try {
        ShowEditText(Text);
    } catch (...) {
        FPuttingText = false;
        throw;
    }
    FPuttingText = false;
}

void TCustomDBNumberEditEh::PutValue(const Variant& Value)
{
    // Null and empty both clear the value, and this path leaves the data link's modified flag as
    // it is.
    if (VarIsNull(Value) || VarIsEmpty(Value)) {
        FValue = Variant::Null();
        ShowGuarded(String());
        return;
    }
    FValue = Variant(Value.AsDouble());
    DataLink()->SetModified(true);
    // A focused, editable edit shows the plain edit format, grouped as typing would be; otherwise
    // the display format or currency text is shown.
    if (FocusedState() && DataLink()->CanModifyField())
        ShowGuarded(TypingText(FormatFloat(FEditFormat, FValue.AsDouble())));
    else
        ShowGuarded(DisplayTextForValue());
}

void TCustomDBNumberEditEh::PutText(const String& Text)
{
    if (Text.isEmpty())
        PutValue(Variant::Null());
    else
        PutValue(Variant(double(StrToFloat(NormalizeNumberText(Text)))));
}

void TCustomDBNumberEditEh::FieldDataChanged()
{
    RebuildEditFormat();
    TFieldDataLinkEh* link = DataLink();
    RefreshWindowAlignment();
    if (TField* field = Field()) {
        // A null field puts Null rather than its Value.
        PutValue(field->IsNull() ? Variant::Null() : field->Value());
    } else {
        PutValue(link->OwnValueMode() ? link->OwnValue() : Variant::Null());
    }
    RefreshReadOnlyState();
    SetModified(false);
}

void TCustomDBNumberEditEh::WriteTextToField() { DataLink()->PutFieldValue(FValue); }

void TCustomDBNumberEditEh::Change()
{
    // Text this control puts through ShowGuarded is not taken again as typed.
    if (!FPuttingText)
        TakeTypedText();
    TCustomDBEditEh::Change();
}

void TCustomDBNumberEditEh::TakeTypedText()
{
    const String text = EditText();
    const String typed = TypingText(text);
    if (typed != text) {
        // The caret is kept as its distance from the end, because separators added or removed
        // before it shift it: typing '5' after "1234" gives "12,345" with the caret still at the
        // end.
        const int fromEnd = int(text.size()) - SelStart();
        ShowGuarded(typed);
        if (FocusedState())
            SetSelStart(std::max(0, int(typed.size()) - fromEnd));
    }
    long double value = 0;
    const String normal = NormalizeNumberText(typed);
    // Text that does not read as a number makes the value Null; otherwise FValue takes the
    // clamped, rounded number while the text keeps what was typed.
    if (normal.isEmpty() || !IsNumberText(normal, value))
        FValue = Variant::Null();
    else
        FValue = Variant(double(ClampAndRound(value)));
}

// --- Keys -----------------------------------------------------------------------------------

bool TCustomDBNumberEditEh::AcceptsChar(Char Key)
{
    // The key is tried on the text as it would be, with the selection replaced by it.
    String after = EditText();
    after.replace(SelStart(), SelLength(), String(Key));
    const String normal = NormalizeNumberText(after);
    const qsizetype point = normal.indexOf(DecimalSeparator());
    if (point >= 0) {
        qsizetype end = point + 1;
        while (end < normal.size() && normal[end] != u'E' && normal[end] != u'e')
            ++end;
        // Example with FDecimalPlaces 2: "1.23" plus '4' has three digits after the separator and
        // is refused; digits after an exponent letter do not count.
        if (end - point - 1 > qsizetype(FDecimalPlaces))
            return false;
    }
    // A text left empty is accepted.
    if (normal.isEmpty())
        return true;
    long double value = 0;
    if (!IsNumberText(normal, value))
        return false;
    // A minus is refused only when Min >= 0 and Max > 0; a lone "-" reads as 0 and passes, and the
    // digit after it is then refused.
    return !(MinValue() >= 0 && MaxValue() > 0 && value < 0);
}

void TCustomDBNumberEditEh::KeyPress(Char& Key)
{
    // While the calculator is open, Enter accepts its value and Escape discards it; the key goes
    // no further.
    if (FCalculatorOpen && (Key == KeyEnter || Key == KeyEscape)) {
        CloseDropDown(Key == KeyEnter);
        Key = Char();
        return;
    }
    const int caret = SelStart();
    // Backspace just after a thousand separator moves the caret over it instead of deleting it.
    if (Key == KeyBackspace && SelLength() == 0 && caret > 0 && EditText()[caret - 1] == ThousandSeparator()) {
        SetSelStart(caret - 1);
        Key = Char();
        return;
    }
    // Either point or comma is typed as the locale's decimal separator.
    if (Key == u'.' || Key == u',')
        Key = DecimalSeparator();
    // Control characters below 32 skip the check.
    if (Key.unicode() >= 32 && !AcceptsChar(Key)) {
        MessageBeep(0);
        Key = Char();
        return;
    }
    TCustomDBEditEh::KeyPress(Key);
}

void TCustomDBNumberEditEh::KeyDown(WORD& Key, TShiftState Shift)
{
    // Alt+Down is the calculator's short cut, not a step.
    if ((Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt) && !ReadOnly()) {
        // The key is cleared so that the base class does not handle it too.
        StepValue(Key == VK_UP);
        Key = 0;
        return;
    }
    TCustomDBEditEh::KeyDown(Key, Shift);
}

bool TCustomDBNumberEditEh::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomDBEditEh::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // The wheel steps only when the base class did not take it, no shift key is held and the
    // record can be edited; a positive delta steps up.
    if (Shift.Empty() && !ReadOnly() && DataLink()->TryEdit()) {
        StepValue(WheelDelta > 0);
        return true;
    }
    return false;
}

void TCustomDBNumberEditEh::StepValue(bool Up)
{
    // A zero increment turns stepping off.
    if (FIncrement == 0 || !DataLink()->TryEdit())
        return;
    // From no value both directions give the increment itself.
    const long double from = VarIsNull(FValue) ? 0 : FValue.AsDouble();
    // Example: value 9.5, increment 1 and MaxValue 10: stepping up gives 10.5, which ClampAndRound
    // brings to 10.
    const long double stepped = VarIsNull(FValue) ? FIncrement : Up ? from + FIncrement : from - FIncrement;
    PutValue(Variant(double(ClampAndRound(stepped))));
    if (Focused())
        SelectAll();
}

void TCustomDBNumberEditEh::PrimaryButtonDown(bool LowerHalf)
{
    // On a spin button the upper half steps up and the lower half steps down.
    if (IsSpinButtonStyle(EditButton()->Style())) {
        if (!ReadOnly())
            StepValue(!LowerHalf);
        return;
    }
    TCustomDBEditEh::PrimaryButtonDown(LowerHalf);
}

// A paste that leaves no number puts the text back as it was.
void TCustomDBNumberEditEh::PasteChecked(TMessage& Message)
{
    // The text before the paste is kept so it can be put back.
    const String before = EditText();
    bool restore = false;
    try {
        TCustomDBEditEh::Dispatch(Message);
        long double value = 0;
        const String normal = NormalizeNumberText(EditText());
        // A paste that leaves the text empty is kept.
        restore = !normal.isEmpty() && !IsNumberText(normal, value);
    } catch (...) {
        restore = true;
    }
    if (!restore)
        return;
    MessageBeep(0);
    SetEditText(before);
    // FValue is taken again from the restored text.
    TakeTypedText();
    SelectAll();
    if (CanFocus())
        SetFocus();
}

// --- Calculator -----------------------------------------------------------------------------

TPopupCalculatorEh* TCustomDBNumberEditEh::ObtainCalculator()
{
    // The calculator is made on the first open and reused after that.
    if (FCalculator == nullptr)
        FCalculator = new TPopupCalculatorEh(this);
    return FCalculator;
}

void TCustomDBNumberEditEh::OpenDropDown()
{
    if (FCalculatorOpen)
        return;
    TCustomDBEditEh::OpenDropDown();
    if (OnDropDown)
        OnDropDown(this);
    TPopupCalculatorEh* calculator = ObtainCalculator();
    IPopupCalculatorEh* popup = calculator;
    // With no value the calculator starts at 0.
    popup->SetCalcValue(VarIsNull(FValue) ? Variant(0) : FValue);
    popup->SetFlatLook(Flat());
    const TPoint at = PlaceDropDownUnderEdit(this, calculator, TDropDownAlign::daLeft);
    calculator->SetBounds(at.X, at.Y, calculator->Width(), calculator->Height());
    calculator->Show();
    FCalculatorOpen = true;
    SetDroppedDown(true);
    // The keys go to the calculator now: no caret and no selection suggest typing here.
    SetCaretHidden(true);
    SetSelLength(0);
}

void TCustomDBNumberEditEh::CloseDropDown(bool Accept)
{
    if (!FCalculatorOpen)
        return;
    // Capture held by the calculator is released before it hides.
    if (GetCaptureControl() == FCalculator)
        ReleaseCapture();
    FCalculator->Hide();
    FCalculatorOpen = false;
    SetCaretHidden(false);
    TCustomDBEditEh::CloseDropDown(Accept);
    SetDroppedDown(false);
    // The calculator's value is taken only on accept, when the edit is writable and the record can
    // be edited; a value that is not a number leaves FValue unchanged.
    if (Accept && !ReadOnly() && DataLink()->TryEdit()) {
        const Variant value = static_cast<IPopupCalculatorEh*>(FCalculator)->GetCalcValue();
        if (IsNumberVariant(value))
            PutValue(Variant(double(ClampAndRound(value.AsDouble()))));
        if (Focused())
            SelectAll();
    }
    // OnCloseUp fires on accept and on cancel alike, after any value is put.
    if (OnCloseUp)
        OnCloseUp(this, Accept);
}

// Backspace, Enter and the printable keys go to the open calculator.
bool TCustomDBNumberEditEh::ForwardToCalculator(TMessage& Message)
{
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_CHAR && Message.Msg != WM_SYSKEYDOWN)
        return false;
    const WPARAM key = Message.WParam;
    // For WM_KEYDOWN the WParam is a virtual key code, so keys such as the arrows (37 to 40) fall
    // in this range and are forwarded too; Escape is not, so KeyPress still sees it.
    if (key != 8 && key != 13 && (key < 32 || key > 126))
        return false;
    FCalculator->Perform(Message.Msg, Message.WParam, Message.LParam);
    // The message is marked handled and WndProc returns before the base class sees it.
    Message.Result = 0;
    return true;
}

void TCustomDBNumberEditEh::WndProc(TMessage& Message)
{
    if (FCalculatorOpen) {
        // The wheel is routed to the calculator while it is open.
        if (ForwardToCalculator(Message) ||
            (Message.Msg == CM_MOUSEWHEEL && RouteWheelToList(Message, FCalculator)))
            return;
        // The calculator never holds the focus: losing it means the user went elsewhere.
        if (Message.Msg == WM_KILLFOCUS)
            CloseDropDown(false);
    }
    // Every other message, the focus loss included after the calculator closes, goes on to the
    // base class.
    TCustomDBEditEh::WndProc(Message);
}

void TCustomDBNumberEditEh::Dispatch(TMessage& Message)
{
    // PasteChecked passes the paste on to the base class itself and then checks the result.
    if (Message.Msg == WM_PASTE) {
        PasteChecked(Message);
        return;
    }
    TCustomDBEditEh::Dispatch(Message);
}
