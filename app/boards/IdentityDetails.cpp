#include "app/boards/IdentityDetails.h"


#include <QLocale>
#include <QStringList>

QString IdentityDetails(const life::Identity& identity)
{
    using life::PatternKind;
    const QLocale locale;
    QStringList lines{QString::fromStdString(life::Describe(identity))};
    const PatternKind kind = identity.Kind;
    if (identity.Box.Width > 0)
        lines.append(QStringLiteral("Bounding box: %1 x %2 cells")
                         .arg(locale.toString(static_cast<qlonglong>(identity.Box.Width)),
                              locale.toString(static_cast<qlonglong>(identity.Box.Height))));
    if (kind != PatternKind::Empty && kind != PatternKind::Dies && kind != PatternKind::Unsettled) {
        lines.append(identity.PopulationMin == identity.PopulationMax
                         ? QStringLiteral("Population: %1").arg(locale.toString(static_cast<qulonglong>(identity.PopulationMin)))
                         : QStringLiteral("Population: %1 to %2")
                               .arg(locale.toString(static_cast<qulonglong>(identity.PopulationMin)),
                                    locale.toString(static_cast<qulonglong>(identity.PopulationMax))));
        lines.append(QStringLiteral("Heat: %1").arg(locale.toString(identity.Heat, 'g', 4)));
    }
    if (kind == PatternKind::Spaceship || kind == PatternKind::Puffer)
        lines.append(QStringLiteral("Moves (%1, %2) every %3 generations").arg(identity.Dx).arg(identity.Dy).arg(identity.Period));
    if (!identity.Emits.empty())
        lines.append(QStringLiteral("Emits: %1").arg(QString::fromStdString(identity.Emits)));
    lines.append(QStringLiteral("Rule: %1").arg(QString::fromStdString(identity.Rule)));
    return lines.join(QChar('\n'));
}
