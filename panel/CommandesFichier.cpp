#include "panel/CommandesFichier.h"

// Sections: the dialogs, reading a file, opening, saving, dropping files,
// the shortcuts, the menu's connections.

#include <algorithm>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "engine/TraceurIFS.h"
#include "fichiers/ChargementIFS.h"
#include "fichiers/EcrivainIFS.h"
#include "fichiers/LecteurIFS.h"
#include "fichiers/FormatIFS.h"
#include "model/Rapport.h"
#include "model/TexteExact.h"
#include "panel/Commandes.h"
#include "panel/ContextePanneau.h"
#include "panel/DocumentCourant.h"
#include "panel/EtapesEdition.h"
#include "panel/MenuPrincipal.h"
#include "panel/Recuperation.h"
#include "panel/TfrmQuilvane.h"
#include "platform/Bouton.h"
#include "platform/CheminsNatifs.h"
#include "platform/DialogueFichiers.h"
#include "platform/EcritureAtomique.h"
#include "platform/ImagePng.h"

namespace {

QString dernierDossier;  // where the dialogs open

// --- the dialogs --------------------------------------------------------------------

ChoixFichiers choixFichiers;

// Qt's own dialog rather than the desktop's: the same on every desktop, in
// French through Qt's translation, and what the end-to-end tests type into.
QStringList dialogueQt(ModeDialogue mode, const QString& titre, const QString& propose) {
    QFileDialog d(QApplication::activeWindow(), titre,
                  dernierDossier.isEmpty() ? QDir::currentPath() : dernierDossier);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setWindowModality(Qt::ApplicationModal);
    franciserDialogue(d);
    if (mode == ModeDialogue::OuvrirImage) {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setNameFilters({QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.tif *.tiff *.ppm *.pgm)"),
                          QStringLiteral("Tous les fichiers (*)")});
    } else if (mode == ModeDialogue::Ouvrir) {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFiles);
        d.setNameFilters({QStringLiteral("Fractales (*.ifs *.png)"),
                          QStringLiteral("Bibliothèques IFS (*.ifs)"),
                          QStringLiteral("Images PNG avec leurs fractales (*.png)"),
                          QStringLiteral("Tous les fichiers (*)")});
    } else {
        const bool png = mode == ModeDialogue::Exporter;
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(png ? QStringLiteral("png") : QStringLiteral("ifs"));
        if (png)
            d.setNameFilters({QStringLiteral("Images PNG (*.png)")});
        else
            d.setNameFilters({QStringLiteral("Bibliothèques IFS (*.ifs)"), QStringLiteral("Tous les fichiers (*)")});
        if (!propose.isEmpty()) d.selectFile(propose);
    }
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

std::string u8(const QString& s) { return s.toStdString(); }

// --- opening ---------------------------------------------------------------------------

// The panel's context, for the commands called with no panel at hand (the
// command line, a drop, a recent file); null before the panel exists.
ContextePanneau* contexte() { return frmQuilvane != nullptr ? &frmQuilvane->contexte() : nullptr; }

TraceurIFS* moteur() { return traceurEdition(); }

void montrerNote(const QString& texte) {
    if (ContextePanneau* c = contexte()) c->montrerNote(texte);
}

// What opening files has to say, and the kind of each routine correction.
struct MessagesOuverture {
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> corrections;

    void dire(std::string m) {
        messages.push_back(std::move(m));
        corrections.emplace_back();
    }
    void ajouter(const std::vector<std::string>& m, const std::vector<std::vector<std::string>>& c) {
        messages.insert(messages.end(), m.begin(), m.end());
        corrections.insert(corrections.end(), c.begin(), c.end());
        corrections.resize(messages.size());
    }
};

// One report: routine corrections counted, one line each, the rest listed;
// every message behind the box's details.
void signalerTout(const MessagesOuverture& m, const QString& titre) {
    if (m.messages.empty()) return;
    const ResumeOuverture r = resumerMessages(m.messages, m.corrections);
    signaler(r.texte, u8(titre), BoutonsMessage::Ok, r.details);
}

