#include "platform/Application.h"

#include <cstdlib>
#include <iostream>
#include <tuple>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>

#include "platform/BoiteMessage.h"

namespace {

// An exception escaping an event handler is shown and the program goes
// on, instead of unwinding through Qt's event dispatch.
class ApplicationQt : public QApplication {
public:
    ApplicationQt(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* cible, QEvent* evenement) override {
        try {
            return QApplication::notify(cible, evenement);
        } catch (const std::exception& e) {
            Application::ShowException(e);
            return false;
        }
    }
};

// Lives until the process ends: the render loop exits from inside it.
ApplicationQt* application = nullptr;

QtMessageHandler gestionnaireQt = nullptr;

// Qt's own debug lines (qt.* categories) stay off the user's terminal. Qt
// turns them off by its rules, but a category first used while the process
// exits no longer sees the rules: its lines are dropped here.
void filtrerMessagesQt(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if (type == QtDebugMsg && contexte.category != nullptr &&
        (qstrncmp(contexte.category, "qt.", 3) == 0 || qstrcmp(contexte.category, "qt") == 0))
        return;
    gestionnaireQt(type, contexte, texte);
}

// While the Qt application is being built: Qt says in English that it
// found no display (a warning, then a fatal message that aborts). Its lines
// are held back, and a fatal one ends the program with a French message and
// status 1 instead of an abort.
QtMessageHandler gestionnaireAvantEcran = nullptr;
QList<std::tuple<QtMsgType, QString, QByteArray>> retenus;

void surveillerDemarrage(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if (type == QtFatalMsg) {
        const QByteArray affichage = qgetenv("DISPLAY");
        std::cerr << "quilvane : aucun écran graphique n'est accessible"
                  << (affichage.isEmpty() ? std::string(" (DISPLAY n'est pas défini)")
                                          : " (DISPLAY=" + affichage.toStdString() + ")")
                  << ".\nQuilvane a besoin d'un écran : lancez-le depuis une session graphique "
                     "(ou par ssh -X).\nPour dessiner une image sans écran : quilvane render "
                     "(quilvane render --help).\n";
        std::_Exit(1);
    }
    retenus.append({type, texte, QByteArray(contexte.category)});
}

}  // namespace

void Application::Initialize(int& argc, char** argv) {
    // Unless the user asks for Qt's logging through its usual variable.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.*.debug=false"));
        gestionnaireQt = qInstallMessageHandler(filtrerMessagesQt);
    }
    gestionnaireAvantEcran = qInstallMessageHandler(surveillerDemarrage);
    application = new ApplicationQt(argc, argv);
    qInstallMessageHandler(gestionnaireAvantEcran);
    // A display was found: what Qt said meanwhile goes out as usual.
    for (const auto& [type, texte, categorie] : std::as_const(retenus)) {
        const QMessageLogContext contexte(nullptr, 0, nullptr, categorie.isEmpty() ? nullptr : categorie.constData());
        gestionnaireAvantEcran(type, contexte, texte);
    }
    retenus.clear();
    InstallerFrancais();
    QFont police(QStringLiteral("Sans Serif"), 8);
    police.setStyleHint(QFont::SansSerif);
    QApplication::setFont(police);
    installerBoiteMessage();
    // Every window shows the program's icon, embedded at each size by
    // packaging/ (test programs have none); the desktop id ties the windows
    // to their menu entry.
    QIcon icone;
    const QDir icones(QStringLiteral(":/icones"));
    for (const QString& nom : icones.entryList(QDir::Files)) icone.addFile(icones.filePath(nom));
    if (!icone.isNull()) QApplication::setWindowIcon(icone);
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILVANE_ID_BUREAU));
}

bool Application::InstallerFrancais() {
    auto* traduction = new QTranslator(QCoreApplication::instance());
    if (!traduction->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    return QCoreApplication::installTranslator(traduction);
}

// The application name, not its display name: Qt would append a display
// name to every window caption, and captions must read exactly as given.
void Application::Title(const std::string& titre) {
    QCoreApplication::setApplicationName(QString::fromStdString(titre));
}

std::string Application::Title() { return QCoreApplication::applicationName().toStdString(); }

void Application::Run() { QApplication::exec(); }

void Application::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Application::AttendreMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Application::AttendreMessages(int ms) {
    QTimer reveil;
    reveil.setSingleShot(true);
    reveil.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Application::ShowException(const std::exception& e) {
    if (qApp == nullptr) {
        std::cerr << e.what() << '\n';  // no box without an application
        return;
    }
    afficherMessage(e.what(), Title(), BoutonsMessage::Ok);
}
