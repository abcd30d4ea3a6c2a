#pragma once

// Loads the typefaces built into the program (Noto Sans Lao, Noto Sans for Latin text and
// digits, Material Icons) and makes Noto Sans Lao the default for every text. Once per run.
namespace Fonts {
void load();
}
