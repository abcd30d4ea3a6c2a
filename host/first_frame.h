#pragma once

class QQuickWindow;

// For start-up measurements: once `window` has drawn its first frame, print one line with the
// process's resident memory and quit.
void reportFirstFrame(QQuickWindow *window);
long residentKilobytes();
