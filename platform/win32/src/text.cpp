// Text conversions and the command line: GetCommandLineW, CommandLineToArgvW,
// WideCharToMultiByte, MultiByteToWideChar.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <shellapi.h>
#include <windows.h>

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace brimvale::win32::detail {

namespace {

// One character read from UTF-16 units (or a whole character in one element).
struct Decoded {
    // The decoded code point, or U+FFFD when the elements at this position do not form a valid
    // character.
    char32_t codePoint;
    // Elements consumed: 2 for a surrogate pair, otherwise 1, so a caller that adds this always
    // moves forward by at least one.
    int units;
    bool valid;
};

// Reads the element at index at; an element may be a UTF-16 unit or, where wchar_t is 32 bits
// wide, a whole code point. For example 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = U+1F600, consuming 2 units.
Decoded DecodeWide(const wchar_t* text, std::size_t length, std::size_t at)
{
    const auto unit = static_cast<std::uint32_t>(text[at]);
    // A high surrogate counts only when a low surrogate follows it within length.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (at + 1 < length) {
            const auto low = static_cast<std::uint32_t>(text[at + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF)
                return {static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)), 2, true};
        }
        // A lone high surrogate, or one in the last position, is invalid and consumes 1 unit, so
        // the next element is decoded separately.
        return {0xFFFD, 1, false};
    }
    // A low surrogate with no high surrogate before it is invalid.
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return {0xFFFD, 1, false};
    // Only a 32-bit wchar_t can hold values above Unicode's range; they are treated as invalid.
    if (unit > 0x10FFFF)
        return {0xFFFD, 1, false};
    // Everything else is taken as is, including values from 0x10000 to 0x10FFFF held in a single
    // 32-bit element.
    return {static_cast<char32_t>(unit), 1, true};
}

// Encodes c as 1 to 4 UTF-8 bytes, chosen by range. For example U+00E9 gives 0xC0|0x03 = 0xC3,
// then 0x80|0x29 = 0xA9. Callers pass a decoded code point or U+FFFD.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Code points from 0x10000 up become a surrogate pair. For example U+1F600 minus 0x10000 is
// 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::wstring& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(c));
    }
}

// Decodes UTF-8; each byte of an invalid sequence is reported as its own invalid character.
struct DecodedByte {
    // The decoded code point, or the lead byte itself when the sequence is invalid, so a caller
    // can keep or replace that byte.
    char32_t codePoint;
    // Bytes consumed: the whole sequence when valid, 1 when invalid.
    int bytes;
    bool valid;
};

// Reads one UTF-8 sequence at index at. The lead byte sets how many continuation bytes must follow
// and the smallest value that length may encode.
DecodedByte DecodeUtf8(const unsigned char* s, std::size_t length, std::size_t at)
{
    const unsigned char b = s[at];
    // ASCII is always one valid byte.
    if (b < 0x80)
        return {b, 1, true};
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // 110xxxxx starts a two-byte sequence, 1110xxxx a three-byte one and 11110xxx a four-byte one;
    // the low bits of the lead byte are the top bits of the value.
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte, or a byte of 0xF8 or above, cannot start a sequence.
        return {b, 1, false};
    }
    // The sequence would run past the end. For example with length 2, at 0 and extra 2, the last
    // byte would be index 2, which is out of range.
    if (at + static_cast<std::size_t>(extra) >= length)
        return {b, 1, false};
    for (int i = 1; i <= extra; ++i) {
        const unsigned char n = s[at + static_cast<std::size_t>(i)];
        // Each following byte must be 10xxxxxx; it adds six more bits to the value.
        if ((n & 0xC0) != 0x80)
            return {b, 1, false};
        c = (c << 6) | (n & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), values past
    // U+10FFFF and UTF-16 surrogates.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {b, 1, false};
    return {c, extra + 1, true};
}

// Guards commandLine, which SetProgramArguments and GetCommandLineW each write.
std::mutex commandLineMutex;
// The command line built from the arguments; unset until SetProgramArguments or the first
// GetCommandLineW fills it, and GetCommandLineW returns a pointer into this string's buffer.
std::optional<std::wstring> commandLine;

