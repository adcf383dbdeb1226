// The Windows layer's text conversions and its command line. Input: from the end a choice of
// flags; the bytes before it are read as UTF-8, as UTF-16 units (two bytes each, or four when
// chosen: wchar_t is 32 bits here) and as program arguments (split at NUL bytes).
//
// MultiByteToWideChar and WideCharToMultiByte agree with Qt's codecs on valid text, refuse
// exactly the invalid text when asked to, give the size they then write, and fail (without
// writing past it) on a buffer one unit short; valid UTF-16 survives the round trip. The
// arguments a program is given come back unchanged from CommandLineToArgvW(GetCommandLineW()).
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <shellapi.h>
#include <windows.h>

#include <QString>
#include <QByteArrayList>
#include <QStringDecoder>

#include <string>
#include <vector>

namespace {

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

bool validUtf16(const std::wstring& w)
{
    for (size_t i = 0; i < w.size(); ++i) {
        const auto u = static_cast<uint32_t>(w[i]);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= w.size() || static_cast<uint32_t>(w[i + 1]) < 0xDC00 || static_cast<uint32_t>(w[i + 1]) > 0xDFFF)
                return false;
            ++i;
        } else if ((u >= 0xDC00 && u <= 0xDFFF) || u > 0x10FFFF) {
            return false;
        }
    }
    return true;
}

// The UTF-16 units of a text, as the layer holds them.
std::wstring units(const QString& text)
{
    std::wstring out;
    for (QChar c : text)
        out.push_back(static_cast<wchar_t>(c.unicode()));
    return out;
}

void checkUtf8(const QByteArray& bytes, DWORD flags)
{
    const int length = int(bytes.size());
    if (length == 0)
        return;
    SetLastError(0);
    const int needed = MultiByteToWideChar(CP_UTF8, flags, bytes.constData(), length, nullptr, 0);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString qt = decoder(bytes);
    const bool valid = !decoder.hasError();
    if (flags & MB_ERR_INVALID_CHARS) {
        FUZZ_CHECK(valid == (needed > 0), u"MB_ERR_INVALID_CHARS and Qt disagree on "_qs + hex(bytes));
        if (!valid) {
            FUZZ_CHECK(GetLastError() == ERROR_NO_UNICODE_TRANSLATION, u"no ERROR_NO_UNICODE_TRANSLATION"_qs);
            return;
        }
    }
    FUZZ_CHECK(needed > 0, u"MultiByteToWideChar gave no size for "_qs + hex(bytes));
    std::vector<wchar_t> out(size_t(needed) + 1, L'\x7777');
    FUZZ_CHECK(MultiByteToWideChar(CP_UTF8, flags, bytes.constData(), length, out.data(), needed) == needed,
               u"MultiByteToWideChar wrote another size than it gave"_qs);
    FUZZ_CHECK(out[size_t(needed)] == L'\x7777', u"MultiByteToWideChar wrote past its size"_qs);
    const std::wstring wide(out.data(), size_t(needed));
    if (valid)
        FUZZ_CHECK(wide == units(qt), u"MultiByteToWideChar and Qt read "_qs + hex(bytes) + u" differently"_qs);
    if (needed > 1) {
        SetLastError(0);
        FUZZ_CHECK(MultiByteToWideChar(CP_UTF8, flags, bytes.constData(), length, out.data(), needed - 1) == 0 &&
                       GetLastError() == ERROR_INSUFFICIENT_BUFFER,
                   u"a buffer one unit short was not refused"_qs);
    }
}

