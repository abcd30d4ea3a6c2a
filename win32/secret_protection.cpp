#include "secret_protection.h"

#include "text.h"

#include <windows.h>
#include <dpapi.h>

namespace brisko::win32 {

namespace {

DATA_BLOB blobOf(std::string_view bytes)
{
    // The structure has no const pointer, hence the cast; the calls here only read through it, and
    // `bytes` must outlive the blob.
    return DATA_BLOB{DWORD(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data()))};
}

const wchar_t *const kDescription = L"Brisko";

} // namespace

std::optional<std::string> protectSecret(std::string_view secret)
{
    DATA_BLOB in = blobOf(secret);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    std::string blob(reinterpret_cast<const char *>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return blob;
}

UnprotectedSecret unprotectSecret(std::string_view blob)
{
    UnprotectedSecret result;
    if (blob.empty()) {
        result.detail = "empty blob";
        return result;
    }
    DATA_BLOB in = blobOf(blob);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        const DWORD error = GetLastError();
        // A blob from another account or machine names a master key this account does not have;
        // the system answers with a key-state error rather than a data error.
        if (error == DWORD(NTE_BAD_KEY_STATE) || error == DWORD(NTE_BAD_KEY) || error == DWORD(NTE_NO_KEY))
            result.status = SecretStatus::OtherAccount;
        result.detail = errorText(error);
        return result;
    }
    result.status = SecretStatus::Found;
    result.value.assign(reinterpret_cast<const char *>(out.pbData), out.cbData);
    // The plain text is wiped before the memory goes back, as LocalFree() does not promise to
    // clear it.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

} // namespace brisko::win32
