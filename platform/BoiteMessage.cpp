#include "platform/BoiteMessage.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Width a long report is laid out at, and the part of the screen's height
// past which it goes into a scrolling box.
constexpr int LARGEUR_RAPPORT = 640;
constexpr double PART_ECRAN = 0.5;

QRect ecranDisponible() {
    const QWidget* w = QApplication::activeWindow();
    const QScreen* e = w != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    return e != nullptr ? e->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A report too long for a message box (the messages of a whole file, of
// forty dropped files): the same caption and buttons, the text scrolling in
// a box never taller than most of the screen.
ReponseMessage afficherLong(const QString& texte, const QString& titre, BoutonsMessage boutons) {
    QDialog boite;
    boite.setWindowTitle(titre);
    boite.setObjectName(QStringLiteral("rapportLong"));
    auto* zone = new QPlainTextEdit(texte, &boite);
    zone->setReadOnly(true);
    zone->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* choix = new QDialogButtonBox(boutons == BoutonsMessage::OkAnnuler
                                           ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                           : QDialogButtonBox::Ok,
                                       &boite);
    QObject::connect(choix, &QDialogButtonBox::accepted, &boite, &QDialog::accept);
    QObject::connect(choix, &QDialogButtonBox::rejected, &boite, &QDialog::reject);
    choix->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* disposition = new QVBoxLayout(&boite);
    disposition->addWidget(zone);
    disposition->addWidget(choix);
    const QRect ecran = ecranDisponible();
    const int hauteur = static_cast<int>(ecran.height() * 0.8);
    boite.resize(std::min(LARGEUR_RAPPORT + 60, ecran.width()), hauteur);
    boite.setMaximumHeight(ecran.height());
    boite.setWindowModality(Qt::ApplicationModal);
    return boite.exec() == QDialog::Accepted ? ReponseMessage::Ok : ReponseMessage::Annuler;
}

bool tropLong(const QString& texte) {
    const QRect place = QFontMetrics(QApplication::font())
                            .boundingRect(QRect(0, 0, LARGEUR_RAPPORT, 1 << 24), Qt::TextWordWrap, texte);
    return place.height() > ecranDisponible().height() * PART_ECRAN;
}

// A question whose buttons say what they do.
ReponseMessage demander(const std::string& texte, const std::string& titre, BoutonsMessage boutons) {
    QMessageBox boite(QMessageBox::NoIcon, QString::fromStdString(titre), QString::fromStdString(texte));
    boite.setTextFormat(Qt::PlainText);
    QPushButton* oui = nullptr;
    QPushButton* non = nullptr;
    QPushButton* annuler = nullptr;
    ReponseMessage reponseNon = ReponseMessage::NePasEnregistrer;
    if (boutons == BoutonsMessage::EnregistrerOuNon) {
        oui = boite.addButton(QStringLiteral("Enregistrer"), QMessageBox::AcceptRole);
        non = boite.addButton(QStringLiteral("Ne pas enregistrer"), QMessageBox::DestructiveRole);
        annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        boite.setDefaultButton(oui);
    } else if (boutons == BoutonsMessage::AttendreAbandonner) {
        // Alt+F and Alt+A: the two answers from the keyboard, as Escape is "Annuler".
        oui = boite.addButton(QStringLiteral("Attendre la &fin"), QMessageBox::AcceptRole);
        non = boite.addButton(QStringLiteral("&Abandonner le rendu"), QMessageBox::DestructiveRole);
        annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        reponseNon = ReponseMessage::Abandonner;
        boite.setDefaultButton(oui);
    } else if (boutons == BoutonsMessage::RecupererIgnorer) {
        oui = boite.addButton(QStringLiteral("Récupérer"), QMessageBox::AcceptRole);
        non = boite.addButton(QStringLiteral("Ignorer"), QMessageBox::DestructiveRole);
        reponseNon = ReponseMessage::Ignorer;
        boite.setDefaultButton(oui);
    } else {
        oui = boite.addButton(QStringLiteral("Écraser"), QMessageBox::DestructiveRole);
        annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        boite.setDefaultButton(annuler);
    }
    // With no "Annuler" button only a choice closes the box.
    if (annuler != nullptr) boite.setEscapeButton(annuler);
    boite.setWindowModality(Qt::ApplicationModal);
    boite.exec();
    if (boite.clickedButton() == oui) return ReponseMessage::Ok;
    if (non != nullptr && boite.clickedButton() == non) return reponseNon;
    return ReponseMessage::Annuler;
}

}  // namespace

ReponseMessage afficherMessage(const std::string& texte, const std::string& titre,
                               BoutonsMessage boutons) {
    if (boutons != BoutonsMessage::Ok && boutons != BoutonsMessage::OkAnnuler) return demander(texte, titre, boutons);
    const QString t = QString::fromStdString(texte);
    const QString details = QString::fromStdString(detailsDuMessage());
    if (tropLong(t))
        return afficherLong(details.isEmpty() ? t : t + QStringLiteral("\n\n") + details,
                            QString::fromStdString(titre), boutons);
    QMessageBox boite(QMessageBox::NoIcon, QString::fromStdString(titre), t,
                      boutons == BoutonsMessage::OkAnnuler ? QMessageBox::Ok | QMessageBox::Cancel
                                                           : QMessageBox::Ok);
    // Texts carry names read from files: "<b>A</b>" is shown as written.
    boite.setTextFormat(Qt::PlainText);
    // Qt's own "Afficher les détails…" button, the list scrolling below.
    if (!details.isEmpty()) boite.setDetailedText(details);
    boite.setDefaultButton(QMessageBox::Ok);
    boite.setEscapeButton(boutons == BoutonsMessage::OkAnnuler ? QMessageBox::Cancel : QMessageBox::Ok);
    // Every window waits for the answer, the render loop included.
    boite.setWindowModality(Qt::ApplicationModal);
    return boite.exec() == QMessageBox::Ok ? ReponseMessage::Ok : ReponseMessage::Annuler;
}

void installerBoiteMessage() { definirRapporteur(afficherMessage); }
