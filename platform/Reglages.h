#pragma once

#include <QSettings>

// The user's settings of Quilvane (recent files, the render dialog's
// choices), each part in a group of its own. Tests redirect them with
// QSettings::setPath.
QSettings reglages();
