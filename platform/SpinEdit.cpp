/*
 * A spin box that corrects typed text instead of refusing it. validate calls any text Intermediate
 * unless it is an in-range integer, so typing is never blocked. fixup rewrites the text through
 * valueFromText, which uses lire to clamp the number or fall back to the minimum.
 */
#include "platform/SpinEdit.h"

#include <algorithm>

SpinEdit::SpinEdit(QWidget* parent, int left, int top, int width, int height, int min,
                   int max, int valeur)
    : QSpinBox(parent) {
    setGeometry(left, top, width, height);
    setRange(min, max);
    setValue(valeur);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int SpinEdit::Value() {
    interpretText();
    return value();
}

std::optional<int> SpinEdit::lire(const QString& texte) const {
    const QString t = texte.trimmed();
    qsizetype debut = 0;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) debut = 1;
    // Only an optional sign followed by digits is read, so "+", "12a" and "1e3" give none.
    if (debut == t.size()) return std::nullopt;
    for (qsizetype i = debut; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Too many digits for any integer: beyond the range on its sign's side.
    if (!ok) return t[0] == u'-' ? minimum() : maximum();
    return static_cast<int>(std::clamp<qlonglong>(n, minimum(), maximum()));
}

QValidator::State SpinEdit::validate(QString& texte, int&) const {
    const QString t = texte.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= minimum() && n <= maximum() && lire(t).has_value())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void SpinEdit::fixup(QString& texte) const {
    texte = QString::number(valueFromText(texte));
}

int SpinEdit::valueFromText(const QString& texte) const {
    // Example with range 1 to 100: "250" gives 100, and "abc" gives 1.
    return lire(texte).value_or(minimum());
}
