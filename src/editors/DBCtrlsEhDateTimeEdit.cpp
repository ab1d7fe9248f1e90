// The date-time edit: its edit format, reading and composing the parts, stepping them, and the
// calendar drop-down.
#include "editors/DBCtrlsEhDateTimeEdit.h"

#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/data/Field.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Two-digit years fall in the sixty years that end 40 years from now.
constexpr int CenturyWindowYears = 60;

// Maps a part letter, in either case, to its TDateTimePartEh index, with N for minutes; any other
// character gives -1, which callers use to tell literals from parts.
int PartOfLetter(Char Letter)
{
    switch (Letter.toUpper().unicode()) {
    case u'Y': return dtpYear;
    case u'M': return dtpMonth;
    case u'D': return dtpDay;
    case u'H': return dtpHour;
    case u'N': return dtpMinute;
    case u'S': return dtpSecond;
    default: return -1;
    }
}

// These are the characters that carry a meaning in the edit-mask language; a literal among them
// gets a backslash in the mask so that it shows as itself.
bool IsMaskSpecial(Char Ch) { return String(u"!#09;<>ACLacl"_s).contains(Ch); }

// Gives the year of today's date, the reference for expanding two-digit years read from the edit
// text.
int CurrentYear()
{
    Word year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return year;
}

// The number in a part's text: digits after leading blanks, blanks ignored; -1 for none.
int PartNumber(const String& Text, int& Digits)
{
    // Example: " 1 5" gives 15 with Digits 2, "  " gives -1 with Digits 0, and "1a" gives -1 at
    // the letter.
    int value = 0;
    Digits = 0;
    for (const Char ch : Text) {
        if (ch == u' ')
            continue;
        if (!ch.isDigit())
            return -1;
        value = value * 10 + ch.digitValue();
        ++Digits;
    }
    return Digits == 0 ? -1 : value;
}

// The letters of the parts, '/' and ':' as they stand in the edit text, every other position a
// blank: the edit text's positions by the part they belong to.
String PartMap(const String& EditFormat)
{
    String map;
    for (qsizetype i = 0; i < EditFormat.size(); ++i) {
        Char ch = EditFormat[i];
        // An escaped character takes two format characters but only one text position, so it maps
        // to one blank and the character after the backslash is skipped, which keeps map positions
        // aligned with the edit text.
        if (ch == u'\\' && i + 1 < EditFormat.size()) {
            map += u' ';
            ++i;
        } else if (PartOfLetter(ch) >= 0 || ch == u'/' || ch == u':') {
            map += ch.toUpper();
        } else {
            map += u' ';
        }
    }
    return map;
}

// Inclusive bounds that a stepped part wraps between.
struct TStepRange {
    int Low, High;
};

TStepRange StepRange(int Part, int Length)
{
    switch (Part) {
    // The day always wraps at 31 whatever the month; the month's length is not consulted here.
    case dtpDay: return {1, 31};
    case dtpMonth: return {1, 12};
    // A two-letter year wraps within its two digits, so the text keeps its layout.
    case dtpYear: return Length <= 2 ? TStepRange{0, 99} : TStepRange{1, 9999};
    case dtpHour: return {0, 23};
    default: return {0, 59};
    }
}

TDateTimePartsEh PartsOf(const Variant& Value)
{
    // A null or empty value gives -1 for every part, which ComposeDateTimeValue takes as an empty
    // value; milliseconds are dropped.
    if (VarIsNull(Value) || VarIsEmpty(Value))
        return {-1, -1, -1, -1, -1, -1};
    Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    DecodeDateTime(Value.AsDateTime(), y, m, d, h, n, s, ms);
    return {y, m, d, h, n, s};
}

}  // namespace

// --- Edit format --------------------------------------------------------------------------

