/*
 * Both converters call the Win32 function twice, first to measure and then to fill a string of
 * exactly that size; errorText sends the system's UTF-16 message through toUtf8.
 */
#include "text.h"

#include <windows.h>

#include <cstdio>

namespace brisko::win32 {

std::string toUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    // The explicit length is needed because a view may lack a terminator, and it keeps one out of
    // the returned size.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string result(size_t(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), result.data(), size, nullptr, nullptr) != size)
        return {};
    return result;
}

std::wstring toUtf16(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring result(size_t(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), result.data(), size) != size)
        return {};
    return result;
}

std::string errorText(unsigned long code)
{
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system writes a pointer through this argument, hence the cast and
    // the LocalFree below.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring message = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // Strips the usual ending so the code can follow: "Access is denied.\r\n" with code 5 becomes
    // "Access is denied (0x00000005)".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", code);
    return message.empty() ? std::string("error ") + number : toUtf8(message) + " (" + number + ")";
}

} // namespace brisko::win32
