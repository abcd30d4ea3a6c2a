#pragma once

#include <optional>
#include <string>
#include <string_view>

// Secrets kept on disk only as blobs of the Windows data protection API (DPAPI), bound to the
// current Windows account on this machine. The caller stores the blob where it likes; this unit
// never sees a file or a setting.
namespace brisko::win32 {

// The protected blob for `secret` (raw bytes, no encoding), or nothing when the system refuses.
std::optional<std::string> protectSecret(std::string_view secret);

enum class SecretStatus {
    Found,        // value holds the secret
    NoSecret,     // empty, truncated or corrupted blob: there is no secret to read
    OtherAccount, // the blob was protected by another Windows account or on another machine
};

struct UnprotectedSecret
{
    SecretStatus status = SecretStatus::NoSecret;
    std::string value;
    std::string detail; // the system's reason when status is not Found
};

UnprotectedSecret unprotectSecret(std::string_view blob);

} // namespace brisko::win32
