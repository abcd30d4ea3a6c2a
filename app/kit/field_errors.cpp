/*
 * Keeps a form's field checks and decides which message each field shows. Fields are registered
 * first; submit then runs the checks and stores their results. error asks a field's live check
 * first, and falls back to the submitted state only when that finds nothing.
 */
#include "kit/field_errors.h"

void FieldErrors::add(const QString &name, Check check)
{
    m_fields.append({name, std::move(check), {}, {}, false});
}

void FieldErrors::required(const QString &name, std::function<QString()> text, const QString &message)
{
    add(name, [text = std::move(text), message] { return text().isEmpty() ? message : QString(); });
}

QString FieldErrors::phoneProblem(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A plus may follow nothing but spaces: " +856" passes, "85+6" does not.
        const bool leadingPlus = c == u'+' && text.left(i).trimmed().isEmpty();
        if (!(c >= u'0' && c <= u'9') && c != u' ' && !leadingPlus)
            return QStringLiteral("ເບີໂທໃສ່ໄດ້ສະເພາະຕົວເລກ");
    }
    return {};
}

void FieldErrors::phone(const QString &name, std::function<QString()> text, const QString &missing)
{
    add(name, [text, missing] {
        const QString value = text();
        return value.isEmpty() ? missing : phoneProblem(value);
    });
    // This must follow add, because last() is then the new field. The live check ignores an empty
    // text, so an untouched field shows no error before submit.
    m_fields.last().live = [text] { return phoneProblem(text()); };
}

const FieldErrors::Field *FieldErrors::find(const QString &name) const
{
    for (const Field &field : m_fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

QString FieldErrors::error(const QString &name) const
{
    const Field *field = find(name);
    if (field && field->live) {
        const QString now = field->live();
        if (!now.isEmpty())
            return now;
        // Put right since the save: the error goes as it came, with the typing.
        if (field->shownLive)
            return {};
    }
    if (!field || !m_submitted)
        return {};
    // AsTyped runs the check again at each call; otherwise the message stored by submit stays
    // until the next one.
    return m_shown == Shown::AsTyped ? field->check() : field->shown;
}

bool FieldErrors::submit()
{
    m_submitted = true;
    bool passes = true;
    for (Field &field : m_fields) {
        field.shown = field.check();
        // Remembers that the live check failed at submit, so error can drop the stored message
        // once "12a" is corrected to "12".
        field.shownLive = field.live && !field.live().isEmpty();
        // The loop goes on after a failure so that each field stores its own message.
        passes = passes && field.shown.isEmpty();
    }
    return passes;
}