TDateTimeEditFormatEh ParseDateTimeEditFormat(const String& EditFormat)
{
    TDateTimeEditFormatEh result;
    String mask;
    // maskPos counts positions in the edit text from 1, so it gives each part's 1-based Start;
    // backslashes added to the mask do not advance it.
    int maskPos = 1;
    Char runLetter;
    // A run is a stretch of one part letter, and runStart is its first text position.
    int runLength = 0;
    int runStart = 0;
    // Closes the current run: it checks the run's length, records its place, and puts one '9' into
    // the mask for each letter.
    const auto endRun = [&] {
        if (runLength == 0)
            return;
        const bool year = runLetter == u'Y';
        // Years take 2 or 4 letters and every other part exactly 2, so "YYY" or a single "D"
        // raises here.
        if (year ? runLength != 2 && runLength != 4 : runLength != 2)
            throw EConvertError(u"Invalid datetime format element length: \"%1\""_s.arg(runLetter));
        TDateTimePartPlaceEh& place = result.Layout[PartOfLetter(runLetter)];
        // Each part may appear once, so "DD/DD" raises; this is also what lets StepPartAtCaret
        // take a letter's first occurrence in the map as the part's start.
        if (place.Defined)
            throw EConvertError(u"Duplicating datetime format element: \"%1\""_s.arg(runLetter));
        place = {runStart, runLength, true};
        mask += String(runLength, u'9');
        runLength = 0;
    };
    // A literal takes one text position, and the mask escapes it when it is special.
    const auto copyLiteral = [&](Char Ch, bool Escaped) {
        if (IsMaskSpecial(Ch) || Escaped)
            mask += u'\\';
        mask += Ch;
        ++maskPos;
    };
    for (qsizetype i = 0; i < EditFormat.size(); ++i) {
        const Char ch = EditFormat[i];
        if (ch == u'\\' && i + 1 < EditFormat.size()) {
            endRun();
            const Char escaped = EditFormat[++i];
            // The mask keeps the escape only where the mask language needs one.
            copyLiteral(escaped, IsMaskSpecial(escaped));
            continue;
        }
        const Char letter = ch.toUpper();
        if (PartOfLetter(letter) < 0) {
            endRun();
            copyLiteral(ch, false);
            continue;
        }
        // Letters are compared upper-cased, so "Dd" forms one day run.
        if (runLength > 0 && letter == runLetter) {
            // The run is refused as soon as it passes its longest length: in "DDD" the third D, at
            // i 2, raises with position 3.
            if (++runLength > (letter == u'Y' ? 4 : 2))
                throw EConvertError(u"Element in EditFormat: \"%1\" is too long. Pos: %2"_s.arg(EditFormat).arg(i + 1));
        } else {
            endRun();
            runLetter = letter;
            runLength = 1;
            runStart = maskPos;
        }
        ++maskPos;
    }
    // Closes a run that ends the format.
    endRun();
    // The mask leads with !, holds the digit positions and literals built above, and ends with the
    // fields 1 and a space; blanks in the edit text are therefore spaces, which PartNumber skips.
    result.EditMask = u"!"_s + mask + u";1; "_s;
    // The display format: the parts and separators, everything else quoted as it stands.
    String literal;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            result.DisplayFormat += u'\'' + literal + u'\'';
        literal.clear();
    };
    for (qsizetype i = 0; i < EditFormat.size(); ++i) {
        Char ch = EditFormat[i];
        const bool escaped = ch == u'\\' && i + 1 < EditFormat.size();
        if (escaped)
            ch = EditFormat[++i];
        // Part letters, '/' and ':' pass into the display format as format codes; an escaped
        // character never does.
        if (!escaped && (PartOfLetter(ch) >= 0 || ch == u'/' || ch == u':')) {
            flushLiteral();
            result.DisplayFormat += ch.toUpper();
        } else if (ch == u'\'') {
            flushLiteral();
            result.DisplayFormat += u"\"'\""_s;
        } else {
            // Example: "DD.MM" gives "DD'.'MM", and "\D" puts a plain D into the quoted literal.
            literal += ch;
        }
    }
    flushLiteral();
    return result;
}

int ExpandTwoDigitYear(int Year, int CurrentYear)
{
    // The window starts 60 years before CurrentYear, and the year takes that start's century,
    // moving one century on when it falls before the start. With CurrentYear 2050 the start is
    // 1990: 95 becomes 1995, and 5 becomes 1905 and then 2005.
    const int windowStart = CurrentYear - CenturyWindowYears;
    int year = Year + windowStart / 100 * 100;
    if (year < windowStart)
        year += 100;
    return year;
}

