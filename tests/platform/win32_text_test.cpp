// The command line and text conversions of the Windows layer.
#include "platform/win32/machine.h"

#include <shellapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits a line with CommandLineToArgvW and copies each piece into an owned string. Along the way
// it checks that the array ends with a null entry and that LocalFree releases it. If the call
// fails, the expectation fails and an empty vector comes back.
std::vector<std::wstring> Split(const wchar_t* line)
{
    int count = -1;
    LPWSTR* argv = CommandLineToArgvW(line, &count);
    EXPECT_NE(argv, nullptr);
    std::vector<std::wstring> out;
    if (!argv)
        return out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(argv[i]);
    // The array holds count entries followed by a terminating null, the same layout as the argv of
    // a C main.
    EXPECT_EQ(argv[count], nullptr);
    // LocalFree gives back null when it succeeds.
    EXPECT_EQ(LocalFree(argv), nullptr);
    return out;
}

// Converts UTF-16 to UTF-8 in two calls: the first, with a null buffer, only asks for the byte
// count, and the second fills a string of exactly that size. With the default WC_ERR_INVALID_CHARS
// an unpaired surrogate makes the size call fail, and the fixed marker "<invalid>" is returned for
// tests to compare against. Passing 0 lets the conversion substitute a replacement character
// instead.
std::string Utf8(const std::wstring& wide, DWORD flags = WC_ERR_INVALID_CHARS)
{
    // Empty input is handled first because a length of 0 makes WideCharToMultiByte fail with
    // ERROR_INVALID_PARAMETER, as checked further down, which would otherwise read as invalid
    // text.
    if (wide.empty())
        return std::string();
    // Passing the size explicitly leaves out the terminating zero, so n counts the text's bytes
    // alone and the string needs no trailing zero removed.
    const int n = WideCharToMultiByte(CP_UTF8, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n <= 0)
        return "<invalid>";
    std::string out(static_cast<std::size_t>(n), '\0');
    // The result is not checked again: this call converts the same input with the same flags into
    // a buffer sized by the first call.
    WideCharToMultiByte(CP_UTF8, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A failing case prints its line as UTF-8, so the message shows which case it was.
TEST(CommandLineToArgvW, SplitsAsWindowsDoes)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> expected;
    };
    // After the program name, backslashes count only before a quote. Take 2n backslashes then a
    // quote: they give n backslashes and the quote toggles quoting. Take 2n+1 backslashes then a
    // quote: they give n backslashes and a literal quote. So a, three backslashes, quote, b
    // becomes a, one backslash, quote, b. Elsewhere backslashes are copied as they are, which is
    // why a trailing backslash stays.
    const Case cases[] = {
        {L"prog a b", {L"prog", L"a", L"b"}},
        {L"prog  \t a\t\tb  ", {L"prog", L"a", L"b"}},
        {L"prog", {L"prog"}},
        {L"prog ", {L"prog"}},
        // The program name: up to the next quote, or to white space, backslashes as they are.
        {L"\"C:\\Program Files\\app.exe\" x", {L"C:\\Program Files\\app.exe", L"x"}},
        {L"C:\\dir\\\"odd\" x", {L"C:\\dir\\\"odd\"", L"x"}},
        {L"\"C:\\dir\\\"x y", {L"C:\\dir\\", L"x", L"y"}},
        // Quotes and the backslashes before them.
        {L"prog \"a b c\" d e", {L"prog", L"a b c", L"d", L"e"}},
        {L"prog \"ab\\\"c\" \"\\\\\" d", {L"prog", L"ab\"c", L"\\", L"d"}},
        {L"prog a\\\\\\b d\"e f\"g h", {L"prog", L"a\\\\\\b", L"de fg", L"h"}},
        {L"prog a\\\\\\\"b c d", {L"prog", L"a\\\"b", L"c", L"d"}},
        {L"prog a\\\\\\\\\"b c\" d e", {L"prog", L"a\\\\b c", L"d", L"e"}},
        {L"prog C:\\path\\ end\\", {L"prog", L"C:\\path\\", L"end\\"}},
        // A quote right after a closing one is literal and ends the quoted part.
        {L"prog a\"b\"\" c d", {L"prog", L"ab\"", L"c", L"d"}},
        {L"prog \"\"\"a\"\"\" b", {L"prog", L"\"a\"", L"b"}},
        {L"prog \"\" x \"\"", {L"prog", L"", L"x", L""}},
        {L"prog \"open", {L"prog", L"open"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.line), c.expected) << Utf8(c.line);
}

// An empty line is not split at all: the result is the current module's path as the only argument,
// so the expectation is built from GetModuleFileNameW.
TEST(CommandLineToArgvW, EmptyLineGivesTheProgramPathAndCountIsRequired)
{
    wchar_t path[4096];
    // The return value counts the characters copied without the terminating zero, so path with
    // length n is exactly the module name.
    const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(Split(L""), std::vector<std::wstring>{std::wstring(path, n)});
    // The module path is expected to use a forward slash before the test program's name.
    EXPECT_TRUE(std::wstring(path).ends_with(L"/platform_tests"));

    // Clearing the last error first makes the check below prove that this call set
    // ERROR_INVALID_PARAMETER, not an earlier one.
    SetLastError(0);
    // The count pointer is required: without it the call returns null.
    EXPECT_EQ(CommandLineToArgvW(L"prog a", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// GetCommandLineW is rebuilt from the real arguments so that Windows' splitting gives them back.
TEST(GetCommandLineW, SplitsBackIntoTheProgramArguments)
{
    // Each case is a whole argument vector. The third holds the shapes that need care when
    // quoting: an empty argument, a space, a tab, quotes, a trailing backslash, backslashes before
    // a quote, and a leading double backslash. The fourth adds non-ASCII UTF-8 and doubled quotes.
    const std::vector<std::vector<std::string>> cases = {
        {"/opt/brimvale/brimvale"},
        {"/opt/brim vale/brimvale", "a", "b"},
        {"prog", "", "two words", "tab\there", "q\"uote", "\"", "end\\", "back\\\\\"q", "\\\\server\\share"},
        {"prog", "caf\xC3\xA9", "\xF0\x9F\x98\x80", "x\"\"y", "--flag=\"v a l\""},
    };
    for (const auto& arguments : cases) {
        std::vector<const char*> argv;
        for (const auto& a : arguments)
            argv.push_back(a.c_str());
        // Each call replaces the line GetCommandLineW returns, so each case overwrites the one
        // before it.
        brimvale::win32::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
        const auto split = Split(GetCommandLineW());
        // A size mismatch stops the case before split is indexed, and prints the rebuilt line.
        ASSERT_EQ(split.size(), arguments.size()) << Utf8(GetCommandLineW());
        // Comparing after converting back to UTF-8 requires the full round trip (UTF-8, UTF-16
        // line, split, UTF-8) to lose nothing for valid text.
        for (std::size_t i = 0; i < arguments.size(); ++i)
            EXPECT_EQ(Utf8(split[i]), arguments[i]) << Utf8(GetCommandLineW());
    }
}

// Bytes that are not UTF-8 stay invalid: they become unpaired surrogates.
TEST(GetCommandLineW, InvalidUtf8ArgumentIsInvalidUtf16)
{
    const char* argv[] = {"prog", "ok", "bad\xFFz"};
    brimvale::win32::SetProgramArguments(3, argv);
    const auto split = Split(GetCommandLineW());
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(Utf8(split[1]), "ok");
    // The valid bytes around it convert as usual, and only the bad byte becomes the single code
    // unit 0xDCFF, so the argument keeps its length and order.
    EXPECT_EQ(split[2], (std::wstring{L'b', L'a', L'd', static_cast<wchar_t>(0xDCFF), L'z'}));
    // Converting with WC_ERR_INVALID_CHARS fails on that lone surrogate, so the marker comes back
    // rather than substituted text.
    EXPECT_EQ(Utf8(split[2]), "<invalid>");
}

TEST(WideCharToMultiByte, ConvertsUtf16AndRejectsInvalidText)
{
    // With -1 the terminating zero is counted and converted.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    // Prefilled with 'x' so that the string check below proves the conversion itself wrote the
    // terminating zero.
    char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // 4 is three letters plus the zero, because a length of -1 includes the terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, buffer, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(buffer, "abc");

    // pair is a high surrogate followed by its low one; lone and loneLow each hold a surrogate
    // with no partner.
    const wchar_t pair[] = {0xD83D, 0xDE00};
    const wchar_t lone[] = {L'a', 0xD800, L'b'};
    const wchar_t loneLow[] = {0xDC00};
    EXPECT_EQ(Utf8(L"caf\u00e9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8(std::wstring(pair, 2)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8(std::wstring(lone, 3)), "<invalid>");
    EXPECT_EQ(Utf8(std::wstring(loneLow, 1)), "<invalid>");
    // With flags 0 the lone surrogate becomes the three-byte replacement sequence instead of
    // failing. The literal is split after it because a following "b" would otherwise be read as
    // one more hex digit of the escape.
    EXPECT_EQ(Utf8(std::wstring(lone, 3), 0), "a\xEF\xBF\xBD" "b");

    SetLastError(0);
    // Even the size query fails on invalid text, which is why Utf8 can test n <= 0 before
    // allocating anything.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    // Only 0 and WC_ERR_INVALID_CHARS are flags of UTF-8; MB_ERR_INVALID_CHARS belongs to the
    // other direction.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, MB_ERR_INVALID_CHARS, L"abc", -1, nullptr, 0, nullptr, nullptr), 0);
    // The last error is not cleared here; the check relies on this failing call setting it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

    // A buffer of 3 cannot hold the 7 bytes of "abcdef" plus its zero, so the call fails rather
    // than truncating.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abcdef", -1, buffer, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A length of 0 is refused as a parameter error, not treated as empty text.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(MultiByteToWideChar, ConvertsUtf8)
{
    wchar_t out[8] = {};
    // The result is three code units: two surrogates plus the terminating zero that the length -1
    // brings in.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", -1, out, 8), 3);
    EXPECT_EQ(out[0], static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(out[1], static_cast<wchar_t>(0xDE00));
    // With MB_ERR_INVALID_CHARS a single invalid byte fails the whole conversion.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // Without the flag, the invalid byte becomes U+FFFD, so two bytes still give two units.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, out, 8), 2);
    EXPECT_EQ(out[1], static_cast<wchar_t>(0xFFFD));
}

} // namespace
