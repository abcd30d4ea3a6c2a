#pragma once

#include "core/platform.h"

// The installer's signature check. On Windows the system's Authenticode verification: the file
// must carry a signature Windows trusts (whole chain, revocation checked), made by the
// publisher named when the program was built (BRISKO_INSTALLER_PUBLISHER). Elsewhere there is
// no check this program trusts, so no installer passes.
class InstallerCheckPlugin : public InstallerCheck
{
public:
    QString verify(const QString &path) override;

    // The signer's display name this build accepts; empty: none.
    static QString publisher();
};