bool ComposeDateTimeValue(TDateTimePartsEh Parts, const TDateTimeLayoutEh& Layout, Variant& Value, bool FillMissing)
{
    // With every part blank the value is empty: Null is a valid result here, not a failure.
    if (std::all_of(Parts.begin(), Parts.end(), [](int Part) { return Part == -1; })) {
        Value = Variant::Null();
        return true;
    }
    int& year = Parts[dtpYear];
    int& month = Parts[dtpMonth];
    int& day = Parts[dtpDay];
    // FillMissing takes a blank or zero year, month or day from today, expands years below 100 and
    // clamps every part into range, so day 31 with month 4 becomes 30 and a blank hour becomes 0.
    if (FillMissing) {
        Word todayYear = 0, todayMonth = 0, todayDay = 0;
        DecodeDate(Date(), todayYear, todayMonth, todayDay);
        if (year < 1)
            year = todayYear;
        else if (year < 100)
            year = ExpandTwoDigitYear(year, todayYear);
        year = std::min(year, 9999);
        month = month < 1 ? todayMonth : std::min(month, 12);
        if (day < 1)
            day = todayDay;
        day = std::min(day, int(DaysInAMonth(Word(year), Word(month))));
        Parts[dtpHour] = std::clamp(Parts[dtpHour], 0, 23);
        Parts[dtpMinute] = std::clamp(Parts[dtpMinute], 0, 59);
        Parts[dtpSecond] = std::clamp(Parts[dtpSecond], 0, 59);
    } else {
        // Without filling, a part the layout lacks counts as 1 in the date and 0 in the time, so
        // only parts the layout holds can make the result invalid.
        for (int part = 0; part < dtpCount; ++part)
            if (!Layout[part].Defined)
                Parts[part] = part <= dtpDay ? 1 : 0;
    }
    // On the path without filling, this holds only when the layout holds all three date parts and
    // all are blank, so a time typed alone keeps the value's date.
    const bool noDate = year < 0 && month < 0 && day < 0;
    TDateTime probe = 0;
    // Year 0, month 13 or day 30 in month 2 all fail here and give Null with false.
    const bool dateValid = noDate || (year >= 1 && month >= 1 && day >= 1 && year <= 9999 &&
                                      TryEncodeDate(Word(year), Word(month), Word(day), probe));
    // A blank time part the layout holds is -1 and fails here unless it was filled.
    const bool timeValid = Parts[dtpHour] >= 0 && Parts[dtpHour] <= 23 && Parts[dtpMinute] >= 0 &&
                           Parts[dtpMinute] <= 59 && Parts[dtpSecond] >= 0 && Parts[dtpSecond] <= 59;
    if (!dateValid || !timeValid) {
        Value = Variant::Null();
        return false;
    }
    // Parts are laid onto the existing value, or onto 1900-01-01 00:00 when it is null, so parts
    // outside the layout and the milliseconds keep what the value had.
    Word y = 1900, m = 1, d = 1, h = 0, n = 0, s = 0, ms = 0;
    if (!VarIsNull(Value) && !VarIsEmpty(Value))
        DecodeDateTime(Value.AsDateTime(), y, m, d, h, n, s, ms);
    const auto take = [&](int Part, Word& Into) {
        // Only parts the layout holds are taken; with noDate the date parts are left as they were.
        if (Layout[Part].Defined && !(noDate && Part <= dtpDay))
            Into = Word(Parts[Part]);
    };
    take(dtpYear, y);
    take(dtpMonth, m);
    take(dtpDay, d);
    take(dtpHour, h);
    take(dtpMinute, n);
    take(dtpSecond, s);
    // A day kept from the value may not exist in the month just set.
    d = std::min(d, DaysInAMonth(y, m));
    Value = Variant::FromDateTime(EncodeDateTime(y, m, d, h, n, s, ms));
    return true;
}

// --- Construction and properties ----------------------------------------------------------

