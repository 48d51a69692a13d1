#include "platform/BoiteMessage.h"

#include <QApplication>
#include <QMessageBox>

ReponseMessage afficherMessage(const std::string& texte, const std::string& titre,
                               BoutonsMessage boutons) {
    QMessageBox boite(QMessageBox::NoIcon, QString::fromStdString(titre),
                      QString::fromStdString(texte),
                      boutons == BoutonsMessage::OkAnnuler ? QMessageBox::Ok | QMessageBox::Cancel
                                                           : QMessageBox::Ok);
    boite.setDefaultButton(QMessageBox::Ok);
    boite.setEscapeButton(boutons == BoutonsMessage::OkAnnuler ? QMessageBox::Cancel : QMessageBox::Ok);
    // Every window waits for the answer, the render loop included.
    boite.setWindowModality(Qt::ApplicationModal);
    return boite.exec() == QMessageBox::Ok ? ReponseMessage::Ok : ReponseMessage::Annuler;
}

void installerBoiteMessage() { definirRapporteur(afficherMessage); }