// An empty argument is quoted so that it still counts as an argument; white space or a quote also
// forces quotes.
bool NeedsQuotes(const std::wstring& argument)
{
    if (argument.empty())
        return true;
    return argument.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

// Quotes one argument so that CommandLineToArgvW gives it back unchanged.
void AppendQuoted(std::wstring& out, const std::wstring& argument)
{
    // Arguments with nothing special are written unchanged, with no quotes and no escapes.
    if (!NeedsQuotes(argument)) {
        out += argument;
        return;
    }
    out.push_back(L'"');
    // Each pass reads a run of backslashes and then one character, and writes the backslashes in
    // the form SplitCommandLine reads back. For example a"b becomes "a\"b".
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++backslashes;
            ++i;
        }
        if (i == argument.size()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[i] == L'"') {
            // Backslashes before a quote are doubled and one more escapes the quote itself, 2n+1
            // in all.
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            // Backslashes before any other character are literal and are copied once.
            out.append(backslashes, L'\\');
        }
        out.push_back(argument[i]);
    }
    out.push_back(L'"');
}

// Joins UTF-8 arguments into one wide command line, with a single space between arguments; an
// empty list gives an empty string.
std::wstring BuildCommandLine(const std::vector<std::string>& arguments)
{
    std::wstring line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Bytes that are not valid UTF-8 come through as lone low surrogates rather than being
        // lost.
        std::wstring argument = WideFromUtf8(arguments[i]);
        if (i == 0) {
            // A program name cannot hold a quote: it ends at the next one.
            std::erase(argument, L'"');
            // The name has no escape rules, so it is only wrapped in quotes, and only when it is
            // empty or has a space or tab.
            if (argument.empty() || argument.find_first_of(L" \t") != std::wstring::npos)
                line += L'"' + argument + L'"';
            else
                line += argument;
        } else {
            // Every argument after the first is preceded by exactly one space.
            line.push_back(L' ');
            AppendQuoted(line, argument);
        }
    }
    return line;
}

// /proc/self/cmdline holds each argument followed by a NUL, so "a\0b\0" splits into a, b and a
// trailing empty part, which is dropped. If the file cannot be opened the list is empty.
std::vector<std::string> ArgumentsFromProc()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    std::vector<std::string> arguments;
    if (!file.open(QIODevice::ReadOnly))
        return arguments;
    const QByteArray all = file.readAll();
    for (const QByteArray& part : all.split('\0'))
        arguments.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
    if (!arguments.empty() && arguments.back().empty() && all.endsWith('\0'))
        arguments.pop_back();
    return arguments;
}

// Only space and tab separate arguments here; newlines and other white space belong to an
// argument.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Windows' splitting: the program name ends at the next quote (when it starts with one) or at
// white space, with no escapes; then 2n backslashes before a quote give n backslashes and the
// quote toggles quoting, 2n+1 give n backslashes and a literal quote, other backslashes are
// literal, and a quote that follows a closing quote at once is a literal quote.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line)
{
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    std::wstring name;
    // A quoted program name runs to the next quote, or to the end if it is never closed; text
    // right after the closing quote starts the next argument, so "a"b c gives a, b and c.
    if (i < line.size() && line[i] == L'"') {
        ++i;
        while (i < line.size() && line[i] != L'"')
            name.push_back(line[i++]);
        // Skips the closing quote when there is one.
        if (i < line.size())
            ++i;
    } else {
        // An unquoted name runs to the first space or tab.
        while (i < line.size() && !IsSpace(line[i]))
            name.push_back(line[i++]);
    }
    // The name is always the first element, even when the line is empty.
    arguments.push_back(name);

    // Runs of spaces and tabs between arguments are skipped and produce no empty arguments.
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    while (i < line.size()) {
        std::wstring argument;
        bool quoted = false;
        // Inside quotes, spaces and tabs are part of the argument.
        while (i < line.size() && (quoted || !IsSpace(line[i]))) {
            if (line[i] == L'\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == L'\\') {
                    ++backslashes;
                    ++i;
                }
                // Before a quote, n pairs of backslashes give n backslashes. An odd count also
                // takes the quote as a literal, so \\\" gives \". An even count leaves the quote
                // to toggle quoting on the next pass.
                if (i < line.size() && line[i] == L'"') {
                    argument.append(backslashes / 2, L'\\');
                    if (backslashes % 2 == 1) {
                        argument.push_back(L'"');
                        ++i;
                    }
                } else {
                    // Backslashes before any other character are kept exactly as they are.
                    argument.append(backslashes, L'\\');
                }
            } else if (line[i] == L'"') {
                ++i;
                // Tracing "a""b": the first quote opens, a is added, the pair adds a quote and
                // closes, b is added, and the last quote opens again, giving a"b.
                if (quoted && i < line.size() && line[i] == L'"') {
                    // "" inside quotes: a literal quote, and the quoted part ends.
                    argument.push_back(L'"');
                    ++i;
                    quoted = false;
                } else {
                    // Quotes themselves are never added to the argument; they only switch quoting
                    // on or off.
                    quoted = !quoted;
                }
            } else {
                argument.push_back(line[i++]);
            }
        }
        // Pushed even when empty, so "" on its own gives an empty argument.
        arguments.push_back(std::move(argument));
        // Skips the separators before the next argument; trailing spaces add nothing.
        while (i < line.size() && IsSpace(line[i]))
            ++i;
    }
    return arguments;
}

} // namespace

