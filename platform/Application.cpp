#include "platform/Application.h"

#include <iostream>

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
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

}  // namespace

void Application::Initialize(int& argc, char** argv) {
    application = new ApplicationQt(argc, argv);
    InstallerFrancais();
    QFont police(QStringLiteral("Sans Serif"), 8);
    police.setStyleHint(QFont::SansSerif);
    QApplication::setFont(police);
    installerBoiteMessage();
}

bool Application::InstallerFrancais() {
    auto* traduction = new QTranslator(qApp);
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

void Application::ShowException(const std::exception& e) {
    if (qApp == nullptr) {
        std::cerr << e.what() << '\n';  // no box without an application
        return;
    }
    afficherMessage(e.what(), Title(), BoutonsMessage::Ok);
}
