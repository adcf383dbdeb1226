// The program's resources. On Windows they are compiled into the program file; here the
// program embeds them as Qt resources under ":/win32-resources/": "icon/<id>" for each icon
// and "version.json" for the version resource.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace {

// Guards both icon maps, the cursor map and nextIcon.
std::mutex resourceMutex;
std::map<std::uintptr_t, QIcon> icons;               // handle → icon
std::map<std::wstring, std::uintptr_t> iconsByName;  // shared icons, loaded once
std::map<std::uintptr_t, Qt::CursorShape> cursors;   // handle → shape
// Each new icon takes this value, which then advances by 0x10, so no two icons share a handle.
std::uintptr_t nextIcon = 0x30010;

// An integer identifier becomes its decimal text, so MAKEINTRESOURCE(101) and L"101" name the same
// resource, "icon/101".
std::wstring ResourceName(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

// "<icon>.argb" beside an icon resource: for each size its width, height (little-endian 32-bit)
// and ARGB pixels. Read without the image plugins and the MIME database an .ico needs.
QIcon RawIcon(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QIcon icon;
    // Each record is an 8-byte header plus width × height × 4 bytes; a 16×16 entry takes 8 + 1024
    // = 1032 bytes. Fewer than 8 trailing bytes are ignored.
    for (qsizetype at = 0; at + 8 <= data.size();) {
        const quint32 width = qFromLittleEndian<quint32>(data.constData() + at);
        const quint32 height = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const qsizetype bytes = qsizetype(width) * qsizetype(height) * 4;
        // Any bad record discards the whole icon, not just that size, so the caller falls back to
        // the icon resource itself. The 1024 limit bounds each image.
        if (width == 0 || height == 0 || width > 1024 || height > 1024 || at + 8 + bytes > data.size())
            return {};
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        for (quint32 y = 0; y < height; ++y)
            for (quint32 x = 0; x < width; ++x)
                image.setPixel(int(x), int(y), qFromLittleEndian<quint32>(data.constData() + at + 8 + 4 * (y * width + x)));
        icon.addPixmap(QPixmap::fromImage(image));
        at += 8 + bytes;
    }
    return icon;
}

// The first icon stored under a key wins. Later calls with that key return the same handle and
// discard the icon passed in, so repeated LoadIconW calls give one HICON.
HICON SharedIcon(const std::wstring& key, const QIcon& icon)
{
    std::lock_guard lock(resourceMutex);
    auto it = iconsByName.find(key);
    if (it != iconsByName.end())
        return reinterpret_cast<HICON>(it->second);
    const std::uintptr_t handle = nextIcon;
    nextIcon += 0x10;
    icons[handle] = icon;
    iconsByName[key] = handle;
    return reinterpret_cast<HICON>(handle);
}

} // namespace

namespace brimvale::win32::detail {

QIcon IconForHandle(HICON icon)
{
    std::lock_guard lock(resourceMutex);
    auto it = icons.find(reinterpret_cast<std::uintptr_t>(icon));
    // An unknown handle gives a null QIcon.
    return it == icons.end() ? QIcon() : it->second;
}

bool CursorForHandle(HCURSOR cursor, Qt::CursorShape* shape)
{
    std::lock_guard lock(resourceMutex);
    auto it = cursors.find(reinterpret_cast<std::uintptr_t>(cursor));
    if (it == cursors.end())
        return false;
    *shape = it->second;
    return true;
}

} // namespace brimvale::win32::detail

namespace brimvale::win32 {

// Returns nullopt when the resource is missing or is not a non-empty JSON object. A key that is
// absent or not a string becomes an empty string.
std::optional<ProgramVersionInfo> ReadProgramVersionInfo()
{
    QFile file(QStringLiteral(":/win32-resources/version.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    if (o.isEmpty())
        return std::nullopt;
    auto text = [&](const char* key) { return detail::ToWide(o.value(QLatin1String(key)).toString()); };
    ProgramVersionInfo info;
    info.companyName = text("CompanyName");
    info.productName = text("ProductName");
    info.fileDescription = text("FileDescription");
    info.internalName = text("InternalName");
    info.originalFilename = text("OriginalFilename");
    info.legalCopyright = text("LegalCopyright");
    info.fileVersion = text("FileVersion");
    info.productVersion = text("ProductVersion");
    return info;
}

} // namespace brimvale::win32

extern "C" {

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (!lpIconName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A QIcon cannot be built without the Qt application, so loading fails until one exists.
    if (!brimvale::win32::EnsureQtApplication()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const std::wstring name = ResourceName(lpIconName);
    if (!hInstance) {
        // The system's icons: Qt's standard window icon stands for them.
        if (IS_INTRESOURCE(lpIconName) && reinterpret_cast<ULONG_PTR>(lpIconName) >= 32512 &&
            reinterpret_cast<ULONG_PTR>(lpIconName) <= 32518)
            return SharedIcon(L"system:" + name, QIcon());
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Only the program's own module has resources. Built-in modules and loaded libraries fail with
    // ERROR_RESOURCE_DATA_NOT_FOUND.
    if (reinterpret_cast<HMODULE>(hInstance) != brimvale::win32::detail::MainModule()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const QString path = QStringLiteral(":/win32-resources/icon/") + brimvale::win32::detail::ToQString(name.c_str());
    // The icon resource must exist even when a .argb file beside it is used; that resource decides
    // whether the name is known.
    if (!QFile::exists(path)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The raw .argb form is preferred; without it, QIcon reads the resource file through Qt's
    // image plugins.
    if (const QIcon raw = RawIcon(path + QStringLiteral(".argb")); !raw.isNull())
        return SharedIcon(L"program:" + name, raw);
    return SharedIcon(L"program:" + name, QIcon(path));
}

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    // Only cursors named by an integer identifier with a null instance are supported.
    if (hInstance || !lpCursorName || !IS_INTRESOURCE(lpCursorName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    static const std::map<ULONG_PTR, Qt::CursorShape> shapes = {
        {32512, Qt::ArrowCursor},   {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},   {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor},
        {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},   {32646, Qt::SizeAllCursor},
        {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    };
    const auto id = reinterpret_cast<ULONG_PTR>(lpCursorName);
    const auto shape = shapes.find(id);
    if (shape == shapes.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(resourceMutex);
    // Cursor handles are the identifiers themselves, offset so they never look like an icon's.
    const std::uintptr_t handle = 0x40000 + id;
    // Loading the same identifier again returns the same handle and rewrites the same shape.
    cursors[handle] = shape->second;
    return reinterpret_cast<HCURSOR>(handle);
}

// Icons that come from LoadIconW are shared and stay; destroying them does nothing.
BOOL WINAPI DestroyIcon(HICON hIcon)
{
    std::lock_guard lock(resourceMutex);
    // TRUE for any icon handle made in this file, FALSE for every other value; nothing is removed.
    return icons.count(reinterpret_cast<std::uintptr_t>(hIcon)) ? TRUE : FALSE;
}

} // extern "C"