void checkWide(const std::wstring& wide, DWORD flags)
{
    if (wide.empty())
        return;
    const int length = int(wide.size());
    SetLastError(0);
    const int needed = WideCharToMultiByte(CP_UTF8, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    const bool valid = validUtf16(wide);
    if (flags & WC_ERR_INVALID_CHARS) {
        FUZZ_CHECK(valid == (needed > 0), u"WC_ERR_INVALID_CHARS refused valid text or took invalid text"_qs);
        if (!valid)
            return;
    }
    FUZZ_CHECK(needed > 0, u"WideCharToMultiByte gave no size"_qs);
    std::string out(size_t(needed) + 1, '\x77');
    FUZZ_CHECK(WideCharToMultiByte(CP_UTF8, flags, wide.data(), length, out.data(), needed, nullptr, nullptr) == needed,
               u"WideCharToMultiByte wrote another size than it gave"_qs);
    FUZZ_CHECK(out[size_t(needed)] == '\x77', u"WideCharToMultiByte wrote past its size"_qs);
    out.resize(size_t(needed));
    if (!valid)
        return;
    FUZZ_CHECK(QByteArray::fromStdString(out) == brimvale::win32::QStringFromWide(wide.c_str()).toUtf8() ||
                   wide.find(L'\0') != std::wstring::npos,
               u"WideCharToMultiByte and Qt write differently"_qs);
    // Valid text comes back unit for unit (a whole character in one unit comes back as a pair).
    const int back = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, out.data(), needed, nullptr, 0);
    std::wstring again(size_t(back > 0 ? back : 0), L'\0');
    if (back > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, out.data(), needed, again.data(), back);
    bool anyWhole = false;
    for (wchar_t c : wide)
        anyWhole = anyWhole || static_cast<uint32_t>(c) > 0xFFFF;
    FUZZ_CHECK(anyWhole || again == wide, u"valid UTF-16 does not survive the round trip through UTF-8"_qs);
    if (!anyWhole && wide.find(L'\0') == std::wstring::npos)
        FUZZ_CHECK(brimvale::win32::WideFromQString(brimvale::win32::QStringFromWide(wide.c_str())) == wide,
                   u"the UTF-16 text changed through QString"_qs);
}

void checkCommandLine(const QByteArray& bytes)
{
    std::vector<std::string> arguments;
    for (const QByteArray& part : bytes.split('\0'))
        arguments.push_back(part.toStdString());
    if (arguments.size() > 16)
        arguments.resize(16);
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    brimvale::win32::SetProgramArguments(int(argv.size()), argv.data());

    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(GetCommandLineW(), &count);
    FUZZ_CHECK(parsed != nullptr, u"CommandLineToArgvW failed on the program's own command line"_qs);
    FUZZ_CHECK(size_t(count) == arguments.size(), u"the command line gave "_qs + QString::number(count) +
                                                      u" arguments for "_qs + QString::number(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Bytes that are not UTF-8 stay as lone surrogates; valid text comes back as it was,
        // but for the program name, which cannot hold a quote.
        QString expected = QString::fromUtf8(arguments[i]);
        if (expected.toUtf8() != QByteArray::fromStdString(arguments[i]))
            continue;
        if (i == 0)
            expected.remove(u'"');
        FUZZ_CHECK(std::wstring(parsed[i]) == units(expected),
                   u"argument "_qs + QString::number(i) + u" came back as "_qs +
                       brimvale::win32::QStringFromWide(parsed[i]) + u" from "_qs +
                       brimvale::win32::QStringFromWide(GetCommandLineW()));
    }
    LocalFree(parsed);

    // Any line at all splits without a fault.
    const std::wstring line = units(QString::fromUtf8(bytes));
    if (!line.empty()) {
        LPWSTR* any = CommandLineToArgvW(line.c_str(), &count);
        FUZZ_CHECK(any != nullptr && count >= 1, u"CommandLineToArgvW failed on a line"_qs);
        LocalFree(any);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzInput in(data, size);
    const uint8_t choice = in.byte();
    const QByteArray bytes = in.rest();

    checkUtf8(bytes, 0);
    checkUtf8(bytes, MB_ERR_INVALID_CHARS);

    std::wstring wide;
    const int unitSize = (choice & 1) ? 4 : 2;
    for (qsizetype i = 0; i + unitSize <= bytes.size(); i += unitSize) {
        uint32_t u = 0;
        for (int k = unitSize - 1; k >= 0; --k)
            u = (u << 8) | uint8_t(bytes[i + k]);
        wide.push_back(static_cast<wchar_t>(u));
    }
    checkWide(wide, 0);
    checkWide(wide, WC_ERR_INVALID_CHARS);

    checkCommandLine(bytes);
    return 0;
}