// Loads one file into t's library, its messages added to messages; the
// index of its first entry, or -1.
int ouvrirUnFichier(TraceurIFS& t, const QString& chemin, MessagesOuverture& messages) {
    const QString nom = cheminAffiche(QFileInfo(chemin).fileName());
    std::string texte;
    QString erreur;
    // A PNG exported by Quilvane carries its IFS text.
    if (!lireTexteIFS(chemin, texte, erreur)) {
        messages.dire(u8(QStringLiteral("Impossible d'ouvrir « %1 » : %2.").arg(cheminAffiche(chemin), erreur)));
        return -1;
    }
    const LectureIFS l = lireIFS(texte, u8(nom));
    // A library file becomes the document, its entries its own; a picture
    // only brings its fractal.
    const bool bibliotheque = !estPng(chemin);
    const std::string absolu = u8(QFileInfo(chemin).absoluteFilePath());
    BilanChargement b = chargerEntrees(t.fractales, l.entrees, u8(nom), bibliotheque ? absolu : std::string());
    messages.ajouter(l.messages, l.corrections);
    messages.ajouter(b.messages, b.corrections);
    DocumentCourant* d = documentCourant();
    if (d != nullptr) {
        if (b.premiere >= 0 && bibliotheque) d->document.ouvert(t.fractales, absolu, l, b.parEntree, texte);
        else if (b.premiere >= 0) d->document.commencer();
        d->rafraichirTitres();
    }
    if (b.premiere >= 0) DocumentCourant::retenirRecent(chemin);
    return b.premiere;
}

}  // namespace

QStringList choisirFichiers(ModeDialogue mode, const QString& titre, const QString& propose) {
    const QStringList r = choixFichiers ? choixFichiers(mode, titre) : dialogueQt(mode, titre, propose);
    if (!r.isEmpty()) dernierDossier = QFileInfo(r.front()).absolutePath();
    return r;
}

ChoixFichiers definirChoixFichiers(ChoixFichiers c) {
    ChoixFichiers ancien = std::move(choixFichiers);
    choixFichiers = std::move(c);
    return ancien;
}

bool ouvrirFichiers(const QStringList& chemins) {
    TraceurIFS* t = moteur();
    if (t == nullptr) return false;
    // Another library becomes the document: the changes of this one are
    // saved first, or dropped as the user says.
    DocumentCourant* d = documentCourant();
    const bool bibliotheque =
        std::any_of(chemins.begin(), chemins.end(), [](const QString& c) { return !estPng(c); });
    if (bibliotheque && d != nullptr && !d->confirmerAbandon()) return false;
    int premiere = -1;
    // One report for the whole action, however many files it opened.
    MessagesOuverture messages;
    for (const QString& chemin : chemins) {
        const int i = ouvrirUnFichier(*t, chemin, messages);
        if (premiere < 0) premiere = i;
    }
    signalerTout(messages, chemins.size() == 1
                               ? QStringLiteral("Ouverture de « %1 »").arg(cheminAffiche(QFileInfo(chemins.front()).fileName()))
                               : QStringLiteral("Ouverture de %1 fichiers").arg(chemins.size()));
    if (premiere < 0) return false;
    if (frmQuilvane != nullptr)
        frmQuilvane->allerAFractale(*t, premiere);
    else
        t->choisirFractale(premiere);
    return true;
}

void ouvrirAuDemarrage(const QStringList& chemins) {
    // What a signal kept of the last session first; the files open over it.
    auto demarrer = [chemins] {
        proposerRecuperations();
        if (!chemins.isEmpty()) ouvrirFichiers(chemins);
    };
    if (moteur() != nullptr) {
        demarrer();
        return;
    }
    // The engine appears when the render loop starts, at the first paint.
    ContextePanneau* c = contexte();
    if (c == nullptr) return;
    if (std::function<void()>* pret = c->crochets().surMoteurPret) *pret = demarrer;
}

// --- saving --------------------------------------------------------------------------------

