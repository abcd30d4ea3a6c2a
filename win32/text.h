#pragma once

#include <string>
#include <string_view>

// Text conversions at the edge of the Win32 API, which speaks UTF-16, while the rest of the
// program speaks UTF-8.
namespace brisko::win32 {

// UTF-16 to UTF-8. Text that is not valid UTF-16 (a lone surrogate) gives "".
std::string toUtf8(std::wstring_view text);

// UTF-8 to UTF-16. Text that is not valid UTF-8 gives L"".
std::wstring toUtf16(std::string_view text);

// The system's description of an error code (GetLastError, HRESULT), in UTF-8, with the code.
std::string errorText(unsigned long code);

} // namespace brisko::win32