TCustomDBDateTimeEditEh::TCustomDBDateTimeEditEh(TComponent* AOwner) : TCustomDBEditEh(AOwner)
{
    SetControlStyle(ControlStyle() - csSetCaption);
    RenewEditButton();
    // The year length follows the locale's short date format: three or more Y's there give
    // four-digit years. It must be set before RebuildEditFormat, which reads it.
    FFourDigitYear = FormatSettings().ShortDateFormat.toUpper().contains(u"YYY"_s);
    RebuildEditFormat();
    // The edit starts empty, showing the mask's blank text.
    PutValue(Variant::Null());
}

TCustomDBDateTimeEditEh::~TCustomDBDateTimeEditEh() = default;

std::unique_ptr<TEditButtonEh> TCustomDBDateTimeEditEh::MakeEditButton()
{
    return std::make_unique<TVisibleEditButtonEh>(static_cast<TWinControl*>(this));
}

void TCustomDBDateTimeEditEh::SetKind(TDateTimeKindEh Value)
{
    if (Value == FKind)
        return;
    FKind = Value;
    RebuildEditFormat();
    HandleLinkDataChange();
}

void TCustomDBDateTimeEditEh::SetEditFormat(const String& Value)
{
    // Setting the same format still applies it when the kind was not custom, because setting it
    // switches the kind.
    if (FKind == TDateTimeKindEh::dtkCustomEh && Value == FEditFormat)
        return;
    // Parsed first: a format that raises leaves the edit as it was.
    if (!Value.isEmpty())
        ParseDateTimeEditFormat(Value);
    FKind = TDateTimeKindEh::dtkCustomEh;
    FEditFormat = Value;
    RebuildEditFormat();
    HandleLinkDataChange();
}

void TCustomDBDateTimeEditEh::RefreshFourDigitYear()
{
    const bool fourDigits = FormatSettings().ShortDateFormat.toUpper().contains(u"YYY"_s);
    // Rebuilds only when the locale's year length changed since the last check, so refocusing does
    // not reapply the mask needlessly.
    if (fourDigits == FFourDigitYear)
        return;
    FFourDigitYear = fourDigits;
    RebuildEditFormat();
}

void TCustomDBDateTimeEditEh::RebuildEditFormat()
{
    if (FKind != TDateTimeKindEh::dtkCustomEh) {
        // The order of day, month and year follows whichever of D, M and Y comes first in the
        // locale's short date format, day first when none does; "m/d/yyyy" with four-digit years
        // gives "MM/DD/YYYY".
        const String shortFormat = FormatSettings().ShortDateFormat.toUpper();
        const auto first = std::find_if(shortFormat.begin(), shortFormat.end(),
                                        [](Char Ch) { return Ch == u'D' || Ch == u'M' || Ch == u'Y'; });
        const Char order = first == shortFormat.end() ? Char(u'D') : *first;
        const String year = FFourDigitYear ? u"YYYY"_s : u"YY"_s;
        const String date = order == u'M' ? u"MM/DD/"_s + year : order == u'Y' ? year + u"/MM/DD"_s : u"DD/MM/"_s + year;
        FEditFormat = FKind == TDateTimeKindEh::dtkDateEh ? date
                      : FKind == TDateTimeKindEh::dtkTimeEh ? u"HH:NN:SS"_s
                                                             : date + u" HH:NN:SS"_s;
    }
    // An empty format gives an empty mask and a layout with no parts.
    FFormat = FEditFormat.isEmpty() ? TDateTimeEditFormatEh() : ParseDateTimeEditFormat(FEditFormat);
    ApplyEditMask(FFormat.EditMask);
}

void TCustomDBDateTimeEditEh::SetFocusedState(bool Value)
{
    // The year length is refreshed before the base call reloads the record, so the reloaded text
    // already uses the current format.
    if (Value)
        RefreshFourDigitYear();
    TCustomDBEditEh::SetFocusedState(Value);
}

// --- Value and text -----------------------------------------------------------------------

