#pragma once

#include <string>
#include <string_view>

// Checks a downloaded installer before it is opened: it must carry an Authenticode signature
// that Windows trusts, made by the expected publisher.
namespace brisko::win32 {

enum class SignatureVerdict {
    Trusted,        // signed, trusted, and the signer is the expected publisher
    WrongPublisher, // signed and trusted, but by someone else
    Unsigned,       // no signature, or not a signed file type
    Untrusted,      // signed, but the signature is broken, expired, revoked or from an untrusted root
    Unreadable,     // the file cannot be opened
};

struct SignatureCheck
{
    SignatureVerdict verdict = SignatureVerdict::Unreadable;
    std::string publisher; // the signer's display name when a trusted signature was found
    std::string detail;    // the system's reason when the verdict is not Trusted
};

// `expectedPublisher` is the signer's display name that is accepted; an empty name accepts none.
SignatureCheck checkFileSignature(std::string_view pathUtf8, std::string_view expectedPublisher);

} // namespace brisko::win32
