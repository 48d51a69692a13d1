/*
 * Shows and edits an Apparence through a palette choice with a preview strip, six numeric fields
 * and a background color button. montrer loads every widget with signals blocked, so loading emits
 * nothing. apparence reads the widgets back over a copy of courant_, which carries fond and any
 * field no widget shows. Each user edit emits change. The palette combo's item data is a built-in
 * name or a GIMP file path, which trouverPalette resolves for the strip.
 */
#include "panel/PanneauApparence.h"

#include <algorithm>

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "apparence/LectureGimp.h"

namespace {

// Built without a parent; the form layout adopts it when it is added.
QDoubleSpinBox* champ(double min, double max, double pas, int decimales) {
    auto* s = new QDoubleSpinBox;
    s->setRange(min, max);
    s->setSingleStep(pas);
    s->setDecimals(decimales);
    return s;
}

QString texteFond(CouleurRVB c) { return QString::fromStdString(texteCouleur(c)); }

}  // namespace

PanneauApparence::PanneauApparence(QWidget* parent) : QWidget(parent) {
    palette = new QComboBox;
    palette->setObjectName(QStringLiteral("palette"));
    // apparence stores the item data, not the text: the name for built-ins and the file path for
    // GIMP's.
    for (const Palette& p : palettesIntegrees()) palette->addItem(QString::fromStdString(p.nom), QString::fromStdString(p.nom));
    // GIMP's own, by path: found once, when the dialog is built.
    for (const FichierPalette& f : fichiersGimp())
        palette->addItem(QStringLiteral("%1 (GIMP)").arg(QString::fromStdString(f.nom)),
                         QString::fromStdString(f.chemin.string()));
    fichierPalette = new QPushButton(QStringLiteral("Fichier GIMP (&j)…"));
    bande = new QLabel;
    bande->setObjectName(QStringLiteral("bandePalette"));
    bande->setMinimumSize(160, 16);
    // The ranges bound what the user can type. QDoubleSpinBox also clamps values that montrer sets
    // outside them.
    vitesse = champ(0, 1, 0.05, 2);
    luminosite = champ(0, LUMINOSITE_MAX, 0.1, 2);
    gamma = champ(GAMMA_MIN, GAMMA_MAX, 0.1, 2);
    vibrance = champ(0, 1, 0.05, 2);
    reflets = champ(0, REFLETS_MAX, 0.1, 2);
    estimateur = champ(0, ESTIMATEUR_MAX, 1, 1);
    fond = new QPushButton;

    auto* lignePalette = new QHBoxLayout;
    lignePalette->addWidget(palette, 1);
    lignePalette->addWidget(fichierPalette);
    auto* f = new QFormLayout(this);
    f->setContentsMargins(0, 0, 0, 0);
    // contenu is auto so the lambda takes either a widget or the palette's layout, since
    // QFormLayout::addRow has both overloads. The buddy receives focus from the & mnemonic in the
    // label.
    auto rangee = [f](const char* texte, QWidget* buddy, auto* contenu) {
        auto* e = new QLabel(QString::fromUtf8(texte));
        e->setBuddy(buddy);
        f->addRow(e, contenu);
    };
    rangee("Dé&gradé :", palette, lignePalette);
    // A row with no label puts the strip under the combo.
    f->addRow(QString(), bande);
    rangee("&Vitesse de la couleur :", vitesse, vitesse);
    rangee("Lumi&nosité :", luminosite, luminosite);
    rangee("E&xposant gamma :", gamma, gamma);
    rangee("&Saturation des couleurs :", vibrance, vibrance);
    rangee("Reflets (&k) :", reflets, reflets);
    rangee("Fond (&q) :", fond, fond);
    rangee("Estimation de densité (&z) :", estimateur, estimateur);
    vitesse->setToolTip(QStringLiteral("1 : la dernière transformation décide de la couleur ; 0 : l'adresse du point"));
    estimateur->setToolTip(QStringLiteral("Lisse les régions clairsemées ; 0 : aucun lissage"));

    // Loaded before any connection exists, so the defaults emit no change.
    montrer(Apparence{});
    // The strip is redrawn before change is emitted.
    connect(palette, &QComboBox::currentIndexChanged, this, [this] {
        montrerBande();
        emit change();
    });
    for (QDoubleSpinBox* s : {vitesse, luminosite, gamma, vibrance, reflets, estimateur})
        connect(s, &QDoubleSpinBox::valueChanged, this, &PanneauApparence::change);
    connect(fond, &QPushButton::clicked, this, &PanneauApparence::choisirFond);
    connect(fichierPalette, &QPushButton::clicked, this, &PanneauApparence::choisirFichier);
}

