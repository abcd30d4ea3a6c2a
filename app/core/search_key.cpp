#include "core/search_key.h"

namespace SearchKey {

namespace {

bool laoToneMark(QChar c)
{
    return c.unicode() >= 0x0EC8 && c.unicode() <= 0x0ECB;
}

constexpr char16_t kNiggahita = 0x0ECD; // "ໍ"

} // namespace

QString of(const QString &text)
{
    QString key = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    // Tone marks directly after "ໍ" move before it, where "ນ້ຳ" has them once split: "ນໍ້າ" and
    // "ນ້ຳ" become one, and "ນ້" typed so far is still the start of both.
    for (qsizetype i = 0; i + 1 < key.size(); ++i) {
        if (key.at(i).unicode() != kNiggahita || !laoToneMark(key.at(i + 1)))
            continue;
        qsizetype end = i + 1;
        while (end < key.size() && laoToneMark(key.at(end)))
            ++end;
        const QString marks = key.mid(i + 1, end - i - 1);
        key.replace(i, end - i, marks + QChar(kNiggahita));
        i = end - 1;
    }
    return key;
}

} // namespace SearchKey