TDateTimePartsEh TCustomDBDateTimeEditEh::ReadParts() const
{
    // Parts the layout lacks stay -1.
    TDateTimePartsEh parts{-1, -1, -1, -1, -1, -1};
    const String text = EditText();
    for (int part = 0; part < dtpCount; ++part) {
        const TDateTimePartPlaceEh& place = FFormat.Layout[part];
        if (!place.Defined)
            continue;
        int digits = 0;
        // Start is 1-based, hence the -1 for the 0-based string.
        parts[part] = PartNumber(text.mid(place.Start - 1, place.Length), digits);
        // A year of at most two digits is expanded even in a four-letter year field, so "95" typed
        // into "YYYY" reads as a full year.
        if (part == dtpYear && parts[part] >= 0 && digits <= 2)
            parts[part] = ExpandTwoDigitYear(parts[part], CurrentYear());
    }
    return parts;
}

String TCustomDBDateTimeEditEh::FormatValue(TDateTime Value) const
{
    // Masked text uses the display format so that it fits the mask; without a mask the default
    // conversion applies.
    return Masked() ? FormatDateTime(FFormat.DisplayFormat, Value) : DateTimeToStr(Value);
}

void TCustomDBDateTimeEditEh::ShowGuarded(const String& Text)
{
    // While the flag is set, Change does not read the text back into FValue, and a nested call
    // shows nothing.
    if (FPuttingText)
        return;
    FPuttingText = true;
    try {
        ShowEditText(Text);
    } catch (...) {
        // The flag is cleared on failure as well, or every later text change would be skipped by
        // Change.
        FPuttingText = false;
        throw;
    }
    FPuttingText = false;
}

void TCustomDBDateTimeEditEh::PutValue(const Variant& Value)
{
    if (VarIsNull(Value) || VarIsEmpty(Value)) {
        FValue = Variant::Null();
        ShowGuarded(Masked() ? EmptyEditText() : String());
        return;
    }
    FValue = Variant::FromDateTime(Value.AsDateTime());
    ShowGuarded(FormatValue(FValue.AsDateTime()));
}

void TCustomDBDateTimeEditEh::PutText(const String& Text)
{
    // Without a mask the text is converted whole; a conversion that raises leaves FValue and the
    // shown text as they were.
    if (!Masked()) {
        FValue = Text.isEmpty() ? Variant::Null() : Variant::FromDateTime(StrToDateTime(Text));
        ShowGuarded(Text);
        return;
    }
    // The old text is kept so that a rejected text can be put back.
    const String before = EditText();
    ShowGuarded(MaskEditText(ParseEditMask(EditMask()), Text));
    Variant value = FValue;
    // Composed without filling, so a text with only some date parts filled is rejected; FValue
    // changes only on success.
    if (!ComposeDateTimeValue(ReadParts(), FFormat.Layout, value, false)) {
        ShowGuarded(before);
        throw EConvertError(u"Invalid datetime: \"%1\""_s.arg(Text));
    }
    FValue = value;
}

void TCustomDBDateTimeEditEh::FieldDataChanged()
{
    TFieldDataLinkEh* link = DataLink();
    RefreshWindowAlignment();
    Invalidate();
    // A null field, and a missing field outside own-value mode, both show the empty value.
    if (TField* field = Field())
        PutValue(field->IsNull() ? Variant::Null() : field->Value());
    else
        PutValue(link->OwnValueMode() ? link->OwnValue() : Variant::Null());
    RefreshReadOnlyState();
    // The text now matches the data, so no change is pending.
    SetModified(false);
}

void TCustomDBDateTimeEditEh::WriteTextToField()
{
    TFieldDataLinkEh* link = DataLink();
    const TField* field = Field();
    // The target starts from the stored value so that parts outside the layout, such as the date
    // of a time-only edit, are written back as they were.
    Variant target = link->OwnValueMode() ? link->OwnValue()
                     : field != nullptr && !field->IsNull() ? field->Value()
                                                            : Variant::Null();
    // Masked, it is the kept FValue that is written, with blank parts filled from today; parts
    // forming no valid date-time leave the target Null.
    if (Masked())
        ComposeDateTimeValue(PartsOf(FValue), FFormat.Layout, target, true);
    else
        target = EditText().isEmpty() ? Variant::Null() : Variant::FromDateTime(StrToDateTime(EditText()));
    link->PutFieldValue(target);
}