namespace {

bool ecrire(const QString& chemin, const std::string& texte) {
    QString raison;
    if (ecrireFichierAtomique(chemin, QByteArrayView(texte.data(), static_cast<qsizetype>(texte.size())), raison))
        return true;
    signaler(u8(QStringLiteral("Impossible d'enregistrer « %1 » : %2 ; rien n'a été écrit, "
                               "le fichier qui s'y trouvait n'a pas changé.")
                    .arg(cheminAffiche(chemin), raison)),
             "Enregistrer");
    return false;
}

// True when refus is empty; otherwise says that chemin is not written,
// and why.
bool relisible(const std::vector<std::string>& refus, const QString& chemin) {
    if (refus.empty()) return true;
    std::string texte = u8(QStringLiteral("« %1 » n'est pas enregistré : ").arg(QFileInfo(chemin).fileName())) +
                        (refus.size() == 1 ? "une fractale ne se relirait pas." : "des fractales ne se reliraient pas.");
    for (std::size_t k = 0; k < refus.size() && k < 10; ++k) texte += "\n" + refus[k];
    if (refus.size() > 10) texte += "\n… et " + std::to_string(refus.size() - 10) + " autres";
    signaler(texte, "Enregistrer");
    return false;
}

// The text of indices' entries alone, or nothing after a message when one
// of them would not read back.
std::optional<std::string> texteDe(const FractalesCollection& c, const Document& doc,
                                   const std::vector<int>& indices, const QString& chemin) {
    std::vector<std::string> refus;
    for (int i : indices) {
        const std::string r = entreeNonRelisible(entreeDe(c, i));
        if (!r.empty()) refus.push_back(r);
    }
    if (!relisible(refus, chemin)) return std::nullopt;
    return doc.texteDe(c, indices);
}

QString nomFichier(const QString& chemin) { return QFileInfo(chemin).fileName(); }

// The document's entries to write; none, after a message saying why.
std::vector<int> aEnregistrer(const TraceurIFS& t, const Document& doc) {
    std::vector<int> r = doc.aEcrire(t.fractales);
    if (r.empty())
        signaler("Rien à enregistrer : aucune fractale ouverte, créée ou modifiée (les fractales "
                 "intégrées ne sont écrites que modifiées).",
                 "Enregistrer");
    return r;
}

QString fractales(std::size_t n) {
    return n == 1 ? QStringLiteral("1 fractale") : QStringLiteral("%1 fractales").arg(n);
}

}  // namespace

bool enregistrerBibliotheque(const QString& chemin) {
    TraceurIFS* t = moteur();
    DocumentCourant* d = documentCourant();
    if (t == nullptr || d == nullptr) return false;
    Document& doc = d->document;
    const std::string absolu = u8(QFileInfo(chemin).absoluteFilePath());
    if (aEnregistrer(*t, doc).empty()) return false;
    // The file's own text is kept: what it holds beyond the library (entries
    // refused on opening, or past its capacity) and every comment.
    const EcritureIFS ecriture = doc.ecrire(t->fractales);
    if (!relisible(ecriture.refus, chemin)) return false;
    const std::string* texte = &ecriture.texte;
    // Another program wrote the file since it was read: overwrite only if
    // the user says so. Read without waiting: the path may have become a
    // FIFO, which the writer then refuses.
    std::string lu;
    QString raisonLecture;
    if (absolu == doc.chemin() && lireFichierOrdinaire(chemin, lu, raisonLecture) && doc.changeSurDisque(lu) &&
        signaler(u8(QStringLiteral("« %1 » a été modifié sur le disque depuis qu'il a été lu "
                                   "ou enregistré, par un autre programme. L'écraser avec "
                                   "les fractales de Quilvane ? Ce qu'il contient de "
                                   "nouveau sera perdu.")
                        .arg(nomFichier(chemin))),
                 "Enregistrer", BoutonsMessage::EcraserAnnuler) != ReponseMessage::Ok)
        return false;
    if (!ecrire(chemin, *texte)) return false;
    doc.enregistre(t->fractales, absolu, ecriture);
    d->rafraichirTitres();
    DocumentCourant::retenirRecent(chemin);
    montrerNote(QStringLiteral("Enregistré : %1 (%2)").arg(nomFichier(chemin), fractales(ecriture.indices.size())));
    return true;
}

