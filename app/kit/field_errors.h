#pragma once

#include <QList>
#include <QString>
#include <functional>

// The error texts of a form's fields, shown under them once the owner has tried to save. A
// form names each field with its check; its error properties read `error(name)`, and its save
// calls `submit()`.
class FieldErrors
{
public:
    // When a field's error changes after the first save: as the owner types (a filled field
    // loses its error at once), or only at the next save.
    enum class Shown { AsTyped, OnSave };
    // The field's error now; empty when it passes.
    using Check = std::function<QString()>;

    explicit FieldErrors(Shown shown) : m_shown(shown) { }

    void add(const QString &name, Check check);
    // A field that must hold some text: only no text at all fails, a text of spaces passes.
    void required(const QString &name, std::function<QString()> text, const QString &message);
    // A phone number: digits, with spaces and a leading "+" let through. Anything else is said
    // at once, as it is typed; an empty field (when `missing` is given) only at the save.
    void phone(const QString &name, std::function<QString()> text, const QString &missing = {});
    // The phone rule alone: empty when `text` passes it.
    static QString phoneProblem(const QString &text);

    // The field's error as the form shows it: nothing before the first save.
    QString error(const QString &name) const;
    // The owner saves: every field is checked and its error shown. True when none fails.
    bool submit();
    bool submitted() const { return m_submitted; }

private:
    struct Field
    {
        QString name;
        Check check;
        QString shown; // the error found at the last save (OnSave)
        Check live;    // an error shown as soon as it is typed, before any save
        bool shownLive = false; // the error shown since the last save is the live one
    };
    const Field *find(const QString &name) const;

    Shown m_shown;
    QList<Field> m_fields;
    bool m_submitted = false;
};
