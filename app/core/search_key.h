#pragma once

#include <QString>

// The form of a text that searches compare: two texts that read the same give the same key.
// Lao has two spellings of the vowel "ຳ" (U+0EB3, and "ໍ" U+0ECD + "າ" U+0EB2) and lets a tone
// mark stand before or after "ໍ"; compatibility normalisation (NFKC) splits the one vowel into
// the two, and the tone marks are then put before "ໍ", where the one-letter spelling has them. Latin letters compare in any case, and
// full-width digits and letters as plain ones. Stored texts are never changed: only keys are.
namespace SearchKey {
QString of(const QString &text);
}