void TCustomDBDateTimeEditEh::Change()
{
    // Text set by the control itself is skipped; only typing updates FValue here.
    if (!FPuttingText)
        TakeTypedText();
    TCustomDBEditEh::Change();
}

void TCustomDBDateTimeEditEh::TakeTypedText()
{
    if (Masked()) {
        // Without filling, a half-typed entry makes FValue Null until every part the layout holds
        // is valid.
        ComposeDateTimeValue(ReadParts(), FFormat.Layout, FValue, false);
        return;
    }
    TDateTime value = 0;
    FValue = TryStrToDateTime(EditText(), value) ? Variant::FromDateTime(value) : Variant::Null();
}

void TCustomDBDateTimeEditEh::ValidateEdit()
{
    // Re-entry during validation is ignored, and the flag is reset on every outcome.
    if (FValidating)
        return;
    FValidating = true;
    try {
        TCustomDBEditEh::ValidateEdit();
        if (Masked()) {
            // After the base check, blank date parts come from today and the rest is clamped, then
            // the text is rewritten from the result: a day typed alone gets today's month and
            // year.
            ComposeDateTimeValue(ReadParts(), FFormat.Layout, FValue, true);
            ShowGuarded(VarIsNull(FValue) ? EmptyEditText() : FormatValue(FValue.AsDateTime()));
        }
    } catch (...) {
        FValidating = false;
        throw;
    }
    FValidating = false;
}

String TCustomDBDateTimeEditEh::PaintCopyText()
{
    const TField* field = Field();
    // Without a field the text is copied as shown; with one, the field's value is given in this
    // edit's format.
    if (field == nullptr)
        return EditText();
    return field->IsNull() ? String() : FormatValue(field->AsDateTime());
}

