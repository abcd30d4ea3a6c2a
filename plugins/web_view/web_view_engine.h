#pragma once

#include "core/platform.h"

// The entry of the browser engine module: a browser whose profile keeps its data in
// `profileFolder` (UTF-8). The caller owns it.
#define BRISKO_WEB_VIEW_ENTRY "brisko_web_view_create"
using WebViewEntry = WebBrowser *(*)(const char *profileFolder);
