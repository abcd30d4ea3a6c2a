#include "kit/field_errors.h"

void FieldErrors::add(const QString &name, Check check)
{
    m_fields.append({name, std::move(check), {}});
}

void FieldErrors::required(const QString &name, std::function<QString()> text, const QString &message)
{
    add(name, [text = std::move(text), message] { return text().isEmpty() ? message : QString(); });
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
    if (!field || !m_submitted)
        return {};
    return m_shown == Shown::AsTyped ? field->check() : field->shown;
}

bool FieldErrors::submit()
{
    m_submitted = true;
    bool passes = true;
    for (Field &field : m_fields) {
        field.shown = field.check();
        passes = passes && field.shown.isEmpty();
    }
    return passes;
}