bool enregistrerEntrees(const QString& chemin, const std::vector<int>& indices) {
    TraceurIFS* t = moteur();
    const DocumentCourant* d = documentCourant();
    if (t == nullptr || d == nullptr || indices.empty()) return false;
    const std::optional<std::string> texte = texteDe(t->fractales, d->document, indices, chemin);
    if (!texte || !ecrire(chemin, *texte)) return false;
    DocumentCourant::retenirRecent(chemin);
    montrerNote(QStringLiteral("Enregistré : %1 (%2)").arg(nomFichier(chemin), fractales(indices.size())));
    return true;
}

bool enregistrerFractale(const QString& chemin) {
    TraceurIFS* t = moteur();
    return t != nullptr && enregistrerEntrees(chemin, {t->fractales.numFractale});
}

QString fichierCourant() {
    const DocumentCourant* d = documentCourant();
    return d != nullptr ? QString::fromStdString(d->document.chemin()) : QString();
}

// --- dropping files ----------------------------------------------------------------------------

namespace {

QStringList fichiersDeposes(const QMimeData* donnees) {
    QStringList r;
    if (donnees == nullptr || !donnees->hasUrls()) return r;
    for (const QUrl& url : donnees->urls()) {
        const QString chemin = url.toLocalFile();
        if (chemin.endsWith(QStringLiteral(".ifs"), Qt::CaseInsensitive) || estPng(chemin))
            r << chemin;
    }
    return r;
}

// Watches the drops on every widget of the two windows (the name field
// would otherwise take a dropped file's name as text).
class FiltreDepot : public QObject {
public:
    FiltreDepot(QWidget* panneau, const ContextePanneau& programme)
        : QObject(panneau), panneau_(panneau), programme_(programme) {}

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* w = qobject_cast<QWidget*>(objet);
        if (w == nullptr) return false;
        const QWidget* fenetre = w->window();
        if (fenetre != panneau_ && (fenetre == nullptr || fenetre != programme_.fenetre())) return false;
        auto* depot = static_cast<QDropEvent*>(e);
        const QStringList chemins = fichiersDeposes(depot->mimeData());
        if (chemins.isEmpty()) return false;
        // A copy (or a link), never a move: a move tells some file managers
        // to delete the source once the drop is done.
        const Qt::DropActions offertes = depot->possibleActions();
        if (offertes.testFlag(Qt::CopyAction)) depot->setDropAction(Qt::CopyAction);
        else if (offertes.testFlag(Qt::LinkAction)) depot->setDropAction(Qt::LinkAction);
        else return false;
        depot->accept();
        // Opened once the drop is over: the messages are modal boxes, and
        // the program that dragged waits for the drop's answer.
        if (type == QEvent::Drop) QTimer::singleShot(0, qApp, [chemins] { ouvrirFichiers(chemins); });
        return true;
    }

private:
    const QWidget* panneau_;
    const ContextePanneau& programme_;
};

// --- the shortcuts --------------------------------------------------------------------------------

QString sansEsperluette(QString s) {
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s;
}

}  // namespace

