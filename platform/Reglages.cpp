/*
 * Opens the user's settings in the platform's native store, per user.
 */
#include "platform/Reglages.h"

QSettings reglages() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quilvane"),
                     QStringLiteral("Quilvane"));
}