// A null text gives an empty QString; a negative length means the text runs to its terminating
// null.
QString ToQString(const wchar_t* text, int length)
{
    QString out;
    if (!text)
        return out;
    const std::size_t n = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
    // Reserves one QChar per element; values above 0xFFFF take two QChars and grow the string
    // further.
    out.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        // A 32-bit element holding a code point above 0xFFFF becomes a surrogate pair; values
        // above 0x10FFFF become U+FFFD, and 16-bit units, including surrogates, are copied
        // unchanged.
        if (unit > 0xFFFF && unit <= 0x10FFFF)
            out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&unit), 1));
        else
            out.append(QChar(static_cast<char16_t>(unit > 0xFFFF ? 0xFFFD : unit)));
    }
    return out;
}

// Copies each UTF-16 code unit into its own wchar_t, so a surrogate pair stays as two elements and
// length matches text.size().
std::wstring ToWide(const QString& text)
{
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out.push_back(static_cast<wchar_t>(c.unicode()));
    return out;
}

// Valid sequences become UTF-16. Each invalid byte b, which is always 0x80 or above here, becomes
// the lone low surrogate 0xDC00 + b, in the range 0xDC80 to 0xDCFF, so distinct bad bytes stay
// distinct.
std::wstring WideFromUtf8(const std::string& bytes)
{
    std::wstring out;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const DecodedByte d = DecodeUtf8(s, bytes.size(), i);
        if (d.valid)
            AppendUtf16(out, d.codePoint);
        else
            out.push_back(static_cast<wchar_t>(0xDC00 + s[i]));
        // Advances by the length of the sequence, or by 1 after an invalid byte.
        i += static_cast<std::size_t>(d.bytes);
    }
    return out;
}

// Only ASCII a to z are folded to upper case; every other character must match exactly.
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Returns what follows the program name and the white space after it, using SplitCommandLine's
// rule for the name. For example "C:\my app.exe"  -x gives -x; a quote that is never closed gives
// an empty string.
std::wstring CommandLineTail(const std::wstring& line)
{
    std::size_t i = 0;
    if (i < line.size() && line[i] == L'"') {
        i = line.find(L'"', 1);
        i = i == std::wstring::npos ? line.size() : i + 1;
    } else {
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
    }
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    return line.substr(i);
}

} // namespace brimvale::win32::detail

using namespace brimvale::win32::detail;

namespace brimvale::win32 {

// Stops at argc or at the first null entry, whichever comes first, and a null argv gives an empty
// command line; the result replaces any command line built earlier.
void SetProgramArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
    // The list is built before the lock is taken, so the lock covers only the assignment.
    std::lock_guard lock(commandLineMutex);
    commandLine = BuildCommandLine(arguments);
}

} // namespace brimvale::win32