void TCustomDBDateTimeEditEh::AcceptMRUItem(const String& Text, bool& Accept)
{
    String prefix = EditText();
    const Char separator = FormatSettings().DateSeparator;
    // Trailing blanks and separators are stripped so that a partly filled mask compares as what
    // was typed: "12/  " keeps "12" and accepts items that start with it, case aside.
    while (!prefix.isEmpty() && (prefix.back() == u' ' || prefix.back() == separator || prefix.back() == u'/'))
        prefix.chop(1);
    Accept = Text.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// --- Stepping and keys --------------------------------------------------------------------

void TCustomDBDateTimeEditEh::StepPartAtCaret(bool Up)
{
    // The map is built from the format so that each caret position tells its part; the caret is
    // 0-based, like the map.
    const String map = PartMap(FEditFormat);
    int at = SelStart();
    // A caret on a separator steps the part after it.
    if (at < map.size() && (map[at] == u'/' || map[at] == u':'))
        ++at;
    if (at >= map.size())
        return;
    const int part = PartOfLetter(map[at]);
    if (part < 0)
        return;
    // Each part occurs once in the format, so the letter's first occurrence is the part's start
    // and its run is the part's length.
    const qsizetype first = map.indexOf(map[at]);
    qsizetype length = 0;
    while (first + length < map.size() && map[first + length] == map[at])
        ++length;
    String text = EditText();
    int digits = 0;
    // A blank or unreadable part counts as 0, so stepping up a blank day gives 1 and stepping down
    // gives 31.
    const int number = std::max(PartNumber(text.mid(first, length), digits), 0);
    const TStepRange range = StepRange(part, int(length));
    // Stepping wraps: day 31 up gives 1, and a two-letter year 00 down gives 99; the result is
    // zero-padded to the part's width, as in "01".
    const int stepped = Up ? (number >= range.High ? range.Low : number + 1) : (number <= range.Low ? range.High : number - 1);
    text.replace(first, length, String::number(stepped).rightJustified(length, u'0'));
    ShowGuarded(text);
    // Change runs after the guard is lifted, so FValue takes the stepped text.
    Change();
    // The part is left selected so that further steps act on it.
    SetSelStart(int(first));
    SetSelLength(int(length));
}

void TCustomDBDateTimeEditEh::JumpToNextPart(Char Separator)
{
    const String text = EditText();
    // The search starts at the caret, and with no separator ahead the caret wraps to the first
    // position. In "12/05/2050" with the caret at 1, the separator is found at 2 and the part
    // starting at 3 is selected.
    const qsizetype found = text.indexOf(Separator, SelStart());
    const int at = found < 0 ? 0 : int(found) + 1;
    int length = 0;
    // Length stays 0 when no part starts there, leaving only the caret.
    for (const TDateTimePartPlaceEh& place : FFormat.Layout)
        if (place.Defined && place.Start - 1 == at)
            length = place.Length;
    SetSelStart(at);
    SetSelLength(length);
}

void TCustomDBDateTimeEditEh::KeyDown(WORD& Key, TShiftState Shift)
{
    // Unshifted Up and Down step the part at the caret; unshifted Left and Right with more than
    // one character selected collapse the selection to its start or end. Every other key takes the
    // base path.
    const bool step = (Key == VK_UP || Key == VK_DOWN) && Shift.Empty() && !ReadOnly() && Masked();
    const bool toSelectionEnd = (Key == VK_LEFT || Key == VK_RIGHT) && Shift.Empty() && SelLength() > 1;
    if (!step && !toSelectionEnd) {
        TCustomDBEditEh::KeyDown(Key, Shift);
        return;
    }
    // These keys skip the mask edit's own handling; the holder and TWinControl's handling still
    // see them and may consume them by zeroing Key.
    HolderKeyDown(Key, Shift);
    if (Key != 0)
        TWinControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (step) {
        // The step applies only when the data link could enter edit mode.
        if (DataLink()->TryEdit())
            StepPartAtCaret(Key == VK_UP);
    } else {
        const int start = SelStart();
        // Right puts the caret on the last selected character, and a masked edit keeps one
        // character selected there.
        SetSelStart(Key == VK_LEFT ? start : start + SelLength() - 1);
        SetSelLength(Masked() ? 1 : 0);
    }
    // Key is consumed so that nothing moves the caret again.
    Key = 0;
}

void TCustomDBDateTimeEditEh::KeyPress(Char& Key)
{
    const TFormatSettings& settings = FormatSettings();
    // '/' counts as a date separator whatever the locale's separator is.
    const bool dateSeparator = Key == settings.DateSeparator || Key == u'/';
    if (Masked() && (dateSeparator || Key == settings.TimeSeparator)) {
        // A separator key never enters the text: it moves to the next part, since the mask already
        // holds the separators.
        JumpToNextPart(dateSeparator ? settings.DateSeparator : settings.TimeSeparator);
        Key = Char();
        return;
    }
    TCustomDBEditEh::KeyPress(Key);
}

bool TCustomDBDateTimeEditEh::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // The base handling comes first; only a wheel it leaves unhandled steps the part, upward for a
    // positive delta.
    if (TCustomDBEditEh::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    if (Shift.Empty() && !ReadOnly() && Masked() && WheelDelta != 0 && DataLink()->TryEdit()) {
        StepPartAtCaret(WheelDelta > 0);
        return true;
    }
    return false;
}

void TCustomDBDateTimeEditEh::PrimaryButtonDown(bool LowerHalf)
{
    // Only a spin-style button steps, the upper half up and the lower half down; other styles keep
    // the base behaviour.
    if (!IsSpinButtonStyle(EditButton()->Style())) {
        TCustomDBEditEh::PrimaryButtonDown(LowerHalf);
        return;
    }
    if (Masked() && !ReadOnly() && DataLink()->TryEdit())
        StepPartAtCaret(!LowerHalf);
}

// --- Calendar -----------------------------------------------------------------------------

// A press on the main button dragged onto the open calendar's days goes on there: the day it is
// released on is taken.
void TCustomDBDateTimeEditEh::HandleEditButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    TCustomDBEditEh::HandleEditButtonMouseMove(Sender, Shift, X, Y);
    // Index 0 is the main button.
    if (FCalendarOpen && ButtonControlIndex(Sender) == 0)
        PassHeldPressToDropDown(static_cast<TControl*>(Sender), Point(X, Y), FCalendar, FCalendar->DayCellsRect());
}

