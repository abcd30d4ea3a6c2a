#pragma once

#include <QString>

// What a screen says when a create it sent got no answer (time limit, dropped connection): the
// server may have recorded it, and pressing the same button again is safe because the request
// keeps its Idempotency-Key.
namespace LostAnswer {

// `subject`: what may have been recorded ("ການຂາຍນີ້"); `button`: the button to press again.
QString text(const QString &subject, const QString &button);

} // namespace LostAnswer