extern "C" {

// If SetProgramArguments was never called, the line is built once from /proc/self/cmdline and
// kept; each later call returns the same buffer.
LPWSTR WINAPI GetCommandLineW(void)
{
    std::lock_guard lock(commandLineMutex);
    if (!commandLine)
        commandLine = BuildCommandLine(ArgumentsFromProc());
    return commandLine->data();
}

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs)
{
    // Without a place to store the count, the call fails before any parsing.
    if (!pNumArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> arguments;
    // A null or empty line gives one argument, the path of the running module.
    if (!lpCmdLine || !*lpCmdLine) {
        wchar_t path[4096];
        // n is the count of characters written, so the argument is exactly that path, with no size
        // guess.
        const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
        arguments.emplace_back(path, n);
    } else {
        arguments = SplitCommandLine(lpCmdLine);
    }
    // One block: the pointer array (null-terminated) followed by the texts.
    std::size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
    // Each text takes its characters plus a terminator. For example "a" and "bc" need three
    // pointer slots followed by 2 and 3 wide characters.
    for (const auto& a : arguments)
        bytes += (a.size() + 1) * sizeof(wchar_t);
    // One LMEM_FIXED block, so the caller frees the pointers and the texts together with a single
    // LocalFree.
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The pointers come first and the texts are packed right after them, each with its terminator.
    auto* list = reinterpret_cast<LPWSTR*>(block);
    auto* text = reinterpret_cast<wchar_t*>(block + (arguments.size() + 1) * sizeof(LPWSTR));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        list[i] = text;
        std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(wchar_t));
        text += arguments[i].size() + 1;
    }
    // The list ends with a null pointer after the last argument.
    list[arguments.size()] = nullptr;
    *pNumArgs = static_cast<int>(arguments.size());
    return list;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                               LPBOOL lpUsedDefaultChar)
{
    // The ANSI code page of this system is UTF-8.
    if ((CodePage != CP_UTF8 && CodePage != CP_ACP) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
        cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
        // -1 means the input ends at its null, which is then counted; 0 or a count below -1 is
        // rejected.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With CP_UTF8 the default-character parameters are refused; with CP_ACP they are accepted,
    // but the conversion neither reads nor writes them.
    if (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // WC_ERR_INVALID_CHARS is the only flag accepted.
    if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With -1 the terminator is converted too, so L"hé" gives 'h', 0xC3, 0xA9 and 0, a result of
    // 4.
    const std::size_t length =
        cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<std::size_t>(cchWideChar);
    std::string out;
    for (std::size_t i = 0; i < length;) {
        const Decoded d = DecodeWide(lpWideCharStr, length, i);
        // Without the flag, an invalid unit becomes U+FFFD, which is written as EF BF BD.
        if (!d.valid && (dwFlags & WC_ERR_INVALID_CHARS)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        AppendUtf8(out, d.codePoint);
        i += static_cast<std::size_t>(d.units);
    }
    // A buffer size of 0 asks only for the needed byte count; nothing is written.
    if (cbMultiByte == 0)
        return static_cast<int>(out.size());
    // A buffer that is too small gets nothing at all, rather than a partial copy.
    if (out.size() > static_cast<std::size_t>(cbMultiByte)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is added beyond what the input held, so an input with an explicit length gives
    // unterminated output.
    std::memcpy(lpMultiByteStr, out.data(), out.size());
    return static_cast<int>(out.size());
}

// Works like WideCharToMultiByte in the other direction: -1 includes the terminator, 0 asks only
// for the size, and a short buffer fails with nothing written.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar)
{
    if ((CodePage != CP_UTF8 && CodePage != CP_ACP) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 ||
        cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // MB_ERR_INVALID_CHARS is the only flag accepted.
    if ((dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const auto* s = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    std::wstring out;
    for (std::size_t i = 0; i < length;) {
        const DecodedByte d = DecodeUtf8(s, length, i);
        if (!d.valid && (dwFlags & MB_ERR_INVALID_CHARS)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        // Without the flag each invalid byte becomes its own U+FFFD, so "a\xFFb" gives a, U+FFFD,
        // b; WideFromUtf8 maps such bytes to surrogates instead.
        AppendUtf16(out, d.valid ? d.codePoint : 0xFFFD);
        i += static_cast<std::size_t>(d.bytes);
    }
    if (cchWideChar == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(cchWideChar)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The count and the copy are in wchar_t elements, and no terminator is added unless the input
    // held one.
    std::memcpy(lpWideCharStr, out.data(), out.size() * sizeof(wchar_t));
    return static_cast<int>(out.size());
}

} // extern "C"

namespace brimvale::win32 {

// Public form of ToQString for null-terminated text; a null pointer gives an empty string.
QString QStringFromWide(const wchar_t* text)
{
    return detail::ToQString(text);
}

// Public form of ToWide: one wchar_t for each UTF-16 unit of text.
std::wstring WideFromQString(const QString& text)
{
    return detail::ToWide(text);
}

} // namespace brimvale::win32
