#pragma once

#include <QtTest>

#include "app/ContexteProgramme.h"
#include "app/TForm1.h"
#include "model/Rapport.h"
#include "panel/TfrmQuilvane.h"

// For the tests that drive both windows as the program has them: the
// drawing window shown, its loop started and one iteration run; what the
// core reports gathered in messages_ instead of shown.
class FenetresDeTest {
protected:
    TForm1* f_ = nullptr;
    TraceurIFS* t_ = nullptr;
    QStringList messages_;

    // From init(), which returns when QTest::currentTestFailed() after it.
    void ouvrirFenetres(bool cacherPanneau) {
        messages_.clear();
        definirRapporteur([this](const std::string& texte, const std::string&, BoutonsMessage) {
            messages_ << QString::fromStdString(texte);
            return ReponseMessage::Ok;
        });
        frmQuilvane = new TfrmQuilvane(contexteProgramme());
        f_ = Form1 = new TForm1;
        f_->terminer = [](int) {};
        f_->premierPaint = false;
        f_->Show();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        f_->demarrerBoucle();
        f_->iterationBoucle();
        t_ = f_->traceur.get();
        if (cacherPanneau) frmQuilvane->hide();
    }

    // From cleanup().
    void fermerFenetres() {
        delete Form1;
        f_ = Form1 = nullptr;
        delete frmQuilvane;
        frmQuilvane = nullptr;
        definirRapporteur({});
    }
};