void TCustomDBDateTimeEditEh::OpenDropDown()
{
    // A second open while the calendar is shown is ignored.
    if (FCalendarOpen)
        return;
    TCustomDBEditEh::OpenDropDown();
    if (OnDropDown)
        OnDropDown(this);
    if (FCalendar == nullptr)
        FCalendar = new TPopupMonthCalendarEh(this);
    // It shows the value's date, or today's for a null value.
    FCalendar->SetDate(VarIsNull(FValue) ? Date() : DateOf(FValue.AsDateTime()));
    FCalendar->HandleNeeded();
    const TPoint at = PlaceDropDownUnderEdit(this, FCalendar, TDropDownAlign::daLeft);
    FCalendar->SetBounds(at.X, at.Y, FCalendar->Width(), FCalendar->Height());
    FCalendar->Show();
    FCalendarOpen = true;
    SetDroppedDown(true);
}

void TCustomDBDateTimeEditEh::CloseDropDown(bool Accept)
{
    if (!FCalendarOpen)
        return;
    // A capture held by the calendar is released before it hides.
    if (GetCaptureControl() == FCalendar)
        ReleaseCapture();
    const bool calendarFocused = FCalendar->Focused();
    FCalendar->Hide();
    FCalendarOpen = false;
    // The focus goes back to the edit only when the calendar had taken it.
    if (calendarFocused && CanFocus())
        SetFocus();
    TCustomDBEditEh::CloseDropDown(Accept);
    SetDroppedDown(false);
    if (Accept && !ReadOnly() && DataLink()->TryEdit()) {
        // The chosen day keeps the time of the current value, and composing with filling lays only
        // the layout's parts onto FValue.
        TDateTime chosen = DateOf(FCalendar->Date());
        if (!VarIsNull(FValue))
            chosen += TimeOf(FValue.AsDateTime());
        Variant value = FValue;
        ComposeDateTimeValue(PartsOf(Variant::FromDateTime(chosen)), FFormat.Layout, value, true);
        PutValue(value);
        // The user chose it: leaving the edit writes it.
        DataLink()->SetModified(true);
        if (Focused())
            SelectAll();
    }
    // The close-up event fires on cancel as well as on accept, after any value is set.
    if (OnCloseUp)
        OnCloseUp(this, Accept);
}

// Paging, the arrows and Ctrl+Home/End go to the open calendar; Enter and Esc close it.
bool TCustomDBDateTimeEditEh::RouteToCalendar(TMessage& Message)
{
    if (RouteKeyToList(Message, FCalendar, [this](bool Accept) { CloseDropDown(Accept); }))
        return true;
    const bool keyDown = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
    // While the calendar is open, Left and Right move its day instead of the caret.
    if (keyDown && (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT)) {
        FCalendar->Perform(WM_KEYDOWN, Message.WParam, Message.LParam);
        return true;
    }
    return false;
}

void TCustomDBDateTimeEditEh::WndProc(TMessage& Message)
{
    // Only while the calendar is open do keys and the wheel go to it first; messages it takes do
    // not reach the edit.
    if (FCalendarOpen) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
            if (RouteToCalendar(Message))
                return;
            break;
        case CM_MOUSEWHEEL:
            if (RouteWheelToList(Message, FCalendar))
                return;
            break;
        // The calendar never holds the focus: losing it means the user went elsewhere.
        case WM_KILLFOCUS: CloseDropDown(false); break;
        default: break;
        }
    }
    TCustomDBEditEh::WndProc(Message);
}

void TCustomDBDateTimeEditEh::Dispatch(TMessage& Message)
{
    // A cancel-mode message from a control outside this edit and its calendar closes the calendar
    // without taking its date.
    if (Message.Msg == CM_CANCELMODE) {
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        if (FCalendarOpen && !OwnsWindow(sender) && sender != FCalendar && !FCalendar->ContainsControl(sender))
            CloseDropDown(false);
    }
    TCustomDBEditEh::Dispatch(Message);
}
