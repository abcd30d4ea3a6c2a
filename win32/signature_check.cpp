/*
 * Asks Windows to verify a file's signature, then compares the signer's name with the expected
 * one. The verdict starts as Unreadable and is replaced once WinVerifyTrust() has answered. That
 * call leaves state open which signerName() reads, so the matching close call comes last, on every
 * path that verified.
 */
#include "signature_check.h"

#include "text.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace brisko::win32 {

namespace {

std::string signerName(HANDLE stateData)
{
    CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(stateData);
    CRYPT_PROVIDER_SGNR *signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    // Signer 0 is the first one, and certificate 0 in its chain is the signer's own, not an
    // issuer's.
    CRYPT_PROVIDER_CERT *certificate = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!certificate || !certificate->pCert)
        return {};
    const DWORD size = CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    // The size counts the terminating null: 1 means an empty name, while a five-letter name gives
    // 6 and is cut back to 5 below.
    if (size <= 1)
        return {};
    std::wstring name(size, L'\0');
    CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), size);
    name.resize(size - 1);
    return toUtf8(name);
}

} // namespace

SignatureCheck checkFileSignature(std::string_view pathUtf8, std::string_view expectedPublisher)
{
    SignatureCheck check;
    const std::wstring path = toUtf16(pathUtf8);
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        check.detail = path.empty() ? "no file name" : errorText(GetLastError());
        return check;
    }

    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE as the window tells Windows that no user is there to answer.
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    switch (status) {
    case ERROR_SUCCESS:
        check.publisher = signerName(data.hWVTStateData);
        // The names must match exactly, case included; with an empty expected name even a valid
        // signature ends as WrongPublisher.
        if (!expectedPublisher.empty() && check.publisher == expectedPublisher) {
            check.verdict = SignatureVerdict::Trusted;
        } else {
            check.verdict = SignatureVerdict::WrongPublisher;
            check.detail = "signed by \"" + check.publisher + "\"";
        }
        break;
    case LONG(TRUST_E_NOSIGNATURE):
    case LONG(TRUST_E_SUBJECT_FORM_UNKNOWN):
    case LONG(TRUST_E_PROVIDER_UNKNOWN):
        check.verdict = SignatureVerdict::Unsigned;
        check.detail = errorText(DWORD(status));
        break;
    default:
        check.verdict = SignatureVerdict::Untrusted;
        check.detail = errorText(DWORD(status));
        break;
    }

    // The branches above leave by break rather than return, so that this release of the state is
    // reached for each verdict.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return check;
}

} // namespace brisko::win32
