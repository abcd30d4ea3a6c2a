/*
 * Turns the steps of an export into dialog text and raises the shared flag when the user cancels.
 */
#include "kit/export_progress.h"

#include "kit/amount_format.h"
#include "kit/navigator.h"

ExportProgress::ExportProgress(Navigator &navigator, QString title)
    : m_navigator(navigator), m_title(std::move(title)), m_text(QStringLiteral("ກຳລັງໂຫຼດຂໍ້ມູນ..."))
{
}

void ExportProgress::fetched(int rows)
{
    m_text = QStringLiteral("ກຳລັງໂຫຼດຂໍ້ມູນ... %1 ແຖວ").arg(AmountFormat::grouped(QJsonValue(rows)));
    Q_EMIT changed();
}

void ExportProgress::writing(int rows)
{
    m_text = QStringLiteral("ກຳລັງບັນທຶກໄຟລ໌... %1 ແຖວ").arg(AmountFormat::grouped(QJsonValue(rows)));
    Q_EMIT changed();
}

void ExportProgress::cancel()
{
    // Raised before the route closes, since closing may end this object; the export reads its own
    // share.
    m_cancelled->store(true);
    m_navigator.closeRouteOf(this);
}
