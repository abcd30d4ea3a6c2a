#pragma once

#include "core/platform.h"

// Opens addresses in the application the system associates with their scheme.
class LinkOpeningPlugin : public LinkOpener
{
public:
    bool canOpen(const QUrl &url) override;
    bool open(const QUrl &url) override;
};
