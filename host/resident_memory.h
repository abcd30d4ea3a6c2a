#pragma once

// For start-up measurements: this process's resident memory in KiB (VmRSS), or -1 where the
// system does not say.
long residentKilobytes();
