#pragma once

#include <optional>

#include <QSpinBox>

// An integer field with arrows whose value always stays between its minimum
// and maximum: when stepped, when set by the program, and when the user
// leaves a typed text, which is clamped, or gives the minimum if it is not
// a number. Any text may be typed; it is corrected on leaving.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(QWidget* parent, int left, int top, int width, int height, int min, int max,
             int valeur);

    // The value of the text shown now, even one still being typed; the text
    // is corrected first.
    int Value();

protected:
    QValidator::State validate(QString& texte, int& pos) const override;
    void fixup(QString& texte) const override;
    int valueFromText(const QString& texte) const override;

private:
    // The integer written in texte, clamped to the range; none if texte is
    // not a number.
    std::optional<int> lire(const QString& texte) const;
};