QString texteRaccourcis(const MenuPrincipal& menu) {
    QStringList lignes;
    for (QAction* m : menu.actions()) {
        QMenu* sous = m->menu();
        if (sous == nullptr) continue;
        for (QAction* a : sous->actions()) {
            if (a->shortcuts().isEmpty()) continue;
            QStringList touches;
            for (const QKeySequence& k : a->shortcuts())
                touches << k.toString(QKeySequence::NativeText);
            lignes << touches.join(QStringLiteral(" ou ")) + QStringLiteral(" : ") +
                          sansEsperluette(a->text());
        }
    }
    // What the drawing window handles itself, outside the menu.
    lignes << QStringLiteral("Flèches : déplacer la vue (fenêtre de dessin ou panneau)")
           << QStringLiteral("Molette : zoom autour du pointeur (fenêtre de dessin)")
           << QStringLiteral("Bouton du milieu, ou Espace + glisser : déplacer la vue (fenêtre de dessin)")
           << QStringLiteral("Mode conception : cliquer une transformation pour la choisir, la glisser "
                             "pour la déplacer, glisser un coin pour la tourner et l'agrandir, "
                             "Maj + coin pour déplacer ce coin seul, Ctrl maintenu pour aimanter à la grille "
                             "(elle s'affiche)")
           << QStringLiteral("Mode conception : Inser ajoute une copie réduite de la transformation choisie, "
                             "Suppr la supprime, le bouton droit ouvre le menu des transformations "
                             "(ajouter, dupliquer, supprimer)")
           << QStringLiteral("Fractale de l'espace (3D) : bouton droit + glisser ou Maj + flèches pour la "
                             "faire tourner, Origine pour revenir de face")
           << QStringLiteral("Déposer un fichier .ifs ou .png sur une fenêtre : l'ouvrir");
    return lignes.join(QLatin1Char('\n'));
}

// --- the menu's connections ------------------------------------------------------------------------

void connecterCommandesFichier(TfrmQuilvane& panneau, MenuPrincipal& menu, ContextePanneau& programme) {
    panneau.setAcceptDrops(true);
    if (QWidget* fenetre = programme.fenetre()) fenetre->setAcceptDrops(true);
    // The panel's own: it goes with the panel (and out of the application's
    // filters with it).
    qApp->installEventFilter(new FiltreDepot(&panneau, programme));

    auto enregistrerSous = [] {
        const TraceurIFS* t = moteur();
        const DocumentCourant* d = documentCourant();
        if (t == nullptr || d == nullptr || aEnregistrer(*t, d->document).empty()) return false;
        const QString courant = fichierCourant();
        const QStringList r =
            choisirFichiers(ModeDialogue::Enregistrer, QStringLiteral("Enregistrer la bibliothèque sous"),
                            courant.isEmpty() ? QStringLiteral("sans titre.ifs") : courant);
        return !r.isEmpty() && enregistrerBibliotheque(r.front());
    };
    auto enregistrer = [enregistrerSous] {
        const QString chemin = fichierCourant();
        return chemin.isEmpty() ? enregistrerSous() : enregistrerBibliotheque(chemin);
    };
    if (DocumentCourant* d = DocumentCourant::du(&panneau)) {
        d->enregistrer = enregistrer;
        QObject::connect(d, &DocumentCourant::ouvrirRecent, &panneau,
                         [](const QString& chemin) { ouvrirFichiers({chemin}); });
    }
    QObject::connect(menu.ouvrir, &QAction::triggered, &panneau, [] {
        const QStringList r = choisirFichiers(ModeDialogue::Ouvrir, QStringLiteral("Ouvrir des fractales"));
        if (!r.isEmpty()) ouvrirFichiers(r);
    });
    QObject::connect(menu.enregistrer, &QAction::triggered, &panneau, enregistrer);
    QObject::connect(menu.enregistrerSous, &QAction::triggered, &panneau, enregistrerSous);
    QObject::connect(menu.enregistrerFractaleSous, &QAction::triggered, &panneau, [] {
        TraceurIFS* t = moteur();
        const QString nom = t != nullptr ? QString::fromStdString(t->fractales.nomCourant()) : QString();
        const QStringList r = choisirFichiers(ModeDialogue::Enregistrer,
                                      QStringLiteral("Enregistrer la fractale sous"),
                                      nom.isEmpty() ? QString() : nom + QStringLiteral(".ifs"));
        if (!r.isEmpty()) enregistrerFractale(r.front());
    });
    QObject::connect(menu.raccourcis, &QAction::triggered, &panneau, [&menu] {
        signaler(u8(texteRaccourcis(menu)), "Raccourcis clavier");
    });
}