Apparence PanneauApparence::apparence() const {
    // Starting from courant_ keeps fond, set by choisirFond, and any field without a widget.
    Apparence a = courant_;
    a.palette = palette->currentData().toString().toStdString();
    a.vitesse = vitesse->value();
    a.luminosite = luminosite->value();
    a.gamma = gamma->value();
    a.vibrance = vibrance->value();
    a.reflets = reflets->value();
    a.estimateur = estimateur->value();
    return a;
}

void PanneauApparence::montrer(const Apparence& a) {
    courant_ = a;
    const QString nom = QString::fromStdString(a.palette);
    // A palette not in the list, such as a file path, is added with itself as both text and data
    // so that it can be selected.
    int i = palette->findData(nom);
    if (i < 0) {
        palette->addItem(nom, nom);
        i = palette->count() - 1;
    }
    // Signals are blocked so loading emits no change. montrerBande is called by hand because the
    // combo's signal that would redraw the strip is blocked too.
    const QSignalBlocker b0(palette), b1(vitesse), b2(luminosite), b3(gamma), b4(vibrance), b5(reflets),
        b6(estimateur);
    palette->setCurrentIndex(i);
    vitesse->setValue(a.vitesse);
    luminosite->setValue(a.luminosite);
    gamma->setValue(a.gamma);
    vibrance->setValue(a.vibrance);
    reflets->setValue(a.reflets);
    estimateur->setValue(a.estimateur);
    fond->setText(texteFond(a.fond));
    montrerBande();
}

QPixmap PanneauApparence::bandeDe(const ::Palette& p, int largeur, int hauteur) {
    // Sizes below 1 become 1, so the image is never empty.
    QImage image(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        // Each column samples the palette at its centre: with a width of 160, column 0 reads
        // 0.003125 and column 159 reads 0.996875.
        const CouleurRVB c = p.couleur((x + 0.5) / image.width(), 6);
        for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, qRgb(c.r, c.v, c.b));
    }
    return QPixmap::fromImage(image);
}

void PanneauApparence::montrerBande() {
    const LecturePalette l = trouverPalette(palette->currentData().toString().toStdString());
    // A palette that cannot be read shows the reader's error text in place of the strip.
    if (!l.palette) {
        bande->setPixmap({});
        bande->setText(QString::fromStdString(l.erreur));
        return;
    }
    bande->setText({});
    // The strip is at least 160 pixels wide, the label's minimum, even before the label is laid
    // out.
    bande->setPixmap(bandeDe(*l.palette, std::max(160, bande->width()), 16));
}

void PanneauApparence::choisirFond() {
    // The dialog opens on the current background. Cancel returns an invalid color and leaves
    // everything as it was.
    const QColor c = QColorDialog::getColor(QColor(courant_.fond.r, courant_.fond.v, courant_.fond.b), this,
                                            QStringLiteral("Couleur du fond"));
    if (!c.isValid()) return;
    courant_.fond = {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                     static_cast<std::uint8_t>(c.blue())};
    fond->setText(texteFond(courant_.fond));
    emit change();
}

void PanneauApparence::choisirFichier() {
    const QString chemin = QFileDialog::getOpenFileName(this, QStringLiteral("Palette GIMP"), QString(),
                                                        QStringLiteral("Dégradés et palettes GIMP (*.ggr *.gpl)"));
    if (chemin.isEmpty()) return;
    // Read through apparence so values typed in the fields survive. montrer then adds the path to
    // the combo if needed and selects it with signals blocked, so change is emitted by hand.
    Apparence a = apparence();
    a.palette = chemin.toStdString();
    montrer(a);
    emit change();
}
